/*
 * Sets up the shared StationsSlots, whose siteView starts with a "not available" reply in two
 * languages.
 */
#include "StationsSlots.h"

#include "core/Messages.h"

#include "platform/base/ProgramState.h"

namespace kvr {

StationsSlots::StationsSlots()
    : siteView(SaysNotAvailable({"The view of the launching site", "Die Ansicht der StartStelle"})) {}

StationsSlots& StationsCalls() { return OwnedState<StationsSlots>(); }

}  // namespace kvr
