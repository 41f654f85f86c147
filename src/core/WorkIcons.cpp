/*
 * Shows a row of command icons and turns mouse events on them into hover codes and command calls.
 * Add places an icon and wires its handlers; SetLook shifts its picture to another cell, except
 * while Hold has frozen that icon. Place measures the icons, so it has to run after they are
 * added.
 */
#include "WorkIcons.h"

#include "core/HoverCodes.h"

#include <algorithm>

namespace kvr {

WorkIcons::WorkIcons(ui::Container& parent) : WrkCtrPct(parent) {
    WrkCtrPct.SetBorderStyle(ui::BorderStyle::None);
    WrkCtrPct.SetTabStop(false);
    WrkCtrPct.Move(0, 180, 450, 300);
    WrkCtrPct.onMouseDown = [this](int button, int, double, double) {
        if (onStripDown) onStripDown();
    };
}

ui::Image& WorkIcons::Add(int n, const QImage& strip, double left) {
    ui::Image& img = WrkCtrImg[n];
    img.SetPicture(strip);
    img.Move(left, 0);
    Wire(n);
    return img;
}

void WorkIcons::Wire(int n) {
    ui::Image& img = WrkCtrImg[n];
    // The handlers capture the number, not the image, and read hover and command when the event
    // comes, so these may be set after Add.
    img.onMouseMove = [this, n](int, int, double, double) {
        if (hover) hover->Set(hov::IconBase + n);
    };
    img.onMouseDown = [this, n](int button, int, double, double) {
        if (hover) hover->Set(hov::IconBase + n);
        if (button == ui::kLeftButton && command) command(n);
    };
}

void WorkIcons::SetLook(int n, int look) {
    if (!WrkCtrImg.Contains(n) || n == held_) return;
    WrkCtrImg[n].SetTop(-300.0 * look);
}

void WorkIcons::Hold(int n, int look) {
    // The hold is lifted first, since SetLook ignores the held icon. One icon is held at a time; a
    // new Hold replaces the previous one.
    held_ = 0;
    SetLook(n, look);
    held_ = n;
}

void WorkIcons::Release(int n, int look) {
    if (held_ == n) held_ = 0;
    SetLook(n, look);
}

void WorkIcons::Place(double closeFrameLeft, double gap, ui::Color backColor) {
    double lastLeft = 0;
    for (int n : WrkCtrImg.Indexes()) lastLeft = std::max<double>(lastLeft, WrkCtrImg[n].Left());
    const double width = lastLeft + 450;
    WrkCtrPct.SetBackColor(backColor);
    // The strip is placed from its right end: with the last icon at 900 the width is 1350, and a
    // close box at 6000 with a gap of 150 puts the left at 4500.
    WrkCtrPct.Move(closeFrameLeft - gap - width, 180, width, 300);
}

void WorkIcons::SetPointer(const QImage& pointer) {
    for (int n : WrkCtrImg.Indexes()) {
        if (!pointer.isNull()) WrkCtrImg[n].SetMouseIcon(pointer);
        WrkCtrImg[n].SetMousePointer(pointer.isNull() ? ui::MousePointer::Default
                                                      : ui::MousePointer::Custom);
    }
}

QPointF WorkIcons::Centre(int n) {
    const double w = WrkCtrImg.Contains(n) ? WrkCtrImg[n].Width() : 450;
    const double left = WrkCtrImg.Contains(n) ? WrkCtrImg[n].Left() : 0;
    return QPointF(WrkCtrPct.Left() + left + w / 2, WrkCtrPct.Top() + WrkCtrPct.Height() / 2.0);
}

}  // namespace kvr
