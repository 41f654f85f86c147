#pragma once
// Fitting a field of a drawn table into its column: a text is cut where the next column
// starts, so that no field prints over the next one.
#include "platform/ui/Surface.h"

#include <QString>

namespace kvr {

// The longest beginning of text that is no wider than room (twips, in the surface's font); ""
// when room is 0 or less. The widths are measured over at most a few times the result's length.
QString FitText(const ui::Surface& s, const QString& text, double room);

// Prints text starting at x, cut at nextStart, the place where the next column's text begins.
void PrintFitted(ui::Surface& s, double x, double y, const QString& text, double nextStart,
                 ui::Color c);
// Prints text ending at stop, cut to the room between columnStart and the stop.
void PrintFittedTo(ui::Surface& s, double columnStart, double stop, double y,
                   const QString& text, ui::Color c);

}  // namespace kvr
