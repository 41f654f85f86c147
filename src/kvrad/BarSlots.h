#pragma once
// The windows and printouts of the other subsystems that the main bar opens. Start-up fills
// these slots once the windows exist; the one reset empties them. An empty one says that this
// version does not have that part yet.
#include "platform/base/Slot.h"

namespace kvr {

struct BarSlots {
    BarSlots();

    Slot<void()> contestList;    // CNT_LST, modal; may change IdxCnt
    Slot<void()> contestImport;  // CNT_IMP, modal; leaves the imported contest in IdxImp
    Slot<void()> contestEditor;  // CNT_EDT, modal, for ModEdt "INSERT" or "UPDATE"
    // The printouts leave the reason of a failure in TxtMsg (and so does an empty slot).
    Slot<void()> printStations;  // StcCtrPrnStations
    Slot<void()> printResults;   // CmpCtrPrnResults
};

BarSlots& BarCalls();

}  // namespace kvr
