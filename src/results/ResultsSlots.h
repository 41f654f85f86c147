#pragma once
// What the competitor list needs of the results work window CMP_CTR (its list picture RecLstPct
// and its scroll bar, filled by the window while it is loaded), and what the results subsystem
// calls in others (the flight view, the ranking of the flights subsystem), filled by start-up.
// The one reset empties them. While the window's slots are empty the list draws nothing.
#include "platform/base/Slot.h"

namespace kvr::ui {
class PictureBox;
}

namespace kvr {

struct ResultsSlots {
    ResultsSlots();

    Slot<ui::PictureBox*()> listPicture;  // RecLstPct of the loaded window; empty: nullptr
    Slot<void()> drawScrollBar;           // for LstCmpCtr.NbrRec, NrwLst, IdxTop
    Slot<void()> hideScrollBar;
    Slot<void()> setScrollPointer;        // the pointer moved to LstCmpCtr.IdxTop

    // The flight view CLC_SHW, shown non-modal after the flight-view globals were filled.
    // Empty: says that this version has no flight view.
    Slot<void()> flightView;
    // CmpClcPlacesStore: the places of every competitor ranked and stored; a failure throws
    // db::DbError (the caller's transaction rolls back).
    Slot<void()> cmpClcPlacesStore;
};

ResultsSlots& ResultsCalls();

// The list picture, or nullptr while no results window is loaded.
inline ui::PictureBox* CmpCtrListPicture() { return ResultsCalls().listPicture(); }

}  // namespace kvr
