#include "CmpEdt.h"

// Stand-in until the competitor editor is built.
namespace kvr {

void ShowCmpEdt() {}

}  // namespace kvr
