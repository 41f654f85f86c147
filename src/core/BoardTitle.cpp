/*
 * Fits a title to the width left beside a picture, then draws it letter by letter. Size, measured
 * width and position depend on the form's current font, so the size is settled before anything is
 * placed.
 */
#include "BoardTitle.h"

#include "core/Colours.h"
#include "platform/files/Numbers.h"

#include <algorithm>

namespace kvr {

namespace {

void PrintAt(ui::Form& f, double x, double y, const QString& text, ui::Color c) {
    f.SetForeColor(c);
    f.SetCurrentX(x);
    f.SetCurrentY(y);
    f.Print(text);
}

}  // namespace

double DrawBoardTitle(ui::Form& f, const QString& title, double rowFontSize, double logoWidth,
                      double logoHeight) {
    const double sw = ui::ScreenWidth();
    f.SetAutoRedraw(true);
    f.Cls();
    // Five letters have four gaps, 120 twips; the max keeps an empty title from a negative gap.
    const double gaps = 30.0 * double(std::max<qsizetype>(0, title.size() - 1));
    double size = std::max(BoardSmallestFontSize, Fix(1.5 * rowFontSize));
    f.SetFontSize(size);
    while (f.TextWidth(title) + gaps >= sw - logoWidth - 600 && size > BoardSmallestFontSize)
        f.SetFontSize(--size);
    double x = RoundHalfEven(0.33 * (sw - logoWidth - f.TextWidth(title) - gaps));
    const double y = RoundHalfEven(0.33 * (logoHeight - f.TextHeight(QStringLiteral("Ä"))));
    for (QChar ch : title) {
        const QString c(ch);
        PrintAt(f, x, y, c, colour::DarkRed);
        PrintAt(f, x, y + 30, c, colour::DarkRed);
        PrintAt(f, x + 15, y + 15, c, colour::DarkRed);
        PrintAt(f, x - 15, y + 15, c, colour::DarkRed);
        // Red goes last, in the middle of the four dark copies, or they would cover it.
        PrintAt(f, x, y + 15, c, colour::Red);
        x += f.TextWidth(c) + 30;
        f.Refresh();
    }
    return size;
}

}  // namespace kvr
