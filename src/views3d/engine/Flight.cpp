#include "Flight.h"

#include <algorithm>
#include <cmath>

namespace kvr::view3d {

namespace {

constexpr ui::Color kBlack = 0;

double Finite0(double v) { return std::isfinite(v) ? v : 0; }

// A dot of the given pen width at (x, y) with parallax p: flat in `flatCol`, stereo as a pair in
// the stereo row; all black when erasing.
void PairDot(ui::Canvas& c, const Look& look, double x, double y, double p, int width,
             ui::Color flatCol, int row, bool set) {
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

Track SyntheticTrack(double xFly, double zFly, double hghFly, int segments) {
    xFly = Finite0(xFly);
    zFly = Finite0(zFly);
    hghFly = Finite0(hghFly);
    segments = std::max(segments, 1);
    Track t;
    t.pts.assign(size_t(segments) + 1, {});
    double R = std::sqrt(xFly * xFly + zFly * zFly);
    if (!std::isfinite(R)) R = std::hypot(xFly, zFly);  // the squares beyond a Double
    double Q = R, A = hghFly;
    if (hghFly > 0 && R >= 1) {
        // Q moves toward the point in 1-m steps until the launch is steep enough; the arc's top
        // (at Q) stays above half the distance: below it a low, far point would need an arc far
        // above or under the ground. The launch only steepens as Q shrinks, so the step is found
        // by halving: a far point takes no millions of rounds (nor endless ones where 1 m is
        // below a Double's resolution).
        const auto qAt = [&](double k) { return R - k; };
        const auto aAt = [&](double k) {
            return k == 0 ? hghFly : hghFly / std::sin(kPiHalf * R / qAt(k));
        };
        const auto steep = [&](double k) {
            return std::atan(kPiHalf * aAt(k) / qAt(k)) >= 0.66 * kPiHalf;
        };
        // The search stops at the first step whose Q - 1 is no longer above R / 2.
        const double kMax = std::max(0.0, std::ceil(R / 2 - 1));
        double lo = 0, hi = kMax;  // the first steep step in 0..kMax, else kMax
        if (!steep(hi)) lo = hi;
        for (int round = 0; lo < hi && round < 2200; ++round) {
            const double mid = std::floor(lo + (hi - lo) / 2);
            if (steep(mid)) hi = mid;
            else lo = std::max(mid + 1, std::nextafter(mid, hi));
        }
        Q = qAt(lo);
        A = aAt(lo);
        t.launchAngle = std::atan(kPiHalf * A / Q);
    } else {
        t.launchAngle = hghFly > 0 ? kPiHalf : (R > 0 ? std::atan(hghFly / R) : 0);
    }
    t.q = Q;
    t.a = A;
    for (int j = 1; j <= segments; ++j) {
        const double f = double(j) / segments;
        double h = 0;
        if (hghFly <= 0) h = hghFly * f;                       // a straight line
        else if (R < 1) h = hghFly * std::sin(kPiHalf * f);    // straight up
        else h = A * std::sin(kPiHalf * R * f / Q);
        t.pts[size_t(j)] = {Nearest(xFly * f), Nearest(h), Nearest(zFly * f)};
    }
    return t;
}

bool SightLineEnd(const SightInput& in, Point3& end, int& steps, SightCarry* carry) {
    steps = 0;
    if (!(in.hgh > 0) || !std::isfinite(in.hgh)) return false;
    double d = 0, a = 0;
    if (in.vtcRct == 0 || in.hrzRct == 0) {
        if (!carry) return false;
    }
    if (in.vtcRct != 0) {
        const double v = kPiHalf * in.vtcAng / in.vtcRct;
        const double t = std::tan(v);
        if (v == 0 || t == 0) d = carry ? carry->d : 0;
        else d = std::fabs(in.hgh / t);
    } else {
        d = carry->d;
    }
    if (in.hrzRct != 0) a = kPi + in.azm + kPiHalf * in.hrzAng / in.hrzRct;
    else a = carry->a;
    if (carry) *carry = {d, a};
    end = {in.stc.x + d * std::sin(a), in.hgh, in.stc.z + d * std::cos(a)};
    if (!std::isfinite(end.x) || !std::isfinite(end.z)) return false;
    const double dx = end.x - in.stc.x, dy = end.y - in.stc.y, dz = end.z - in.stc.z;
    const double D = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A near-flat reading reaches its height far away: longer steps, not a million points.
    const double n = std::floor(D / 20) + 2;
    steps = int(std::clamp(n, 9.0, double(kMaxSightSteps)));
    return true;
}

void DrwLncPoint(ui::Canvas& c, const Look& look, const ScreenPoint& p0, bool set) {
    const double x = p0.lft, y = p0.top;
    auto bars = [&](double bx, ui::Color col) {
        c.Line(bx - 15, y + 30, bx + 15, y + 30, col);
        c.Line(bx - 30, y + 45, bx + 30, y + 45, col);
    };
    if (look.modD3d == 0) {
        bars(x, set ? flat::Launcher : kBlack);
    } else {
        bars(x - p0.prl, set ? look.colD3d[1][1] : kBlack);
        bars(x + p0.prl, set ? look.colD3d[1][2] : kBlack);
    }
}

void DrwGeoPoint(ui::Canvas& c, const Look& look, const ScreenPoint& end, bool set) {
    const double y = end.top;
    auto mark = [&](double x, ui::Color col) {
        c.Line(x - 60, y, x + 60, y, col);
        c.Line(x, y - 60, x, y + 60, col);
        c.Circle(x, y, 30, col);
    };
    const int keep = c.DrawWidth();
    c.SetDrawWidth(1);
    if (look.modD3d == 0) {
        mark(end.lft, set ? flat::Track : kBlack);
    } else {
        mark(end.lft - end.prl, set ? look.colD3d[2][1] : kBlack);
        mark(end.lft + end.prl, set ? look.colD3d[2][2] : kBlack);
    }
    c.SetDrawWidth(keep);
}

void DrwTrackDots(ui::Canvas& c, const Look& look, const Projection& pr,
                  const std::vector<Point3>& world, std::vector<ScreenPoint>& screen,
                  const ScreenPoint& start, bool set) {
    const size_t n = world.size();
    if (n == 0) return;
    if (set) {
        screen.resize(n);
        screen[0] = start;
        for (size_t i = 1; i < n; ++i) {
            screen[i] = screen[i - 1];
            ClcDrwPosition(pr, world[i], screen[i].lft, screen[i].top, screen[i].prl);
        }
    }
    if (screen.size() < n) return;  // never drawn: nothing to erase
    for (size_t i = 1; i < n; ++i) {
        const ScreenPoint &a = screen[i - 1], &b = screen[i];
        const double dx = (b.lft - a.lft) / 3.0, dy = (b.top - a.top) / 3.0;
        const double cc = (b.prl - a.prl) / 3.0;
        PairDot(c, look, a.lft, a.top, a.prl + cc, 2, flat::Track, 2, set);
        PairDot(c, look, a.lft + dx, a.top + dy, a.prl + cc, 1, flat::Track, 1, set);
        PairDot(c, look, a.lft + 2 * dx, a.top + 2 * dy, a.prl + 2 * cc, 1, flat::Track, 1, set);
    }
}

void StepTrackDots(ui::Canvas& c, const Look& look, const Projection& pr,
                   const std::vector<Point3>& world, std::vector<ScreenPoint>& screen, int first,
                   bool moveMark) {
    const int n = int(std::min(world.size(), screen.size()));
    if (n == 0) return;
    if (moveMark) DrwGeoPoint(c, look, screen[size_t(n - 1)], false);
    for (int k = std::max(first, 0); k < n; ++k) {
        ScreenPoint& p = screen[size_t(k)];
        PairDot(c, look, p.lft, p.top, p.prl, 2, flat::Track, 2, false);
        ClcDrwPosition(pr, world[size_t(k)], p.lft, p.top, p.prl);
        PairDot(c, look, p.lft, p.top, p.prl, 2, flat::Track, 2, true);
    }
    if (moveMark) DrwGeoPoint(c, look, screen[size_t(n - 1)], true);
}

bool ShwRctFlight(ui::Canvas& c, const Look& look, const Projection& pr,
                  const std::vector<Point3>& world, std::vector<ScreenPoint>& screen,
                  const ScreenPoint& p0, const FlightPacing& pacing) {
    const size_t n = world.size();
    if (n == 0) return true;
    screen.assign(n, {});
    screen[0] = {int32_t(15 * std::floor(p0.lft / 15.0)), int32_t(15 * std::floor(p0.top / 15.0)),
                 p0.prl};
    bool first = true;
    double mark = 0;
    int count = 0;
    // Waits out the sub-step's pace (not the very first) and lets the drawing show.
    auto begin = [&]() -> bool {
        if (!first) {
            const double el = pacing.clock() - mark;
            if (!(el > 0.07)) pacing.wait(0.07 - el);
        }
        first = false;
        mark = pacing.clock();
        if (pacing.subStep) pacing.subStep(++count, mark);
        return !(pacing.stop && pacing.stop());
    };
    auto shown = [&]() -> bool {
        if (pacing.yield) pacing.yield();
        return !(pacing.stop && pacing.stop());
    };
    double hx = screen[0].lft, hy = screen[0].top, hp = screen[0].prl;  // the head
    auto head = [&](double x, double y, double p) {
        PairDot(c, look, hx, hy, hp, 2, flat::Head, 2, false);
        hx = x;
        hy = y;
        hp = p;
        PairDot(c, look, hx, hy, hp, 2, flat::Head, 2, true);
    };
    for (size_t i = 1; i < n; ++i) {
        const ScreenPoint a = screen[i - 1];
        ScreenPoint& b = screen[i];
        b = a;
        ClcDrwPosition(pr, world[i], b.lft, b.top, b.prl);
        const double dx = (b.lft - a.lft) / 3.0, dy = (b.top - a.top) / 3.0;
        const double cc = (b.prl - a.prl) / 3.0;
        if (!begin()) return false;
        PairDot(c, look, a.lft, a.top, a.prl + cc, 2, flat::Track, 1, true);
        hx = a.lft + dx;  // the previous head lies under the trail dot just drawn
        hy = a.top + dy;
        hp = a.prl + cc;
        PairDot(c, look, hx, hy, hp, 2, flat::Head, 2, true);
        if (!shown() || !begin()) return false;
        head(a.lft + 2 * dx, a.top + 2 * dy, a.prl + 2 * cc);
        PairDot(c, look, a.lft + dx, a.top + dy, a.prl + cc, 1, flat::Track, 1, true);
        if (!shown() || !begin()) return false;
        head(b.lft, b.top, a.prl + cc);
        PairDot(c, look, a.lft + 2 * dx, a.top + 2 * dy, a.prl + 2 * cc, 1, flat::Track, 1, true);
        if (!shown()) return false;
    }
    PairDot(c, look, hx, hy, hp, 2, flat::Head, 2, false);
    DrwGeoPoint(c, look, screen[n - 1], true);
    return true;
}

}  // namespace kvr::view3d
