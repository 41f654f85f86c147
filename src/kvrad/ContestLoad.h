#pragma once
// Loading the current contest IdxCnt: its title, tolerances and site-view camera, its stations
// and competitors, the hand-over file KVR.MNT for the result monitor, and the flights and
// calculations windows brought in line with it.
#include <QString>

namespace kvr {

// The title shown while no contest is loaded.
extern const char* const NoContestTitle;

void LodContest();

// The hand-over file: HomKvr/KVR.MNT holding the print form of IdxCnt and CR LF. False (and
// nothing replaced) when it cannot be written.
bool WrtMntFile();

}  // namespace kvr
