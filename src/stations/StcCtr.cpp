#include "StcCtr.h"

// Stand-ins until the stations window is built.
namespace kvr {

void StcCtrShwRecList() {}
void StcCtrShwRecord(int, int32_t) {}
void StcCtrShwHrzError() {}
void StcCtrDrwScrBar() {}
void StcCtrShwEmptyList() {}
void StcCtrEnableList() {}
void RegisterStationsWindow() {}

}  // namespace kvr
