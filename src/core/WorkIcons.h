#pragma once
// The strip of work icons in a window's header row: the picture box WrkCtrPct holding the icon
// images WrkCtrImg(n), indexed by their command number n. Each icon is a vertical picture strip
// of 300-twip cells: normal (top 0), lit (top -300), pressed (top -600).
#include "platform/ui/Controls.h"

#include <QImage>

#include <functional>

namespace kvr {

class HoverCode;

class WorkIcons {
public:
    // The strip is made in the given container (the window).
    explicit WorkIcons(ui::Container& parent);

    ui::PictureBox WrkCtrPct;
    ui::ControlArray<ui::Image> WrkCtrImg{WrkCtrPct};

    // The hover code that the icons report to, and what a press on an icon runs.
    HoverCode* hover = nullptr;
    std::function<void(int n)> command;
    // A press on the strip outside the icons (the list windows give the focus to the list).
    std::function<void()> onStripDown;

    // Puts icon n with its picture strip at left (twips) in the strip; top 0.
    ui::Image& Add(int n, const QImage& strip, double left);
    bool Has(int n) const { return WrkCtrImg.Contains(n); }
    // Look 0 normal, 1 lit, 2 pressed (the picture's top at 0, -300, -600).
    void SetLook(int n, int look);
    // An icon whose command runs keeps the look it was held in, whatever the hover code does
    // meanwhile (the window deactivates under a modal window and resets its code).
    void Hold(int n, int look);
    void Release(int n, int look);
    // The strip in the header row: top 180, 300 high, as wide as the left of the last icon
    // (the info icon) + 450, its right end gap twips left of the close box frame's left.
    void Place(double closeFrameLeft, double gap, ui::Color backColor);
    // The custom pointer of the window on every icon.
    void SetPointer(const QImage& pointer);
    // The icon's centre in the window, twips.
    QPointF Centre(int n);

private:
    void Wire(int n);
    int held_ = 0;
};

}  // namespace kvr
