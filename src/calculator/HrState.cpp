/*
 * Hands out the calculator's shared values and window slots, both held by OwnedState.
 */
#include "HrState.h"

#include "platform/base/ProgramState.h"

namespace kvr::hr {

HrState& Hr() { return OwnedState<HrState>(); }

CalculatorSlots& CalculatorCalls() { return OwnedState<CalculatorSlots>(); }

}  // namespace kvr::hr
