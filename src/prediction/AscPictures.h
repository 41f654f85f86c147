#pragma once
// The prediction program's own pictures, drawn by code: the title, the control icons, the
// three built-in models and the window's pointer. Sizes are pixels (15 twips each).
#include <QImage>
#include <QPoint>

namespace kvr {

const QImage& AscHeaderPicture();            // 264 x 35 (3960 x 525 twips)
const QImage& AscIconPicture(int n);         // 55 x 36, icon 4 63 x 36
const QImage& AscModelPicture(int stages);   // 1..3 stages
const QImage& AscPointerPicture();
QPoint AscPointerHotSpot();

}  // namespace kvr
