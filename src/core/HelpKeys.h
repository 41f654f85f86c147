#pragma once
// The keys that reach every command without the mouse: Ctrl+Tab walks the pointer over a
// window's hot spots, Ctrl+Enter runs the hot spot under it, F1 and the info icon open the help
// of the window's FormTag and an ItemTag in the info window.
#include <QPointF>
#include <QString>

#include <functional>
#include <vector>

namespace kvr::ui {
class Form;
}

namespace kvr {

class ChromeForm;
class WorkIcons;

// A hot spot of a window's Ctrl+Tab cycle: its hover code and the point (twips in the window)
// where the pointer goes.
struct HotSpot {
    int code;
    QPointF at;
};

// Work icon n of the strip: x = strip left + icon left + 150, at height y.
HotSpot IconSpot(WorkIcons& icons, int n, double y = 300);
// Close box (or second box) index of the window: x = frame left + box left + 90, y 270.
HotSpot BoxSpot(ChromeForm& f, int index = 0, double y = 270);

// Ctrl+Tab: puts the pointer on the hot spot that follows the one of hoverCode in the cycle, or
// on the first when hoverCode is not in it; lets the pointer's move reach the control under it
// (which sets the hover code), then shows the arrow pointer at once.
void NextHotSpot(ui::Form& f, int hoverCode, const std::vector<HotSpot>& cycle);

// Ctrl+Enter: the action of the hot spot under the pointer by its hover code: 200 + n runs
// icon(n), 300 + i runs box(i); 0, 101 and 102 show the keyboard hint in the message window;
// other codes do nothing.
void HotSpotAction(int hoverCode, const std::function<void(int n)>& icon,
                   const std::function<void(int index)>& box);

// WrkHelp: lights the info icon 48 of the strip (when there is one), shows the info window for
// TagFrm & TAGx, and puts the icon back when the window has closed.
void WrkHelp(const QString& TagFrm, const QString& TAGx, WorkIcons* icons);

// The ItemTag of field i of an editor: "06" and the two digits of i + 20 x ErrInp(i).
QString FieldItemTag(int i, int errInp);
// The ItemTag of column caption n of a list: "0" & (510 + n).
QString ColumnItemTag(int n);

}  // namespace kvr
