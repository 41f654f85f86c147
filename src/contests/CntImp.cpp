#include "CntImp.h"

// Stand-in until the import window is built.
namespace kvr {

void ShowCntImp() {}

}  // namespace kvr
