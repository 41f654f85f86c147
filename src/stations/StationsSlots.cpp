#include "StationsSlots.h"

#include "platform/base/ProgramState.h"

namespace kvr {

StationsSlots& StationsCalls() { return OwnedState<StationsSlots>(); }

}  // namespace kvr
