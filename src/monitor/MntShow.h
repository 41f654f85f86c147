#pragma once
// The top-flight show: between passes of the list the board shows the leader's best flight, a
// point flying from the launch point toward its apogee above the launch site, the stations'
// sight lines toward it, and a panel with the title, the leader's name and the altitude.
//
// The show is cut in two: MntGetTopFlight reads and computes everything the picture needs into
// one plain value (TopFlightScene); MntDrwTopFlight draws it. A failed read ends the show before
// anything on the screen changed.
#include "monitor/MntState.h"
#include "views3d/engine/Projection.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace kvr::mnt {

class MntCtr;

// The track: 17 points after the launch point, room for 333.
inline constexpr int MaxTrk = 333;
// The flight's animation: 51 sub-steps of at least 0.07 s each.
inline constexpr int ShowSubSteps = 51;
inline constexpr double ShowSubStepTime = 0.07;
// The panel's title in both languages.
QString TopFlightTitle();

// Everything the drawing of one show receives (world metres, screen twips).
struct TopFlightScene {
    // The screen and the flight shown: contest, start number and flight number.
    double screenWidth = 0, screenHeight = 0;
    int idxCnt = 0, start = 0, flight = 0;
    // The computed apogee (xxx, zzz, hgh of the flight's row).
    double XxxFly = 0, ZzzFly = 0, HghFly = 0;
    // The panel: title, the leader's name, the altitude text ("431 m").
    QString title, NamWin, altitude;
    // The fixed camera, looking at the launch point (0, 0, 0); the focal width and the screen
    // centre as the show starts (before the scale is fitted to the flight); the horizon.
    double XxxObsMnt = 1500, YyyObsMnt = 1077, ZzzObsMnt = 1400;
    int32_t WdtFocMnt = 0, LftSccMnt = 0, TopSccMnt = 0, DstHrn = 3000;
    // The stations 1..NbrStc with their positions and neighbour distances (element 0 the
    // launch point); the steps of their dotted lines to the launch point and of the ring.
    int NbrStc = 0;
    StationArrays stc;
    std::array<int, MaxStc + 1> StpLnc{}, StpRng{};
    // The track: points 0..NbrTrk, point 0 the launch point, the last one under the cross.
    int NbrTrk = 0;
    std::array<double, MaxTrk + 1> XxxTrk{}, HghTrk{}, ZzzTrk{};
    // The flight's readings per station (instrument units, 0 without a reading row), the
    // highest pair height each station took part in (0: no sight line), the sight lines' end
    // points and their 20-m steps (StpVisMax the largest).
    std::array<double, MaxStc + 1> HrzAng{}, VtcAng{}, HghVis{}, XxxVis{}, ZzzVis{};
    std::array<int, MaxStc + 1> StpVis{};
    int StpVisMax = 0;
};

// The track of a flight to (x, h, z): a quarter sine over the straight line to the apogee,
// by steps of 0.02 in the parameter, a point whenever it lies 0.1 from the last one.
void MntClcTrack(TopFlightScene& s);
// The sight lines of the stations from the readings and pair heights in the scene.
void MntClcVisLines(TopFlightScene& s);

// The scene of the leader's best flight on the board, or nothing when there is no show: no
// leader, no best flight, its row missing or without an altitude above 0, or a failed read.
std::optional<TopFlightScene> MntGetTopFlight();

// The show, when there is one (true): the page timer gets the show's 7000 ms from now, the
// passes are counted from 0 again, and the scene is drawn. Nothing happens without a scene.
bool MntShwTopFlight(MntCtr& w);

// The show's camera as step 7 sets it, with its scale fitted to the flight: the lowest station
// on screen (the launch point when none lies below the top edge) stands 300 twips above the
// bottom edge, the point 100 m above the apogee 300 twips above the top edge. A span under one
// twip or a focal width beyond a Long keeps the starting focal width.
view3d::Projection MntFitScale(const TopFlightScene& s);

// The drawing of a scene on the window (flat): horizon, launch site, the flight in its 51 paced
// sub-steps, the cross, the sight lines and the panel; it yields to the events at every sub-step, so that Esc
// and F4 end the program there.
void MntDrwTopFlight(MntCtr& w, const TopFlightScene& s);

}  // namespace kvr::mnt
