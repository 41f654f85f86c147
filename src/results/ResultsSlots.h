#pragma once
// What the competitor list needs of the results work window CMP_CTR: its list picture RecLstPct
// and its scroll bar. The window fills these slots when it exists; the one reset empties them.
// While they are empty the list draws nothing.
#include "platform/base/Slot.h"

namespace kvr::ui {
class PictureBox;
}

namespace kvr {

struct ResultsSlots {
    Slot<ui::PictureBox*()> listPicture;  // RecLstPct of the loaded window; empty: nullptr
    Slot<void()> drawScrollBar;           // for LstCmpCtr.NbrRec, NrwLst, IdxTop
    Slot<void()> hideScrollBar;
    Slot<void()> setScrollPointer;        // the pointer moved to LstCmpCtr.IdxTop
};

ResultsSlots& ResultsCalls();

// The list picture, or nullptr while no results window is loaded.
inline ui::PictureBox* CmpCtrListPicture() { return ResultsCalls().listPicture(); }

}  // namespace kvr
