#pragma once
// The readings of the current competitor's current flight, per station 1..99, in each
// station's own units; a vertical reading of 0 means the station has none.
#include "stations/StationArrays.h"

namespace kvr {

extern StcArray<float>& HrzAng;
extern StcArray<float>& VtcAng;

void ResetFlightReadings();

}  // namespace kvr
