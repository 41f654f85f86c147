#pragma once
// Pixel-exact drawing into the images of the screen surfaces: lines with the end-point rule,
// boxes with their corners, dash patterns of one-pixel pens, circles and text.
#include "Types.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>

namespace kvr::ui::raster {

struct Pen {
    QRgb color = 0;
    int width = 1;
    DrawStyle style = DrawStyle::Solid;
};

// Positions of lines, boxes, dots and circles are pixels that may lie far outside the image (the
// 3-D views project without clipping); they round to whole pixels (halves up), and a figure with
// a position that is not finite is not drawn. Only pixels of the image are stepped over. These
// calls return the rectangle of image pixels they may have touched.
QRect Line(QImage& img, QPointF a, QPointF b, const Pen& pen);
// a and b are opposite corners, both part of the box; fill is drawn first when asked for.
QRect Box(QImage& img, QPointF a, QPointF b, const Pen& pen, bool fill, QRgb fillColor);
QRect Dot(QImage& img, QPointF p, QRgb color, int width);
QRect Circle(QImage& img, QPointF c, double radius, const Pen& pen, bool fill, QRgb fillColor);
// Returns r itself (not clipped).
QRect FillRect(QImage& img, const QRect& r, QRgb color);
QRect Text(QImage& img, QPoint topLeft, const QFont& font, const QString& text, QRgb color,
           bool opaque, QRgb back);
QRect Picture(QImage& img, const QRect& target, const QImage& picture);

}  // namespace kvr::ui::raster
