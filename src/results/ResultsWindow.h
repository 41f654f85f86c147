#pragma once
// What the competitor list needs of the results work window (CMP_CTR): its list picture
// RecLstPct and its scroll bar. The window registers them when it loads and withdraws them when
// it unloads; while none is registered the list draws nothing.
#include <functional>

namespace kvr::ui {
class PictureBox;
}

namespace kvr {

struct ResultsWindowParts {
    ui::PictureBox* list = nullptr;          // RecLstPct
    std::function<void()> drawScrollBar;     // for LstCmpCtr.NbrRec, NrwLst, IdxTop
    std::function<void()> hideScrollBar;
    std::function<void()> setScrollPointer;  // pointer moved to LstCmpCtr.IdxTop
};

// Called by the results window on load (its parts) and on unload (an empty ResultsWindowParts).
void CmpCtrSetWindowParts(ResultsWindowParts parts);

// The list picture, or nullptr while no results window is loaded.
ui::PictureBox* CmpCtrListPicture();
const ResultsWindowParts& CmpCtrWindowParts();

}  // namespace kvr
