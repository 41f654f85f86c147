/*
 * Carries a window from one hover code to the next: the old element loses its lit look, the new
 * code is stored, and the new element is lit and described. Windows plug in their own texts and
 * looks as callbacks, and those left empty are skipped. The keyboard hints are separate and only
 * fill TxtMsg, leaving the caller to show it.
 */
#include "HoverCodes.h"

#include "core/Language.h"
#include "core/Globals.h"
#include "core/WorkIcons.h"

#include "platform/ui/Controls.h"

namespace kvr {

namespace {
// Both bounds are excluded, so icon codes run from 201 to 298.
bool isIcon(int code) { return code > hov::IconBase && code < hov::Caption; }
}  // namespace

void HoverCode::SetInfText(int c) {
    if (blueEveryCall && panel) panel->SetForeColor(InkBlue);

    const int old = IdxHov;
    if (isIcon(old) && icons) icons->SetLook(old - hov::IconBase, 0);
    // Also checks that boxLook is set, so the calls below need no test of their own. With boxCount
    // 1 only code 300 counts as a box.
    const auto isBox = [this](int code) {
        return code >= hov::CloseBox && code < hov::CloseBox + boxCount && boxLook;
    };
    if (isBox(old)) boxLook(old - hov::CloseBox, 0);
    // Going from 902 to 903 skips the rest look, since the thumb is about to get its dragged look.
    if (old == hov::Thumb && c != hov::ThumbDrag && thumbLook) thumbLook(0);
    if (old == hov::ThumbDrag && thumbLook) thumbLook(1);

    // Stored before textOf and write run, so callbacks that read IdxHov see the new code.
    IdxHov = c;

    // Fetched before any lighting, because a warning must keep its icon unlit.
    const std::optional<HoverText> t = textOf ? textOf(c) : std::nullopt;
    if (isIcon(c) && icons && !(t && t->warning)) icons->SetLook(c - hov::IconBase, 1);
    if (isBox(c)) boxLook(c - hov::CloseBox, 1);
    if (c == hov::Thumb && thumbLook) thumbLook(1);
    if (c == hov::ThumbDrag && thumbLook) thumbLook(2);
    // The looks have changed by now; only the panel's text stays as it was.
    if (!t) return;
    if (t->warning && panel) panel->SetForeColor(InkRed);
    if (write) write(t->text);
}

void SetMouHint(int IDXx) {
    const bool de = German();
    if (IDXx == hov::Idle) {
        TxtMsg = de ? QStringLiteral("Der MausZeiger steht auf keinem aktivierbaren Symbol des "
                                     "Formulars.") +
                          QStringLiteral(" Wenn Sie SchaltSymbole mit der Tastatur") +
                          QStringLiteral(" ansteuern möchten, benutzen Sie STRG+TAB.")
                    : QStringLiteral("MousePointer is not placed on a HotSpot.") +
                          QStringLiteral(" If You want to set the MousePointer by Keyboard,") +
                          QStringLiteral(" please press  [CTRL+TAB].");
    } else if (IDXx == hov::Header || IDXx == hov::HeaderDrag) {
        TxtMsg = de ? QStringLiteral("Der MausZeiger steht auf dem FormularTitel.") +
                          QStringLiteral(" Wenn Sie mit der Tastatur navigieren möchten, "
                                         "benutzen Sie") +
                          QStringLiteral(" ALT zusammen mit den CursorTasten.")
                    : QStringLiteral("MousePointer is placed on the header of the Window.") +
                          QStringLiteral(" If You want to move Window by Keyboard,") +
                          QStringLiteral(" please press  [ALT+Left/Right/Up/Down].");
    }
}

}  // namespace kvr
