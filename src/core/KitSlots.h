#pragma once
// What the kit calls above itself or in parts of the program built later: the message and
// question windows (tests put recorders there), the main bar and the four work windows. The
// program's start-up fills these slots; the one reset (ResetProgramState) empties them. An empty
// slot runs the stand-in named beside it.
#include "platform/base/Slot.h"
#include "platform/ui/Types.h"

#include <QPointF>
#include <QString>

#include <array>

namespace kvr::ui {
class Form;
}

namespace kvr {

// Work window k: 1 stations STC_CTR, 2 results CMP_CTR, 3 flights MSR_CTR, 4 calculations
// CLC_CTR. Every window reaches another only through these slots, which the window fills once
// it exists (WorkWindow::Register).
namespace wrk {
inline constexpr int Stations = 1, Results = 2, Flights = 3, Calculations = 4;
}

struct WorkWindowSlots {
    Slot<ui::Form*()> form;  // the window object (its one instance); empty: nullptr
    Slot<void()> show;       // shows it non-modal; empty: says the window is not in this version
    Slot<void()> unload;     // unloads it by its own unload; empty: only its open mark goes
    // Flights and calculations: shows the current competitor's flight IdxFly again
    // (MsrCtrLodFlight, MsrCtrShwCompetitor, MsrCtrSetFlyButtons(IdxFly), or the ClcCtr ones).
    Slot<void()> refresh;
};

struct KitSlots {
    KitSlots();

    // The message window shows TxtMsg and leaves it empty; the question window asks TxtAsk and
    // leaves "+" or "-" in it. Empty: the message goes to the terminal, the question is
    // answered "-", the answer every question window preselects.
    Slot<void()> showMessage;
    Slot<void()> askQuestion;

    // The main bar: a text into its info panel in the ink last set, and that ink (&HBBGGRR);
    // its focus (Shift+Tab from the last work window); its icon of work window k after that
    // window closed; the point the closing zoom of a work window shrinks to while the program
    // ends. Empty: nothing is written, the zoom shrinks toward (0, 0).
    Slot<void(const QString&)> writeBarInfo;
    Slot<void(ui::Color)> setBarInfoInk;
    Slot<void()> focusBar;
    Slot<void(int k)> workWindowClosed;
    Slot<QPointF()> closingZoomTarget;

    // The work windows, index 1..4 (0 unused).
    std::array<WorkWindowSlots, 5> work;
};

KitSlots& KitCalls();

// The bar's info panel, for code that runs before or beside the bar (opening the database,
// loading a contest).
inline void WriteBarInfo(const QString& text) { KitCalls().writeBarInfo(text); }
inline void SetBarInfoInk(ui::Color ink) { KitCalls().setBarInfoInk(ink); }

}  // namespace kvr
