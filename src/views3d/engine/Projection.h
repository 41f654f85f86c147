#pragma once
// The camera of a three-dimensional view and its angle-proportional projection.
//
// World frame: metres, x and z horizontal, y the height (up); the launch point is the origin.
// Azimuths are measured in the x-z plane from +x toward +z, elevations upward. Screen positions
// are twips (x right, y down). The projection is no perspective division: a screen distance is
// the focal width times a view angle, and nothing is clipped.
//
// Usage: fill a Camera, compute its Direction toward the focus point with ClcObsDirection, then
// Project points with a Projection {camera, direction, stereo base}.
#include <cstdint>

namespace kvr::view3d {

// The angle constants of the suite (the same 15-digit values the altitudes use).
inline constexpr double kPiHalf = 1.5707963267948966;  // 2 * atan(1)
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kPiTwo = 6.28318530717958;

struct Point3 {
    double x = 0, y = 0, z = 0;
};

// Observer position, focal width (twips per radian of view angle) and screen centre (where the
// focus point is drawn, twips).
struct Camera {
    double xObs = 0, yObs = 0, zObs = 0;
    int32_t focalWidth = 0;
    int32_t lftScc = 0, topScc = 0;
};

// The viewing direction from the observer to the focus point.
struct Direction {
    int32_t dstHrz = 0;  // horizontal distance, m
    double azmObs = 0;   // azimuth, (-pi, pi]
    double elvObs = 0;   // elevation, [-pi/2, pi/2]
    int32_t dstObs = 0;  // distance, m; also the reference distance of the parallax
};

// Whole-number conversion of the views: nearest, a half to the even neighbour.
double Nearest(double v);
// Direction angle of (b along the reference axis, a across it): atan2 in (-pi, pi], A(0, 0) = 0.
double DirectionAngle(double a, double b);
// One wrap into (-pi, pi] of a difference of two angles.
double WrapAngle(double t);

Direction ClcObsDirection(const Camera& camera, const Point3& focus);

struct Projection {
    Camera camera;
    Direction direction;
    int krkFoc = 0;  // parallax of the focus point, twips
};

// Screen position and parallax of a world point. The parallax keeps the value `prl` had on entry
// when the distance is 0 or it leaves -32768..32767. Returns false (and changes nothing) when
// the point is not finite or its screen position leaves the Long range: such a point is not
// drawn.
bool ClcDrwPosition(const Projection& p, const Point3& point, int32_t& lft, int32_t& top,
                    int& prl);

// A projected point.
struct ScreenPoint {
    int32_t lft = 0, top = 0;
    int prl = 0;
};

}  // namespace kvr::view3d
