#include "CmpLod.h"

// Stand-ins until the copy window is built.
namespace kvr {

void ShowCmpLod() {}
void CmpCtrImpCompetitors(int) {}

}  // namespace kvr
