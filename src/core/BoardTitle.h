#pragma once
// The contest title of the result boards (the in-program monitor and Kvrwatch): large outlined
// letters left of the header picture, written one letter after the other.
#include "platform/ui/Ui.h"

#include <QString>

namespace kvr {

// Below this size a board's font no longer shrinks: a text that does not fit is drawn at it.
inline constexpr double BoardSmallestFontSize = 1;

// Clears the form's drawing and writes the title: the font starts at 1.5 x the row font size
// and shrinks until title and letter spacing (30 twips) fit beside the header picture of
// logoWidth x logoHeight twips at the top right; each letter in dark red four times around its
// place, then in red, the form refreshed after each. Returns the size drawn at; the form keeps
// it as its font size.
double DrawBoardTitle(ui::Form& f, const QString& title, double rowFontSize, double logoWidth,
                      double logoHeight);

}  // namespace kvr
