#include "LoadServices.h"

#include "core/Globals.h"

#include "platform/ui/Host.h"

namespace kvr {

namespace {
LoadServiceHandlers& handlers() {
    static LoadServiceHandlers h;
    return h;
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

void UnloadWorkWindow(int k) {
    if (k < 1 || k > 4 || OpnWrk.mid(k - 1, 1) != QLatin1String("*")) return;
    if (handlers().unloadWorkWindow) {
        handlers().unloadWorkWindow(k);
    } else {
        if (OpnWrk.size() < k) OpnWrk = OpnWrk.leftJustified(5, QLatin1Char(' '));
        OpnWrk[k - 1] = QLatin1Char(' ');
    }
}

void RefreshFlightsWindow() {
    if (handlers().refreshFlightsWindow) handlers().refreshFlightsWindow();
}

void RefreshCalculationsWindow() {
    if (handlers().refreshCalculationsWindow) handlers().refreshCalculationsWindow();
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
