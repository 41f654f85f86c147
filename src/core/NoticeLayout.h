#pragma once
// The layout shared by the message, question and info windows: the text wrapped into lines of at
// most a maximum width, the window sized and placed by it, the notice frame and the lines
// printed centred with their shadows.
#include "platform/ui/Ui.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <vector>

namespace kvr {

// The text both notice windows show when they are handed an empty one (in every language).
QString NoticeEmptyText();

// Bold is switched off when "OOOOOOOOOOOOOO0" is wider than 3000 twips in the surface's font.
void NoticeFontCheck(ui::Surface& s);

// The lines of a text and the width A of the widest of them (twips, in the surface's font).
struct NoticeText {
    QStringList lines;
    std::vector<double> widths;  // as printed (trimmed)
    double widest = 0;
};

// Wraps the text: while the rest is wider than maxWidth it breaks at the last blank whose prefix
// (blank included) is narrower than maxWidth, or, when no blank gives such a prefix, after the
// most characters of the first word that fit. The rest after a break is trimmed of its leading
// blanks, or of the blanks at both ends with trimBoth. There is no limit to the number of lines.
// The time grows with the text's length, not with its square.
NoticeText NoticeWrap(const ui::Surface& s, const QString& text, double maxWidth, bool trimBoth);

// The number of lines a notice window holds.
constexpr int NoticeMaxLines = 22;
// The last line of a notice whose text needs more lines than its window holds: "…".
QString NoticeMoreLine();
// NoticeWrap for a window of maxLines lines: a text that needs more gives its first
// maxLines - 1 lines and NoticeMoreLine() (its width counts in the widest); the rest of the text
// is not measured.
NoticeText NoticeWrapAtMost(const ui::Surface& s, const QString& text, double maxWidth,
                            bool trimBoth, int maxLines);

// Keeps a window of W x H on the screen: left in 0..screen width - W, top in 0..screen height
// - H (0 when the window is larger than the screen).
void ClampToScreen(double& left, double& top, double W, double H);

// Whether a window of W x H at (left, top) lies wholly beyond an edge of the screen.
bool WhollyOffScreen(double left, double top, double W, double H);
// A window's stored place, after the window's own rules: when it would put the window of W x H
// wholly off the screen, the globals take their default place (DefaultPlace) instead, which
// the window then stores as its place. Writes the result into left and top as well.
void PlaceOnScreen(int& lftGlobal, int& topGlobal, double& left, double& top, double W,
                   double H);

// The notice frame on the window's persistent picture: black lines 15 and 30 twips inside the
// right and bottom edges, light grey lines 15 twips inside the top and left edges.
void DrawNoticeFrame(ui::Form& f);

// Prints line k (from 1) centred within the block of width blockWidth at blockLeft, at y =
// top + (k - 1) x pitch: first in black at each shadow offset, then in white.
void PrintNoticeLines(ui::Form& f, const NoticeText& t, double blockLeft, double blockWidth,
                      double top, double pitch, const std::vector<QPointF>& shadows);

}  // namespace kvr
