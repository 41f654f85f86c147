#pragma once
// The scene of a three-dimensional view and its drawing on a ui::Canvas.
//
// A Scene is a plain value (stations, distances, check positions, doubtful list) that the caller
// fills; a SceneState holds what the last drawing left (projected positions, where numbers,
// dashes and the focus marker stand) so that an erase hits the same pixels. Every element is
// drawn and erased alone; `set` true draws, false erases (in black: the background is black).
//
// Stereo convention (Look.modD3d 1): an element of parallax p is drawn twice, the left image at
// x - p first, the right image at x + p over it; no blending. Flat: once, in its flat colour.
//
// Usage (the site view; the monitor does the same in flat mode):
//   Scene sc = ...;  SceneState st;  st.Size(sc);
//   Projection pr{camera, ClcObsDirection(camera, focus), krkFoc};
//   for (i = 0..n) ClcDrwPosition(pr, sc.pos[i], st.pos[i].lft, st.pos[i].top, st.pos[i].prl);
//   DrwLncSite(canvas, look, pr, sc, st);  DrwVisLines(canvas, look, pr, sc, st, {});
#include "Projection.h"
#include "platform/ui/Surface.h"

#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace kvr::view3d {

// Flat colours of the elements (&H00BBGGRR).
namespace flat {
inline constexpr ui::Color GroundSite = 0xFF0000;    // ground-line dots, site view: blue
inline constexpr ui::Color GroundFlight = 0x008000;  // ground dots and ring, flight view: green
inline constexpr ui::Color Station = 0xFFFF00;       // symbol, number, focus marker: cyan
inline constexpr ui::Color Launcher = 0xFFFFFF;
inline constexpr ui::Color LongDash = 0x008080;      // olive
inline constexpr ui::Color BrightDash = 0x00FFFF;    // yellow
inline constexpr ui::Color Doubtful = 0x0000FF;      // red
}  // namespace flat

// How to draw: flat or stereo, and the stereo colours (row 2 the glasses, row 1 the darker
// drawing colours; [row][1] left, [row][2] right).
struct Look {
    int modD3d = 0;
    ui::Color colD3d[3][3] = {};
};

struct Scene {
    int n = 0;                       // stations 1..n
    std::vector<Point3> pos;         // 0..n; 0 is the launch point (0, 0, 0)
    std::vector<int32_t> dstLnc;     // 0..n: distance to the launch point as typed, m
    std::vector<int32_t> dstNbr[3];  // [1] left, [2] right neighbour distance, 0..n, m
    std::vector<Point3> chk;         // 0..n: positions recomputed from the neighbours' bearings
    QString dbtStc;                  // doubtful stations " 1, 4,"
};

struct SceneState {
    std::vector<ScreenPoint> pos;          // 0..n: projected launch point and stations
    std::vector<int32_t> lftNum, topNum;   // 0..n: where each number was last drawn
    std::vector<int> stpLnc;               // 0..n: 10-m steps of each ground line
    std::vector<int> stpVis[3];            // [side][i]: 20-m steps of the site's sight lines
    std::vector<std::array<std::vector<ScreenPoint>, 3>> vis;  // [i][side] sight-line points
    std::vector<int> stpRng;               // flight view: 10-m steps of ring segment s
    std::vector<std::vector<ScreenPoint>> rng;  // [s] ring points 0..stpRng
    int32_t lftFoc = 0, topFoc = 0;        // the focus point's last projection
    int32_t sizFoc = 0;                    // arm of the focus marker last drawn
    // Sizes every array to the scene and computes the step counts from its distances.
    void Size(const Scene& scene);
};

// One station symbol at (x, y) with parallax p; x0 is the launch point's screen x.
void DrwStation(ui::Canvas& c, const Look& look, int32_t x, int32_t y, int p, int32_t x0, bool set);
// Digit nbr (0..9; anything else draws nothing) as a 3 x 5 glyph of 15-twip pixels; y is snapped
// to the 15-twip grid in place. The glyph's black pixels are drawn in every colour.
void WrtNumber(ui::Canvas& c, double lft, int32_t& y, int nbr, ui::Color col);
// Station s's number beside its symbol, on the side away from the launch point.
void DrwStcNumber(ui::Canvas& c, const Look& look, SceneState& st, int s, bool set);
// The launcher at the launch point's projected position.
void DrwLncPosition(ui::Canvas& c, const Look& look, const ScreenPoint& p0, bool set);
// The focus marker at (st.lftFoc, st.topFoc); drawing sets st.sizFoc from the focal width and
// the distances, erasing uses the stored one. Stereo: left image at -krkFoc and 15 twips higher.
void DrwFocus(ui::Canvas& c, const Look& look, SceneState& st, int krkFoc, int32_t focalWidth,
              int32_t dstHrn, int32_t dstObs, bool set);
// The dash of a sight-line point toward the previous point.
void DrwDash(ui::Canvas& c, const Look& look, const ScreenPoint& pt, const ScreenPoint& prev);
// The stereo mouse pointer at (x, y) with parallax prl (always both images).
void DrwPointer(ui::Canvas& c, const Look& look, int32_t x, int32_t y, int prl, bool set);

// Ground lines, station symbols and numbers from st.pos; with `launcher` the launcher after each
// station (site view), else none (the flight view and the monitor draw their ring instead).
void DrwLncSite(ui::Canvas& c, const Look& look, const Projection& pr, const Scene& sc,
                SceneState& st, bool launcher = true, ui::Color groundFlat = flat::GroundSite);
// The flight view's dashed ring between neighbours (after DrwLncSite without launcher).
void DrwRing(ui::Canvas& c, const Look& look, const Projection& pr, const Scene& sc,
             SceneState& st);
// The site's sight lines toward the check positions and, flat only, the red crosses of the
// doubtful stations. `yield` (may be empty) runs after each station's dashes.
void DrwVisLines(ui::Canvas& c, const Look& look, const Projection& pr, const Scene& sc,
                 SceneState& st, const std::function<void()>& yield);
// The flight view's sight lines from each station toward its end point (ends[i]; a station whose
// end height is 0 has none), in steps[i] points.
void DrwFlightVisLines(ui::Canvas& c, const Look& look, const Projection& pr, const Scene& sc,
                       SceneState& st, const std::vector<Point3>& ends,
                       const std::vector<int>& steps);

// The horizon strip: its top for the camera (the projected height of a ground point dstHrn
// away, less 15). A top below -60 means: the strip stays at -60 and the picture does not scroll.
int32_t HorizonTop(const Projection& pr, int32_t dstHrn);
// Width of the horizon picture for a strip: 24000 twips, or on strips of 24000 and more the strip
// plus one period kHorizonPeriod. The scroll range is picture width minus strip width.
inline constexpr int kHorizonPeriod = 6000;
int HorizonPictureWidth(int stripWidth);
// New left of the horizon picture after a scroll by stpHrn (lftHrn kept between calls); it wraps
// at both ends of -range..0. stpHrn 0 leaves `currentLeft`.
int ScrollHorizon(double& lftHrn, double stpHrn, int currentLeft, int range);
// The horizon picture (width x 60 twips, the visible lower half holds the skyline), its content
// repeating at `range` twips so that the wrap joins its two ends.
QImage HorizonPicture(int width, int range);

}  // namespace kvr::view3d
