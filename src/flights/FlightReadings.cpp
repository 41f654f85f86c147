#include "FlightReadings.h"

#include "platform/base/ProgramState.h"

namespace kvr {

namespace {
struct ReadingsState {
    StcArray<float> HrzAng{};
    StcArray<float> VtcAng{};
};
ReadingsState g;
}  // namespace

StcArray<float>& HrzAng = g.HrzAng;
StcArray<float>& VtcAng = g.VtcAng;

void ResetFlightReadings() { g = ReadingsState{}; }

namespace {
const StateReset kReset{ResetFlightReadings};
}  // namespace

}  // namespace kvr
