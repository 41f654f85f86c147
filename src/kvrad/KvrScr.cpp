/*
 * Gives the backdrop its look and disables it; the single instance is made on the first call.
 */
#include "KvrScr.h"

#include "kvrad/BarPictures.h"

namespace kvr {

KvrScr::KvrScr() {
    SetCaption(QStringLiteral("Screen"));
    SetBackColor(0x100000);
    SetPicture(PictureBackdrop());
    SetShowInTaskbar(false);
    SetEnabled(false);
}

KvrScr& KVR_SCR() {
    static KvrScr* scr = new KvrScr;
    return *scr;
}

}  // namespace kvr
