#include "ClcCtr.h"

// Stand-in until the window is built.
namespace kvr {

void RegisterCalculationsWindow() {}

}  // namespace kvr
