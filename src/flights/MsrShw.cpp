#include "MsrShw.h"

// Stand-in until the window is built.
namespace kvr {

void ShowMsrShw() {}

}  // namespace kvr
