#pragma once
// The marks of a flight in a three-dimensional view: the launch point's mark, the mark of the
// computed point at the end of the track, and the flight itself, a white head flying along the
// track's screen points in paced sub-steps and leaving a red dotted trail (stereo: image pairs in
// the glass and drawing colours, as every element of the scene).
//
// Usage (flat, the monitor's show; the flight view the same with its own look):
//   DrwLncPosition(c, look, st.pos[0], false);  DrwLncPoint(c, look, st.pos[0], true);  yield();
//   ShwRctFlight(c, look, pr, track, st.pos[0], drawn, 0.07, yield);
//   DrwGeoPoint(c, look, drawn.back(), true);
#include "Projection.h"
#include "Scene.h"

#include <functional>
#include <vector>

namespace kvr::view3d {

// The launch point's mark: a bar from x - 15 to x + 15 at y + 30 and one from x - 30 to x + 30 at
// y + 45 (flat white; stereo row 1 with the point's parallax); black to erase.
void DrwLncPoint(ui::Canvas& c, const Look& look, const ScreenPoint& p0, bool set);
// The mark of the computed point at a track end: a horizontal and a vertical line of 120 twips
// and a circle of radius 30 around it (flat red; stereo row 2 with its parallax); black to erase.
void DrwGeoPoint(ui::Canvas& c, const Look& look, const ScreenPoint& end, bool set);

// The flight along track[1..n] (track[0] is the launch point, whose screen point `start` is
// snapped to whole pixels). Every segment takes three sub-steps, each begun more than `subStep`
// seconds after the previous one (the first at once; the waits let events run) and followed by
// `yield` (may be empty). After the last segment the head is erased. `drawn` gets the screen
// points 0..n of the track as flown; a point that cannot be projected repeats the previous one.
void ShwRctFlight(ui::Canvas& c, const Look& look, const Projection& pr,
                  const std::vector<Point3>& track, const ScreenPoint& start,
                  std::vector<ScreenPoint>& drawn, double subStep,
                  const std::function<void()>& yield);

}  // namespace kvr::view3d
