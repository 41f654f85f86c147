#pragma once
// A competitor's result (the altitude of his best valid flight) and the places of all
// competitors of the current contest, kept in step with kvr_cmp.
#include "AltitudeCalc.h"

#include <optional>
#include <vector>

namespace kvr {

// Working arrays of the ranking, re-sized at every call: results and line numbers, sorted.
extern std::vector<int> &ResSrt, &IdxSrt;

// The best "OK" altitude of line `row` over its three flights; 0 when none is above 0.
int CmpBestResult(int row);

// Recomputes the result of competitor line `row`; when it changed, stores it in kvr_cmp and
// only then in ResCmp(row), and shows it with CmpCtrSetResult. A failed UPDATE is reported
// through DbsErrHandler (kind 2) and leaves ResCmp(row) as it was.
void CmpClcResult(int row);

// Ranks all competitors of LstCmpCtr by result (equal results share a place, the following
// places are skipped; a result of 0 has place 0) and stores every place that changed, each in
// PlcCmp only after its UPDATE succeeded. Draws nothing: the caller calls CmpCtrSetPlace for
// every line. A failed UPDATE is reported (kind 2) and ends the ranking.
void CmpClcPlaces();

// The result update after flight `flight` of line `row` changed in any way (computed, cleared,
// lost, disqualified, removed): the line shows the flight, the result is recomputed, and when it
// changed, all places are, each line shows its place and the competitor is framed red. It runs
// whatever changed, so that a new status at the same altitude moves the result too.
void CmpUpdResult(int row, int flight);

// The places of the results in the order given (element 0 unused), as CmpClcPlaces ranks.
std::vector<int> CmpRankPlaces(const std::vector<int>& results);

// The same work without the reports, for a caller that handles the failure itself.
std::optional<DbFailure> CmpStoreResult(int row, int result);
std::optional<DbFailure> CmpClcPlacesStore();

}  // namespace kvr
