// The picture of the top-flight show, drawn flat with the 3-D engine of the views on the
// monitor's own camera: nothing of it is erased but the launcher's area, and it stays on the
// window until the next tick brings the list back.
#include "monitor/MntCtr.h"
#include "monitor/MntShow.h"

#include "core/Colours.h"
#include "platform/files/Numbers.h"
#include "views3d/engine/Flight.h"
#include "views3d/engine/Scene.h"

#include <cmath>
#include <limits>

namespace kvr::mnt {

namespace {

bool FitsLong(double v) {
    return std::isfinite(v) && v >= double(std::numeric_limits<int32_t>::min()) &&
           v <= double(std::numeric_limits<int32_t>::max());
}

view3d::Point3 StationAt(const TopFlightScene& s, int i) {
    const auto k = size_t(i);
    return {s.stc.XxxStc[k], s.stc.YyyStc[k], s.stc.ZzzStc[k]};
}

// Only the screen point of a projection counts here (flat: no parallax).
bool ScreenY(const view3d::Projection& pr, const view3d::Point3& p, int32_t& y) {
    int32_t x = 0;
    int prl = 0;
    return view3d::ClcDrwPosition(pr, p, x, y, prl);
}

void PrintCentred(ui::PictureBox& p, double width, const QString& text, double y, ui::Color c) {
    p.SetForeColor(c);
    p.SetCurrentX(RoundHalfEven((width - p.TextWidth(text)) / 2));
    p.SetCurrentY(y);
    p.Print(text);
}

// The horizon strip across the top (450 twips in from the left, 300 short of the right edge)
// with the lower half of the horizon picture, which the show never scrolls.
void MntPlcHorizont(MntCtr& w, const TopFlightScene& s) {
    ui::PictureBox& hz = w.HrzPct;
    hz.SetAutoRedraw(true);
    hz.Move(450, -60, s.screenWidth - 750, 30);
    hz.SetBackColor(colour::Black);
    const int strip = int(hz.Width());
    const int width = view3d::HorizonPictureWidth(strip);
    const QImage pic = view3d::HorizonPicture(width, width - strip);
    hz.SetPicture(pic.copy(0, pic.height() / 2, pic.width(), pic.height() - pic.height() / 2));
}

void MntDrwHorizont(MntCtr& w, const view3d::Projection& pr, int32_t dstHrn) {
    const int32_t top = std::max(view3d::HorizonTop(pr, dstHrn), int32_t(-60));
    if (w.HrzPct.Top() != top) w.HrzPct.SetTop(top);
}

// The panel: its size from the title and the leader's name, the title in red at its top.
double MntShwInfTitle(MntCtr& w, const TopFlightScene& s) {
    ui::PictureBox& p = w.InfPnlPct;
    p.SetBackColor(colour::Black);
    p.SetFontSize(18);
    p.SetFontBold(true);
    const double width = RoundHalfEven(std::max(p.TextWidth(s.NamWin), p.TextWidth(s.title)));
    p.Move(900, 900, width, RoundHalfEven(3.5 * p.TextHeight(QStringLiteral("Ä"))));
    p.Cls();
    PrintCentred(p, width, s.title, 0, colour::Red);
    p.SetVisible(true);
    p.SetFontBold(false);
    return width;
}

}  // namespace

view3d::Projection MntFitScale(const TopFlightScene& s) {
    view3d::Camera cam{s.XxxObsMnt, s.YyyObsMnt, s.ZzzObsMnt, s.WdtFocMnt, s.LftSccMnt,
                       s.TopSccMnt};
    view3d::Projection pr{cam, view3d::ClcObsDirection(cam, {}), 0};
    // The lowest station on screen, the first of equal ones; none below the top edge: the
    // launch point.
    int low = 0;
    int32_t yLow = 0;
    for (int i = 1; i <= s.NbrStc; ++i) {
        int32_t y = 0;
        if (ScreenY(pr, StationAt(s, i), y) && y > yLow) {
            low = i;
            yLow = y;
        }
    }
    if (low == 0 && !ScreenY(pr, {}, yLow)) return pr;
    int32_t h = 0;
    if (ScreenY(pr, {s.XxxFly, s.HghFly + 100, s.ZzzFly}, h)) {
        const double span = double(yLow) - double(h);
        const double f = RoundHalfEven(double(pr.camera.focalWidth) * s.screenHeight / span);
        if (span >= 1 && FitsLong(f)) pr.camera.focalWidth = int32_t(f);
    }
    int32_t t = 0;
    if (ScreenY(pr, StationAt(s, low), t)) {
        const double top = double(pr.camera.topScc) + s.screenHeight - t - 300;
        if (FitsLong(top)) pr.camera.topScc = int32_t(top);
    }
    return pr;
}

void MntDrwTopFlight(MntCtr& w, const TopFlightScene& s) {
    w.SetAutoRedraw(true);
    w.Cls();
    w.ClmNamPct.SetVisible(false);
    w.RecLstPct.SetVisible(false);
    ui::DoEvents();

    MntPlcHorizont(w, s);
    const double panelWidth = MntShwInfTitle(w, s);
    ui::DoEvents();

    const view3d::Projection pr = MntFitScale(s);
    MntDrwHorizont(w, pr, s.DstHrn);
    w.HrzPct.SetVisible(true);

    // The launch site: positions, ground dots, cyan stations with their numbers, the ring.
    const int n = s.NbrStc;
    view3d::Scene sc;
    sc.n = n;
    sc.pos.resize(size_t(n) + 1);
    for (int i = 1; i <= n; ++i) sc.pos[size_t(i)] = StationAt(s, i);
    view3d::SceneState st;
    st.Size(sc);
    for (int i = 0; i <= n; ++i) {
        const auto k = size_t(i);
        st.stpLnc[k] = std::max(0, s.StpLnc[k]);
        st.stpRng[k] = std::max(0, s.StpRng[k]);
        view3d::ClcDrwPosition(pr, sc.pos[k], st.pos[k].lft, st.pos[k].top, st.pos[k].prl);
    }
    const view3d::Look flat{};
    view3d::DrwLncSite(w, flat, pr, sc, st, false, view3d::flat::GroundFlight);
    view3d::DrwRing(w, flat, pr, sc, st);
    ui::DoEvents();

    // The flight: the launcher's area cleared, the pad, the track in its paced sub-steps and
    // the red cross at its last point.
    view3d::DrwLncPosition(w, flat, st.pos[0], false);
    view3d::DrwLncPoint(w, flat, st.pos[0], true);
    ui::DoEvents();
    std::vector<view3d::Point3> track(size_t(s.NbrTrk) + 1);
    for (int j = 1; j <= s.NbrTrk; ++j) {
        const auto k = size_t(j);
        track[k] = {s.XxxTrk[k], s.HghTrk[k], s.ZzzTrk[k]};
    }
    std::vector<view3d::ScreenPoint> drawn;
    view3d::FlightPacing pacing;  // Esc ends the program from inside a wait or a yield
    pacing.clock = [] { return ui::Clock(); };
    pacing.wait = [](double seconds) { ui::WaitYielding(seconds); };
    pacing.yield = [] { ui::DoEvents(); };
    view3d::ShwRctFlight(w, flat, pr, track, drawn, st.pos[0], pacing);  // ends with the cross
    ui::DoEvents();

    ui::PictureBox& p = w.InfPnlPct;
    PrintCentred(p, panelWidth, s.NamWin, RoundHalfEven(1.3 * p.TextHeight(QStringLiteral("Ä"))),
                 colour::Cyan);
    ui::DoEvents();

    // The sight lines toward the flight.
    std::vector<view3d::Point3> ends(size_t(n) + 1);
    std::vector<int> steps(size_t(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        const auto k = size_t(i);
        ends[k] = {s.XxxVis[k], s.HghVis[k], s.ZzzVis[k]};
        steps[k] = s.StpVis[k];
    }
    view3d::DrwFlightVisLines(w, flat, pr, sc, st, ends, steps);

    // The altitude last, in white under the name.
    p.SetFontBold(true);
    const double hA = p.TextHeight(QStringLiteral("Ä"));
    p.SetFontBold(false);
    p.SetFontSize(16);
    PrintCentred(p, panelWidth, s.altitude, RoundHalfEven(2.8 * hA), colour::White);
    p.SetFontSize(18);
}

}  // namespace kvr::mnt
