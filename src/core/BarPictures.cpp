/*
 * Paints small pictures with QPainter when they are asked for. The two button strips hand a glyph
 * painter to one shared routine, which draws three states at fixed offsets that users of the strip
 * must match. The logo is painted afresh at each call and returned by value; the other pictures
 * are built once, at the first call, and returned as references to static images. Building late
 * matters because Qt needs its application object before text can be drawn.
 */
#include "BarPictures.h"

#include "core/Pictures.h"

#include "platform/ui/Fonts.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <functional>

namespace kvr {

namespace {

QImage blank(int w, int h, QColor fill = Qt::transparent) { return BlankPicture(w, h, fill); }
QFont face(int pixels, bool bold = true) { return PictureFace(pixels, bold); }

using Glyph = std::function<void(QPainter&, bool lit)>;

// One box cell of 17 x 17 at (x, y) in the close box's style.
void boxCell(QPainter& p, int x, int y, int look, const Glyph& glyph) {
    // The frame is inset by one pixel, so neighbouring cells may share an edge. QRect counts its
    // right and bottom pixels as inside, which keeps the lines below on the filled 15 x 15.
    const QRect r(x + 1, y + 1, 15, 15);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, look == 1 ? QColor(210, 225, 210) : QColor(192, 192, 192));
    p.setPen(look == 2 ? QColor(0, 0, 0) : QColor(255, 255, 255));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn last, so this colour wins at the two corners shared with the first pair; look 2 swaps
    // the colours and the box seems sunk.
    p.setPen(look == 2 ? QColor(255, 255, 255) : QColor(0, 0, 0));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.restore();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Glyphs draw around (0, 0), the middle of the cell; when pressed they shift one pixel right
    // and down.
    const int d = look == 2 ? 1 : 0;
    p.translate(x + 8.5 + d, y + 8.5 + d);
    glyph(p, look == 1);
    p.restore();
}

// Rows step by 16 although a cell is 17 high, since pixel row 16 is the empty margin of both. The
// offsets count 15 units per pixel: 16 x 15 = 240.
QImage boxStrip(const Glyph& glyph) {
    QImage img = blank(34, 34);
    QPainter p(&img);
    boxCell(p, 0, 0, 0, glyph);    // normal: top 0
    boxCell(p, 0, 16, 1, glyph);   // lit: top -240
    boxCell(p, 17, 16, 2, glyph);  // pressed: (-255, -240)
    return img;
}

// Red sits in the lowest byte: 0xFFFF00 is red 0, green 255, blue 255, so cyan.
constexpr std::array<int32_t, 16> kPalette = {
    0xFFFFFF, 0xC0C0C0, 0xFFFF00, 0x808000, 0x00FFFF, 0x008080, 0x00FF00, 0x008000,
    0xFF00FF, 0x800080, 0x0000FF, 0x000080, 0xFF0000, 0x800000, 0x808080, 0x000000};

QColor fromBgr(int32_t c) { return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255); }

}  // namespace

// An index outside the table takes the nearest end: -1 gives white, 20 black.
int32_t PaletteColor(int index) { return kPalette[size_t(std::clamp(index, 0, 15))]; }

QImage MntLogoPicture() {
    QImage img(90, 59, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor white(255, 255, 255), red(255, 0, 0), grey(160, 160, 160);
    // Ground with three stations, their sight lines and the rocket at the apogee.
    p.fillRect(QRectF(3, 52, 84, 2), grey);
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    for (double cx : {10.0, 27.0, 44.0}) {
        QPainterPath tri;
        tri.moveTo(cx - 3, 52);
        tri.lineTo(cx, 47);
        tri.lineTo(cx + 3, 52);
        tri.closeSubpath();
        p.drawPath(tri);
    }
    p.setPen(QPen(grey, 1));
    p.drawLine(QPointF(10, 47), QPointF(19, 13));
    p.drawLine(QPointF(44, 47), QPointF(22, 13));
    QPen dash(white, 1.2, Qt::CustomDashLine);
    dash.setDashPattern({2, 2});
    p.setPen(dash);
    p.drawLine(QPointF(27, 47), QPointF(21, 16));
    // The rocket comes after the sight lines so that it covers their upper ends.
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    QPainterPath body;
    body.moveTo(20, 3);
    body.lineTo(22.5, 8);
    body.lineTo(22.5, 13);
    body.lineTo(25, 16);
    body.lineTo(15, 16);
    body.lineTo(17.5, 13);
    body.lineTo(17.5, 8);
    body.closeSubpath();
    p.drawPath(body);
    p.setFont(face(17));
    p.setPen(white);
    p.drawText(QRectF(46, 8, 43, 30), Qt::AlignCenter, QStringLiteral("KVR"));
    return img;
}

const QImage& PictureWinDonImg() {
    static const QImage img = boxStrip([](QPainter& p, bool lit) {
        p.setPen(QPen(lit ? QColor(0, 150, 0) : QColor(0, 0, 0), 2));
        p.drawLine(QPointF(-4.5, 0), QPointF(-1.5, 3.5));
        p.drawLine(QPointF(-1.5, 3.5), QPointF(4.5, -4));
    });
    return img;
}

const QImage& PictureWinEscImg() {
    static const QImage img = boxStrip([](QPainter& p, bool lit) {
        // A hooked arrow back.
        p.setPen(QPen(lit ? QColor(200, 0, 0) : QColor(0, 0, 0), 1.6));
        QPainterPath hook;
        hook.moveTo(-4, -2);
        hook.lineTo(2, -2);
        // The curve bulges to x = 5, three quarters of the way to its control points: 2 + 0.75 x
        // 4.
        hook.cubicTo(6, -2, 6, 4, 2, 4);
        hook.lineTo(-2, 4);
        p.drawPath(hook);
        p.drawLine(QPointF(-4, -2), QPointF(-1, -5));
        p.drawLine(QPointF(-4, -2), QPointF(-1, 1));
    });
    return img;
}

const QImage& PictureWinIcoImg() {
    static const QImage img = [] {
        QImage i = blank(16, 16);
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 0, 0));
        QPainterPath body;
        body.moveTo(8, 1);
        body.lineTo(10, 5);
        body.lineTo(10, 11);
        body.lineTo(12.5, 15);
        body.lineTo(3.5, 15);
        body.lineTo(6, 11);
        body.lineTo(6, 5);
        body.closeSubpath();
        p.drawPath(body);
        return i;
    }();
    return img;
}

const QImage& PictureSetHeader() {
    static const QImage img = [] {
        QImage i = blank(180, 40, QColor(192, 192, 192));
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        // Four colour swatches fanned out, then the title embossed.
        const QColor sw[] = {QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 160, 0),
                             QColor(0, 0, 255)};
        for (int k = 0; k < 4; ++k) {
            p.save();
            p.translate(20, 34);
            // Angles run -60, -40, -20, 0 about the shared foot, so the last swatch stands upright
            // on top. Without the restore each turn would add to the one before.
            p.rotate(-60 + 20 * k);
            p.setPen(QPen(QColor(0, 0, 0), 1));
            p.setBrush(sw[k]);
            p.drawRoundedRect(QRectF(-3, -28, 7, 26), 2, 2);
            p.restore();
        }
        p.setFont(face(19));
        // White goes first, one pixel right and down, so the navy text leaves only its edge
        // showing.
        p.setPen(QColor(255, 255, 255));
        p.drawText(QRectF(43, 1, 137, 40), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("KVR-Settings"));
        p.setPen(QColor(0, 0, 128));
        p.drawText(QRectF(42, 0, 137, 40), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("KVR-Settings"));
        return i;
    }();
    return img;
}

const QImage& PicturePalette() {
    static const QImage img = [] {
        QImage i(254, 14, QImage::Format_RGB32);
        i.fill(QColor(0, 0, 0));
        QPainter p(&i);
        // A pixel's x / 16 is its colour index: 35 / 16 = 2. The image width cuts the last cell to
        // 14 columns.
        for (int k = 0; k < 16; ++k) p.fillRect(QRect(16 * k, 0, 16, 14), fromBgr(kPalette[k]));
        return i;
    }();
    return img;
}

const QImage& PictureColorCursor(int frame) {
    static const std::array<QImage, 6> imgs = [] {
        std::array<QImage, 6> out;
        // The pointer under the cell bobs up and down through frames 1 to 5.
        constexpr int bob[6] = {0, 0, 1, 2, 3, 1};
        for (int f = 0; f < 6; ++f) {
            QImage i = blank(32, 32);
            QPainter p(&i);
            p.setRenderHint(QPainter::Antialiasing, false);
            // Frame 0 is the grey resting look; odd frames are outlined in black and even ones in
            // red, so stepping through them blinks.
            const QColor ink = f == 0 ? QColor(64, 64, 64) : QColor(f % 2 ? 0 : 255, 0, 0);
            p.setPen(ink);
            p.setBrush(Qt::NoBrush);
            // With its one-pixel pen the outline measures 18 x 16, leaving a clear hole of 16 x
            // 14, the size of a palette cell.
            p.drawRect(QRect(0, 0, 17, 15));
            p.setRenderHint(QPainter::Antialiasing);
            const double y = 18 + bob[f];
            QPainterPath tip;
            tip.moveTo(9, y);
            tip.lineTo(15, y + 8);
            tip.lineTo(11, y + 8);
            tip.lineTo(11, y + 12);
            tip.lineTo(7, y + 12);
            tip.lineTo(7, y + 8);
            tip.lineTo(3, y + 8);
            tip.closeSubpath();
            p.setPen(QPen(QColor(0, 0, 0), 1));
            p.setBrush(f == 0 ? QColor(160, 160, 160) : QColor(255, 255, 0));
            p.drawPath(tip);
            out[size_t(f)] = i;
        }
        return out;
    }();
    // A frame out of range gives the nearest one: 9 returns frame 5.
    return imgs[size_t(std::clamp(frame, 0, 5))];
}

}  // namespace kvr
