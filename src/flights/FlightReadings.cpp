#include "FlightReadings.h"

namespace kvr {

StcArray<float> HrzAng;
StcArray<float> VtcAng;

void ResetFlightReadings() {
    HrzAng = {};
    VtcAng = {};
}

}  // namespace kvr
