#include "MsrCtr.h"

// Stand-in until the window is built.
namespace kvr {

void RegisterFlightsWindow() {}

}  // namespace kvr
