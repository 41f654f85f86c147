/*
 * Shows the site from above in two windows that share the base PlanWindow. Loading a window runs
 * HrkStcLodForm, which measures the extents from HrState, fixes the origin and the window size and
 * then calls the subclass's DrawPlan. The drawing code converts metres to twips through At, which
 * is meaningful only once that origin is set. The subclasses also supply references to their
 * stored position, which is read at loading and written back at unloading.
 */
#include "HrPlans.h"

#include "HrEngine.h"
#include "HrState.h"
#include "core/NoticeLayout.h"
#include "core/Pictures.h"
#include "platform/files/Numbers.h"

#include <algorithm>
#include <cmath>

namespace kvr::hr {

namespace {

constexpr ui::Color LightGrey = ui::Rgb(192, 192, 192), White = ui::Rgb(255, 255, 255),
                    Black = 0;

}  // namespace

PlanWindow::PlanWindow() {
    SetBackColor(LightGrey);
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    HdrImg.SetPicture(PictureLogo());
    HdrImg.Move(150, 150);
    // While the header is dragged the close picture returns to its normal state.
    drag_.Attach(*this, HdrImg, [this] { WinCtrImg.SetTop(0); });
    WinCtrPct.SetTabStop(false);
    WinCtrPct.Move(0, 150, 255, 255);
    WinCtrImg.SetPicture(PictureCloseBox());
    WinCtrImg.onMouseDown = [this](int, int, double, double) { Unload(); };
    // WinCtrImg lies inside WinCtrPct, which is only 255 twips high. Moving the picture up by 240
    // twips, 16 pixels, brings its lower part into view as the hover state; a mouse move over the
    // box or the form sets it back to 0.
    WinCtrImg.onMouseMove = [this](int, int, double, double) { WinCtrImg.SetTop(-240); };
    WinCtrPct.onMouseMove = [this](int, int, double, double) { WinCtrImg.SetTop(0); };
}

// z is subtracted because window coordinates grow downwards. With the origin at 1500, 3900 the
// point x = 30, z = 200 lands at 1800, 1900.
QPointF PlanWindow::At(double x, double z) const {
    return QPointF(RoundHalfEven(x0_ + 10 * x), RoundHalfEven(y0_ - 10 * z));
}

void PlanWindow::HrkStcLodForm() {
    const HrState& h = Hr();
    // The extents of the site from the launch point, in whole metres.
    double nx = 0, px = 0, nz = 0, pz = 0;
    // All four extents start at 0 and only grow, so the launch point is inside the plan even if
    // the stations lie to one side. A point at x = -120 raises nx to 120 and leaves px alone.
    const auto take = [&](double x, double z) {
        nx = std::max(nx, RoundHalfEven(-x));
        px = std::max(px, RoundHalfEven(x));
        nz = std::max(nz, RoundHalfEven(-z));
        pz = std::max(pz, RoundHalfEven(z));
    };
    for (int i = 1; i <= 3; ++i) take(h.StcXxx[i], h.StcZzz[i]);
    if (WithRatedPoint()) take(h.ResXxx, h.ResZzz);
    const double logoRight = HdrImg.Left() + HdrImg.Width();
    // A site larger than the screen is cut to it.
    const double W = std::min<double>(ui::ScreenWidth(),
                                      std::max(4500.0, 900 + logoRight + 10 * (nx + px)));
    const double H = std::min<double>(ui::ScreenHeight(), std::max(5100.0, 1800 + 10 * (pz + nz)));
    // The origin must be set before DrawPlan. If neither the minimum nor the screen limits the
    // height, 900 twips stay free above and below: with pz 300 and nz 150, y0_ is 3900, H is 6300
    // and the lowest point lies at 5400.
    y0_ = 900 + 10 * pz;
    x0_ = logoRight + 150 + 10 * nx;
    // These are copies; clamping them leaves the stored position unchanged until OnUnload.
    double left = StoredLeft(), top = StoredTop();
    ClampToScreen(left, top, W, H);
    SetWinFrame(*this, int(left), int(top), int(W), int(H));
    // The close box follows the right edge, so it is placed only when the final width is known.
    WinCtrPct.Move(W - 450, 150);
    DrawPlan();
}

void PlanWindow::DrawStations() {
    const HrState& h = Hr();
    const QPointF o = At(0, 0);
    SetDrawStyle(ui::DrawStyle::Solid);
    SetDrawWidth(1);
    FilledBox(o.x() - 30, o.y() - 30, o.x() + 30, o.y() + 30, Black);
    FilledBox(o.x() - 30, o.y() - 30, o.x() + 30, o.y() + 30, ui::Rgb(255, 0, 0));
    Box(o.x() - 45, o.y() - 45, o.x() + 45, o.y() + 45, White);
    for (int i = 1; i <= 3; ++i) {
        const QPointF s = At(h.StcXxx[i], h.StcZzz[i]);
        FilledBox(s.x() - 30, s.y() - 30, s.x() + 30, s.y() + 30, Black);
        // The number stands 150 twips from the station along its azimuth; the further 60 and 90
        // move the corner at which printing starts. At azimuth 0 it begins 210 above and 90 left
        // of the station.
        const double ly = s.y() - 150 * std::cos(h.StcAzm[i]) - 60;
        const double lx = s.x() + 150 * std::sin(h.StcAzm[i]) - 90;
        const QString n = QString::number(i);
        // White is printed first, 15 twips to the right and down, so that the black number on top
        // gets a light edge.
        SetForeColor(White);
        SetCurrentX(lx + 15);
        SetCurrentY(ly + 15);
        Print(n);
        SetForeColor(Black);
        SetCurrentX(lx);
        SetCurrentY(ly);
        Print(n);
    }
}

void PlanWindow::OnUnload(bool&) {
    // Goes through the reference into HrState, from where IniText takes it; a plan must therefore
    // be unloaded before the settings are saved for its last position to be kept.
    StoredLeft() = int(RoundHalfEven(Left()));
    StoredTop() = int(RoundHalfEven(Top()));
}

// Without Alt every key that arrives closes the window. With Alt, F4 closes it and other keys are
// offered to MovWinByKey. A key that was used is set to 0.
void PlanWindow::OnKeyDown(int& keyCode, int shift) {
    if (!(shift & ui::kAltMask)) {
        keyCode = 0;
        Unload();
        return;
    }
    if (keyCode == ui::key::F4) {
        keyCode = 0;
        Unload();
        return;
    }
    if (MovWinByKey(*this, keyCode, shift)) keyCode = 0;
}

void PlanWindow::OnMouseMove(int, int, double, double) { WinCtrImg.SetTop(0); }

// ---- MSR_SHW ------------------------------------------------------------------------------

MsrShw::MsrShw() {
    SetCaption(Txt("HeightReckoner - Tracking", "HeightReckoner - MeasureResults"));
}

bool MsrShw::WithRatedPoint() const {
    // The rated point is that of this calculation only when one of its pairs is OK.
    const HrState& h = Hr();
    return h.DuoSts[1] == 1 || h.DuoSts[2] == 1 || h.DuoSts[3] == 1;
}

int& MsrShw::StoredLeft() { return Hr().LFT_MSR; }
int& MsrShw::StoredTop() { return Hr().TOP_MSR; }

void MsrShw::DrawPlan() {
    const HrState& h = Hr();
    DrawStations();
    for (int k = 1; k <= 3; ++k) {
        // The second index of LinXxx and LinZzz is the station number, not the place in the pair:
        // for k = 3 these are stations 3 and 1.
        const int a = PairA(k), b = PairB(k);
        const QPointF P = At(h.DuoXxx[k], h.DuoZzz[k]);
        const QPointF A = At(h.LinXxx[k][a], h.LinZzz[k][a]);
        const QPointF B = At(h.LinXxx[k][b], h.LinZzz[k][b]);
        // Set in each round, because an OK pair leaves the dash-dot style behind.
        SetDrawStyle(ui::DrawStyle::Solid);
        if (h.DuoSts[k] == 1) {
            Circle(P.x(), P.y(), 15, kPlanGreen);
            Circle(P.x(), P.y(), 30, kPlanGreen);
            Line(A.x(), A.y(), B.x(), B.y(), kPlanGreen);
            SetDrawStyle(ui::DrawStyle::DashDot);
            const auto ray = [&](int s, QPointF end) {
                const QPointF st = At(h.StcXxx[s], h.StcZzz[s]);
                Line(st.x(), st.y(), end.x(), end.y(), kPlanBlue);
            };
            if (k == 1) {
                ray(1, A);
                ray(2, B);
            } else if (k == 2) {
                if (h.DuoSts[1] != 1) {
                    ray(2, A);
                    ray(3, B);
                }
            } else {
                if (h.DuoSts[2] != 1) ray(3, A);
                if (h.DuoSts[1] != 1) ray(1, B);
            }
        } else if (h.GmaRad[a] * h.GmaRad[b] != 0) {
            // A pair that is not OK is drawn only if both vertical bearings differ from 0, as the
            // product is 0 as soon as one of them is. The red outer circle and line tell it from
            // an OK pair.
            Circle(P.x(), P.y(), 15, kPlanGreen);
            Circle(P.x(), P.y(), 30, kPlanRed);
            Line(A.x(), A.y(), B.x(), B.y(), kPlanRed);
        }
    }
    SetDrawStyle(ui::DrawStyle::Solid);
    if (WithRatedPoint()) {
        const QPointF r = At(h.ResXxx, h.ResZzz);
        // The rated point comes last so that it lies over the pairs.
        Line(r.x() + 75, r.y(), r.x() - 60, r.y(), kPlanMagenta);
        Line(r.x(), r.y() + 75, r.x(), r.y() - 60, kPlanMagenta);
        // The largest radius is 30 twips, 2 pixels, so the six circles run together into a dot.
        for (int rad = 5; rad <= 30; rad += 5) Circle(r.x(), r.y(), rad, kPlanMagenta);
    }
}

MsrShw& MSR_SHW() {
    static MsrShw* w[2] = {};
    // Each build has its own window because the constructor picks the caption by the build in
    // force at that moment.
    MsrShw*& c = w[German() ? 0 : 1];
    if (!c) c = new MsrShw;
    return *c;
}

// ---- STC_SHW ------------------------------------------------------------------------------

StcShw::StcShw() {
    SetCaption(Txt("HeightReckoner - MeasureStations", "HeightReckoner - MeasureLocation"));
}

int& StcShw::StoredLeft() { return Hr().LFT_LOC; }
int& StcShw::StoredTop() { return Hr().TOP_LOC; }

void StcShw::DrawPlan() {
    const HrState& h = Hr();
    DrawStations();
    SetDrawStyle(ui::DrawStyle::DashDot);
    for (int i = 1; i <= 3; ++i) {
        // The stations form a ring: station 1 has 3 on its left and 2 on its right, station 3 has
        // 2 and 1.
        const int left = i == 1 ? 3 : i - 1, right = i == 3 ? 1 : i + 1;
        const QPointF s = At(h.StcXxx[i], h.StcZzz[i]);
        const auto ray = [&](double t, int d, ui::Color c) {
            // At 10 twips a metre, 9 ends the ray short of the neighbour: a distance of 300 m
            // gives 2700 twips instead of 3000.
            const double len = 9.0 * d;
            Line(s.x(), s.y(), s.x() + len * std::sin(t) - 90, s.y() - len * std::cos(t), c);
        };
        // Pi reverses the azimuth of the station. Red leads to the left neighbour, blue to the
        // right one.
        ray(h.StcAzm[i] + h.LftRad[i] + h.Pi, StationDistance(i, left), kPlanRed);
        ray(h.StcAzm[i] + h.RgtRad[i] + h.Pi, StationDistance(i, right), kPlanBlue);
    }
    SetDrawStyle(ui::DrawStyle::Solid);
    for (int s : {3, 1, 2}) {
        const StationZone z = ZoneOf(s);
        // Parallel directions do not cross, so there is no point to mark.
        if (z.parallel) continue;
        const QPointF p = At(z.x, z.z);
        const double r = z.tolerance;
        // Each radius is checked so that no circle of zero or negative size is drawn: a tolerance
        // of 10 leaves the circles of 10 and 25.
        if (r - 15 > 0) Circle(p.x(), p.y(), r - 15, kPlanBrightGreen);
        if (r > 0) Circle(p.x(), p.y(), r, kPlanGreen);
        if (r + 15 > 0) Circle(p.x(), p.y(), r + 15, kPlanBrightGreen);
        const double x = p.x(), y = p.y();
        Line(x + 105, y + 105, x - 90, y - 90, kPlanGreen);
        Line(x + 105, y + 90, x - 90, y - 105, kPlanBrightGreen);
        Line(x + 105, y + 120, x - 90, y - 75, kPlanBrightGreen);
        Line(x + 105, y - 105, x - 90, y + 90, kPlanGreen);
        Line(x + 105, y - 120, x - 90, y + 75, kPlanBrightGreen);
        Line(x + 105, y - 90, x - 90, y + 105, kPlanBrightGreen);
    }
}

StcShw& STC_SHW() {
    static StcShw* w[2] = {};
    StcShw*& c = w[German() ? 0 : 1];
    if (!c) c = new StcShw;
    return *c;
}

}  // namespace kvr::hr
