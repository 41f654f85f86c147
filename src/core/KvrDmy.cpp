#include "KvrDmy.h"

namespace kvr {

KvrDmy::KvrDmy() {
    SetCaption(QStringLiteral("Kvr-Dummy"));
    SetBackColor(0xC0C0C0);
    SetDrawWidth(2);
    SetShowInTaskbar(false);
    // The cover only hides the build-up of the window above it: it takes no activation and
    // no input from the window being placed.
    SetEnabled(false);
}

KvrDmy& KVR_DMY() {
    // Kept for the whole run (never destroyed, so that no window outlives the screen at exit).
    static KvrDmy* dmy = new KvrDmy;
    return *dmy;
}

void HideCover() {
    KvrDmy& dmy = KVR_DMY();
    if (dmy.IsLoaded() && dmy.Visible()) dmy.Hide();
}

}  // namespace kvr
