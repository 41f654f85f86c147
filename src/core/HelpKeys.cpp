/*
 * Lets the keyboard do what the pointer does. Spots are worked out as points inside a window, the
 * pointer is moved to the next one, and the hover code that results selects the action to run.
 * Help works separately: a form tag and an item tag are joined in TagInf, which the info window
 * takes over.
 */
#include "HelpKeys.h"

#include "core/FormChrome.h"
#include "core/Globals.h"
#include "core/HoverCodes.h"
#include "core/KvrInf.h"
#include "core/Messages.h"
#include "core/WorkIcons.h"

#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"

namespace kvr {

HotSpot IconSpot(WorkIcons& icons, int n, double y) {
    const double left = icons.Has(n) ? icons.WrkCtrImg[n].Left() : 0;
    return HotSpot{hov::IconBase + n, QPointF(icons.WrkCtrPct.Left() + left + 150, y)};
}

HotSpot BoxSpot(ChromeForm& f, int index, double y) {
    // Boxes lie 255 twips apart, so with the frame at 14000 box 1 gives 14000 + 255 + 90 = 14345.
    // Without a frame x stays 90.
    double x = 90;
    if (f.HasCloseBox()) x += f.WinCtrPct().Left() + 255.0 * index;
    return HotSpot{hov::CloseBox + index, QPointF(x, y)};
}

void NextHotSpot(ui::Form& f, int hoverCode, const std::vector<HotSpot>& cycle) {
    if (cycle.empty()) return;
    // Stays 0 for an unknown code. The remainder wraps round: the last of three spots gives (2 +
    // 1) % 3 = 0.
    size_t next = 0;
    for (size_t i = 0; i < cycle.size(); ++i)
        if (cycle[i].code == hoverCode) next = (i + 1) % cycle.size();
    const QPointF at = cycle[next].at;
    // Window twips become screen pixels at 15 twips each: a window at 4140 and a spot at 150 give
    // 4290 / 15 = 286.
    const QPoint target(int(RoundHalfEven((f.Left() + at.x()) / 15)),
                        int(RoundHalfEven((f.Top() + at.y()) / 15)));
    // The window layer passes on no move to the place the pointer already has; a hover code
    // reset meanwhile (by an activation) would then never be set again.
    if (ui::GetCursorPos() == target) {
        ui::SetCursorPos(target.x() + 1, target.y());
        ui::DoEvents();
    }
    ui::SetCursorPos(target.x(), target.y());
    ui::DoEvents();
    f.SetMousePointer(ui::MousePointer::Default);
    f.SetMousePointer(ui::MousePointer::Arrow);
}

void HotSpotAction(int hoverCode, const std::function<void(int n)>& icon,
                   const std::function<void(int index)>& box) {
    if (hoverCode == hov::Idle || hoverCode == hov::Header || hoverCode == hov::HeaderDrag) {
        SetMouHint(hoverCode);
        ShowMessage();
    } else if (hoverCode > hov::IconBase && hoverCode < hov::Caption) {
        if (icon) icon(hoverCode - hov::IconBase);
    } else if (hoverCode >= hov::CloseBox && hoverCode <= hov::SecondBox) {
        if (box) box(hoverCode - hov::CloseBox);
    }
}

void WrkHelp(const QString& TagFrm, const QString& TAGx, WorkIcons* icons) {
    // The icon stays lit while the info window is open, though the window deactivates.
    if (icons) icons->Hold(48, 1);
    // Must be set before the window is shown, as the tag is handed over through this global.
    TagInf = TagFrm + TAGx;
    ShowInfoWindow();
    ui::DoEvents();
    if (icons) icons->Release(48, 0);
}

QString FieldItemTag(int i, int errInp) {
    // Pads to two digits: field 3 gives "0603" with errInp 0 and "0623" with errInp 1.
    return QStringLiteral("06") + QStringLiteral("%1").arg(i + 20 * errInp, 2, 10, QChar('0'));
}

QString ColumnItemTag(int n) { return QStringLiteral("0") + QString::number(510 + n); }

}  // namespace kvr
