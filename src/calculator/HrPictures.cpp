/*
 * Paints the calculator's icons with QPainter instead of loading them. MakeStrip stacks frames
 * downwards, each a button face with a glyph on top, while MakeStatus and MakeLocation paint their
 * small grids directly. The public functions build a picture on the first request and hand out
 * references to static objects, so callers share one copy.
 */
#include "HrPictures.h"

#include "core/Pictures.h"

#include <QPainter>
#include <QPolygonF>

#include <map>

namespace kvr::hr {

namespace {

// A raised (state 0, 1) or sunken (2) button face of 32 x 24 at y; hovered ones are lit.
void Face(QPainter& p, int y, int state) {
    const QColor back = state == 1 ? QColor(255, 255, 160) : QColor(192, 192, 192);
    p.fillRect(0, y, 32, 24, back);
    // Light comes from the top left: a raised face has bright top and left edges, and a sunken one
    // swaps them for dark. The lower and right edges are drawn second and so own the two corners
    // they share with the others.
    const QColor hi = state == 2 ? QColor(128, 128, 128) : QColor(255, 255, 255);
    const QColor lo = state == 2 ? QColor(255, 255, 255) : QColor(64, 64, 64);
    p.setPen(hi);
    p.drawLine(0, y, 31, y);
    p.drawLine(0, y, 0, y + 23);
    p.setPen(lo);
    p.drawLine(0, y + 23, 31, y + 23);
    p.drawLine(31, y, 31, y + 23);
}

// The glyph of icon n in a 32 x 24 cell at y, moved by `shift` pixels (pressed, animation).
void Glyph(QPainter& p, int n, int y, double shift) {
    // Save and restore keep the shift and the antialiasing from reaching the next Face, which
    // paints at absolute positions with sharp edges.
    p.save();
    // The shift goes right and down alike; after it the coordinates below are relative to the
    // cell.
    p.translate(shift, y + shift);
    p.setRenderHint(QPainter::Antialiasing);
    switch (n) {
    case 1:  // calculate: "=" over the digits of a height
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 160));
        p.drawRect(QRectF(8, 8, 16, 3));
        p.drawRect(QRectF(8, 14, 16, 3));
        break;
    case 2: {  // view: a plan with three stations and the apogee
        p.setPen(QPen(QColor(0, 120, 0), 1.5));
        // The lines come first so that the apogee dot and the station squares cover their ends.
        p.drawLine(QPointF(6, 18), QPointF(16, 7));
        p.drawLine(QPointF(26, 18), QPointF(16, 7));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 0, 200));
        p.drawEllipse(QPointF(16, 7), 2.5, 2.5);
        p.setBrush(Qt::black);
        p.drawRect(QRectF(4, 17, 4, 4));
        p.drawRect(QRectF(24, 17, 4, 4));
        break;
    }
    case 41: {  // stations: a theodolite on its tripod
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(QPointF(16, 12), QPointF(9, 22));
        p.drawLine(QPointF(16, 12), QPointF(23, 22));
        p.drawLine(QPointF(16, 12), QPointF(16, 22));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(160, 0, 0));
        p.drawRect(QRectF(11, 4, 10, 7));
        break;
    }
    case 91:  // minimise: a bar that sinks
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 128));
        p.drawRect(QRectF(8, 16, 16, 4));
        break;
    // A number without a case of its own also gets the cross.
    default:  // 99 end: a cross
        p.setPen(QPen(QColor(190, 0, 0), 3));
        p.drawLine(QPointF(10, 6), QPointF(22, 18));
        p.drawLine(QPointF(22, 6), QPointF(10, 18));
        break;
    }
    p.restore();
}

QImage MakeStrip(int n) {
    // 72 is three frames of 24. For icon 99 the last frame starts at 163 and ends at 187.
    const int h = n == 91 ? 184 : n == 99 ? 187 : 72;
    QImage img = BlankPicture(32, h, QColor(192, 192, 192));
    QPainter p(&img);
    for (int s = 0; s < 3; ++s) {
        Face(p, 24 * s, s);
        // The pressed glyph moves by one pixel along with the sunken face.
        Glyph(p, n, 24 * s, s == 2 ? 1 : 0);
    }
    if (n == 91) {
        // The bar sinks frame by frame from the pressed frame on.
        for (int f = 3; 24 * f + 24 <= h; ++f) {
            Face(p, 24 * f, 2);
            // f runs from 3 to 6, as a frame 7 would end at 192, past the 184 of the strip. The
            // shifts are thus 2, 3, 4 and 5, continuing from the 1 of the pressed frame, and the
            // last 16 rows keep the background.
            Glyph(p, n, 24 * f, std::min(6, f - 1));
        }
    } else if (n == 99) {
        // -900 twips, then from -1065 on frames 345 twips apart: the cross darkens.
        int f = 0;
        // The frames are 24 high but start closer together, so the ascending order matters: each
        // one paints over the end of the one before. The frame at 71 leaves only the top 11 rows
        // of that at 60.
        for (int y : {60, 71, 94, 117, 140, 163}) {
            // The ground goes 192, 168, 144, 120, 96, 72, while the cross keeps its colour.
            const int g = 192 - 24 * f++;
            p.fillRect(0, y, 32, 24, QColor(g, g, g));
            Glyph(p, n, y, 1);
        }
    }
    return img;
}

QImage MakeStatus() {
    QImage img = BlankPicture(34, 34);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            const QRectF cell(17 * col, 17 * row, 17, 17);
            p.fillRect(cell, row == 0 ? QColor(255, 255, 160) : QColor(192, 192, 192));
            // Needed in each round, since the white pen of the previous mark would otherwise
            // outline this circle.
            p.setPen(Qt::NoPen);
            // The same colours as kStatusOkRgb and kStatusBadRgb, which hold red in the lowest
            // byte (208 is D0 hexadecimal); change them together.
            p.setBrush(col == 0 ? QColor(0, 160, 0) : QColor(208, 0, 0));
            p.drawEllipse(cell.center(), 6.5, 6.5);
            p.setPen(QPen(Qt::white, 1.6));
            const QPointF c = cell.center();
            if (col == 0) {
                p.drawLine(c + QPointF(-3, 0), c + QPointF(-1, 3));
                p.drawLine(c + QPointF(-1, 3), c + QPointF(3, -3));
            } else {
                p.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
                p.drawLine(c + QPointF(3, -3), c + QPointF(-3, 3));
            }
        }
    return img;
}

QImage MakeLocation() {
    QImage img = BlankPicture(42, 54, QColor(192, 192, 192));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int f = 0; f < 2; ++f) {
        const int y = 27 * f;
        p.fillRect(0, y, 42, 27, f == 1 ? QColor(255, 255, 160) : QColor(192, 192, 192));
        p.setPen(QPen(QColor(0, 128, 0), 1.2));
        p.drawEllipse(QPointF(21, y + 13.5), 9, 9);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // Each point is the centre of a square of side 4, hence the 2 taken off below.
        for (QPointF s : {QPointF(21, y + 4), QPointF(13, y + 18), QPointF(29, y + 18)})
            p.drawRect(QRectF(s.x() - 2, s.y() - 2, 4, 4));
        p.setBrush(Qt::red);
        // Centred on the circle: 19.5 + 1.5 is 21 and 12 + 1.5 is 13.5.
        p.drawRect(QRectF(19.5, y + 12, 3, 3));
    }
    return img;
}

}  // namespace

const QImage& IconStrip(int n) {
    // A map keeps its elements in place when others are added, so references already handed out
    // stay valid. A container that moves its elements would break them.
    static std::map<int, QImage> strips;
    auto it = strips.find(n);
    if (it == strips.end()) it = strips.emplace(n, MakeStrip(n)).first;
    return it->second;
}

const QImage& StatusIcons() {
    static const QImage img = MakeStatus();
    return img;
}

const QImage& LocationStrip() {
    static const QImage img = MakeLocation();
    return img;
}

}  // namespace kvr::hr
