/*
 * Starts the flight view slot with a bilingual unavailable notice and shares one slot set.
 */
#include "ResultsSlots.h"

#include "core/Messages.h"

#include "platform/base/ProgramState.h"

namespace kvr {

ResultsSlots::ResultsSlots()
    : flightView(SaysNotAvailable({"The flight view", "Die Ansicht des Fluges"})) {}

ResultsSlots& ResultsCalls() { return OwnedState<ResultsSlots>(); }

}  // namespace kvr
