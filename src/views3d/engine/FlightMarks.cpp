/*
 * Draws and erases the marks of a flight straight on the canvas, flat or as a stereo pair. Dot is
 * the brush for the moving head and its trail; ShwRctFlight projects the track one segment at a
 * time, fills `drawn` as it goes and runs the paced sub-steps. The launch and end marks are
 * separate calls. Nothing is saved from under a mark: erasing paints the same shape black, so it
 * needs the same look and screen point as the drawing had.
 */
#include "FlightMarks.h"

#include "platform/ui/Env.h"

#include <cmath>

namespace kvr::view3d {

namespace {

constexpr ui::Color kBlack = 0;
constexpr ui::Color kRed = 0x0000FF;
constexpr ui::Color kWhite = 0xFFFFFF;

// A dot of the given pen width; stereo as a pair at x -/+ p.
void Dot(ui::Canvas& c, const Look& look, double x, double y, int p, int width, ui::Color flatCol,
         int row, bool set) {
    const int keep = c.DrawWidth();
    c.SetDrawWidth(width);
    if (look.modD3d == 0) {
        c.PSet(x, y, set ? flatCol : kBlack);
    } else {
        c.PSet(x - p, y, set ? look.colD3d[row][1] : kBlack);
        c.PSet(x + p, y, set ? look.colD3d[row][2] : kBlack);
    }
    c.SetDrawWidth(keep);
}

}  // namespace

void DrwLncPoint(ui::Canvas& c, const Look& look, const ScreenPoint& p0, bool set) {
    const int keep = c.DrawWidth();
    c.SetDrawWidth(1);
    auto bars = [&](double x, ui::Color col) {
        const double y = p0.top;
        c.Line(x - 15, y + 30, x + 15, y + 30, col);
        c.Line(x - 30, y + 45, x + 30, y + 45, col);
    };
    if (look.modD3d == 0) {
        bars(p0.lft, set ? kWhite : kBlack);
    } else {
        bars(p0.lft - p0.prl, set ? look.colD3d[1][1] : kBlack);
        bars(p0.lft + p0.prl, set ? look.colD3d[1][2] : kBlack);
    }
    c.SetDrawWidth(keep);
}

// The fill is made transparent so that the circle does not cover the cross, and the caller's fill
// style and pen width are put back at the end.
void DrwGeoPoint(ui::Canvas& c, const Look& look, const ScreenPoint& end, bool set) {
    const int keep = c.DrawWidth();
    const ui::FillStyle fill = c.GetFillStyle();
    c.SetDrawWidth(1);
    if (fill != ui::FillStyle::Transparent) c.SetFillStyle(ui::FillStyle::Transparent);
    auto cross = [&](double x, ui::Color col) {
        const double y = end.top;
        c.Line(x - 60, y, x + 60, y, col);
        c.Line(x, y - 60, x, y + 60, col);
        c.Circle(x, y, 30, col);
    };
    if (look.modD3d == 0) {
        cross(end.lft, set ? kRed : kBlack);
    } else {
        cross(end.lft - end.prl, set ? look.colD3d[2][1] : kBlack);
        cross(end.lft + end.prl, set ? look.colD3d[2][2] : kBlack);
    }
    if (fill != ui::FillStyle::Transparent) c.SetFillStyle(fill);
    c.SetDrawWidth(keep);
}

void ShwRctFlight(ui::Canvas& c, const Look& look, const Projection& pr,
                  const std::vector<Point3>& track, const ScreenPoint& start,
                  std::vector<ScreenPoint>& drawn, double subStep,
                  const std::function<void()>& yield) {
    // An empty track gives n = -1: `drawn` still gets its launch point and the loop draws nothing.
    const int n = int(track.size()) - 1;
    drawn.assign(size_t(std::max(n, 0)) + 1, {});
    drawn[0] = {int32_t(15 * std::floor(start.lft / 15.0)),
                int32_t(15 * std::floor(start.top / 15.0)), start.prl};
    bool first = true;
    double mark = 0;
    // Each sub-step begins more than `subStep` after the previous one began.
    auto pace = [&] {
        // Waits only for what is left of the interval: 0.05 s after the last mark with a `subStep`
        // of 0.07, about 0.02 s. The clock is read again after the wait, so lateness is not made
        // up by hurrying later sub-steps.
        double now = ui::Clock();
        if (!first && now - mark <= subStep) {
            ui::WaitYielding(subStep - (now - mark));
            now = ui::Clock();
        }
        first = false;
        mark = now;
    };
    auto after = [&] {
        if (yield) yield();
    };
    double hx = drawn[0].lft, hy = drawn[0].top;
    int hp = drawn[0].prl;
    for (int i = 1; i <= n; ++i) {
        const ScreenPoint a = drawn[size_t(i - 1)];
        // b starts as a copy of a because ClcDrwPosition leaves the parallax as it was when it
        // cannot compute one.
        ScreenPoint b = a;
        if (!ClcDrwPosition(pr, track[size_t(i)], b.lft, b.top, b.prl)) b = a;
        drawn[size_t(i)] = b;
        // A segment from 300 to 345 twips puts the head at 315, 330 and 345.
        const double dx = (b.lft - a.lft) / 3.0, dy = (b.top - a.top) / 3.0;
        const int dc = int(Nearest((b.prl - a.prl) / 3.0));
        // 1: the trail dot at the segment start covers the head the last segment left there.
        pace();
        Dot(c, look, a.lft, a.top, a.prl + dc, 2, kRed, 1, true);
        hx = a.lft + dx, hy = a.top + dy, hp = a.prl + dc;
        Dot(c, look, hx, hy, hp, 2, kWhite, 2, true);
        after();
        // 2 and 3: the head moves on a third, a small trail dot stays where it was.
        for (int k = 2; k <= 3; ++k) {
            pace();
            // Black first, red last: the erasing dot is two wide and would wipe out the small
            // trail dot set on the same spot.
            Dot(c, look, hx, hy, hp, 2, kWhite, 2, false);
            const double tx = hx, ty = hy;
            const int tp = hp;
            if (k == 2) {
                hx = a.lft + 2 * dx, hy = a.top + 2 * dy, hp = a.prl + 2 * dc;
            } else {
                // The last head of a segment keeps the first third's parallax.
                hx = b.lft, hy = b.top, hp = a.prl + dc;
            }
            Dot(c, look, hx, hy, hp, 2, kWhite, 2, true);
            Dot(c, look, tx, ty, tp, 1, kRed, 1, true);
            after();
        }
    }
    // Without a segment no head was drawn, so there is nothing to erase.
    if (n >= 1) Dot(c, look, hx, hy, hp, 2, kWhite, 2, false);
}

}  // namespace kvr::view3d
