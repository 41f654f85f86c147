#include "NoticeLayout.h"

#include "core/Globals.h"
#include "platform/files/Numbers.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kvr {


QString NoticeEmptyText() {
    return QStringLiteral("Absolut total unvorhersehbarer Fehler") +
           QStringLiteral(" mit den peinlichsten Konsequenzen") +
           QStringLiteral(" für alle verantwortlich Beteiligten");
}

void NoticeFontCheck(ui::Surface& s) {
    if (s.TextWidth(QStringLiteral("OOOOOOOOOOOOOO0")) > 3000) s.SetFontBold(false);
}

namespace {

// Probes grow by doubling from this many characters, so that a line's measurements cost a few
// times its own length however long the text behind it is.
constexpr qsizetype FirstProbe = 64;

// The laying out of text[pos, end): pos and end move instead of the text being copied, which
// keeps the whole wrap linear in the text's length.
class Wrapper {
public:
    Wrapper(const ui::Surface& s, const QString& text, double maxWidth, bool trimBoth)
        : s_(s), text_(text), max_(maxWidth), both_(trimBoth), end_(text.size()) {}

    NoticeText Run(int maxLines) {
        while (Wider()) {
            if (maxLines > 0 && out_.lines.size() == maxLines - 1) {
                // At least two more lines would follow: the window ends with a line of its own
                // that tells that the text goes on.
                const QString more = NoticeMoreLine();
                Add(more, s_.TextWidth(more));
                return out_;
            }
            const auto [cut, cutWidth] = Cut();
            Add(text_.mid(pos_, cut), cutWidth);
            pos_ += cut;
            TrimRest();
        }
        const double measured = s_.TextWidth(Rest(end_ - pos_));
        TrimRest();
        if (pos_ < end_) Add(Rest(end_ - pos_), measured);
        return out_;
    }

private:
    QString Rest(qsizetype n) const { return text_.mid(pos_, n); }
    double Width(qsizetype n) const { return s_.TextWidth(Rest(n)); }

    // Whether the rest is wider than the line. Widths grow with the prefix, so the first
    // probe wider than the line decides, and bound_ keeps its length: no prefix of that length
    // or more fits.
    bool Wider() {
        const qsizetype size = end_ - pos_;
        for (qsizetype n = std::min(size, FirstProbe);; n = std::min(size, n * 2)) {
            if (Width(n) > max_) {
                bound_ = n;
                return true;
            }
            if (n == size) return false;
        }
    }

    // The break of the next line: the last blank (not the rest's final character) whose
    // prefix, blank included, is narrower than the line; or, when there is none, the most
    // characters of the first word that fit (one at least, so that the layout moves on).
    std::pair<qsizetype, double> Cut() const {
        const qsizetype size = end_ - pos_;
        const qsizetype last = std::min(size - 1, bound_);
        std::vector<qsizetype> blanks;
        for (qsizetype p = 1; p <= last; ++p)
            if (text_[pos_ + p - 1] == QLatin1Char(' ')) blanks.push_back(p);
        // The widths grow with the prefix: the blanks that fit come first.
        qsizetype lo = 0, hi = qsizetype(blanks.size()) - 1, found = -1;
        double foundWidth = 0;
        while (lo <= hi) {
            const qsizetype mid = (lo + hi) / 2;
            const double w = Width(blanks[size_t(mid)]);
            if (w < max_) {
                found = mid;
                foundWidth = w;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        if (found >= 0) return {blanks[size_t(found)], foundWidth};
        qsizetype a = 1, b = last, cut = 1;
        while (a <= b) {
            const qsizetype mid = (a + b) / 2;
            if (Width(mid) < max_) {
                cut = mid;
                a = mid + 1;
            } else {
                b = mid - 1;
            }
        }
        return {cut, Width(cut)};
    }

    // The rest after a break loses its leading blanks, with trimBoth its trailing ones too.
    void TrimRest() {
        while (pos_ < end_ && text_[pos_] == QLatin1Char(' ')) ++pos_;
        if (both_)
            while (end_ > pos_ && text_[end_ - 1] == QLatin1Char(' ')) --end_;
    }

    void Add(const QString& line, double measured) {
        out_.widest = std::max(out_.widest, measured);
        out_.lines << line;
        out_.widths.push_back(s_.TextWidth(line));
    }

    const ui::Surface& s_;
    const QString& text_;
    const double max_;
    const bool both_;
    qsizetype pos_ = 0, end_ = 0, bound_ = 0;
    NoticeText out_;
};

}  // namespace

QString NoticeMoreLine() { return QStringLiteral("\u2026"); }

NoticeText NoticeWrap(const ui::Surface& s, const QString& text, double maxWidth, bool trimBoth) {
    return Wrapper(s, text, maxWidth, trimBoth).Run(0);
}

NoticeText NoticeWrapAtMost(const ui::Surface& s, const QString& text, double maxWidth,
                            bool trimBoth, int maxLines) {
    return Wrapper(s, text, maxWidth, trimBoth).Run(maxLines);
}

void ClampToScreen(double& left, double& top, double W, double H) {
    const double sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    left = std::max(0.0, std::min(left, sw - W));
    top = std::max(0.0, std::min(top, sh - H));
}

bool WhollyOffScreen(double left, double top, double W, double H) {
    return left + W <= 0 || top + H <= 0 || left >= ui::ScreenWidth() ||
           top >= ui::ScreenHeight();
}

void PlaceOnScreen(int& lftGlobal, int& topGlobal, double& left, double& top, double W,
                   double H) {
    if (!WhollyOffScreen(left, top, W, H)) return;
    DefaultPlace(lftGlobal, topGlobal);
    left = lftGlobal;
    top = topGlobal;
}

void DrawNoticeFrame(ui::Form& f) {
    const double W = f.Width(), H = f.Height();
    f.SetAutoRedraw(true);
    f.SetDrawWidth(1);
    f.Line(W - 15, 0, W - 15, H, 0);
    f.Line(W - 30, 0, W - 30, H, 0);
    f.Line(0, H - 15, W, H - 15, 0);
    f.Line(0, H - 30, W, H - 30, 0);
    f.Line(15, 15, W - 30, 15, 0xC0C0C0);
    f.Line(15, 15, 15, H - 30, 0xC0C0C0);
}

void PrintNoticeLines(ui::Form& f, const NoticeText& t, double blockLeft, double blockWidth,
                      double top, double pitch, const std::vector<QPointF>& shadows) {
    for (int k = 0; k < t.lines.size(); ++k) {
        const double x = blockLeft + RoundHalfEven((blockWidth - t.widths[size_t(k)]) / 2);
        const double y = top + k * pitch;
        for (const QPointF& d : shadows) {
            f.SetForeColor(0);
            f.SetCurrentX(x + d.x());
            f.SetCurrentY(y + d.y());
            f.Print(t.lines[k]);
        }
        f.SetForeColor(0xFFFFFF);
        f.SetCurrentX(x);
        f.SetCurrentY(y);
        f.Print(t.lines[k]);
    }
}

}  // namespace kvr
