#include "StcEdt.h"

// Stand-in until the station editor is built.
namespace kvr {

void ShowStcEdt() {}

}  // namespace kvr
