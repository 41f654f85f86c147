#include "WorkPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <map>

namespace kvr {

namespace {

const QColor Face(192, 192, 192), Shadow(128, 128, 128), Light(255, 255, 255), Ink(0, 0, 0);
const QColor LitInk(0, 0, 160), LitFace(224, 224, 200);

// The glyph of a command, drawn into a 20 x 20 cell.
void Glyph(QPainter& p, int n, const QColor& ink, const QColor& accent) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::NoBrush);
    switch (n) {
    case 1:  // view or load: an open eye
        p.drawEllipse(QRect(3, 6, 14, 8));
        p.setBrush(ink);
        p.drawEllipse(QRect(8, 8, 4, 4));
        break;
    case 2:  // edit: a pencil
        p.setBrush(accent);
        p.drawPolygon(QPolygonF({QPointF(4, 16), QPointF(5, 12), QPointF(14, 3), QPointF(17, 6),
                                 QPointF(8, 15)}));
        break;
    case 3:  // add: a plus
        p.fillRect(QRect(9, 4, 3, 12), ink);
        p.fillRect(QRect(4, 9, 12, 3), ink);
        break;
    case 4:  // remove: a minus
        p.fillRect(QRect(4, 9, 12, 3), ink);
        break;
    case 11:  // export: an arrow out of a box
    case 12:  // import: an arrow into a box
        p.drawRect(QRect(3, 8, 9, 9));
        p.setBrush(accent);
        if (n == 11)
            p.drawPolygon(QPolygonF({QPointF(8, 11), QPointF(14, 5), QPointF(12, 3),
                                     QPointF(17, 3), QPointF(17, 8), QPointF(15, 6),
                                     QPointF(9, 12)}));
        else
            p.drawPolygon(QPolygonF({QPointF(17, 3), QPointF(11, 9), QPointF(13, 11),
                                     QPointF(8, 11), QPointF(8, 6), QPointF(10, 8),
                                     QPointF(16, 2)}));
        break;
    case 13:  // delete a file: a page with a cross
        p.drawRect(QRect(4, 3, 10, 14));
        p.setPen(QPen(QColor(192, 0, 0), 2));
        p.drawLine(6, 7, 13, 14);
        p.drawLine(13, 7, 6, 14);
        break;
    case 40:  // a view: a cube
        p.drawRect(QRect(4, 7, 9, 9));
        p.drawLine(4, 7, 7, 4);
        p.drawLine(13, 7, 16, 4);
        p.drawLine(7, 4, 16, 4);
        p.drawLine(16, 4, 16, 13);
        p.drawLine(13, 16, 16, 13);
        break;
    case 45:  // save or print: a disk
        p.setBrush(accent);
        p.drawRect(QRect(3, 3, 14, 14));
        p.setBrush(Light);
        p.drawRect(QRect(6, 3, 8, 5));
        p.fillRect(QRect(6, 11, 8, 6), ink);
        break;
    case 47:  // settings: a wheel
        p.setBrush(accent);
        p.drawEllipse(QRect(4, 4, 12, 12));
        p.setBrush(Face);
        p.drawEllipse(QRect(8, 8, 4, 4));
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4;
            p.drawLine(QPointF(10 + 6 * std::cos(a), 10 + 6 * std::sin(a)),
                       QPointF(10 + 8 * std::cos(a), 10 + 8 * std::sin(a)));
        }
        break;
    case 48: {  // info: an "i" in a circle
        p.setBrush(accent);
        p.drawEllipse(QRect(3, 3, 14, 14));
        p.fillRect(QRect(9, 6, 2, 2), Light);
        p.fillRect(QRect(9, 9, 2, 6), Light);
        break;
    }
    default: {  // any other command: its number
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QString::number(n));
        break;
    }
    }
}

QImage MakeIcon(int n) {
    QImage img(30, 60, QImage::Format_RGB32);
    img.fill(Face);
    QPainter p(&img);
    for (int cell = 0; cell < 3; ++cell) {
        const int y = cell * 20;
        if (cell == 1) p.fillRect(QRect(0, y, 30, 20), LitFace);
        // Raised (normal, lit) or sunken (pressed) edges.
        const QColor tl = cell == 2 ? Shadow : Light, br = cell == 2 ? Light : Shadow;
        p.setPen(tl);
        p.drawLine(0, y, 29, y);
        p.drawLine(0, y, 0, y + 19);
        p.setPen(br);
        p.drawLine(1, y + 19, 29, y + 19);
        p.drawLine(29, y + 1, 29, y + 19);
        p.save();
        p.translate(5 + (cell == 2 ? 1 : 0), y + (cell == 2 ? 1 : 0));
        const QColor accent = n == 48 ? QColor(0, 0, 200) : QColor(240, 200, 0);
        Glyph(p, n, cell == 1 ? LitInk : Ink, cell == 1 ? accent.lighter(130) : accent);
        p.restore();
    }
    return img;
}

}  // namespace

const QImage& WorkIconPicture(int n) {
    static std::map<int, QImage> cache;
    auto it = cache.find(n);
    if (it == cache.end()) it = cache.emplace(n, MakeIcon(n)).first;
    return it->second;
}

namespace {

// A printer in a 20 x 20 cell: the paper tray behind, the body, its slot; `sheet` (0..1) is how
// far the printed sheet has come out toward the viewer.
void PrinterGlyph(QPainter& p, const QColor& ink, const QColor& accent, double sheet) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(ink, 1));
    p.setBrush(Light);
    p.drawRect(QRect(6, 2, 8, 6));  // the blank paper in the tray
    p.setBrush(accent);
    p.drawRect(QRect(2, 7, 16, 7));  // the body
    p.fillRect(QRect(5, 12, 10, 1), ink);  // the slot
    if (sheet > 0) {
        const int h = std::max(1, int(std::lround(6 * sheet)));
        p.setBrush(Light);
        p.drawRect(QRect(5, 13, 10, h));
        // The printed lines on the part that is out.
        for (int y = 15; y < 13 + h; y += 2) p.fillRect(QRect(7, y, 6, 1), Shadow);
    }
}

QImage MakePrintStrip() {
    QImage img(30, 340, QImage::Format_RGB32);
    img.fill(Face);
    QPainter p(&img);
    for (int cell = 0; cell < 17; ++cell) {
        const int y = cell * 20;
        const bool lit = cell != 0 && cell != 2 && cell != 16;
        if (lit) p.fillRect(QRect(0, y, 30, 20), LitFace);
        const QColor tl = cell == 2 ? Shadow : Light, br = cell == 2 ? Light : Shadow;
        p.setPen(tl);
        p.drawLine(0, y, 29, y);
        p.drawLine(0, y, 0, y + 19);
        p.setPen(br);
        p.drawLine(1, y + 19, 29, y + 19);
        p.drawLine(29, y + 1, 29, y + 19);
        p.save();
        p.translate(5 + (cell == 2 ? 1 : 0), y + (cell == 2 ? 1 : 0));
        const double sheet = cell >= 3 && cell <= 15 ? (cell - 2) / 13.0 : 0;
        const QColor accent(240, 200, 0);
        PrinterGlyph(p, lit ? LitInk : Ink, lit ? accent.lighter(130) : accent, sheet);
        if (cell == 15) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(QColor(0, 150, 0), 2));
            p.drawLine(QPointF(13, 4), QPointF(15.5, 7));
            p.drawLine(QPointF(15.5, 7), QPointF(20, 1));
        }
        p.restore();
    }
    return img;
}

}  // namespace

const QImage& PrintIconStrip() {
    static const QImage strip = MakePrintStrip();
    return strip;
}

QImage SizeGripPicture(int widthPx) {
    QImage img(std::max(1, widthPx), 4, QImage::Format_RGB32);
    img.fill(Face);
    QPainter p(&img);
    // A row of raised ridges across the middle, lighter toward the bottom right corner.
    for (int x = 2; x + 2 < img.width(); x += 4) {
        p.setPen(Light);
        p.drawPoint(x, 1);
        p.setPen(Shadow);
        p.drawPoint(x + 1, 2);
    }
    return img;
}

const QImage& InfoPictureStrip() {
    static const QImage strip = [] {
        QImage img(177, 22, QImage::Format_RGB32);
        img.fill(QColor(128, 128, 128));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        for (int k = 0; k < 8; ++k) {
            // The sign turns about its upright axis: its width follows the cosine of the angle,
            // its back (k = 2..5) shows darker.
            const double a = k * M_PI / 4;
            const double w = std::max(2.0, 18 * std::abs(std::cos(a)));
            const bool back = std::cos(a) < 0;
            const QRectF disc(k * 22 + 11 - w / 2, 2, w, 18);
            p.setPen(QPen(QColor(0, 0, 0), 1));
            p.setBrush(back ? QColor(0, 0, 120) : QColor(0, 64, 224));
            p.drawEllipse(disc);
            if (w > 6 && !back) {
                const double s = w / 18;
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 255, 255));
                p.drawRect(QRectF(k * 22 + 11 - 1.5 * s, 8, 3 * s, 8));
                p.drawEllipse(QRectF(k * 22 + 11 - 1.5 * s, 4, 3 * s, 3));
            }
        }
        return img;
    }();
    return strip;
}

}  // namespace kvr
