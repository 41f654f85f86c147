#pragma once
// Helpers of the window tests: a screen of 1024 x 768, fresh globals, and a way to act inside a
// modal window while it is shown.
#include "core/Globals.h"
#include "common/UiTesting.h"

#include <QTimer>

#include <functional>

namespace kvr::wintest {

inline constexpr int ScreenW = 15360, ScreenH = 11520;

inline void FreshScreen() {
    ui::Host::Get().SetScreenSize(1024, 768);
    ResetGlobals(ScreenW, ScreenH);
    ui::ResetClockSource();
}

// Shows the window by `show` (which blocks while it is modal) and runs `inside` once it is up.
// A guard unloads the window after ten seconds so that a failing test cannot hang.
inline void WhileModal(ui::Form& window, const std::function<void()>& show,
                       const std::function<void()>& inside) {
    QTimer act, guard;
    act.setSingleShot(true);
    guard.setSingleShot(true);
    QObject::connect(&act, &QTimer::timeout, [&] {
        uitest::Settle();
        inside();
    });
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (window.IsLoaded()) window.Unload();
    });
    act.start(0);
    guard.start(10000);
    show();
}

// Whether the image holds a pixel of the colour inside the twip rectangle.
inline bool HasColour(const QImage& img, double x1, double y1, double x2, double y2,
                      ui::Color c) {
    for (int y = ui::TwipsToPixels(y1); y <= ui::TwipsToPixels(y2); ++y)
        for (int x = ui::TwipsToPixels(x1); x <= ui::TwipsToPixels(x2); ++x)
            if (x >= 0 && y >= 0 && x < img.width() && y < img.height() &&
                ui::FromQRgb(img.pixel(x, y)) == c)
                return true;
    return false;
}

}  // namespace kvr::wintest
