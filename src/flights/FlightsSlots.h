#pragma once
// What the flight calculation asks of the windows while it runs: the main bar, the results,
// stations, flights and calculations windows. Start-up fills these slots once the windows exist;
// the one reset empties them. Empty, each does nothing, except that the results list's rows are
// drawn by the results subsystem's own procedures, which themselves draw nothing while the
// results window is closed. Showing and closing a window mark OpnWrk as its loading and
// unloading do: the calculation reads it to learn which windows are open.
#include "platform/base/Slot.h"

namespace kvr {

struct FlightsSlots {
    FlightsSlots();

    // Lets pending window events run.
    Slot<void()> doEvents;
    // Main bar KVR_CTR.
    Slot<void(bool enabled)> setMainBarEnabled;
    // Results window CMP_CTR.
    Slot<void()> resultsShow;      // shows the closed window non-modal
    Slot<void()> resultsSetFocus;  // gives the open window the focus
    Slot<void(bool enabled)> resultsSetEnabled;
    Slot<void()> resultsEnableList;     // enables its list picture RecLstPct
    Slot<void()> resultsDrwScrBar;      // DrwScrBar for LstCmpCtr
    Slot<void()> resultsSetScrPointer;  // SetScrPointer for LstCmpCtr
    Slot<void()> cmpCtrShwRecList;
    Slot<void(int row, int mode)> cmpCtrDrwFrame;
    // Stations window STC_CTR.
    Slot<void(bool enabled)> stationsSetEnabled;
    // Flights window MSR_CTR.
    Slot<void(bool enabled)> flightsSetEnabled;
    Slot<void()> msrCtrShwCompetitor;
    Slot<void()> msrCtrLodFlight;
    Slot<void(int flight)> msrCtrSetFlyButtons;
    // One flight button's picture offset: -600 pressed, 0 released.
    Slot<void(int flight, int top)> msrCtrSetFlyButton;
    // Calculations window CLC_CTR.
    Slot<void()> calculationsClose;
};

FlightsSlots& FlightsCalls();

}  // namespace kvr
