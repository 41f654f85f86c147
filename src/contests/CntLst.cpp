#include "CntLst.h"

// Stand-in until the contest list is built.
namespace kvr {

void ShowCntLst() {}

}  // namespace kvr
