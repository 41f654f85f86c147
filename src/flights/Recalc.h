#pragma once
// Recalculation of every flight of the current contest from its stored readings, with the
// current station geometry and tolerances, then of every result and place.
#include "AltitudeCalc.h"

#include <optional>

namespace kvr {

// Recalculates the contest as one visible, program-wide operation (the results window steps
// through the competitors, the flights window shows each flight, every other window is
// locked). All its writes are one transaction: on a database failure the error is shown once,
// everything of the run is undone and the competitor list is loaded again from the tables.
// Ends with IdxFly = 1 and the first competitor selected.
void CntClcFlights();

// Reads the readings of competitor `cmp`, flight `flight` of the current contest from kvr_msr
// into freshly zeroed HrzAng/VtcAng; rows without a horizontal reading and rows of stations
// outside 1..N are skipped. Database failures (db::DbError) go to the caller.
void CntLodReadings(int cmp, int flight);

}  // namespace kvr
