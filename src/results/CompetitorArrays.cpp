#include "CompetitorArrays.h"

namespace kvr {

FlyArray<int16_t> HghCmp;
FlyArray<int16_t> ErrCmp;
FlyArray<QString> StsCmp;
CmpArray<int16_t> ResCmp;
CmpArray<int16_t> PlcCmp;

void ResetCompetitorArrays() {
    HghCmp.clear();
    ErrCmp.clear();
    StsCmp.clear();
    ResCmp.clear();
    PlcCmp.clear();
}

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
