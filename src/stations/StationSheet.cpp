#include "StationSheet.h"

#include "core/Globals.h"

// Stand-in until the station sheet is built.
namespace kvr {

void StcCtrPrnStations(print::Printer&) {}

}  // namespace kvr
