#pragma once
// The windows that contest loading reaches: the load message KVR_LOD, the main bar's info
// panel ink, the four work windows and the screen size. Each window installs its part when it
// exists (SetLoadServices); until then the stand-ins below apply.
#include <QString>

#include <cstdint>
#include <functional>

namespace kvr {

// Shows KVR_LOD non-modal and lets pending events run / unloads it.
void ShowLoadMessage();
void UnloadLoadMessage();
// Sets the ink of the main bar's info panel for the next WriteBarInfo (&HBBGGRR).
void SetBarInfoInk(int32_t ink);
// Unloads work window 1 stations, 2 results, 3 flights, 4 calculations when it is open
// (position k of OpnWrk "*"); the stand-in only blanks that position.
void UnloadWorkWindow(int k);
// The open flights window shows the current competitor's flight IdxFly again
// (MsrCtrLodFlight, MsrCtrShwCompetitor, MsrCtrSetFlyButtons(IdxFly)).
void RefreshFlightsWindow();
// The same for the open calculations window
// (ClcCtrLodFlight, ClcCtrShwCompetitor, ClcCtrShwFlyNumber(IdxFly)).
void RefreshCalculationsWindow();
// Size of the program's screen in twips.
int32_t ScreenWidthTw();
int32_t ScreenHeightTw();

struct LoadServiceHandlers {
    std::function<void()> showLoadMessage;
    std::function<void()> unloadLoadMessage;
    std::function<void(int32_t)> setBarInfoInk;
    std::function<void(int)> unloadWorkWindow;
    std::function<void()> refreshFlightsWindow;
    std::function<void()> refreshCalculationsWindow;
    std::function<int32_t()> screenWidthTw;
    std::function<int32_t()> screenHeightTw;
};
// Installs the handlers; an empty member keeps the stand-in for that service.
void SetLoadServices(LoadServiceHandlers handlers);

}  // namespace kvr
