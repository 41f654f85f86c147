#pragma once
// The one font table: the windows' face names mapped to installed faces, and the Qt fonts made
// from them for the screen (pixels, no antialiasing) and for the printer (points).
#include "Types.h"

#include <QFont>

namespace kvr::ui {

// Installed face for a face name: "Arial" and "MS Sans Serif" -> "Liberation Sans" (Arial's
// metrics), anything else -> "DejaVu Sans". Names compare without regard to case.
QString MapFontFace(const QString& name);

// A screen font: pixel size = points x 20 / 15, rounded (8.25 pt -> 11 px, 12 pt -> 16 px),
// no antialiasing and no kerning, so text widths are sums of whole-pixel advances.
QFont ScreenFont(const Font& font);
// A printer font: the same face at its point size.
QFont PrinterFont(const Font& font);

}  // namespace kvr::ui
