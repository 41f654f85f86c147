#pragma once
// The marks of a computed flight in a three-dimensional view: the synthetic track from the
// launch point to the computed point, the sight lines' ends from a station's readings, the
// launch-point and computed-point marks, the static track, its dots in a camera step and the
// paced flight of a point along the track. Used by the flight view and the monitor's show.
//
// Every mark is drawn (`set` true) or erased (false: the same pixels in black) alone, flat or as
// a stereo pair (left image at x - p, right at x + p).
#include "Projection.h"
#include "Scene.h"

#include <functional>
#include <vector>

namespace kvr::view3d {

inline constexpr int kNbrTrk = 20;

// A sine arc over the horizontal distance s: height(s) = a * sin(pi/2 * s / q).
struct Track {
    std::vector<Point3> pts;  // 0..segments, whole metres; 0 the launch point, the last the point
    double q = 0, a = 0;
    double launchAngle = 0;   // radians, the arc's slope at the launch point
};
// The track to the computed point (x, z, height). The launch is steepened toward 59.4 degrees
// while the arc's top stays above half the distance. A point less than 1 m from the launch
// point flies straight up (a quarter sine); a height of 0 or less is reached on a straight line.
Track SyntheticTrack(double xFly, double zFly, double hghFly, int segments = kNbrTrk);

// What a station's sight line is made of.
struct SightInput {
    Point3 stc;            // station position
    double azm = 0;        // station azimuth, radians
    double hrzAng = 0;     // horizontal reading, in the station's units
    int hrzRct = 0;        // units per right angle
    double vtcAng = 0;     // vertical reading
    int vtcRct = 0;
    double hgh = 0;        // the highest pair height of the station; 0: no sight line
};
inline constexpr int kMaxSightSteps = 1000;
// The end of a station's sight line (at the pair height, where its readings point) and its
// number of 20-m steps (at least 9, at most kMaxSightSteps). False: no sight line (no height,
// or the end is not finite). With `carry` null a zero units value gives no sight line and an
// elevation of 0 puts the end straight above the station; with `carry` a zero divisor keeps the
// distance and direction of the previous station's sight line, which `carry` holds and takes.
struct SightCarry {
    double d = 0, a = 0;
};
bool SightLineEnd(const SightInput& in, Point3& end, int& steps, SightCarry* carry = nullptr);

// The flat colours of the flight's marks.
namespace flat {
inline constexpr ui::Color Track = 0x0000FF;  // red
inline constexpr ui::Color Head = 0xFFFFFF;
}  // namespace flat

// The mark under the launch point: two bars 30 and 45 twips below it.
void DrwLncPoint(ui::Canvas& c, const Look& look, const ScreenPoint& p0, bool set);
// The mark of the computed point at the last track point: a cross of two 120-twip lines and a
// circle of radius 30.
void DrwGeoPoint(ui::Canvas& c, const Look& look, const ScreenPoint& end, bool set);
// The static track: drawing projects every point (0 is `start`, the launch point as projected)
// into `screen`, then dots at each segment's start (2 pixels) and its thirds (1 pixel);
// erasing draws the same dots in black at the stored points. No marks.
void DrwTrackDots(ui::Canvas& c, const Look& look, const Projection& pr,
                  const std::vector<Point3>& world, std::vector<ScreenPoint>& screen,
                  const ScreenPoint& start, bool set);
// A camera step: the dots of points `first`.. erased at their old place, projected anew and
// drawn (2 pixels); with `moveMark` the computed point's mark moves along.
void StepTrackDots(ui::Canvas& c, const Look& look, const Projection& pr,
                   const std::vector<Point3>& world, std::vector<ScreenPoint>& screen, int first,
                   bool moveMark);

// How the flight is paced: the clock, a wait of the given seconds (letting events run), a yield
// after each sub-step's drawing, whether to stop (a close), and an optional watcher of each
// sub-step's clock mark.
struct FlightPacing {
    std::function<double()> clock;
    std::function<void(double)> wait;
    std::function<void()> yield;
    std::function<bool()> stop;
    std::function<void(int, double)> subStep;
};
// The flight of a point along the track: three sub-steps per segment, each begun more than
// 0.07 s after the previous one (the first at once), leaving a dotted trail; the screen points
// are stored into `screen` (point 0 the launch point on whole pixels). Ends with the computed
// point's mark. False when stopped.
bool ShwRctFlight(ui::Canvas& c, const Look& look, const Projection& pr,
                  const std::vector<Point3>& world, std::vector<ScreenPoint>& screen,
                  const ScreenPoint& p0, const FlightPacing& pacing);

}  // namespace kvr::view3d
