/*
 * Paints the small pictures of the 3D views with QPainter from plain geometry instead of loading
 * image files. The two rockets share one routine that scales with the picture size. Each accessor
 * keeps its picture in a function-local static, so the painting runs once and the returned
 * reference stays valid until the program ends.
 */
#include "ViewArt.h"

#include "core/Pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace kvr {

namespace {

// All measures are fractions of w and h, and later shapes cover earlier ones: table and rod first,
// then nose, body, band and fins. For 194 x 513 the body is 58.2 wide and runs from x = 67.9 to
// 126.1; 0.65 * w, where the rod stands, is that same right edge.
QImage Rocket(int w, int h, bool table) {
    QImage img = BlankPicture(w, h, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (table) {
        p.fillRect(QRectF(0.1 * w, h - 0.06 * h, 0.8 * w, 0.03 * h), QColor(150, 150, 150));
        p.fillRect(QRectF(0.2 * w, h - 0.03 * h, 0.06 * w, 0.03 * h), QColor(110, 110, 110));
        p.fillRect(QRectF(0.74 * w, h - 0.03 * h, 0.06 * w, 0.03 * h), QColor(110, 110, 110));
        p.setPen(QPen(QColor(200, 200, 200), 1));
        p.drawLine(QPointF(0.65 * w, 0.1 * h), QPointF(0.65 * w, 0.94 * h));  // the rod
    }
    const double bw = 0.3 * w, x = 0.5 * w - bw / 2, top = 0.04 * h, bottom = 0.9 * h;
    QPainterPath nose;
    nose.moveTo(x, top + 0.12 * h);
    // The control point is not touched by the curve: the tip ends halfway between it and the base,
    // at 0.09 * h.
    nose.quadTo(0.5 * w, top - 0.02 * h, x + bw, top + 0.12 * h);
    nose.closeSubpath();
    p.fillPath(nose, QColor(220, 40, 40));
    p.fillRect(QRectF(x, top + 0.12 * h, bw, bottom - top - 0.12 * h), QColor(235, 235, 235));
    p.fillRect(QRectF(x, 0.45 * h, bw, 0.04 * h), QColor(30, 60, 200));
    QPainterPath fins;
    fins.moveTo(x, bottom - 0.15 * h);
    fins.lineTo(x - 0.25 * w, bottom);
    fins.lineTo(x + bw + 0.25 * w, bottom);
    fins.lineTo(x + bw, bottom - 0.15 * h);
    fins.closeSubpath();
    p.fillPath(fins, QColor(220, 40, 40));
    return img;
}

}  // namespace

const QImage& ViewLogoPicture() {
    static const QImage img = [] {
        QImage i = BlankPicture(90, 59, Qt::black);
        QPainter p(&i);
        DrawLogo(p, QRectF(0, 0, 90, 59), true);
        return i;
    }();
    return img;
}

const QImage& ViewLaunchRocket() {
    static const QImage img = Rocket(194, 513, true);
    return img;
}

const QImage& ViewSecondRocket() {
    static const QImage img = Rocket(98, 428, false);
    return img;
}

const QImage& ViewMoveScreenSign() {
    static const QImage img = [] {
        QImage i = BlankPicture(54, 54, Qt::black);
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 255, 255), 3));
        p.drawLine(27, 6, 27, 48);
        p.drawLine(6, 27, 48, 27);
        p.setBrush(QColor(0, 255, 255));
        const QPointF tips[4][3] = {{{27, 1}, {20, 11}, {34, 11}},
                                    {{27, 53}, {20, 43}, {34, 43}},
                                    {{1, 27}, {11, 20}, {11, 34}},
                                    {{53, 27}, {43, 20}, {43, 34}}};
        for (const auto& t : tips) p.drawPolygon(t, 3);
        return i;
    }();
    return img;
}

const QImage& ViewStereoPointer() {
    static const QImage img = [] {
        QImage i = BlankPicture(36, 36);
        i.setPixelColor(0, 0, QColor(40, 40, 40));
        return i;
    }();
    return img;
}

// The arms stop at 13 and start again at 21, which leaves the middle free around the hot spot 17,
// 17. The black strokes beside the upper and left arms keep these visible on a bright ground.
const QImage& ViewFlatPointer() {
    static const QImage img = [] {
        QImage i = BlankPicture(34, 34);
        QPainter p(&i);
        p.setPen(QPen(QColor(255, 255, 255), 1));
        p.drawLine(17, 2, 17, 13);
        p.drawLine(17, 21, 17, 32);
        p.drawLine(2, 17, 13, 17);
        p.drawLine(21, 17, 32, 17);
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.drawLine(18, 2, 18, 13);
        p.drawLine(2, 18, 13, 18);
        return i;
    }();
    return img;
}

}  // namespace kvr
