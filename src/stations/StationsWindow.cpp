#include "StationsWindow.h"

// Stand-ins until the stations work window draws for itself: its own drawing code replaces
// these bodies.
namespace kvr {

void StcCtrShwRecList() {}
void StcCtrShwHrzError() {}
void StcCtrDrwScrBar() {}
void StcCtrShwEmptyList() {}
void StcCtrEnableList() {}

}  // namespace kvr
