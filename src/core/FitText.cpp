#include "FitText.h"

#include <algorithm>

namespace kvr {

QString FitText(const ui::Surface& s, const QString& text, double room) {
    if (room <= 0) return {};
    if (s.TextWidth(text) <= room) return text;
    // The widths grow with the beginning: find a length that no longer fits by doubling, then
    // the longest that fits between.
    qsizetype hi = 1;
    while (hi < text.size() && s.TextWidth(text.left(hi)) <= room) hi *= 2;
    hi = std::min(hi, text.size());
    qsizetype lo = 0;  // fits
    while (lo + 1 < hi) {
        const qsizetype mid = (lo + hi) / 2;
        if (s.TextWidth(text.left(mid)) <= room)
            lo = mid;
        else
            hi = mid;
    }
    return text.left(lo);
}

void PrintFitted(ui::Surface& s, double x, double y, const QString& text, double nextStart,
                 ui::Color c) {
    s.SetForeColor(c);
    s.SetCurrentX(x);
    s.SetCurrentY(y);
    s.Print(FitText(s, text, nextStart - x));
}

void PrintFittedTo(ui::Surface& s, double columnStart, double stop, double y,
                   const QString& text, ui::Color c) {
    const QString fitted = FitText(s, text, stop - columnStart);
    s.SetForeColor(c);
    s.SetCurrentX(stop - s.TextWidth(fitted));
    s.SetCurrentY(y);
    s.Print(fitted);
}

}  // namespace kvr
