#include "ContestFile.h"

// Stand-in until the contest data file is built.
namespace kvr {

void CntLstWrkExport(ChromeForm&, int) {}

}  // namespace kvr
