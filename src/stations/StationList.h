#pragma once
// The station list of the stations window (LstStcCtr), the station arrays filled from the
// kvr_stc rows of the current contest, the launch-site geometry computed from them and the
// check that turns the geometry's findings into a warning.
#include <QString>

#include <cstdint>

namespace kvr {

// Loads the stations of IdxCnt into LstStcCtr and the stored-value arrays, computes the
// geometry when there are at least two, and brings an open stations window up to date.
// Database failures (db::DbError) go to the caller.
void StcCtrLodList();

// Builds the station line of the current row of ObjRst (the ten station columns in order) and
// stores its values in element i of the stored-value arrays. Does not move the recordset.
QString StcCtrGetLine(int i);

// Computes every geometry value from elements 1..N (N = LstStcCtr.NbrRec, at least 2).
void StcCtrClcGeometry();

// Leaves a warning in TxtMsg when NeaStc or DbtStc hold a finding and N >= 2; otherwise
// TxtMsg stays as it was.
void StcCtrVerGeometry();

}  // namespace kvr
