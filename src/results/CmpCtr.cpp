#include "CmpCtr.h"

// Stand-in until the results window is built.
namespace kvr {

void RegisterResultsWindow() {}

}  // namespace kvr
