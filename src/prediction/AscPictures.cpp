/*
 * Draws the pictures of the prediction program with QPainter and keeps them, so each is painted on
 * first request and later calls return the same image. The title, the pointer and the model
 * pictures live in function statics, the icons in a map by number. Callers get references to these
 * stored images, which stay valid while the program runs. The caches have no lock, so the icon and
 * model functions belong on one thread.
 */
#include "AscPictures.h"

#include "core/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <map>

namespace kvr {

namespace {

const QColor kFace(0, 64, 64), kEdge(0, 200, 200), kInk(255, 255, 0);

// The glyph of each icon: what it does in a few strokes.
void DrawGlyph(QPainter& p, int n, int w, int h) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::NoBrush);
    const int cx = w / 2, cy = h / 2;
    switch (n) {
    case 1:  // a thrust curve being drawn
    case 3: {
        QPainterPath c;
        c.moveTo(10, h - 8);
        c.cubicTo(14, 4, 22, 10, w - 10, h - 8);
        p.drawPath(c);
        p.drawLine(8, h - 8, w - 8, h - 8);
        p.drawLine(8, 6, 8, h - 8);
        if (n == 3) p.drawLine(cx, 4, cx, h - 4);
        break;
    }
    case 2:   // a folder
    case 12:
        p.drawRect(12, 11, w - 24, h - 20);
        p.drawLine(12, 11, 20, 7);
        p.drawLine(20, 7, 28, 11);
        break;
    case 4:   // a disk
    case 15:
        p.drawRect(cx - 11, cy - 11, 22, 22);
        p.fillRect(cx - 6, cy - 11, 12, 7, kInk);
        break;
    case 11: case 13: case 14: {
        // The rocket is drawn with its origin moved to the top centre. Restoring afterwards brings
        // back the icon's own coordinates and the yellow pen, which the flame strokes and the plus
        // sign below need.
        p.save();
        p.translate(cx, 6);
        DrawRocket(p, h - 12, QColor(255, 255, 255), n == 13 ? QColor(255, 0, 0) : kInk);
        p.restore();
        if (n == 14) {
            p.setPen(QPen(QColor(255, 0, 0), 2));
            p.drawLine(cx, h - 6, cx - 4, h - 2);
            p.drawLine(cx, h - 6, cx + 4, h - 2);
        }
        if (n == 11) p.drawText(QRect(w - 18, 2, 14, 14), Qt::AlignCenter, QStringLiteral("+"));
        break;
    }
    default: {  // 20: home
        QPainterPath roof;
        roof.moveTo(cx - 14, cy);
        roof.lineTo(cx, cy - 12);
        roof.lineTo(cx + 14, cy);
        p.drawPath(roof);
        p.drawRect(cx - 10, cy, 20, 12);
        break;
    }
    }
}

}  // namespace

const QImage& AscHeaderPicture() {
    static const QImage img = [] {
        QImage i = BlankPicture(264, 35, Qt::black);
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kEdge, 1));
        p.drawRoundedRect(QRectF(0.5, 0.5, 263, 34), 6, 6);
        p.save();
        p.translate(22, 4);
        DrawRocket(p, 27, QColor(255, 255, 255), QColor(255, 0, 0));
        p.restore();
        p.setFont(PictureFace(22));
        p.setPen(kInk);
        p.drawText(QRect(44, 0, 216, 35), Qt::AlignCenter, QStringLiteral("ASCENTS"));
        return i;
    }();
    return img;
}

const QImage& AscIconPicture(int n) {
    // Inserting into a std::map doesn't move existing entries, so references handed out earlier
    // stay good as icons are added.
    static std::map<int, QImage> cache;
    auto it = cache.find(n);
    if (it != cache.end()) return it->second;
    const int w = n == 4 ? 63 : 55, h = 36;
    QImage i = BlankPicture(w, h, Qt::black);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kEdge, 1));
    p.setBrush(kFace);
    // The half pixel offset centres the one pixel pen on whole pixels, and the rectangle is one
    // less than the picture so that the right and lower edges stay inside.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 5, 5);
    DrawGlyph(p, n, w, h);
    // Painting must be finished before the image is copied into the cache.
    p.end();
    return cache.emplace(n, i).first->second;
}

const QImage& AscModelPicture(int stages) {
    static QImage pics[4];
    // Counts outside 1 to 3 use the nearest picture, so slot 0 of the array is never filled.
    const int s = stages < 1 ? 1 : stages > 3 ? 3 : stages;
    if (!pics[s].isNull()) return pics[s];
    // The top stage as the program's rocket, each lower stage a booster of the same width below.
    constexpr int kTop = 6, kSize = 100, kBooster = 56;
    // The height grows by 56 for each lower stage: 120 pixels for one stage, 176 for two, 232 for
    // three.
    QImage i = BlankPicture(80, kTop + kSize + kBooster * (s - 1) + 14, Qt::black);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 1; k < s; ++k) {
        // The first booster starts at 108 and the second at 164, leaving a gap of 4 between their
        // bodies. The fins mirror each other about x = 40, where the rocket is centred too.
        const double top = kTop + kSize + kBooster * (k - 1) + 2;
        p.setPen(QPen(QColor(0, 200, 200), 1));
        p.setBrush(QColor(210, 210, 210));
        p.drawRect(QRectF(24, top, 32, kBooster - 4));
        p.setBrush(QColor(255, 0, 0));
        p.drawPolygon(QPolygonF({QPointF(24, top + 22), QPointF(8, top + kBooster), QPointF(24, top + kBooster - 4)}));
        p.drawPolygon(QPolygonF({QPointF(56, top + 22), QPointF(72, top + kBooster), QPointF(56, top + kBooster - 4)}));
    }
    p.save();
    p.translate(40, kTop);
    DrawRocket(p, kSize, QColor(255, 255, 255), QColor(255, 255, 0));
    p.restore();
    p.end();
    pics[s] = i;
    return pics[s];
}

const QImage& AscPointerPicture() {
    static const QImage img = ArrowPicture([](QPainter& p) {
        p.setPen(QPen(QColor(255, 255, 0), 1));
        p.setBrush(QColor(255, 0, 0));
        p.drawEllipse(QRectF(12, 14, 6, 6));
    });
    return img;
}

// Has to stay on the tip of the arrow; if the arrow's drawing is shifted, this point must follow
// or clicks land beside it.
QPoint AscPointerHotSpot() { return QPoint(1, 1); }

}  // namespace kvr
