#include "Raster_p.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace kvr::ui::raster {

namespace {

inline void Plot(QImage& img, int x, int y, QRgb c) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
    reinterpret_cast<QRgb*>(img.scanLine(y))[x] = c;
}

// Pixel runs of the one-pixel dash styles: on, off, on, off ...
struct Dasher {
    explicit Dasher(DrawStyle s) {
        static const int dash[] = {18, 6};
        static const int dot[] = {3, 3};
        static const int dashDot[] = {9, 6, 3, 6};
        static const int dashDotDot[] = {9, 3, 3, 3, 3, 3};
        switch (s) {
        case DrawStyle::Dash: seg = dash; n = 2; break;
        case DrawStyle::Dot: seg = dot; n = 2; break;
        case DrawStyle::DashDot: seg = dashDot; n = 4; break;
        case DrawStyle::DashDotDot: seg = dashDotDot; n = 6; break;
        default: break;
        }
        if (n) left = seg[0];
    }
    // Whether the next pixel is drawn; advances the pattern.
    bool Next() {
        if (!n) return true;
        const bool on = (idx % 2) == 0;
        if (--left == 0) {
            idx = (idx + 1) % n;
            left = seg[idx];
        }
        return on;
    }
    const int* seg = nullptr;
    int n = 0;
    int idx = 0;
    int left = 0;
};

// The pixels of a Bresenham line from a to b.
template <class F>
void Walk(QPoint a, QPoint b, bool includeEnd, F&& plot) {
    int x0 = a.x(), y0 = a.y();
    const int x1 = b.x(), y1 = b.y();
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    bool first = true;
    for (;;) {
        const bool atEnd = x0 == x1 && y0 == y1;
        if (atEnd && !includeEnd && !first) break;
        plot(x0, y0);
        if (atEnd) break;
        first = false;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

// A wide pen covers width pixels across: from -width/2 to width - 1 - width/2.
inline int Lo(int w) { return -(w / 2); }

QRect Bounds(QPoint a, QPoint b, int w) {
    const int lo = Lo(w), hi = w - 1 + lo;
    return QRect(QPoint(std::min(a.x(), b.x()) + lo, std::min(a.y(), b.y()) + lo),
                 QPoint(std::max(a.x(), b.x()) + hi, std::max(a.y(), b.y()) + hi));
}

}  // namespace

QRect FillRect(QImage& img, const QRect& r, QRgb color) {
    const QRect c = r.normalized().intersected(img.rect());
    for (int y = c.top(); y <= c.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::fill(line + c.left(), line + c.right() + 1, color);
    }
    return r.normalized();
}

QRect Dot(QImage& img, QPoint p, QRgb color, int width) {
    if (width <= 1) {
        Plot(img, p.x(), p.y(), color);
        return QRect(p, QSize(1, 1));
    }
    const int lo = Lo(width);
    return FillRect(img, QRect(p.x() + lo, p.y() + lo, width, width), color);
}

QRect Line(QImage& img, QPoint a, QPoint b, const Pen& pen) {
    if (pen.style == DrawStyle::Invisible) return QRect();
    if (pen.width <= 1) {
        Dasher d(pen.style);
        Walk(a, b, false, [&](int x, int y) {
            if (d.Next()) Plot(img, x, y, pen.color);
        });
        return Bounds(a, b, 1);
    }
    // Wider pens are solid in every style and cover both end points.
    Walk(a, b, true, [&](int x, int y) { Dot(img, QPoint(x, y), pen.color, pen.width); });
    return Bounds(a, b, pen.width);
}

QRect Box(QImage& img, QPoint a, QPoint b, const Pen& pen, bool fill, QRgb fillColor) {
    const int x1 = std::min(a.x(), b.x()), x2 = std::max(a.x(), b.x());
    const int y1 = std::min(a.y(), b.y()), y2 = std::max(a.y(), b.y());
    QRect touched(QPoint(x1, y1), QPoint(x2, y2));
    if (fill) FillRect(img, touched, fillColor);
    if (pen.style == DrawStyle::Invisible) return touched;
    const int w = pen.width;
    if (w <= 1) {
        Dasher d(pen.style);
        auto put = [&](int x, int y) {
            if (d.Next()) Plot(img, x, y, pen.color);
        };
        if (x1 == x2 || y1 == y2) {
            Walk(QPoint(x1, y1), QPoint(x2, y2), true, put);
            return touched;
        }
        for (int x = x1; x <= x2; ++x) put(x, y1);
        for (int y = y1 + 1; y <= y2; ++y) put(x2, y);
        for (int x = x2 - 1; x >= x1; --x) put(x, y2);
        for (int y = y2 - 1; y > y1; --y) put(x1, y);
        return touched;
    }
    if (pen.style == DrawStyle::InsideSolid) {
        FillRect(img, QRect(QPoint(x1, y1), QPoint(x2, std::min(y2, y1 + w - 1))), pen.color);
        FillRect(img, QRect(QPoint(x1, std::max(y1, y2 - w + 1)), QPoint(x2, y2)), pen.color);
        FillRect(img, QRect(QPoint(x1, y1), QPoint(std::min(x2, x1 + w - 1), y2)), pen.color);
        FillRect(img, QRect(QPoint(std::max(x1, x2 - w + 1), y1), QPoint(x2, y2)), pen.color);
        return touched;
    }
    const int lo = Lo(w), hi = w - 1 + lo;
    FillRect(img, QRect(QPoint(x1 + lo, y1 + lo), QPoint(x2 + hi, y1 + hi)), pen.color);
    FillRect(img, QRect(QPoint(x1 + lo, y2 + lo), QPoint(x2 + hi, y2 + hi)), pen.color);
    FillRect(img, QRect(QPoint(x1 + lo, y1 + lo), QPoint(x1 + hi, y2 + hi)), pen.color);
    FillRect(img, QRect(QPoint(x2 + lo, y1 + lo), QPoint(x2 + hi, y2 + hi)), pen.color);
    return Bounds(QPoint(x1, y1), QPoint(x2, y2), w);
}

QRect Circle(QImage& img, QPoint c, int r, const Pen& pen, bool fill, QRgb fillColor) {
    if (r < 0) r = -r;
    const int w = std::max(1, pen.width);
    const int reach = r + w;
    const QRect touched(c.x() - reach, c.y() - reach, 2 * reach + 1, 2 * reach + 1);
    if (fill) {
        const double lim = (r + 0.5) * (r + 0.5);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= lim) Plot(img, c.x() + dx, c.y() + dy, fillColor);
    }
    if (pen.style == DrawStyle::Invisible) return touched;
    if (w == 1) {
        // Midpoint circle (dash styles draw solid on circles).
        int x = r, y = 0, err = 1 - r;
        while (x >= y) {
            const int px[8] = {x, y, -y, -x, -x, -y, y, x};
            const int py[8] = {y, x, x, y, -y, -x, -x, -y};
            for (int i = 0; i < 8; ++i) Plot(img, c.x() + px[i], c.y() + py[i], pen.color);
            ++y;
            if (err < 0) {
                err += 2 * y + 1;
            } else {
                --x;
                err += 2 * (y - x) + 1;
            }
        }
        return touched;
    }
    // A wide outline: the ring of pixels within width/2 of the radius (inside it for
    // InsideSolid).
    const double mid = pen.style == DrawStyle::InsideSolid ? r - w / 2.0 : double(r);
    const double half = w / 2.0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const double d = std::sqrt(double(dx * dx + dy * dy));
            if (std::abs(d - mid) < half) Plot(img, c.x() + dx, c.y() + dy, pen.color);
        }
    return touched;
}

QRect Text(QImage& img, QPoint topLeft, const QFont& font, const QString& text, QRgb color,
           bool opaque, QRgb back) {
    const QFontMetrics fm(font);
    const QRect cell(topLeft, QSize(fm.horizontalAdvance(text), fm.height()));
    if (text.isEmpty()) return QRect();
    if (opaque) FillRect(img, cell, back);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(QColor::fromRgb(color));
    p.drawText(QPoint(topLeft.x(), topLeft.y() + fm.ascent()), text);
    // Glyphs may reach a little beyond their advance (italics).
    return cell.adjusted(-2, 0, fm.maxWidth(), 0);
}

QRect Picture(QImage& img, const QRect& target, const QImage& picture) {
    if (picture.isNull() || target.isEmpty()) return QRect();
    QPainter p(&img);
    if (target.size() == picture.size())
        p.drawImage(target.topLeft(), picture);
    else
        p.drawImage(target, picture);
    return target;
}

}  // namespace kvr::ui::raster
