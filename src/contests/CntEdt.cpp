#include "CntEdt.h"

// Stand-in until the contest editor is built.
namespace kvr {

void ShowCntEdt() {}

}  // namespace kvr
