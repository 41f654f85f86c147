/*
 * Owns the storage behind the competitor arrays as one object and shifts its five arrays together,
 * so that element i keeps matching list line i.
 */
#include "CompetitorArrays.h"

#include "platform/base/ProgramState.h"

namespace kvr {

namespace {
struct CompetitorsState {
    FlyArray<int16_t> HghCmp;
    FlyArray<int16_t> ErrCmp;
    FlyArray<QString> StsCmp;
    CmpArray<int16_t> ResCmp;
    CmpArray<int16_t> PlcCmp;
};
CompetitorsState g;
}  // namespace

FlyArray<int16_t>& HghCmp = g.HghCmp;
FlyArray<int16_t>& ErrCmp = g.ErrCmp;
FlyArray<QString>& StsCmp = g.StsCmp;
CmpArray<int16_t>& ResCmp = g.ResCmp;
CmpArray<int16_t>& PlcCmp = g.PlcCmp;

// Assigns into g instead of replacing it, so the references above stay bound; references taken to
// single elements do not survive.
void ResetCompetitorArrays() { g = CompetitorsState{}; }

namespace {
const StateReset kReset{ResetCompetitorArrays};
}  // namespace

void InsertCompetitorAt(int i) {
    HghCmp.insertAt(i);
    ErrCmp.insertAt(i);
    StsCmp.insertAt(i);
    ResCmp.insertAt(i);
    PlcCmp.insertAt(i);
}

void RemoveCompetitorAt(int i) {
    HghCmp.removeAt(i);
    ErrCmp.removeAt(i);
    StsCmp.removeAt(i);
    ResCmp.removeAt(i);
    PlcCmp.removeAt(i);
}

}  // namespace kvr
