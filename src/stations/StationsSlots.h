#pragma once
// What the station list calls in the stations work window STC_CTR while that window is open
// (OpnWrk position 1 "*"). The window fills these slots when it exists; the one reset empties
// them, and an empty slot draws nothing.
#include "platform/base/Slot.h"

namespace kvr {

struct StationsSlots {
    Slot<void()> showRecList;    // redraws the visible rows of the list from LstStcCtr
    Slot<void()> showHrzError;   // repaints the window's error panel (ErrCls)
    Slot<void()> drawScrBar;     // the scroll bar for LstStcCtr.NbrRec, NrwLst and IdxTop
    Slot<void()> showEmptyList;  // the list picture disabled and grey, the scroll bar hidden
    Slot<void()> enableList;     // the list picture enabled again after a load with stations
};

StationsSlots& StationsCalls();

// The window's procedures by their names.
inline void StcCtrShwRecList() { StationsCalls().showRecList(); }
inline void StcCtrShwHrzError() { StationsCalls().showHrzError(); }
inline void StcCtrDrwScrBar() { StationsCalls().drawScrBar(); }
inline void StcCtrShwEmptyList() { StationsCalls().showEmptyList(); }
inline void StcCtrEnableList() { StationsCalls().enableList(); }

}  // namespace kvr
