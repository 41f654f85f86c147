#pragma once
// The calculator's pictures, drawn by code when first asked for and then kept (pixels, 15 twips
// each).
#include <QImage>

namespace kvr::hr {

// The strip of main-window icon n (1 calculate, 2 view, 41 stations, 91 minimise, 99 end):
// 32 pixels wide, frames 24 pixels apart: normal, hovered, pressed; icon 91 then the frames of
// its animation up to 184 pixels, icon 99 a frame at 60 and those of its animation 23 pixels
// apart from 71 on.
const QImage& IconStrip(int n);
// The status icons: 34 x 34, a 2 x 2 grid of 17 x 17; left column OK, right not OK; top row
// highlighted, bottom row normal.
const QImage& StatusIcons();
// The location button of the station data window: 42 x 54, frames 27 pixels apart (normal,
// hovered).
const QImage& LocationStrip();

// Colours of the status icons (tests read them).
inline constexpr unsigned kStatusOkRgb = 0x00A000, kStatusBadRgb = 0x0000D0;

}  // namespace kvr::hr
