#include "Raster_p.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kvr::ui::raster {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// Positions are kept within this many pixels of the origin: far beyond any image, and near enough
// that the products of the line and circle arithmetic fit 128 bits.
constexpr i64 kFar = i64(1) << 50;
constexpr double kFarD = double(kFar);

bool Finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// The whole pixel of a finite position (halves up), within +-kFar.
i64 Whole(double v) { return i64(std::clamp(std::floor(v + 0.5), -kFarD, kFarD)); }

// A rectangle of pixels, both corners included.
struct Rect64 {
    i64 l, t, r, b;
};

Rect64 ImageRect(const QImage& img) { return {0, 0, img.width() - 1, img.height() - 1}; }

// The part of r on the image (empty when there is none).
QRect OnImage(const QImage& img, Rect64 r) {
    r.l = std::max<i64>(r.l, 0);
    r.t = std::max<i64>(r.t, 0);
    r.r = std::min<i64>(r.r, img.width() - 1);
    r.b = std::min<i64>(r.b, img.height() - 1);
    if (r.l > r.r || r.t > r.b) return QRect();
    return QRect(QPoint(int(r.l), int(r.t)), QPoint(int(r.r), int(r.b)));
}

inline void Plot(QImage& img, i64 x, i64 y, QRgb c) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
    reinterpret_cast<QRgb*>(img.scanLine(int(y)))[x] = c;
}

QRect Fill(QImage& img, Rect64 r, QRgb color) {
    const QRect c = OnImage(img, r);
    if (c.isEmpty()) return c;
    // The image detaches once, not on every row.
    uchar* bits = img.bits();
    const qsizetype stride = img.bytesPerLine();
    for (int y = c.top(); y <= c.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(line + c.left(), line + c.right() + 1, color);
    }
    return c;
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
        for (int i = 0; i < n; ++i) period += seg[i];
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
    // Advances the pattern over pixels that lie outside the image.
    void Skip(i64 count) {
        if (!n || count <= 0) return;
        int k = int(count % period);
        while (k >= left) {
            k -= left;
            idx = (idx + 1) % n;
            left = seg[idx];
        }
        left -= k;
    }
    const int* seg = nullptr;
    int n = 0;
    int idx = 0;
    int left = 0;
    int period = 0;
};

i128 CeilDiv(i128 num, i128 den) { return (num + den - 1) / den; }  // num >= 0, den > 0

// The pixels of the Bresenham line from a to b (the end point only when asked for) that lie in
// clip, in order from a, each with its index along the line. Pixel t of the line is t steps along
// the longer axis and round((t * shorter) / longer) steps along the other, halves away from a;
// the range of t in clip is computed, so no pixel outside it is stepped over.
template <class F>
void Walk(i64 ax, i64 ay, i64 bx, i64 by, bool includeEnd, const Rect64& clip, F&& plot) {
    const i64 adx = bx > ax ? bx - ax : ax - bx, ady = by > ay ? by - ay : ay - by;
    const bool xMajor = adx >= ady;
    const i64 amaj = xMajor ? adx : ady, amin = xMajor ? ady : adx;
    if (amaj == 0) {
        if (ax >= clip.l && ax <= clip.r && ay >= clip.t && ay <= clip.b) plot(ax, ay, i64(0));
        return;
    }
    const i64 m0 = xMajor ? ax : ay, n0 = xMajor ? ay : ax;
    const i64 sm = (xMajor ? bx > ax : by > ay) ? 1 : -1;
    const i64 sn = (xMajor ? by > ay : bx > ax) ? 1 : -1;
    const i64 lm = xMajor ? clip.l : clip.t, hm = xMajor ? clip.r : clip.b;
    const i64 ln = xMajor ? clip.t : clip.l, hn = xMajor ? clip.b : clip.r;
    i128 first = std::max<i64>(0, sm > 0 ? lm - m0 : m0 - hm);
    i128 last = std::min<i64>(includeEnd ? amaj : amaj - 1, sm > 0 ? hm - m0 : m0 - lm);
    // Steps q along the shorter axis that stay inside: k0..k1.
    const i64 k0 = sn > 0 ? ln - n0 : n0 - hn, k1 = sn > 0 ? hn - n0 : n0 - ln;
    if (k1 < 0) return;
    if (amin == 0) {
        if (k0 > 0) return;
    } else {
        if (k0 > 0) first = std::max(first, CeilDiv(i128(amaj) * (2 * k0 - 1), i128(2) * amin));
        last = std::min(last, CeilDiv(i128(amaj) * (2 * k1 + 1), i128(2) * amin) - 1);
    }
    if (first > last) return;
    const i64 t0 = i64(first), t1 = i64(last);
    const i64 den = 2 * amaj, inc = 2 * amin;
    const i128 num = i128(inc) * t0 + amaj;
    i64 q = i64(num / den), rem = i64(num % den);
    for (i64 t = t0; t <= t1; ++t) {
        const i64 m = m0 + sm * t, n = n0 + sn * q;
        if (xMajor)
            plot(m, n, t);
        else
            plot(n, m, t);
        rem += inc;
        if (rem >= den) {
            rem -= den;
            ++q;
        }
    }
}

// Cuts a line whose ends lie beyond kFar to the square of +-kFar; false when it misses it.
bool CutToFar(double& ax, double& ay, double& bx, double& by) {
    const double dx = bx - ax, dy = by - ay;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    double t0 = 0, t1 = 1;
    // The side that cut each end (0 none, 1 x, 2 y) and the coordinate it gives exactly.
    int s0 = 0, s1 = 0;
    double c0 = 0, c1 = 0;
    // Liang-Barsky: the part where p * t <= q for each side.
    auto side = [&](double p, double q, int axis, double bound) {
        if (p == 0) return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            if (r > t0) t0 = r, s0 = axis, c0 = bound;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r, s1 = axis, c1 = bound;
        }
        return true;
    };
    if (!side(-dx, ax + kFarD, 1, -kFarD) || !side(dx, kFarD - ax, 1, kFarD) ||
        !side(-dy, ay + kFarD, 2, -kFarD) || !side(dy, kFarD - ay, 2, kFarD))
        return false;
    // A cut end lies on its side exactly; x0 + t * dx alone would lose it to rounding when the
    // ends are far larger than the square (a level line from -1e300 to 1e300 kept one pixel).
    const double x0 = ax, y0 = ay;
    auto at = [&](double t, int axis, double bound, double& x, double& y) {
        x = axis == 1 ? bound : std::clamp(x0 + t * dx, -kFarD, kFarD);
        y = axis == 2 ? bound : std::clamp(y0 + t * dy, -kFarD, kFarD);
    };
    if (s0) at(t0, s0, c0, ax, ay);
    if (s1) at(t1, s1, c1, bx, by);
    return true;
}

// A wide pen covers width pixels across: from -width/2 to width - 1 - width/2.
inline int Lo(int w) { return -(w / 2); }

// Grows a rectangle of touched pixels.
struct Extent {
    i64 l = 1, t = 1, r = 0, b = 0;
    void Add(i64 x, i64 y) {
        if (l > r) {
            l = r = x;
            t = b = y;
            return;
        }
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
    }
    QRect On(const QImage& img, int lo, int hi) const {
        if (l > r) return QRect();
        return OnImage(img, {l + lo, t + lo, r + hi, b + hi});
    }
};

// One side of a one-pixel box outline: count pixels from `from` in steps of `step` along x (in
// row `fixed`) or along y (in column `fixed`), with the dash pattern running on.
void Side(QImage& img, bool alongX, i64 fixed, i64 from, int step, i64 count, Dasher& d,
          QRgb c) {
    if (count <= 0) return;
    const i64 across = alongX ? img.height() : img.width();
    const i64 along = alongX ? img.width() : img.height();
    i64 k0 = step > 0 ? -from : from - (along - 1);
    i64 k1 = step > 0 ? along - 1 - from : from;
    k0 = std::max<i64>(k0, 0);
    k1 = std::min(k1, count - 1);
    if (fixed < 0 || fixed >= across || k0 > k1) {
        d.Skip(count);
        return;
    }
    d.Skip(k0);
    for (i64 k = k0; k <= k1; ++k) {
        const i64 v = from + step * k;
        if (d.Next()) {
            if (alongX)
                Plot(img, v, fixed, c);
            else
                Plot(img, fixed, v, c);
        }
    }
    d.Skip(count - 1 - k1);
}

// Whole square root (rounded down) of v >= 0.
i64 ISqrt(i128 v) {
    i64 s = i64(std::sqrt(static_cast<long double>(v)));
    while (s > 0 && i128(s) * s > v) --s;
    while (i128(s + 1) * (s + 1) <= v) ++s;
    return s;
}

// Fills the pixels a..b of row y.
void Span(QImage& img, i64 y, i64 a, i64 b, QRgb c) { Fill(img, {a, y, b, y}, c); }

}  // namespace

QRect FillRect(QImage& img, const QRect& r, QRgb color) {
    const QRect n = r.normalized();
    Fill(img, {n.left(), n.top(), n.right(), n.bottom()}, color);
    return n;
}

QRect Dot(QImage& img, QPointF p, QRgb color, int width) {
    if (!Finite(p)) return QRect();
    const i64 x = Whole(p.x()), y = Whole(p.y());
    if (width <= 1) {
        Plot(img, x, y, color);
        return OnImage(img, {x, y, x, y});
    }
    const int lo = Lo(width);
    return Fill(img, {x + lo, y + lo, x + lo + width - 1, y + lo + width - 1}, color);
}

QRect Line(QImage& img, QPointF a, QPointF b, const Pen& pen) {
    if (pen.style == DrawStyle::Invisible || !Finite(a) || !Finite(b)) return QRect();
    double ax = std::floor(a.x() + 0.5), ay = std::floor(a.y() + 0.5);
    double bx = std::floor(b.x() + 0.5), by = std::floor(b.y() + 0.5);
    if (std::max({std::abs(ax), std::abs(ay), std::abs(bx), std::abs(by)}) > kFarD &&
        !CutToFar(ax, ay, bx, by))
        return QRect();
    const i64 x0 = Whole(ax), y0 = Whole(ay), x1 = Whole(bx), y1 = Whole(by);
    const int w = std::max(1, pen.width);
    const int lo = Lo(w), hi = w - 1 + lo;
    // Pixels whose pen square reaches the image.
    const Rect64 clip{-hi, -hi, img.width() - 1 - lo, img.height() - 1 - lo};
    Extent drawn;
    if (w == 1) {
        Dasher d(pen.style);
        bool first = true;
        Walk(x0, y0, x1, y1, false, clip, [&](i64 x, i64 y, i64 t) {
            if (first) d.Skip(t);  // the pattern runs on from the start outside the image
            first = false;
            if (d.Next()) Plot(img, x, y, pen.color);
            drawn.Add(x, y);
        });
        return drawn.On(img, 0, 0);
    }
    // Wider pens are solid in every style and cover both end points.
    Walk(x0, y0, x1, y1, true, clip, [&](i64 x, i64 y, i64) {
        Fill(img, {x + lo, y + lo, x + hi, y + hi}, pen.color);
        drawn.Add(x, y);
    });
    return drawn.On(img, lo, hi);
}

QRect Box(QImage& img, QPointF a, QPointF b, const Pen& pen, bool fill, QRgb fillColor) {
    if (!Finite(a) || !Finite(b)) return QRect();
    const i64 ax = Whole(a.x()), ay = Whole(a.y()), bx = Whole(b.x()), by = Whole(b.y());
    const i64 x1 = std::min(ax, bx), x2 = std::max(ax, bx);
    const i64 y1 = std::min(ay, by), y2 = std::max(ay, by);
    const QRect touched = OnImage(img, {x1, y1, x2, y2});
    if (fill) Fill(img, {x1, y1, x2, y2}, fillColor);
    if (pen.style == DrawStyle::Invisible) return touched;
    const int w = pen.width;
    if (w <= 1) {
        Dasher d(pen.style);
        if (x1 == x2 || y1 == y2) {
            bool first = true;
            Walk(x1, y1, x2, y2, true, ImageRect(img), [&](i64 x, i64 y, i64 t) {
                if (first) d.Skip(t);
                first = false;
                if (d.Next()) Plot(img, x, y, pen.color);
            });
            return touched;
        }
        Side(img, true, y1, x1, 1, x2 - x1 + 1, d, pen.color);       // top, rightwards
        Side(img, false, x2, y1 + 1, 1, y2 - y1, d, pen.color);      // right, downwards
        Side(img, true, y2, x2 - 1, -1, x2 - x1, d, pen.color);      // bottom, leftwards
        Side(img, false, x1, y2 - 1, -1, y2 - y1 - 1, d, pen.color); // left, upwards
        return touched;
    }
    if (pen.style == DrawStyle::InsideSolid) {
        Fill(img, {x1, y1, x2, std::min(y2, y1 + w - 1)}, pen.color);
        Fill(img, {x1, std::max(y1, y2 - w + 1), x2, y2}, pen.color);
        Fill(img, {x1, y1, std::min(x2, x1 + w - 1), y2}, pen.color);
        Fill(img, {std::max(x1, x2 - w + 1), y1, x2, y2}, pen.color);
        return touched;
    }
    const int lo = Lo(w), hi = w - 1 + lo;
    Fill(img, {x1 + lo, y1 + lo, x2 + hi, y1 + hi}, pen.color);
    Fill(img, {x1 + lo, y2 + lo, x2 + hi, y2 + hi}, pen.color);
    Fill(img, {x1 + lo, y1 + lo, x1 + hi, y2 + hi}, pen.color);
    Fill(img, {x2 + lo, y1 + lo, x2 + hi, y2 + hi}, pen.color);
    return OnImage(img, {x1 + lo, y1 + lo, x2 + hi, y2 + hi});
}

// Circles go row by row over the rows of the image only, each row's pixels found by whole-number
// square roots; they are the pixels of the figures' definitions on the whole bounding box.
QRect Circle(QImage& img, QPointF c, double radius, const Pen& pen, bool fill, QRgb fillColor) {
    if (!Finite(c) || !std::isfinite(radius)) return QRect();
    const i64 cx = Whole(c.x()), cy = Whole(c.y());
    const i64 r = std::abs(Whole(radius));
    const int w = std::max(1, pen.width);
    const i64 reach = r + w;
    const QRect touched = OnImage(img, {cx - reach, cy - reach, cx + reach, cy + reach});
    if (touched.isEmpty()) return touched;
    const i64 rowLo = std::max<i64>(0, cy - reach);
    const i64 rowHi = std::min<i64>(img.height() - 1, cy + reach);
    const i128 r2 = i128(r) * r;
    if (fill) {
        // dx^2 + dy^2 <= (r + 1/2)^2, that is <= r^2 + r in whole numbers.
        for (i64 y = std::max(rowLo, cy - r); y <= std::min(rowHi, cy + r); ++y) {
            const i64 dy = y - cy;
            const i64 a = std::min(r, ISqrt(r2 + r - i128(dy) * dy));
            Span(img, y, cx - a, cx + a, fillColor);
        }
    }
    if (pen.style == DrawStyle::Invisible) return touched;
    if (w == 1) {
        // The midpoint circle (dash styles draw solid on circles): in the octant x >= y >= 0,
        // row y has x = the largest x with x^2 - x + y^2 < r^2, while that x is >= y.
        if (r == 0) {
            Plot(img, cx, cy, pen.color);
            return touched;
        }
        auto g = [](i64 x) { return i128(x) * x - x; };
        auto xAt = [&](i64 y) {
            const i128 s = r2 - i128(y) * y;
            i64 x = (1 + ISqrt(4 * s + 1)) / 2;
            while (g(x + 1) < s) ++x;
            while (x > 0 && g(x) >= s) --x;
            return x;
        };
        i64 yMax = ISqrt(r2 / 2);
        while (2 * i128(yMax + 1) * (yMax + 1) - (yMax + 1) < r2) ++yMax;
        while (yMax > 0 && 2 * i128(yMax) * yMax - yMax >= r2) --yMax;
        for (const i64 s : {i64(1), i64(-1)}) {
            // Rows cy + s*y: the points (+-x, y); columns cx + s*y: the points (y, +-x).
            for (i64 y = std::max<i64>(0, s > 0 ? -cy : cy - (img.height() - 1));
                 y <= std::min(yMax, s > 0 ? img.height() - 1 - cy : cy); ++y) {
                const i64 x = xAt(y);
                Plot(img, cx + x, cy + s * y, pen.color);
                Plot(img, cx - x, cy + s * y, pen.color);
            }
            for (i64 y = std::max<i64>(0, s > 0 ? -cx : cx - (img.width() - 1));
                 y <= std::min(yMax, s > 0 ? img.width() - 1 - cx : cx); ++y) {
                const i64 x = xAt(y);
                Plot(img, cx + s * y, cy + x, pen.color);
                Plot(img, cx + s * y, cy - x, pen.color);
            }
        }
        return touched;
    }
    // A wide outline: the ring of pixels whose distance d from the centre has lo < d < hi, with
    // hi - lo = width around the radius (inside it for InsideSolid). In halves: 2lo and 2hi.
    const bool inside = pen.style == DrawStyle::InsideSolid;
    const i64 hi2 = inside ? 2 * r : 2 * r + w, lo2 = inside ? 2 * r - 2 * w : 2 * r - w;
    for (i64 y = rowLo; y <= rowHi; ++y) {
        const i128 dy2 = 4 * i128(y - cy) * (y - cy);
        // Outer: 4dx^2 < (2hi)^2 - 4dy^2.
        const i128 q = i128(hi2) * hi2 - dy2;
        if (q <= 0) continue;
        i64 a = ISqrt(q) / 2;
        while (4 * i128(a + 1) * (a + 1) < q) ++a;
        while (a >= 0 && 4 * i128(a) * a >= q) --a;
        if (a < 0) continue;
        // Inner: 4dx^2 > (2lo)^2 - 4dy^2 (every pixel when lo < 0).
        i64 b = 0;
        if (lo2 >= 0) {
            const i128 p = i128(lo2) * lo2 - dy2;
            if (p >= 0) {
                b = ISqrt(p) / 2;
                while (b > 0 && 4 * i128(b - 1) * (b - 1) > p) --b;
                while (4 * i128(b) * b <= p) ++b;
            }
        }
        if (b > a) continue;
        if (b == 0) {
            Span(img, y, cx - a, cx + a, pen.color);
        } else {
            Span(img, y, cx - a, cx - b, pen.color);
            Span(img, y, cx + b, cx + a, pen.color);
        }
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

// ---- TextCache -----------------------------------------------------------------------------

namespace {

// Kept texts per font: a list window prints a few hundred distinct ones.
constexpr qsizetype kMaxTexts = 4096;
// A text drawn aside in these two colour pairs must set the same pixels in both, each in the
// ink alone: then it is plain pixels, the same wherever and in whatever colour it is drawn.
constexpr QRgb kGround1 = 0xff000000, kInk1 = 0xffffffff;
constexpr QRgb kGround2 = 0xff1e3c5a, kInk2 = 0xffe1c3a5;
// Positions beyond this many pixels are left to Qt as they are.
constexpr i64 kNear = i64(1) << 20;

}  // namespace

TextCache::TextCache(const QFont& font) : font_(font), metrics_(font) {}

int TextCache::Width(const QString& text) {
    const auto it = widths_.constFind(text);
    if (it != widths_.constEnd()) return it.value();
    if (widths_.size() >= kMaxTexts) widths_.clear();
    const int w = metrics_.horizontalAdvance(text);
    widths_.insert(text, w);
    return w;
}

const TextCache::Stamp& TextCache::StampOf(const QString& text, int width) {
    const auto it = stamps_.constFind(text);
    if (it != stamps_.constEnd()) return it.value();
    if (stamps_.size() >= kMaxTexts) stamps_.clear();
    Stamp s;
    const int h = metrics_.height();
    // Room all round for ink beyond the cell; ink on the outermost pixels may have been cut.
    const int mx = 2 * h + metrics_.maxWidth() + 4, my = 2 * h + 4;
    const QSize size(width + 2 * mx, h + 2 * my);
    if (width >= 0 && size.width() <= 8192 && size.height() <= 2048) {
        auto drawn = [&](QRgb ground, QRgb ink) {
            QImage im(size, QImage::Format_RGB32);
            im.fill(ground);
            Text(im, QPoint(mx, my), font_, text, ink, false, 0);
            return im;
        };
        const QImage a = drawn(kGround1, kInk1), b = drawn(kGround2, kInk2);
        s.plain = true;
        for (int y = 0; y < size.height() && s.plain; ++y) {
            const QRgb* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const QRgb* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                if (la[x] == kGround1 && lb[x] == kGround2) continue;
                if (la[x] != kInk1 || lb[x] != kInk2 || y == 0 || x == 0 ||
                    y == size.height() - 1 || x == size.width() - 1) {
                    s.plain = false;
                    break;
                }
                if (!s.runs.empty() && s.runs.back().y == y - my &&
                    s.runs.back().x + s.runs.back().length == x - mx)
                    ++s.runs.back().length;
                else
                    s.runs.push_back({y - my, x - mx, 1});
            }
        }
        if (!s.plain) s.runs.clear();
    }
    return stamps_.insert(text, std::move(s)).value();
}

QRect TextCache::Draw(QImage& img, QPoint topLeft, const QString& text, QRgb color, bool opaque,
                      QRgb back) {
    if (text.isEmpty()) return QRect();
    if (img.format() != QImage::Format_RGB32 || std::abs(i64(topLeft.x())) > kNear ||
        std::abs(i64(topLeft.y())) > kNear)
        return Text(img, topLeft, font_, text, color, opaque, back);
    const int width = Width(text);
    const Stamp& s = StampOf(text, width);
    if (!s.plain) return Text(img, topLeft, font_, text, color, opaque, back);
    const QRect cell(topLeft, QSize(width, metrics_.height()));
    if (opaque) FillRect(img, cell, back);
    // Qt draws a pen colour opaque.
    const QRgb ink = color | 0xff000000u;
    for (const Run& r : s.runs) {
        const i64 y = i64(topLeft.y()) + r.y;
        if (y < 0 || y >= img.height()) continue;
        const i64 x0 = std::max<i64>(0, i64(topLeft.x()) + r.x);
        const i64 x1 = std::min<i64>(img.width(), i64(topLeft.x()) + r.x + r.length);
        if (x0 >= x1) continue;
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(int(y)));
        std::fill(line + x0, line + x1, ink);
    }
    return cell.adjusted(-2, 0, metrics_.maxWidth(), 0);
}

}  // namespace kvr::ui::raster
