#include "StcErr.h"

// Stand-in until the tolerances window is built.
namespace kvr {

void ShowStcErr() {}

}  // namespace kvr
