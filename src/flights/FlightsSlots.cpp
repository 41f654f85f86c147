#include "FlightsSlots.h"

#include "results/CompetitorList.h"

#include "platform/base/ProgramState.h"

namespace kvr {

FlightsSlots::FlightsSlots()
    : cmpCtrShwRecList([] { CmpCtrShwRecList(); }),
      cmpCtrDrwFrame([](int row, int mode) { CmpCtrDrwFrame(row, mode); }) {}

FlightsSlots& FlightsCalls() { return OwnedState<FlightsSlots>(); }

}  // namespace kvr
