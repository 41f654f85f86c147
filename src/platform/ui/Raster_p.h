#pragma once
// Pixel-exact drawing into the images of the screen surfaces: lines with the end-point rule,
// boxes with their corners, dash patterns of one-pixel pens, circles and text.
#include "Types.h"

#include <QFont>
#include <QImage>
#include <QRect>

namespace kvr::ui::raster {

struct Pen {
    QRgb color = 0;
    int width = 1;
    DrawStyle style = DrawStyle::Solid;
};

// Each call returns the rectangle of pixels it may have touched (not clipped).
QRect Line(QImage& img, QPoint a, QPoint b, const Pen& pen);
// a and b are opposite corners, both part of the box; fill is drawn first when asked for.
QRect Box(QImage& img, QPoint a, QPoint b, const Pen& pen, bool fill, QRgb fillColor);
QRect FillRect(QImage& img, const QRect& r, QRgb color);
QRect Dot(QImage& img, QPoint p, QRgb color, int width);
QRect Circle(QImage& img, QPoint c, int radius, const Pen& pen, bool fill, QRgb fillColor);
QRect Text(QImage& img, QPoint topLeft, const QFont& font, const QString& text, QRgb color,
           bool opaque, QRgb back);
QRect Picture(QImage& img, const QRect& target, const QImage& picture);

}  // namespace kvr::ui::raster
