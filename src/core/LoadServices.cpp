#include "LoadServices.h"

#include "core/Globals.h"
#include "core/WorkWindows.h"

#include "platform/ui/Host.h"

namespace kvr {

namespace {
LoadServiceHandlers& handlers() {
    static LoadServiceHandlers h;
    return h;
}

void blankPosition(int k) {
    if (OpnWrk.size() < 5) OpnWrk = OpnWrk.leftJustified(5, QLatin1Char(' '));
    OpnWrk[k - 1] = QLatin1Char(' ');
}
}  // namespace

void SetLoadServices(LoadServiceHandlers h) { handlers() = std::move(h); }

void ShowLoadMessage() {
    if (handlers().showLoadMessage) handlers().showLoadMessage();
}

void UnloadLoadMessage() {
    if (handlers().unloadLoadMessage) handlers().unloadLoadMessage();
}

void SetBarInfoInk(int32_t ink) {
    if (handlers().setBarInfoInk) handlers().setBarInfoInk(ink);
}

// Without an installed handler a work window unloads through its own entry; one that has not
// been built yet only gives up its open mark.
void UnloadWorkWindow(int k) {
    if (k < 1 || k > 4 || OpnWrk.mid(k - 1, 1) != QLatin1String("*")) return;
    if (handlers().unloadWorkWindow) {
        handlers().unloadWorkWindow(k);
        return;
    }
    if (!UnloadRegisteredWorkWindow(k)) blankPosition(k);
    // A window's unload blanks its position itself; never leave it marked open.
    if (OpnWrk.mid(k - 1, 1) == QLatin1String("*")) blankPosition(k);
}

void RefreshFlightsWindow() {
    if (handlers().refreshFlightsWindow)
        handlers().refreshFlightsWindow();
    else
        RefreshWorkWindow(3);
}

void RefreshCalculationsWindow() {
    if (handlers().refreshCalculationsWindow)
        handlers().refreshCalculationsWindow();
    else
        RefreshWorkWindow(4);
}

int32_t ScreenWidthTw() {
    if (handlers().screenWidthTw) return handlers().screenWidthTw();
    return ui::Host::Get().ScreenWidth();
}

int32_t ScreenHeightTw() {
    if (handlers().screenHeightTw) return handlers().screenHeightTw();
    return ui::Host::Get().ScreenHeight();
}

}  // namespace kvr
