#include "NoticeLayout.h"

#include "platform/files/Numbers.h"

#include <algorithm>

namespace kvr {

namespace {

QString trimLeading(const QString& t) {
    int i = 0;
    while (i < t.size() && t[i] == QLatin1Char(' ')) ++i;
    return t.mid(i);
}

QString trimBlanks(const QString& t, bool both) {
    QString r = trimLeading(t);
    if (both) {
        int n = r.size();
        while (n > 0 && r[n - 1] == QLatin1Char(' ')) --n;
        r.truncate(n);
    }
    return r;
}

}  // namespace

QString NoticeEmptyText() {
    return QStringLiteral("Absolut total unvorhersehbarer Fehler") +
           QStringLiteral(" mit den peinlichsten Konsequenzen") +
           QStringLiteral(" für alle verantwortlich Beteiligten");
}

void NoticeFontCheck(ui::Surface& s) {
    if (s.TextWidth(QStringLiteral("OOOOOOOOOOOOOO0")) > 3000) s.SetFontBold(false);
}

NoticeText NoticeWrap(const ui::Surface& s, const QString& text, double maxWidth, bool trimBoth) {
    NoticeText out;
    auto add = [&](const QString& line, double measured) {
        out.widest = std::max(out.widest, measured);
        out.lines << line;
        out.widths.push_back(s.TextWidth(line));
    };
    QString rest = text;
    while (s.TextWidth(rest) > maxWidth) {
        // The last blank (not the final character) whose prefix is narrower than the line. The
        // widths grow with the prefix, so the search runs from the left and stops at the first
        // prefix that no longer fits: the same blank as a walk from the right finds.
        int cut = -1;
        double cutWidth = 0;
        for (int p = 1; p <= rest.size() - 1; ++p) {
            if (rest[p - 1] != QLatin1Char(' ')) continue;
            const double w = s.TextWidth(rest.left(p));
            if (w >= maxWidth) break;
            cut = p;
            cutWidth = w;
        }
        if (cut < 0) {
            // A word wider than the line: break it after the most characters that fit (one at
            // least, so that the layout always moves on).
            int lo = 1, hi = rest.size() - 1;
            cut = 1;
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                if (s.TextWidth(rest.left(mid)) < maxWidth) {
                    cut = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            cutWidth = s.TextWidth(rest.left(cut));
        }
        add(rest.left(cut), cutWidth);
        rest = trimBlanks(rest.mid(cut), trimBoth);
    }
    const double measured = s.TextWidth(rest);
    const QString last = trimBlanks(rest, trimBoth);
    if (!last.isEmpty()) add(last, measured);
    return out;
}

void ClampToScreen(double& left, double& top, double W, double H) {
    const double sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    left = std::max(0.0, std::min(left, sw - W));
    top = std::max(0.0, std::min(top, sh - H));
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
