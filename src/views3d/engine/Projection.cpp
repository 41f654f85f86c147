/*
 * Turns world points into screen twips and stereo parallax. ClcObsDirection first fixes the
 * camera's azimuth, elevation and reference distance toward the focus; ClcDrwPosition then
 * measures a point's angles against that direction. Coordinates and distances pass FitsLong before
 * they are narrowed, since an out-of-range cast is undefined.
 */
#include "Projection.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace kvr::view3d {

namespace {
double Sgn(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }
bool FitsLong(double v) {
    return std::isfinite(v) && v >= double(std::numeric_limits<int32_t>::min()) &&
           v <= double(std::numeric_limits<int32_t>::max());
}
}  // namespace

// nearbyint follows the current rounding mode; in the default one 2.5 gives 2 and 3.5 gives 4.
double Nearest(double v) { return std::nearbyint(v); }

double DirectionAngle(double a, double b) {
    if (b == 0) return Sgn(a) * kPiHalf;
    double t = std::atan(a / b);
    // For a = 1, b = -1 atan gives -pi/4, and adding pi gives 3/4 pi.
    if (b < 0) t += (a == 0) ? kPi : Sgn(a) * kPi;
    return t;
}

double WrapAngle(double t) {
    if (std::fabs(t) > kPi) t -= Sgn(t) * kPiTwo;
    return t;
}

Direction ClcObsDirection(const Camera& c, const Point3& f) {
    Direction d;
    const double dx = f.x - c.xObs, dz = f.z - c.zObs, dy = f.y - c.yObs;
    const double hrz = Nearest(std::sqrt(dx * dx + dz * dz));
    d.dstHrz = FitsLong(hrz) ? int32_t(hrz) : 0;
    d.azmObs = DirectionAngle(dz, dx);
    // A distance under half a metre has rounded to 0, and then the sign of dy alone sets the
    // elevation.
    d.elvObs = d.dstHrz != 0 ? std::atan(dy / d.dstHrz) : Sgn(dy) * kPiHalf;
    const double h = d.dstHrz;
    const double obs = Nearest(std::sqrt(h * h + dy * dy));
    d.dstObs = FitsLong(obs) ? int32_t(obs) : 0;
    return d;
}

bool ClcDrwPosition(const Projection& p, const Point3& pt, int32_t& lft, int32_t& top, int& prl) {
    const Camera& c = p.camera;
    const double dx = pt.x - c.xObs, dy = pt.y - c.yObs, dz = pt.z - c.zObs;
    const double f = WrapAngle(DirectionAngle(dz, dx) - p.direction.azmObs);
    const double h = std::sqrt(dx * dx + dz * dz);
    // g is the part along the view's azimuth, s the part across it; the camera's tilt is then
    // taken out in the plane of g and dy.
    const double g = h * std::cos(f), s = h * std::sin(f);
    const double r1 = std::sqrt(g * g + dy * dy);
    const double a = r1 != 0 ? std::atan(s / r1) : Sgn(s) * kPiHalf;
    const double l = WrapAngle(DirectionAngle(dy, g) - p.direction.elvObs);
    const double m = r1 * std::cos(l), v = r1 * std::sin(l);
    const double r2 = std::sqrt(m * m + s * s);
    const double e = r2 != 0 ? std::atan(v / r2) : Sgn(v) * kPiHalf;
    const double F = c.focalWidth;
    const double x = Nearest(c.lftScc + F * a), y = Nearest(c.topScc - F * e);
    if (!FitsLong(x) || !FitsLong(y)) return false;
    lft = int32_t(x);
    top = int32_t(y);
    const int32_t obs = p.direction.dstObs;
    if (obs != 0) {
        const double d = Nearest(std::sqrt(dx * dx + dy * dy + dz * dz));
        // With F = 6000, obs = 100 and d = 150 this is 105 + krkFoc; at d = obs it is krkFoc
        // alone.
        const double q = Nearest(0.035 * F * (d - obs) / obs + p.krkFoc);
        if (std::isfinite(q) && q >= -32768 && q <= 32767) prl = int(q);
    }
    return true;
}

}  // namespace kvr::view3d
