// The launch: the model check, the simulation and the animated flight with its labels and the
// parachute descent.
#include "Ascents.h"

#include "platform/files/Numbers.h"
#include "platform/ui/Host.h"

#include <cmath>

namespace kvr {

namespace {

// Checks the model, runs the flight simulation and plays its stored rows back as dots on the
// window. The rows are steps of 0.01 s, and the playback takes every tenth. The stages are drawn
// in order, each starting where the one before ended, followed by the coasting part, the apogee
// labels and the parachute. FlgRun is shared with the event handling: once it is no longer 1 the
// waits are skipped and the rest is drawn without delay. The trajectory is drawn with auto-redraw
// on, and this must be switched off before the parachute figure starts to move.
constexpr ui::Color kRed = 0x0000FF, kYellow = 0x00FFFF, kCyan = 0xFFFF00, kGrey = 0xC0C0C0,
                    kGreen = 0x00FF00, kBlack = 0, kWhite = 0xFFFFFF;

// Whole metres or m/s, cut.
QString Cut(double x) {
    // Values that are not finite show as 0, and the clamp keeps the cast to an integer in range.
    const double c = Fix(x);
    if (!std::isfinite(c)) return StrInt(0);
    return StrInt(static_cast<int64_t>(std::clamp(c, -2.0e9, 2.0e9)));
}

// A time of whole steps, cut to tenths.
QString Tenths(int64_t steps) { return StrDbl(static_cast<double>(steps / 10) / 10.0); }

}  // namespace

void ASCENTS::AscMdlShwFlight() {
    const int screenH = ui::Host::Get().ScreenHeight();
    const auto turn = [] { ui::DoEvents(); };
    SetMousePointer(ui::MousePointer::Custom);
    ShowIcons({}, {1, 2, 3, 4, 11, 12, 13, 14, 15, 20});
    AscValTxt.SetVisible(false);
    AscValShp.SetVisible(false);
    turn();
    AscPct.SetEnabled(false);
    AscSetInfText(2);
    IdxInf = 1;
    turn();
    FlgRun = 1;

    QString msg;
    AscMdlVerValues(0, msg);
    bool drawn = false;
    if (msg.isEmpty()) {
        SetAutoRedraw(true);
        Cls();
        turn();
        // A stop during the turn above skips the simulation and leaves msg empty, so the branch
        // below restores the panel without showing a message.
        if (FlgRun != 0) {
            AscMdlClcFlight();
            drawn = true;
        }
    }
    if (!drawn) {
        if (!msg.isEmpty()) {
            AscShwMassage(AscImg.Left() - 6000, AscPct.Top() + AscPct.Height() + 300, msg);
            WaitForMessage();
        }
        ShowIcons({1, 2, 11, 12, 13, 14, 15}, {3, 4});
        GoToModelField(IdxVal);
        AscPct.SetEnabled(true);
        AscValTxt.SetVisible(true);
        AscValShp.SetVisible(true);
        AscValTxt.SetFocus();
        return;
    }

    const AscFlight& f = flight;
    const int N = f.NbrStg;
    // Row of the last stage at which burn and delay are over; its height becomes the ejection
    // height.
    const int ejc = f.NbrWrk[N] + f.NbrDly[N];
    const double hEjc = std::floor(f.HghFly(ejc, N));
    // A height that does not fit 32 bits is stored as 0.
    mdl.HghEjc = FitsInt32(hEjc) ? static_cast<int32_t>(hEjc) : 0;
    AscValLbl[5].SetCaption(StrInt(mdl.HghEjc).mid(1) + QStringLiteral(" m"));
    // When field 5 is the one being edited, the edit box has to show the new height too.
    if (IdxVal == 5) AscValTxt.SetText(AscValLbl[5].Caption());

    const double y0 = RoundHalfEven(screenH - 600.0);
    // StgApg above 0 means the highest point lies within a stage; otherwise the last coasting row
    // serves as the top.
    const double htop = f.StgApg > 0 ? f.HghFly(f.RowApg, f.StgApg) : f.HghCst[f.NbrCst];
    const double hr = RoundHalfEven(htop);
    // Twips per metre. From 500 m up, 100 m stay free above the top: y0 = 14400 and 1100 m give
    // 12, so the top is drawn at 1200. Lower flights share a fixed 700 m scale and so look lower.
    const double k = hr >= 500 ? y0 / (hr + 100) : y0 / 700;
    const auto yOf = [&](double h) { return RoundHalfEven(y0 - k * h); };
    FlightLabels.clear();
    const auto label = [this](double x, double y, const QString& t) {
        FlightLabels.push_back({x, y, t});
        SetCurrentX(x);
        SetCurrentY(y);
        SetForeColor(kWhite);
        Print(t);
    };
    // Each dot stands for 0.1 s of flight and is held 1 / V seconds, at most 0.1 s.
    const auto dot = [&](double x, double y, ui::Color c, double v) {
        // Taken before drawing, so the time spent drawing counts towards the hold.
        const double t0 = ui::Clock();
        SetDrawWidth(1);
        PSet(x, y, c);
        turn();
        const double hold = v > 10 ? 1 / v : 0.1;
        while (FlgRun == 1) {
            const double rest = hold - (ui::Clock() - t0);
            if (rest <= 0) break;
            // Waiting in slices of at most 0.01 s lets a stop end the hold quickly.
            ui::WaitYielding(std::min(rest, 0.01));
        }
    };
    SetDrawWidth(1);
    PSet(1200, y0, kRed);
    // Element 0 is the launch point and stages use 1 to 3, so NbrStg must not exceed 3.
    double X[4] = {1200, 0, 0, 0}, Y[4] = {y0, 0, 0, 0};
    // Steps of the stages already finished. Tenths turns 1239 steps into 12.3.
    int64_t tsum = 0;
    for (int i = 1; i <= N; ++i) {
        X[i] = X[i - 1];
        Y[i] = yOf(f.HghFly(1, i));
        SetDrawWidth(2);
        PSet(X[i] + 15, Y[i], kRed);
        SetDrawWidth(1);
        const int wrk = f.NbrWrk[i], dly = f.NbrDly[i], fir = f.NbrFir[i];
        const int rows = wrk + dly + fir;
        bool burnLabels = false;
        // Runs at the first dot after the burn, before X and Y move on, so the labels stand at the
        // last burn dot. The call after the loop covers stages without later dots, and the flag
        // prevents a second printing.
        const auto burnDone = [&] {
            if (burnLabels) return;
            burnLabels = true;
            // The cap keeps the three lines, 240 twips apart, above the bottom of the screen.
            const double ly = std::min(Y[i] - 60, screenH - 990.0);
            label(X[i] - 990, ly, QStringLiteral("T=") + Tenths(tsum + wrk) + QStringLiteral(" s"));
            label(X[i] - 990, ly + 240, QStringLiteral("H=") + Cut(f.HghFly(wrk, i)) + QStringLiteral(" m"));
            label(X[i] - 990, ly + 480, QStringLiteral("V=") + Cut(f.VelFly(wrk, i)) + QStringLiteral(" m/s"));
        };
        for (int r = 10; r <= rows; r += 10) {
            // The simulation stored no further rows, so the flight ended within this stage.
            if (!f.Stored(r, i)) break;
            if (r > wrk) burnDone();
            const double h = f.HghFly(r, i);
            ui::Color c = kGrey;
            if (r <= wrk) {
                c = kYellow;
                // The dot moves sideways only once it is more than 1 m up; until then it stays
                // over the launch point.
                if (h > 1) X[i] += 15;
            } else if (r <= wrk + dly) {
                c = kCyan;
                X[i] += 15;
            }
            Y[i] = yOf(h);
            dot(X[i], Y[i], c, f.VelFly(r, i));
        }
        burnDone();
        tsum += rows;
        if (i < N && f.Stored(rows, i) && mdl.stg.TimDlyStg[i] > 0.5) {
            label(X[i] - 1050, Y[i] - 60, QStringLiteral("T=") + Tenths(tsum) + QStringLiteral(" s"));
            label(X[i] - 1050, Y[i] + 180, QStringLiteral("H=") + Cut(f.HghFly(rows, i)) + QStringLiteral(" m"));
            label(X[i] - 1050, Y[i] + 420, QStringLiteral("V=") + Cut(f.VelFly(rows, i)) + QStringLiteral(" m/s"));
        }
        // X[N] and Y[N] are used after the loop, so the stages skipped by this break need places
        // as well.
        if (!f.Stored(rows + 1, i) && f.BelowGround && f.EndStg == i) {
            // The stages never ignited stand where the flight ended, on the ground.
            for (int j = i + 1; j <= N; ++j) {
                X[j] = X[i];
                Y[j] = y0;
            }
            break;
        }
    }

    // With a coasting part to come, which runs off to the right, the labels go to the left of the
    // last dot.
    const double lx = f.NbrCst > 20 ? X[N] - 1200 : X[N] + 210;
    label(lx, Y[N] - 60, QStringLiteral("T=") + Tenths(tsum) + QStringLiteral(" s"));
    label(lx, Y[N] + 180, QStringLiteral("H=") + Cut(f.HghFly(ejc, N)) + QStringLiteral(" m"));
    label(lx, Y[N] + 420, QStringLiteral("V=") + Cut(f.VelFly(ejc, N)) + QStringLiteral(" m/s"));
    if (f.NbrCst > 20) {
        double x = X[N] + 30, y = Y[N];
        for (int r = 20; r <= f.NbrCst; r += 10) {
            x += 15;
            y = yOf(f.HghCst[r]);
            dot(x, y, kGreen, f.VelCst[r]);
        }
        label(x + 150, y - 330, QStringLiteral("H=") + Cut(f.HghCst[f.NbrCst]) + QStringLiteral(" m"));
        label(x + 150, y - 90, QStringLiteral("T=") + Tenths(tsum + f.NbrCst) + QStringLiteral(" s"));
    }
    if (f.StgApg > 0) {
        // RowApg counts within its own stage, so the steps of the earlier stages are added to get
        // the time since launch.
        int64_t steps = f.RowApg;
        for (int i = 1; i < f.StgApg; ++i) steps += f.NbrWrk[i] + f.NbrDly[i] + f.NbrFir[i];
        const double ha = f.HghFly(f.RowApg, f.StgApg);
        const double ya = yOf(ha) - 540;
        label(X[N] - 1050, ya, QStringLiteral("H=") + Cut(ha) + QStringLiteral(" m"));
        label(X[N] - 1050, ya + 240, QStringLiteral("T=") + Tenths(steps) + QStringLiteral(" s"));
    }

    // The descent under the parachute, drawn transient over the kept trajectory.
    SetAutoRedraw(false);
    double H = double(mdl.HghEjc) - 1;
    const double x = X[N] + 60;
    double b = 15, y = yOf(H);
    bool figure = false;
    const auto erase = [&] {
        Line(x, y - 60, x + b, y - 120, kBlack);
        Line(x, y, x, y - 60, kBlack);
    };
    // The limit ends the descent after 10000 frames of 2 m, even if the ground is not reached.
    for (int n = 0; n < 10000; ++n) {
        const double t0 = ui::Clock();
        if (figure) erase();
        if (ui::Rnd() < 0.6) b = -b;
        H -= 2;
        y = yOf(H);
        Line(x, y - 60, x + b, y - 120, kGrey);
        Line(x, y, x, y - 45, kCyan);
        figure = true;
        turn();
        while (FlgRun == 1 && ui::Clock() - t0 < 0.01) ui::WaitYielding(0.01 - (ui::Clock() - t0));
        // After a stop the canopy is wiped and the body alone falls 1 m per pass without waiting,
        // until it is within 30 twips of the ground line.
        if (FlgRun == 0) {
            Line(x, y - 60, x + b, y - 120, kBlack);
            for (int m = 0; m < 10000 && !(y > y0 - 30); ++m) {
                Line(x, y, x, y - 45, kBlack);
                turn();
                H -= 1;
                y = yOf(H);
                Line(x, y, x, y - 45, kCyan);
                turn();
            }
            break;
        }
        if (y > y0 - 30) break;
    }
    if (figure) erase();
    Line(x, y, x + 45, y, kGrey);
    Line(x + 60, y, x + 90, y + 30, kCyan);

    // From here the controls locked at the start are released again; the early return above does
    // the same for its own case.
    ShowIcons({1, 2, 11, 12, 13, 14, 15, 20}, {3, 4});
    AscPct.SetEnabled(true);
    AscValTxt.SetVisible(true);
    AscValShp.SetVisible(true);
    SetMousePointer(ui::MousePointer::Custom);
    AscValTxt.SetFocus();
}

}  // namespace kvr
