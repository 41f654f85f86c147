#include "StcLok.h"

// Stand-in until the check plan is built.
namespace kvr {

void ShowStcLok() {}

}  // namespace kvr
