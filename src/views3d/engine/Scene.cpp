/*
 * Draws the elements of the view, from stations and launcher to the ring and the dashed sight
 * lines, and works out the horizon's place, scroll and picture. SceneState links the calls: Size
 * must run first, because it sets the array lengths and step counts that the line-drawing
 * functions index unchecked. Those functions project their own points along the lines, while
 * stations and launcher are drawn at the positions already held in st.pos. Flat drawing uses fixed
 * colours, stereo a left and a right image shifted by the parallax.
 */
#include "Scene.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kvr::view3d {

namespace {

constexpr ui::Color kBlack = 0;

// The two colours of an element: flat colour, or the stereo row's left and right.
struct Inks {
    ui::Color left, right;
};
Inks StereoInks(const Look& look, int row) { return {look.colD3d[row][1], look.colD3d[row][2]}; }

int32_t Floor15(double v) { return int32_t(15 * std::floor(v / 15)); }

Point3 Between(const Point3& a, const Point3& b, double f) {
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

// A target point the lines may run to: finite and within the Long range in every coordinate
// (a check position from a bearing near 90 degrees can be neither).
bool Finite(const Point3& p) {
    auto ok = [](double v) { return std::isfinite(v) && std::fabs(v) <= 2147483647.0; };
    return ok(p.x) && ok(p.y) && ok(p.z);
}

void StationStrokes(ui::Canvas& c, int32_t x, int32_t y, int32_t x0, ui::Color col) {
    c.Line(x - 30, y, x, y - 60, col);
    c.Line(x + 30, y, x, y - 60, col);
    // The bar is 15 twips longer on the side facing the launch point once the station is more than
    // 1500 twips away from x0: -15..45 to its left, -30..30 to its right, otherwise -15..30.
    int cc = -15, b = 30;
    if (x < x0 - 1500) b = 45;
    else if (x > x0 + 1500) cc = -30;
    c.Line(x + cc, y - 75, x + b, y - 75, col);
}

void LauncherStrokes(ui::Canvas& c, int32_t x, int32_t y, ui::Color col) {
    c.Line(x, y - 120, x, y - 30, col);
    c.Line(x - 15, y - 45, x - 15, y, col);
    c.Line(x + 15, y - 45, x + 15, y, col);
}

void FocusStrokes(ui::Canvas& c, int32_t bx, int32_t by, int32_t R, ui::Color col) {
    // e pushes the diamond's four sides outward and opens gaps at its corners: R = 100 gives 45.
    // For R from 0 to 29 it is 0, and the sides meet at distance R from the centre.
    const int32_t e = Floor15(R / 30.0 * 15);  // 15 * floor(R / 30)
    c.Line(bx - R, by, bx + R + 15, by, col);
    c.Line(bx, by - R, bx, by + R + 15, col);
    c.Line(bx - R - e, by - e, bx - e, by - R - e, col);
    c.Line(bx + R + e, by - e, bx + e, by - R - e, col);
    c.Line(bx - R - e, by + e, bx - e, by + R + e, col);
    c.Line(bx + R + e, by + e, bx + e, by + R + e, col);
}

void Dot(ui::Canvas& c, const Look& look, const ScreenPoint& p, ui::Color flatCol) {
    if (look.modD3d == 0) {
        c.PSet(p.lft, p.top, flatCol);
    } else {
        const Inks k = StereoInks(look, 1);
        c.PSet(p.lft - p.prl, p.top, k.left);
        c.PSet(p.lft + p.prl, p.top, k.right);
    }
}

void RedLine(ui::Canvas& c, const Projection& pr, const Point3& a, const Point3& b) {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int p = 0;
    if (!ClcDrwPosition(pr, a, x1, y1, p) || !ClcDrwPosition(pr, b, x2, y2, p)) return;
    c.Line(x1, y1 - 105, x2, y2 - 105, flat::Doubtful);
}

// The numbers of the doubtful-station list that name a station 1..n (empty and other pieces
// are skipped).
std::vector<int> DoubtfulStations(const QString& list, int n) {
    std::vector<int> out;
    for (const QString& piece : list.split(QLatin1Char(','))) {
        bool ok = false;
        const int k = piece.trimmed().toInt(&ok);
        if (ok && k >= 1 && k <= n) out.push_back(k);
    }
    return out;
}

}  // namespace

void SceneState::Size(const Scene& sc) {
    // Index 0 is the launch point and stations run from 1, hence the extra entry; a negative n
    // counts as 0.
    const size_t n1 = size_t(std::max(sc.n, 0)) + 1;
    pos.assign(n1, {});
    lftNum.assign(n1, 0);
    topNum.assign(n1, 0);
    stpLnc.assign(n1, 0);
    for (auto& v : stpVis) v.assign(n1, 0);
    vis.assign(n1 + 1, {});
    stpRng.assign(n1, 0);
    rng.assign(n1, {});
    auto at = [](const std::vector<int32_t>& v, int i) { return size_t(i) < v.size() ? v[i] : 0; };
    for (int i = 1; i <= sc.n; ++i) {
        // Integer division drops the rest: a distance of 95 gives 9 steps for the ground dots or
        // the ring, but 4 for a sight line. A negative distance gives none.
        stpLnc[i] = std::max(0, at(sc.dstLnc, i) / 10);
        stpVis[1][i] = std::max(0, at(sc.dstNbr[1], i) / 20);
        stpVis[2][i] = std::max(0, at(sc.dstNbr[2], i) / 20);
        stpRng[i] = std::max(0, at(sc.dstNbr[2], i) / 10);
    }
}

void DrwStation(ui::Canvas& c, const Look& look, int32_t x, int32_t y, int p, int32_t x0,
                bool set) {
    // The box spans -30..45, the widest reach of the bar on either side, so erasing needs no x0.
    if (!set) {
        if (look.modD3d == 0) {
            c.FilledBox(x - 30, y, x + 45, y - 75, kBlack);
        } else {
            c.FilledBox(x - p - 30, y, x - p + 45, y - 75, kBlack);
            c.FilledBox(x + p - 30, y, x + p + 45, y - 75, kBlack);
        }
        return;
    }
    if (look.modD3d == 0) {
        StationStrokes(c, x, y, x0, flat::Station);
    } else {
        const Inks k = StereoInks(look, 2);
        StationStrokes(c, x - p, y, x0, k.left);
        StationStrokes(c, x + p, y, x0, k.right);
    }
}

// Digits such as 2, 5 and 6 are the outline of an 8 with pixels blacked out, so they also
// overwrite the scene behind those gaps. `y` comes back snapped down to a multiple of 15, even for
// a number outside 0..9, which draws nothing.
void WrtNumber(ui::Canvas& c, double lft, int32_t& y, int nbr, ui::Color col) {
    const int32_t x0 = Floor15(lft);
    const int32_t y0 = Floor15(y);
    y = y0;
    const ui::FillStyle fill = c.GetFillStyle();
    const int width = c.DrawWidth();
    if (fill != ui::FillStyle::Transparent) c.SetFillStyle(ui::FillStyle::Transparent);
    if (width != 1) c.SetDrawWidth(1);
    auto box = [&] { c.Box(x0, y0, x0 + 30, y0 + 60, col); };
    auto mid = [&] { c.PSet(x0 + 15, y0 + 30, col); };
    switch (nbr) {
    case 0: box(); break;
    case 1:
        c.PSet(x0 + 15, y0 + 15, col);
        c.Line(x0 + 30, y0, x0 + 30, y0 + 75, col);
        break;
    case 2:
        box(); mid();
        c.PSet(x0, y0 + 15, kBlack);
        c.PSet(x0 + 30, y0 + 45, kBlack);
        break;
    case 3:
        box(); mid();
        c.Line(x0, y0 + 15, x0, y0 + 60, kBlack);
        break;
    case 4:
        c.Line(x0, y0, x0, y0 + 30, col);
        c.Line(x0, y0 + 30, x0 + 30, y0 + 30, col);
        c.Line(x0 + 30, y0 + 15, x0 + 30, y0 + 75, col);
        break;
    case 5:
        box(); mid();
        c.PSet(x0 + 30, y0 + 15, kBlack);
        c.PSet(x0, y0 + 45, kBlack);
        break;
    case 6:
        box(); mid();
        c.PSet(x0 + 30, y0 + 15, kBlack);
        break;
    case 7:
        c.Line(x0, y0, x0 + 45, y0, col);
        c.PSet(x0 + 30, y0 + 15, col);
        c.Line(x0 + 15, y0 + 30, x0 + 15, y0 + 60, col);
        break;
    case 8: box(); mid(); break;
    case 9:
        box(); mid();
        c.PSet(x0, y0 + 45, kBlack);
        break;
    default: break;
    }
    if (fill != ui::FillStyle::Transparent) c.SetFillStyle(fill);
    if (width != 1) c.SetDrawWidth(width);
}

// The place is worked out only when drawing and kept in the state, so erasing finds the digit
// where it was put even if the station's point has moved in between. The parallax is not kept: in
// stereo, erase before st.pos[s] gets a new one.
void DrwStcNumber(ui::Canvas& c, const Look& look, SceneState& st, int s, bool set) {
    if (s < 1 || size_t(s) >= st.pos.size()) return;
    const ScreenPoint& p = st.pos[s];
    if (set) {
        st.topNum[s] = p.top - 30;
        // The number goes on the side away from the launch point: 120 twips left of a station that
        // lies left of it, otherwise 90 right.
        st.lftNum[s] = p.lft < st.pos[0].lft ? p.lft - 120 : p.lft + 90;
    }
    if (look.modD3d == 0) {
        WrtNumber(c, st.lftNum[s], st.topNum[s], s, set ? flat::Station : kBlack);
    } else {
        const Inks k = StereoInks(look, 1);
        WrtNumber(c, st.lftNum[s] - p.prl, st.topNum[s], s, set ? k.left : kBlack);
        WrtNumber(c, st.lftNum[s] + p.prl, st.topNum[s], s, set ? k.right : kBlack);
    }
}

void DrwLncPosition(ui::Canvas& c, const Look& look, const ScreenPoint& p0, bool set) {
    const int32_t x = p0.lft, y = p0.top;
    const int p = look.modD3d == 0 ? 0 : p0.prl;
    if (!set) {
        c.FilledBox(x - p - 30, y - 150, x - p + 30, y + 30, kBlack);
        if (look.modD3d != 0) c.FilledBox(x + p - 30, y - 150, x + p + 30, y + 30, kBlack);
        return;
    }
    if (look.modD3d == 0) {
        LauncherStrokes(c, x, y, flat::Launcher);
    } else {
        const Inks k = StereoInks(look, 2);
        LauncherStrokes(c, x - p, y, k.left);
        LauncherStrokes(c, x + p, y, k.right);
    }
}

// The size is worked out only when drawing, and erasing reuses it, so the distances may change in
// between. The focus point in the state and krkFoc, though, must still be those of the drawing.
void DrwFocus(ui::Canvas& c, const Look& look, SceneState& st, int krkFoc, int32_t focalWidth,
              int32_t dstHrn, int32_t dstObs, bool set) {
    if (set) {
        // focalWidth 6000, dstHrn 1000 and dstObs 100 give 10, so R is 150. The lower limit of 1
        // for dstObs avoids a division by zero, and the cap of 1e6 keeps the product with 15
        // inside 32 bits.
        const double size = double(focalWidth) / 6000 * dstHrn / std::max(dstObs, int32_t(1));
        st.sizFoc = int32_t(15 * std::floor(std::min(size, 1e6)));
    }
    const int32_t R = st.sizFoc;
    if (look.modD3d == 0) {
        FocusStrokes(c, st.lftFoc, st.topFoc, R, set ? flat::Station : kBlack);
    } else {
        const Inks k = StereoInks(look, 2);
        FocusStrokes(c, st.lftFoc - krkFoc, st.topFoc - 15, R, set ? k.left : kBlack);
        FocusStrokes(c, st.lftFoc + krkFoc, st.topFoc, R, set ? k.right : kBlack);
    }
}

void DrwDash(ui::Canvas& c, const Look& look, const ScreenPoint& pt, const ScreenPoint& prev) {
    const double x = pt.lft, y = pt.top;
    const int p = pt.prl;
    // A dash runs from pt back toward prev and covers 0.6 of the gap. A gap of (100, 50) gives
    // (60, 30), whose sum of 90 is over 45: the long colour takes all of it, and the bright one
    // then covers the (20, 10) next to pt. For (40, 20) the sum is 36, and one bright dash takes
    // the whole (24, 12).
    const double dx6 = Nearest(0.6 * (prev.lft - x)), dy6 = Nearest(0.6 * (prev.top - y));
    const double dx2 = Nearest(0.2 * (prev.lft - x)), dy2 = Nearest(0.2 * (prev.top - y));
    const bool longDash = std::fabs(dx6) + std::fabs(dy6) > 45;
    const double dxb = longDash ? dx2 : dx6, dyb = longDash ? dy2 : dy6;
    if (look.modD3d == 0) {
        if (longDash) c.Line(x, y, x + dx6, y + dy6, flat::LongDash);
        c.Line(x, y, x + dxb, y + dyb, flat::BrightDash);
        return;
    }
    if (longDash) {
        c.Line(x - p, y, x + dx6 - p, y + dy6 - 15, look.colD3d[1][1]);
        c.Line(x + p, y, x + dx6 + p, y + dy6, look.colD3d[1][2]);
    }
    c.Line(x - p, y, x + dxb - p, y + dyb - 15, look.colD3d[2][1]);
    c.Line(x + p, y, x + dxb + p, y + dyb, look.colD3d[2][2]);
}

void DrwPointer(ui::Canvas& c, const Look& look, int32_t x, int32_t y, int prl, bool set) {
    auto strokes = [&](int32_t bx, ui::Color col) {
        c.Line(bx - 105, y, bx, y, col);
        c.Line(bx, y, bx, y + 120, col);
    };
    strokes(x - prl, set ? look.colD3d[2][1] : kBlack);
    strokes(x + prl, set ? look.colD3d[2][2] : kBlack);
}

void DrwLncSite(ui::Canvas& c, const Look& look, const Projection& pr, const Scene& sc,
                SceneState& st, bool launcher, ui::Color groundFlat) {
    for (int i = 1; i <= sc.n; ++i) {
        const int n = st.stpLnc[i];
        // n steps give n - 1 dots, as both ends are left out: with n = 9 they lie at 1/9 to 8/9 of
        // the way.
        for (int k = 1; k < n; ++k) {
            ScreenPoint p;
            if (ClcDrwPosition(pr, Between({}, sc.pos[i], double(k) / n), p.lft, p.top, p.prl))
                Dot(c, look, p, groundFlat);
        }
        DrwStation(c, look, st.pos[i].lft, st.pos[i].top, st.pos[i].prl, st.pos[0].lft, true);
        DrwStcNumber(c, look, st, i, true);
        if (launcher) DrwLncPosition(c, look, st.pos[0], true);
    }
}

void DrwRing(ui::Canvas& c, const Look& look, const Projection& pr, const Scene& sc,
             SceneState& st) {
    const int N = sc.n;
    int largest = 0;
    for (int s = 1; s <= N; ++s) {
        const int m = st.stpRng[s];
        largest = std::max(largest, m);
        // Neighbouring sides start from a shared even station: with four stations they run 2 to 1,
        // 2 to 3, 4 to 3 and 4 to 1.
        int from = s, to = s + 1;
        if (s == N) { from = N; to = 1; }
        else if (s % 2 == 1) { from = s + 1; to = s; }
        st.rng[s].assign(size_t(m) + 1, {});
        for (int k = 1; k <= m; ++k) {
            ScreenPoint& p = st.rng[s][k];
            if (!ClcDrwPosition(pr, Between(sc.pos[from], sc.pos[to], double(k) / m), p.lft,
                                p.top, p.prl))
                p.prl = INT32_MIN;  // not drawable: its dashes are left out
        }
    }
    // The step loop is the outer one, so that all sides grow together. Only odd k start a dash:
    // with 9 steps the dashes are 1-2, 3-4, 5-6 and 7-8, and the pieces between stay open.
    for (int k = 1; k <= largest; k += 2) {
        for (int s = 1; s <= N; ++s) {
            if (k >= st.stpRng[s]) continue;
            const ScreenPoint& a = st.rng[s][k];
            const ScreenPoint& b = st.rng[s][k + 1];
            if (a.prl == INT32_MIN || b.prl == INT32_MIN) continue;
            if (look.modD3d == 0) {
                c.Line(a.lft, a.top, b.lft, b.top, flat::GroundFlight);
            } else {
                c.Line(a.lft - a.prl, a.top, b.lft - b.prl, b.top, look.colD3d[1][1]);
                c.Line(a.lft + a.prl, a.top, b.lft + b.prl, b.top, look.colD3d[1][2]);
            }
        }
    }
}

void DrwVisLines(ui::Canvas& c, const Look& look, const Projection& pr, const Scene& sc,
                 SceneState& st, const std::function<void()>& yield) {
    const int N = sc.n;
    int largest = 0;
    // Points first: a line toward a check position that cannot be projected is left out.
    for (int i = 1; i <= N; ++i) {
        for (int side = 1; side <= 2; ++side) {
            // Side 1 looks to the previous station, side 2 to the next, and the list closes on
            // itself: with N = 4, station 1 has 4 and 2.
            const int nbr = side == 1 ? (i == 1 ? N : i - 1) : (i == N ? 1 : i + 1);
            int n = st.stpVis[side][i];
            auto& pts = st.vis[i][side];
            pts.assign(size_t(std::max(n, 0)) + 1, {});
            pts[0] = {st.pos[i].lft, st.pos[i].top - 90, st.pos[i].prl};
            const Point3 target = size_t(nbr) < sc.chk.size() ? sc.chk[nbr] : Point3{};
            bool ok = Finite(target);
            for (int j = 1; ok && j <= n; ++j) {
                ScreenPoint& p = pts[j];
                p.prl = pts[j - 1].prl;
                ok = ClcDrwPosition(pr, Between(sc.pos[i], target, double(j) / n), p.lft, p.top,
                                    p.prl);
                p.top -= 90;
            }
            if (!ok) pts.assign(1, pts[0]);
            largest = std::max(largest, int(pts.size()) - 1);
        }
    }
    if (look.modD3d == 0) {
        for (int k : DoubtfulStations(sc.dbtStc, N)) {
            const Point3 q = sc.chk[k];
            if (!Finite(q)) continue;
            const double y = sc.pos[k].y;
            // A cross reaching 10 m each way along x and z, centred on the check position but at
            // the station's own height. It comes before the dashes, which therefore pass over it.
            RedLine(c, pr, {q.x - 10, y, q.z}, {q.x + 10, y, q.z});
            RedLine(c, pr, {q.x, y, q.z - 10}, {q.x, y, q.z + 10});
        }
    }
    auto dash = [&](int i, int side, int j) {
        const auto& pts = st.vis[i][side];
        const int n = int(pts.size()) - 1;
        // The last two points get no dash, so the line stops short of its target: with n = 9, j
        // runs from 1 to 7.
        if (j < n - 1) DrwDash(c, look, pts[j], pts[j - 1]);
    };
    for (int j = 1; j <= largest; ++j) {
        // With two stations the previous and the next are the same one, so taking a single side
        // for each avoids drawing the line twice.
        if (N == 2) {
            dash(1, 2, j);
            dash(2, 1, j);
            if (yield) yield();
            continue;
        }
        for (int i = 1; i <= N; ++i) {
            dash(i, 1, j);
            dash(i, 2, j);
            if (yield) yield();
        }
    }
}

void DrwFlightVisLines(ui::Canvas& c, const Look& look, const Projection& pr, const Scene& sc,
                       SceneState& st, const std::vector<Point3>& ends,
                       const std::vector<int>& steps) {
    const int N = sc.n;
    int largest = 0;
    for (int i = 1; i <= N; ++i) {
        // This is the same side 1 that DrwVisLines fills, so either function replaces the other's
        // points there.
        auto& pts = st.vis[i][1];
        pts.assign(1, {st.pos[i].lft, st.pos[i].top - 90, st.pos[i].prl});
        // A height of 0 marks a station without a sight line, as does a list that ends too soon;
        // its points are already cut to the start, so nothing old is drawn.
        if (size_t(i) >= ends.size() || size_t(i) >= steps.size() || ends[i].y == 0 ||
            !Finite(ends[i]))
            continue;
        const int n = std::max(steps[i], 0);
        pts.resize(size_t(n) + 1);
        bool ok = true;
        for (int j = 1; ok && j <= n; ++j) {
            ScreenPoint& p = pts[j];
            p.prl = pts[j - 1].prl;
            ok = ClcDrwPosition(pr, Between(sc.pos[i], ends[i], double(j) / n), p.lft, p.top,
                                p.prl);
            p.top -= 90;
        }
        if (!ok) pts.resize(1);
        largest = std::max(largest, int(pts.size()) - 1);
    }
    for (int j = 1; j <= largest; ++j)
        for (int i = 1; i <= N; ++i) {
            const auto& pts = st.vis[i][1];
            if (j < int(pts.size()) - 2) DrwDash(c, look, pts[j], pts[j - 1]);
        }
}

// Screen y grows downward, so the horizon sinks as the camera rises or looks up. With yObs 100,
// dstHrn 10000, focalWidth 6000, elevation 0 and topScc 3000, the angle of about 0.01 makes 60
// twips, less 15, giving 3045.
int32_t HorizonTop(const Projection& pr, int32_t dstHrn) {
    const Camera& cam = pr.camera;
    const double top = Nearest(cam.topScc -
                               cam.focalWidth * (-std::atan(cam.yObs / dstHrn) -
                                                 pr.direction.elvObs) -
                               15);
    if (!std::isfinite(top) || top < -1e9) return int32_t(-1e9);
    return top > 1e9 ? int32_t(1e9) : int32_t(top);
}

// A wide strip gets one period more, so the picture still covers it when shifted left by up to
// kHorizonPeriod.
int HorizonPictureWidth(int stripWidth) {
    return stripWidth >= 24000 ? stripWidth + kHorizonPeriod : 24000;
}

int ScrollHorizon(double& lftHrn, double stpHrn, int currentLeft, int range) {
    if (stpHrn == 0) return currentLeft;
    // lftHrn keeps the unrounded sum, so that steps under 15 twips add up correctly over many
    // calls.
    lftHrn += stpHrn;
    int left = int(15 * std::floor(lftHrn / 15));
    // With range 12000, lftHrn -11990 and a step of -20, the sum -12010 snaps to -12015, past the
    // end, and both values restart at 0. Moving right they restart at -range, where a picture made
    // with the same range looks as it does at 0.
    if (stpHrn < 0 && left < -range) lftHrn = left = 0;
    if (stpHrn > 0 && left > 0) {
        left = -range;
        lftHrn = left;
    }
    return left;
}

QImage HorizonPicture(int width, int range) {
    const int w = std::max(1, width / 15), h = 4;
    const int period = std::max(1, range / 15);
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::black);
    // A skyline of far hills and trees whose height is a sum of waves of the period, so that
    // the two ends of the scroll show the same.
    for (int x = 0; x < w; ++x) {
        const double t = 2 * kPi * (x % period) / period;
        // Exactly 3, 7 and 19 waves fit in a period, so the heights at its end run on into those
        // at its start without a jump.
        const double hill = std::sin(3 * t) + 0.6 * std::sin(7 * t + 1) + 0.4 * std::sin(19 * t + 2);
        img.setPixel(x, 3, qRgb(0, 96, 0));
        if (hill > 0.2) img.setPixel(x, 2, qRgb(0, 72, 0));
        if (hill > 1.1) img.setPixel(x, 1, qRgb(0, 56, 0));
    }
    return img;
}

}  // namespace kvr::view3d
