#pragma once
// Pixel-exact drawing into the images of the screen surfaces: lines with the end-point rule,
// boxes with their corners, dash patterns of one-pixel pens, circles and text.
#include "Types.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRect>

#include <vector>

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

// Text of one font through what Qt gave for it before: the advance of each text, and the
// pixels it sets (drawn once aside and checked to be of one colour and unclipped), so that a
// list that prints the same texts row after row shapes each of them once. Draw gives the
// pixels and the rectangle of Text; a text whose drawing is not plain pixels goes to Text.
class TextCache {
public:
    explicit TextCache(const QFont& font);
    const QFont& Font() const { return font_; }
    const QFontMetrics& Metrics() const { return metrics_; }
    int Width(const QString& text);
    QRect Draw(QImage& img, QPoint topLeft, const QString& text, QRgb color, bool opaque,
               QRgb back);

private:
    struct Run {
        int y, x, length;  // from the top-left corner of the text's cell
    };
    struct Stamp {
        bool plain = false;  // false: drawn by Text every time
        std::vector<Run> runs;
    };
    const Stamp& StampOf(const QString& text, int width);

    QFont font_;
    QFontMetrics metrics_;
    QHash<QString, int> widths_;
    QHash<QString, Stamp> stamps_;
};

}  // namespace kvr::ui::raster
