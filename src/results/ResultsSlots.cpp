#include "ResultsSlots.h"

#include "platform/base/ProgramState.h"

namespace kvr {

ResultsSlots& ResultsCalls() { return OwnedState<ResultsSlots>(); }

}  // namespace kvr
