/*
 * Draws the program's pictures with QPainter instead of loading them from files. Most public
 * functions keep their picture in a local static: the first call draws it, later calls return a
 * reference to the same image. Drawing on first use matters because the lettering needs fonts,
 * which Qt offers only once the application object exists. BlankPicture and PictureFace supply the
 * canvas and the lettering, and several pictures are sheets of cells or frames whose positions
 * callers must know. MntLogoPicture and ArrowPicture draw a new image at each call.
 */
#include "Pictures.h"

#include "platform/ui/Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace kvr {

namespace {

constexpr double kPi = 3.14159265358979;

QImage blank(int w, int h, QColor fill = Qt::transparent) { return BlankPicture(w, h, fill); }
QFont face(double pixels, bool bold = true) { return PictureFace(pixels, bold); }

// ---- stop sign ----------------------------------------------------------------------------

QPolygonF octagon(QPointF c, double r) {
    QPolygonF o;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees puts flat edges at the top, bottom and sides. r reaches to the
        // corners; the flat edges lie at r x cos 22.5, about 13.4 for r = 14.5.
        const double a = kPi / 8 + i * kPi / 4;
        o << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    return o;
}

QImage makeStopSign(int pose) {
    QImage img = blank(33, 33);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Pose 0 moves the sign up and left, pose 2 down and right, and pose 1 leaves it centred
    // without a shadow.
    const double shift = pose == 0 ? -1.5 : pose == 2 ? 1.5 : 0;
    const QPointF c(16.5 + shift, 16.5 + shift);
    if (pose != 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 140));
        // The shadow moves twice as far the opposite way. In pose 0 the sign's centre is at 15 and
        // the shadow's at 19.5, so the shadow ends at about 32.9 and just fits the 33 pixels.
        p.drawPolygon(octagon(QPointF(16.5 - 2 * shift, 16.5 - 2 * shift), 14.5));
    }
    p.setPen(QPen(QColor(255, 255, 255), 1.4));
    p.setBrush(QColor(205, 0, 0));
    p.drawPolygon(octagon(c, 14.5));
    p.setFont(face(8.5));
    p.setPen(QColor(255, 255, 0));
    p.drawText(QRectF(c.x() - 15, c.y() - 6, 30, 12), Qt::AlignCenter, QStringLiteral("STOP"));
    return img;
}

// ---- answers ------------------------------------------------------------------------------

QImage makeAnswer(int index) {
    // A sheet of four cells of 140 x 28: the columns hold the two wordings of one answer, the
    // upper row its plain look and the lower row its highlighted look.
    QImage img = blank(280, 56, QColor(128, 128, 128));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = index == 1 ? QColor(0, 0, 230) : QColor(230, 0, 0);
    const QString words[2] = {index == 1 ? QStringLiteral("JawollDoch")
                                         : QStringLiteral("BesserNich"),
                              index == 1 ? QStringLiteral("No Hesitations")
                                         : QStringLiteral("Forget It !!")};
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            const QRectF cell(col * 140, row * 28, 140, 28);
            if (row == 1) {
                // The raised button of the highlighted answer.
                const QRectF b = cell.adjusted(2, 1, -2, -1);
                // Without antialiasing the one-pixel edges of the button stay sharp instead of
                // smearing over two pixels.
                p.setRenderHint(QPainter::Antialiasing, false);
                p.fillRect(b, QColor(192, 192, 192));
                p.setPen(QColor(255, 255, 255));
                // The right and bottom of a QRectF lie one past its last pixel, hence the
                // subtractions here and below. In the first column b ends at x = 138 and y = 55,
                // so the black edges run at 137 and 54, with the grey ones just inside at 136 and
                // 53.
                p.drawLine(b.topLeft(), b.topRight() - QPointF(1, 0));
                p.drawLine(b.topLeft(), b.bottomLeft() - QPointF(0, 1));
                p.setPen(QColor(0, 0, 0));
                p.drawLine(b.bottomLeft() - QPointF(0, 1), b.bottomRight() - QPointF(1, 1));
                p.drawLine(b.topRight() - QPointF(1, 0), b.bottomRight() - QPointF(1, 1));
                p.setPen(QColor(96, 96, 96));
                p.drawLine(b.bottomLeft() + QPointF(1, -2), b.bottomRight() - QPointF(2, 2));
                p.drawLine(b.topRight() + QPointF(-2, 1), b.bottomRight() - QPointF(2, 2));
                p.setRenderHint(QPainter::Antialiasing, true);
            }
            p.setFont(face(15));
            if (row == 0) {
                p.setPen(QColor(40, 40, 40));
                // Only the plain look gets a shadow behind its words; it must be drawn first so
                // that the coloured words cover it.
                p.drawText(cell.translated(1, 1), Qt::AlignCenter, words[col]);
            }
            p.setPen(ink);
            p.drawText(cell, Qt::AlignCenter, words[col]);
        }
    }
    return img;
}

// ---- info strip ---------------------------------------------------------------------------

QImage makeInfoStrip() {
    QImage img = blank(176, 37);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Frame k shows the sign turned about its upright axis: ? at 0, edge-on at 2 and 6, ! at 4.
    const double turn[8] = {1.0, 0.55, 0.08, 0.55, 1.0, 0.55, 0.08, 0.55};
    // The sign changes right after the edge-on frames 2 and 6, where it is too thin for the swap
    // to be noticed. Frame 7 shows the question mark again, so the strip can run round from 7 to
    // 0.
    const bool bang[8] = {false, false, false, true, true, true, true, false};
    for (int k = 0; k < 8; ++k) {
        p.save();
        // Frames are 22 pixels apart, 8 x 22 = 176 in all; frame 3 has its middle at 22 x 3 + 10.5
        // = 76.5.
        p.translate(22 * k + 10.5, 18.5);
        p.scale(turn[k], 1.0);
        QPainterPath glyph;
        glyph.addText(0, 0, face(32), bang[k] ? QStringLiteral("!") : QStringLiteral("?"));
        const QRectF b = glyph.boundingRect();
        // Centring the outline on the origin makes the scaling narrow it about its own middle, so
        // the sign turns on the spot.
        glyph.translate(-b.center());
        p.setPen(QPen(QColor(90, 60, 0), 1.5));
        p.setBrush(QColor(255, 220, 0));
        p.drawPath(glyph);
        p.restore();
    }
    return img;
}

// ---- window boxes ---------------------------------------------------------------------

using Glyph = std::function<void(QPainter&, bool lit)>;

// One box cell of 17 x 17 at (x, y) in the close box's style.
void boxCell(QPainter& p, int x, int y, int look, const Glyph& glyph) {
    // The box leaves a margin of one pixel within the cell. Unlike a QRectF, a QRect has its right
    // and bottom on the last pixel, so the edge lines need no correction.
    const QRect r(x + 1, y + 1, 15, 15);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Look 0 is normal, 1 lit and 2 pressed. Pressed swaps the light and dark edges, which makes
    // the box look sunken.
    p.fillRect(r, look == 1 ? QColor(210, 225, 210) : QColor(192, 192, 192));
    p.setPen(look == 2 ? QColor(0, 0, 0) : QColor(255, 255, 255));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(look == 2 ? QColor(255, 255, 255) : QColor(0, 0, 0));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.restore();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const int d = look == 2 ? 1 : 0;
    // The origin goes to the middle of the box, so glyphs are drawn in coordinates around (0, 0).
    // A pressed glyph moves one pixel right and down with its box.
    p.translate(x + 8.5 + d, y + 8.5 + d);
    glyph(p, look == 1);
    p.restore();
}

QImage boxStrip(const Glyph& glyph) {
    QImage img = blank(34, 34);
    QPainter p(&img);
    // The offsets noted here are twips, 15 to the pixel: moving the picture by -240 brings row 16
    // to the top, and -255 brings column 17 to the left. Moving a cell means changing the offsets
    // used to show it.
    boxCell(p, 0, 0, 0, glyph);    // normal: top 0
    boxCell(p, 0, 16, 1, glyph);   // lit: top -240
    boxCell(p, 17, 16, 2, glyph);  // pressed: (-255, -240)
    return img;
}

// ---- close box ----------------------------------------------------------------------------

void closeCell(QPainter& p, int x, int y, int look) {
    const QRect r(x + 1, y + 1, 15, 15);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, look == 1 ? QColor(230, 200, 200) : QColor(192, 192, 192));
    p.setPen(look == 2 ? QColor(0, 0, 0) : QColor(255, 255, 255));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(look == 2 ? QColor(255, 255, 255) : QColor(0, 0, 0));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    // The cross moves by one pixel when pressed, as the glyphs in boxCell do, but only the lit
    // look colours it.
    const int d = look == 2 ? 1 : 0;
    p.setPen(QPen(look == 1 ? QColor(200, 0, 0) : QColor(0, 0, 0), 2));
    p.drawLine(QPoint(x + 5 + d, y + 5 + d), QPoint(x + 11 + d, y + 11 + d));
    p.drawLine(QPoint(x + 11 + d, y + 5 + d), QPoint(x + 5 + d, y + 11 + d));
}

QImage makeCloseBox() {
    QImage img = blank(34, 34);
    QPainter p(&img);
    closeCell(p, 0, 0, 0);   // normal: top 0
    closeCell(p, 0, 16, 1);  // lit: top -240
    closeCell(p, 17, 16, 2); // pressed: (-255, -240)
    // Fills the corner that boxStrip leaves transparent with a second normal box.
    closeCell(p, 17, 0, 0);
    return img;
}

}  // namespace

// A small model rocket pointing up and to the right, its nose at the origin of the painter.
void DrawRocket(QPainter& p, double size, QColor body, QColor fins) {
    // The hull is drawn upright, with its tail at y = size; any tilt comes from the caller's
    // painter, as in DrawLogo.
    p.save();
    p.setPen(Qt::NoPen);
    QPainterPath hull;
    hull.moveTo(0, 0);
    hull.cubicTo(size * 0.18, size * 0.25, size * 0.2, size * 0.5, size * 0.16, size);
    hull.lineTo(-size * 0.16, size);
    hull.cubicTo(-size * 0.2, size * 0.5, -size * 0.18, size * 0.25, 0, 0);
    p.setBrush(body);
    p.drawPath(hull);
    p.setBrush(fins);
    p.drawPolygon(QPolygonF({QPointF(size * 0.16, size * 0.7), QPointF(size * 0.36, size * 1.05),
                             QPointF(size * 0.16, size)}));
    p.drawPolygon(QPolygonF({QPointF(-size * 0.16, size * 0.7),
                             QPointF(-size * 0.36, size * 1.05), QPointF(-size * 0.16, size)}));
    p.setBrush(QColor(255, 170, 40));
    // The flame overlaps the tail a little: at size 12 it reaches from about 11.5 to 15.4 while
    // the hull ends at 12.
    p.drawEllipse(QPointF(0, size * 1.12), size * 0.1, size * 0.16);
    p.restore();
}

// ---- logo ---------------------------------------------------------------------------------

void DrawLogo(QPainter& p, QRectF r, bool active) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, active ? QColor(20, 40, 120) : QColor(90, 90, 100));
    g.setColorAt(1, active ? QColor(6, 12, 50) : QColor(60, 60, 66));
    p.setPen(QPen(active ? QColor(120, 160, 255) : QColor(150, 150, 150), 1));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    // The flight's arc and its apogee star.
    p.setPen(QPen(active ? QColor(255, 200, 80) : QColor(190, 190, 190), 1.2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc(QPointF(r.left() + 10, r.bottom() - 8));
    // The control point lies above the frame, but the curve passes well below it. For 90 x 60 the
    // arc runs from (10, 52) to (80, 50) and is at about y = 23.5 halfway.
    arc.quadTo(QPointF(r.left() + r.width() * 0.45, r.top() - 4),
               QPointF(r.right() - 10, r.bottom() - 10));
    p.drawPath(arc);
    // The new matrix already contains the painter's current one, so it must replace it (false);
    // combining would apply the caller's transform twice. Translating before rotating turns the
    // rocket about its nose.
    p.setTransform(QTransform(p.transform()).translate(r.left() + 18, r.top() + 20).rotate(25),
                   false);
    DrawRocket(p, 12, active ? QColor(240, 240, 250) : QColor(200, 200, 200),
           active ? QColor(220, 50, 50) : QColor(130, 130, 130));
    p.restore();
    p.save();
    p.setFont(face(r.height() * 0.42));
    p.setPen(active ? QColor(0, 40, 0) : QColor(40, 40, 40));
    // Lowering only the top edge moves the centred letters down by half as much: 13.2 of 60 pixels
    // gives 6.6.
    const QRectF text = r.adjusted(0, r.height() * 0.22, 0, 0);
    p.drawText(text.translated(1.5, 1.5), Qt::AlignCenter, QStringLiteral("KVR"));
    p.setPen(active ? QColor(0, 255, 255) : QColor(210, 210, 210));
    p.drawText(text, Qt::AlignCenter, QStringLiteral("KVR"));
    p.restore();
}

namespace {
QImage makeLogo() {
    QImage img = blank(90, 60);
    QPainter p(&img);
    DrawLogo(p, QRectF(0, 0, 90, 60), true);
    return img;
}

}  // namespace

// ---- pointers -----------------------------------------------------------------------------

QImage ArrowPicture(const std::function<void(QPainter&)>& badge) {
    QImage img = blank(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF arrow({QPointF(1, 1), QPointF(1, 18), QPointF(5.5, 14), QPointF(9, 21.5),
                           QPointF(12, 20), QPointF(8.5, 13), QPointF(14, 13)});
    p.setPen(QPen(QColor(0, 0, 0), 1.2));
    p.setBrush(QColor(255, 255, 255));
    p.drawPolygon(arrow);
    // The badge is painted last, over the arrow, and starts with the arrow's pen and brush still
    // set. An empty function leaves the plain arrow.
    if (badge) badge(p);
    return img;
}

// ---- public -------------------------------------------------------------------------------


const QImage& PictureLogo() {
    static const QImage img = makeLogo();
    return img;
}

const QImage& PictureStopSign(int pose) {
    static const std::array<QImage, 3> img = {makeStopSign(0), makeStopSign(1), makeStopSign(2)};
    // Poses beyond the range take the nearest one: -1 gives 0 and 5 gives 2.
    return img[size_t(std::clamp(pose, 0, 2))];
}

const QImage& PictureAnswer(int index) {
    static const std::array<QImage, 2> img = {makeAnswer(0), makeAnswer(1)};
    return img[index == 1 ? 1 : 0];
}

const QImage& PictureInfoStrip() {
    static const QImage img = makeInfoStrip();
    return img;
}




const QImage& PictureCloseBox() {
    static const QImage img = makeCloseBox();
    return img;
}

const QImage& PicturePointer() {
    static const QImage img = ArrowPicture([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 200, 0));
        p.drawEllipse(QPointF(18, 22), 3.5, 3.5);
        p.setPen(QPen(QColor(0, 0, 0), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(18, 22), 3.5, 3.5);
    });
    return img;
}

// This is the tip of the arrow in ArrowPicture; both must change together or clicks land beside
// the tip.
QPoint PointerHotSpot() { return QPoint(1, 1); }



QImage BlankPicture(int w, int h, QColor fill) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the fill is needed even for a transparent picture.
    img.fill(fill);
    return img;
}

QFont PictureFace(double pixels, bool bold) {
    QFont f(ui::MapFontFace(QStringLiteral("Arial")));
    // Sizes are whole pixels, independent of the screen's resolution: 8.5 becomes 9 and 25.2
    // becomes 25. The minimum of 1 is there because Qt rejects a pixel size of zero or less.
    f.setPixelSize(std::max(1, int(std::lround(pixels))));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

const QImage& PictureWinDonImg() {
    static const QImage img = boxStrip([](QPainter& p, bool lit) {
        p.setPen(QPen(lit ? QColor(0, 150, 0) : QColor(0, 0, 0), 2));
        // The coordinates count from the middle of the box with y growing downwards, so the tick
        // goes down to 3.5 and then up to -4.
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
        hook.cubicTo(6, -2, 6, 4, 2, 4);
        hook.lineTo(-2, 4);
        p.drawPath(hook);
        // Both barbs start at the hook's first point (-4, -2), which makes that end the arrow's
        // head.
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

QImage MntLogoPicture() {
    // This picture has no transparency, unlike those from BlankPicture; its black ground belongs
    // to it.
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
    // Dash lengths count in pen widths, so 2 means 2 x 1.2 = 2.4 pixels for dash and gap alike.
    dash.setDashPattern({2, 2});
    p.setPen(dash);
    p.drawLine(QPointF(27, 47), QPointF(21, 16));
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
    // The rocket is drawn after the sight lines and covers their upper ends: at y = 13 it spans
    // 17.5 to 22.5, and the grey lines end at 19 and 22.
    p.drawPath(body);
    p.setFont(PictureFace(17));
    p.setPen(white);
    p.drawText(QRectF(46, 8, 43, 30), Qt::AlignCenter, QStringLiteral("KVR"));
    return img;
}

}  // namespace kvr
