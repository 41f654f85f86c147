/*
 * Paints the program's pictures with QPainter instead of loading them: the backdrop, the bar's
 * header and icons, two mouse pointers and the parts of the colour settings. The picture functions
 * build an image at its first request and hand out a reference to a static object, so later calls
 * cost no painting. A bar icon is a vertical strip: BarIconStripHeight fixes its height, barGlyph
 * chooses the drawing for the code, and makeBarIcon stacks frames through iconFrame, which puts
 * the glyph on a bevelled button face. Some images contain text, which Qt can paint only once a
 * QGuiApplication exists.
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
QFont face(double pixels, bool bold = true) { return PictureFace(pixels, bold); }

constexpr std::array<int32_t, 16> kPalette = {
    0xFFFFFF, 0xC0C0C0, 0xFFFF00, 0x808000, 0x00FFFF, 0x008080, 0x00FF00, 0x008000,
    0xFF00FF, 0x800080, 0x0000FF, 0x000080, 0xFF0000, 0x800000, 0x808080, 0x000000};

// The lowest byte is red and the third byte blue, the reverse of the order QColor takes from an
// RGB number: 0x0000FF gives (255, 0, 0), pure red, and 0x800000 gives (0, 0, 128), a dark blue.
QColor fromBgr(int32_t c) { return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255); }

constexpr double kPi = 3.14159265358979;

// A measuring station: an instrument on a tripod, standing on the ground point (x, y).
void station(QPainter& p, double x, double y, double size, QColor c) {
    p.save();
    // Line width follows the size but never falls below one pixel: size 26 gives 2.08 and size 18
    // gives 1.44, while sizes under 12.5 are held at 1. The save and restore around the drawing
    // keep the caller's pen and brush.
    p.setPen(QPen(c, std::max(1.0, size * 0.08)));
    // The three legs meet 0.6 of the size above the ground point; y grows downward, so heights are
    // subtracted.
    p.drawLine(QPointF(x, y - size * 0.6), QPointF(x - size * 0.35, y));
    p.drawLine(QPointF(x, y - size * 0.6), QPointF(x + size * 0.35, y));
    p.drawLine(QPointF(x, y - size * 0.6), QPointF(x, y));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(x - size * 0.2, y - size * 0.85, size * 0.4, size * 0.25));
    p.drawRect(QRectF(x + size * 0.1, y - size * 0.95, size * 0.35, size * 0.12));
    p.restore();
}

// ---- backdrop -----------------------------------------------------------------------------

QImage makeBackdrop() {
    const int W = 1024, H = 768;
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 16));  // &H100000, the backdrop's own colour
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Sky: the upper part stays in the backdrop colour, brightening toward the horizon.
    const int horizon = 600;
    // The gradient starts in the very colour the image was filled with, so no seam shows at y =
    // 360.
    QLinearGradient sky(0, 360, 0, horizon);
    sky.setColorAt(0, QColor(0, 0, 16));
    sky.setColorAt(1, QColor(28, 24, 72));
    p.fillRect(QRect(0, 360, W, horizon - 360), sky);

    // Stars from a fixed sequence, so that every run shows the same sky.
    uint32_t seed = 20240611u;
    auto next = [&seed] {
        // A linear congruential generator that relies on the wrap of unsigned 32-bit arithmetic.
        // The low 8 bits are dropped because, with a power of two as modulus, the lowest bits
        // repeat after very short periods.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < 260; ++i) {
        // The order of the next() calls is part of the picture: x, y, brightness and radius are
        // drawn in turn for each star, and one call more or less would move all that follow. Stars
        // stay above y = 560, and brightness runs from 90 to 239.
        const int x = int(next() % W), y = int(next() % (horizon - 40));
        const int b = 90 + int(next() % 150);
        const double r = (next() % 10) == 0 ? 1.3 : 0.7;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(b, b, std::min(255, b + 30)));
        p.drawEllipse(QPointF(x + 0.5, y + 0.5), r, r);
    }

    // The flight: a dashed track from the launch rail to its apogee, the bearing lines of three
    // stations meeting there.
    const QPointF launch(300, 640), apogee(610, 150);
    const QPointF stations[] = {QPointF(120, 690), QPointF(560, 705), QPointF(900, 672)};
    p.setPen(QPen(QColor(70, 150, 110, 150), 1.2, Qt::DashLine));
    // The offset puts the start of each line inside the instrument's body, which for the size 26
    // used below reaches from 15.6 to 22.1 above the ground point.
    for (const QPointF& s : stations) p.drawLine(s + QPointF(4, -18), apogee);
    QPainterPath track(launch);
    track.cubicTo(QPointF(330, 420), QPointF(470, 190), apogee);
    p.setPen(QPen(QColor(255, 200, 80, 190), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(track);
    // The glow fades to full transparency at radius 26, the radius of the ellipse drawn with it,
    // so it has no visible rim.
    QRadialGradient glow(apogee, 26);
    glow.setColorAt(0, QColor(255, 240, 170, 230));
    glow.setColorAt(1, QColor(255, 200, 80, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(apogee, 26, 26);
    p.setBrush(QColor(255, 250, 220));
    p.drawEllipse(apogee, 3.5, 3.5);

    // Ground: two rows of dark hills.
    QPainterPath far;
    far.moveTo(0, horizon);
    // 1024 is a multiple of 16, so the last point falls exactly on the right edge and the outline
    // can drop straight to the bottom corner. Both hill paths are filled without an outline, since
    // the pen is still off from the glow.
    for (int x = 0; x <= W; x += 16)
        far.lineTo(x, horizon - 18 - 14 * std::sin(x / 90.0) - 8 * std::sin(x / 31.0));
    far.lineTo(W, H);
    far.lineTo(0, H);
    p.setBrush(QColor(12, 26, 30));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(0, 660);
    for (int x = 0; x <= W; x += 16) near.lineTo(x, 668 - 10 * std::sin(x / 140.0 + 1.0));
    near.lineTo(W, H);
    near.lineTo(0, H);
    p.setBrush(QColor(6, 16, 14));
    p.drawPath(near);

    // Launch rail with a rocket leaving it, and the stations.
    p.setPen(QPen(QColor(150, 150, 160), 2));
    // Rail, rocket and stations come after the hills, whose fill would otherwise cover them.
    p.drawLine(QPointF(290, 672), QPointF(310, 600));
    // The rocket is turned about its own origin first and moved to (318, 560) afterwards. The
    // transform has to be reset before the stations and the text, which use picture coordinates.
    p.setTransform(QTransform().translate(318, 560).rotate(14));
    DrawRocket(p, 34, QColor(230, 230, 240), QColor(210, 40, 40));
    p.resetTransform();
    for (const QPointF& s : stations) station(p, s.x(), s.y(), 26, QColor(150, 170, 160));

    // Name of the program, quietly in the lower right.
    p.setFont(face(30));
    p.setPen(QColor(60, 80, 150));
    p.drawText(QRect(0, 715, W - 24, 44), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("KVR-Altitude"));
    p.end();
    return img;
}

QImage makeBarHeader() {
    QImage img = blank(90, 120, QColor(192, 192, 192));
    QPainter p(&img);
    // Two halves of 60 pixels, one above the other, that differ only in the flag given to
    // DrawLogo.
    DrawLogo(p, QRectF(0, 0, 90, 60), true);
    DrawLogo(p, QRectF(0, 60, 90, 60), false);
    return img;
}

// ---- bar icons ----------------------------------------------------------------------------

// One icon frame of 32 x 24 at y: look 0 normal, 1 lit, 2 pressed.
void iconFrame(QPainter& p, int y, int look, const std::function<void(QPainter&)>& glyph) {
    // The face leaves one pixel free on each side of the 32 x 24 cell. Antialiasing is off so that
    // the bevel lines fill whole pixels.
    const QRect r(1, y + 1, 30, 22);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, look == 1 ? QColor(224, 224, 200) : QColor(192, 192, 192));
    // Swapping the light and dark edges makes the button look sunk; together with the glyph's
    // shift by one pixel to the right and down this is the pressed look.
    const QColor hi = look == 2 ? QColor(64, 64, 64) : QColor(255, 255, 255);
    const QColor lo = look == 2 ? QColor(255, 255, 255) : QColor(64, 64, 64);
    p.setPen(hi);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(lo);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    if (look == 1) {
        // An outlined rectangle covers one pixel more than its size: the orange line stays
        // inside the dark bottom and right edges.
        p.setPen(QColor(255, 160, 0));
        p.drawRect(r.adjusted(1, 1, -2, -2));
    }
    p.restore();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the middle of the cell, so glyphs draw around (0, 0) within about 15
    // pixels sideways and 11 up or down. They may rotate or translate freely, as the restore after
    // the call undoes it.
    p.translate(16 + (look == 2 ? 1 : 0), y + 12 + (look == 2 ? 1 : 0));
    glyph(p);
    p.restore();
}

void glyphText(QPainter& p, const QString& t, QColor c, double px = 12) {
    p.setFont(face(px));
    p.setPen(c);
    p.drawText(QRectF(-15, -11, 30, 22), Qt::AlignCenter, t);
}

// Returns the drawing for an icon code, to be run by iconFrame once for each frame that shows it.
// A new code needs a case here, and an entry in BarIconStripHeight if it has more than the three
// basic looks; without a case its number is shown.
std::function<void(QPainter&)> barGlyph(int code) {
    switch (code) {
    case 1:
        return [](QPainter& p) { station(p, 0, 8, 18, QColor(0, 70, 40)); };
    case 2:
        return [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(180, 140, 20));
            p.drawRect(QRectF(-4, -2, 8, 10));
            p.setBrush(QColor(150, 150, 160));
            p.drawRect(QRectF(-11, 1, 7, 7));
            p.setBrush(QColor(160, 90, 40));
            p.drawRect(QRectF(4, 3, 7, 5));
            p.setBrush(QColor(230, 190, 0));
            p.drawEllipse(QPointF(0, -6), 3.2, 3.2);
        };
    case 3:
        return [](QPainter& p) {
            p.setPen(QPen(QColor(0, 0, 150), 1, Qt::DotLine));
            p.drawLine(QPointF(-12, 8), QPointF(4, -9));
            p.drawLine(QPointF(12, 8), QPointF(4, -9));
            p.translate(4, -10);
            p.rotate(20);
            DrawRocket(p, 9, QColor(250, 250, 250), QColor(200, 30, 30));
        };
    case 4:
        return [](QPainter& p) {
            p.setPen(QPen(QColor(0, 0, 140), 1.4));
            p.setBrush(QColor(255, 255, 220));
            p.drawPolygon(QPolygonF({QPointF(-11, 8), QPointF(11, 8), QPointF(2, -9)}));
            p.setPen(QPen(QColor(200, 0, 0), 1.2));
            p.drawLine(QPointF(2, -9), QPointF(2, 8));
        };
    case 21:
        return [](QPainter& p) {
            p.setPen(QPen(QColor(90, 60, 0), 1));
            p.setBrush(QColor(240, 200, 80));
            p.drawRect(QRectF(-11, -7, 22, 15));
            p.setPen(QColor(60, 40, 0));
            for (int i = 0; i < 3; ++i) p.drawLine(QPointF(-8, -3 + 4 * i), QPointF(8, -3 + 4 * i));
        };
    case 22:
        return [](QPainter& p) {
            // The pencil is drawn lying along the x axis and then turned: its point at (-14, 0)
            // ends near (-10.7, 9), at the lower left.
            p.rotate(-40);
            p.setPen(QPen(QColor(60, 60, 0), 1));
            p.setBrush(QColor(250, 210, 40));
            p.drawRect(QRectF(-10, -2.5, 16, 5));
            p.setBrush(QColor(240, 170, 170));
            p.drawRect(QRectF(6, -2.5, 3, 5));
            p.setBrush(QColor(40, 40, 40));
            p.drawPolygon(QPolygonF({QPointF(-10, -2.5), QPointF(-14, 0), QPointF(-10, 2.5)}));
        };
    case 23:
        return [](QPainter& p) {
            QPolygonF star;
            for (int i = 0; i < 10; ++i) {
                // Ten corners 36 degrees apart, alternating between radius 10 and 4, give five
                // points. Starting at -90 degrees puts the first one at (0, -10), straight up.
                const double r = i % 2 ? 4.0 : 10.0, a = -kPi / 2 + i * kPi / 5;
                star << QPointF(r * std::cos(a), r * std::sin(a));
            }
            p.setPen(QPen(QColor(120, 80, 0), 1));
            p.setBrush(QColor(255, 230, 40));
            p.drawPolygon(star);
        };
    case 40:
        return [](QPainter& p) {
            p.setPen(QPen(QColor(30, 30, 30), 1.2));
            p.setBrush(QColor(0, 60, 120));
            p.drawRect(QRectF(-11, -9, 22, 14));
            p.drawLine(QPointF(0, 5), QPointF(0, 8));
            p.drawLine(QPointF(-6, 9), QPointF(6, 9));
            p.setPen(QColor(0, 255, 255));
            for (int i = 0; i < 3; ++i)
                p.drawLine(QPointF(-8, -6 + 3.5 * i), QPointF(7, -6 + 3.5 * i));
        };
    case 46:
        return [](QPainter& p) {
            p.setPen(QPen(QColor(40, 40, 40), 1));
            p.setBrush(QColor(255, 255, 255));
            p.drawRect(QRectF(-6, -10, 12, 7));
            p.setBrush(QColor(110, 110, 120));
            p.drawRect(QRectF(-11, -3, 22, 9));
            p.setBrush(QColor(255, 255, 255));
            p.drawRect(QRectF(-6, 4, 12, 5));
        };
    case 47:
        return [](QPainter& p) {
            p.setPen(QPen(QColor(40, 40, 60), 1.2));
            p.setBrush(QColor(150, 150, 170));
            QPolygonF gear;
            for (int i = 0; i < 16; ++i) {
                // Sixteen corners 22.5 degrees apart, alternating between radius 10 and 7, make
                // eight teeth.
                const double r = i % 2 ? 7.0 : 10.0, a = i * kPi / 8;
                gear << QPointF(r * std::cos(a), r * std::sin(a));
            }
            p.drawPolygon(gear);
            p.setBrush(QColor(192, 192, 192));
            p.drawEllipse(QPointF(0, 0), 3, 3);
        };
    case 48:
        return [](QPainter& p) {
            p.setPen(QPen(QColor(0, 0, 120), 1.2));
            p.setBrush(QColor(60, 110, 230));
            p.drawEllipse(QPointF(0, 0), 10, 10);
            glyphText(p, QStringLiteral("i"), QColor(255, 255, 255), 15);
        };
    case 91:
        return [](QPainter& p) {
            p.setPen(QPen(QColor(20, 20, 60), 1));
            p.setBrush(QColor(0, 60, 120));
            p.drawRect(QRectF(-11, -9, 22, 17));
            p.setBrush(QColor(192, 192, 192));
            p.drawRect(QRectF(-5, 3, 10, 3));
        };
    case 99:
        return [](QPainter& p) {
            p.setPen(QPen(QColor(0, 120, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arcs in sixteenths of a degree, counterclockwise from three o'clock. From
            // 120 degrees over 300 the arc ends at 60, leaving a gap of 60 degrees at the top for
            // the upright line.
            p.drawArc(QRectF(-8, -8, 16, 16), 120 * 16, 300 * 16);
            p.drawLine(QPointF(0, -10), QPointF(0, -1));
        };
    default:
        // The code is captured by value because the returned function outlives this call.
        return [code](QPainter& p) {
            glyphText(p, QString::number(code), QColor(0, 0, 0));
        };
    }
}

QImage makeBarIcon(int code) {
    // Strip heights are kept in units of 15 to the pixel: 1080 gives 72 rows, just the three basic
    // frames of 24, and 4320 gives 288 rows, room for nine more.
    const int h = BarIconStripHeight(code) / 15;
    QImage img = blank(32, h, QColor(192, 192, 192));
    QPainter p(&img);
    const auto glyph = barGlyph(code);
    for (int look = 0; look < 3; ++look) iconFrame(p, 24 * look, look, glyph);
    if (code == 99) {
        // Ending: the switch turns from green over yellow to red while its ring closes.
        for (int k = 0; k < 8; ++k) {
            // The frames follow at 23 rows, so neighbours share the free row between their faces.
            // The first, at 71, shares the last row of the pressed look, and the eighth, at 232,
            // ends exactly at the strip's 256 rows.
            const int y = 71 + 23 * k;
            const double t = k / 7.0;
            iconFrame(p, y, 2, [t](QPainter& q) {
                // A hue of 1/3 is green, 1/6 yellow and 0 red, so t from 0 to 1 runs through all
                // three.
                const QColor c = QColor::fromHsvF((1 - t) / 3.0, 1.0, 0.8);
                q.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
                // Half of the opening at the top, in degrees. At t = 0 it is 60, so the arc runs
                // from 150 over 240 degrees; at t = 1 it is 0 and the ring is full, while the
                // upright line has shrunk to a dot.
                const int gap = int(60 * (1 - t));
                q.drawArc(QRectF(-8, -8, 16, 16), (90 + gap) * 16, (360 - 2 * gap) * 16);
                q.drawLine(QPointF(0, -10 + 9 * t), QPointF(0, -1));
            });
        }
    } else if (code == 91) {
        // Hiding: the screen's blind comes down.
        for (int k = 3; k * 24 < h; ++k) {
            // With 288 rows k runs from 3 to 11, so t goes from 1/9 to 1 and the last frame has
            // the screen fully covered.
            const double t = std::min(1.0, (k - 2) / 9.0);
            iconFrame(p, 24 * k, 2, [t](QPainter& q) {
                q.setPen(QPen(QColor(20, 20, 60), 1));
                q.setBrush(QColor(0, 60, 120));
                q.drawRect(QRectF(-11, -9, 22, 17));
                q.setBrush(QColor(120, 120, 120));
                q.drawRect(QRectF(-11, -9, 22, 17 * t));
            });
        }
    } else if (code == 46) {
        // Printing: a sheet comes out of the printer.
        for (int k = 0; 360 + 345 * (k + 1) + 360 <= BarIconStripHeight(46) + 345; ++k) {
            const int y = (360 + 345 * (k + 1)) / 15;
            // The loop condition still admits k = 16, whose y of 415 would run past the strip's
            // 417 rows. The last frame drawn is k = 15 at y = 392.
            if (y + 24 > h) break;
            // The 16 frames show the same movement twice: within each eight the sheet grows from 2
            // to 9 pixels.
            const double t = (k % 8) / 7.0;
            iconFrame(p, y, 1, [t](QPainter& q) {
                q.setPen(QPen(QColor(40, 40, 40), 1));
                q.setBrush(QColor(110, 110, 120));
                q.drawRect(QRectF(-11, -6, 22, 9));
                q.setBrush(QColor(255, 255, 255));
                q.drawRect(QRectF(-6, 1, 12, 2 + 7 * t));
            });
        }
    }
    return img;
}


}  // namespace

const QImage& PictureBackdrop() {
    static const QImage img = makeBackdrop();
    return img;
}

const QImage& PictureBarHeader() {
    static const QImage img = makeBarHeader();
    return img;
}

// Heights in the units that makeBarIcon divides by 15. The frame loops there depend on these
// values, so a changed height must be checked against them.
int BarIconStripHeight(int code) {
    switch (code) {
    case 46: return 6255;
    case 91: return 4320;
    case 99: return 3840;
    default: return 1080;
    }
}

const QImage& PictureBarIcon(int code) {
    // References into a std::map stay valid when entries are added, so an image handed out earlier
    // survives later calls. The map is filled without a lock, so calls belong on one thread.
    static std::map<int, QImage> cache;
    auto it = cache.find(code);
    if (it == cache.end()) it = cache.emplace(code, makeBarIcon(code)).first;
    return it->second;
}

const QImage& PictureTerminatePointer() {
    static const QImage img = ArrowPicture([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(205, 0, 0));
        p.drawEllipse(QPointF(20, 22), 6, 6);
        p.setPen(QPen(QColor(255, 255, 255), 1.6));
        p.drawLine(QPointF(17.5, 19.5), QPointF(22.5, 24.5));
        p.drawLine(QPointF(22.5, 19.5), QPointF(17.5, 24.5));
    });
    return img;
}

const QImage& PictureMouImg(int index) {
    // Without a drawing of its own this is the bare arrow; it is returned for every index other
    // than 1.
    static const QImage plain = ArrowPicture({});
    static const QImage busy = ArrowPicture([](QPainter& p) {
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.setBrush(QColor(230, 200, 120));
        // The corners are listed crosswise, so two edges intersect in the middle and the shape
        // becomes an hourglass instead of a rectangle.
        p.drawPolygon(QPolygonF({QPointF(15, 16), QPointF(25, 16), QPointF(15, 28),
                                 QPointF(25, 28)}));
    });
    return index == 1 ? busy : plain;
}

// An index outside the table gives its nearest end: -1 the first colour, 20 the last. The number
// has red in its lowest byte, as fromBgr reads it.
int32_t PaletteColor(int index) { return kPalette[size_t(std::clamp(index, 0, 15))]; }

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
            // The swatches turn about a common point just below their lower ends, at -60, -40, -20
            // and 0 degrees. Each covers part of the one before, so the upright blue one lies on
            // top.
            p.rotate(-60 + 20 * k);
            p.setPen(QPen(QColor(0, 0, 0), 1));
            p.setBrush(sw[k]);
            p.drawRoundedRect(QRectF(-3, -28, 7, 26), 2, 2);
            p.restore();
        }
        p.setFont(face(19));
        // The white copy, one pixel further right and down, goes first so that the dark text lies
        // over it and leaves a light edge.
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
        // Cells are 16 pixels wide; the sixteenth starts at 240 and is clipped by the image edge
        // to 14.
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
            // Frame 0 is the resting state in greys. In the others the cell outline alternates
            // between black for odd frames and red for even ones, which makes it blink.
            const QColor ink = f == 0 ? QColor(64, 64, 64) : QColor(f % 2 ? 0 : 255, 0, 0);
            p.setPen(ink);
            p.setBrush(Qt::NoBrush);
            // An outlined rectangle covers one pixel more than its size, here 18 x 16, so it
            // encloses 16 x 14 pixels: exactly one cell of PicturePalette.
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
    return imgs[size_t(std::clamp(frame, 0, 5))];
}

}  // namespace kvr
