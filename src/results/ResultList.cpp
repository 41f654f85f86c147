#include "ResultList.h"

// Stand-in until the result list printout is built.
namespace kvr {

void CmpCtrPrnResults(print::Printer&) {}

}  // namespace kvr
