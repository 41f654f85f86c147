#pragma once
// The printout of a three-dimensional view: the scene's box on the screen, the page that fits
// it, the printed digits and the header's lines. View3d::Print (ViewPrint.cpp) runs the whole
// page; these parts are its pieces that need no view.
#include "platform/ui/Surface.h"

#include <QString>

namespace kvr {

// The screen box of the scene, twips.
struct PrintBox {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    double W() const { return maxX - minX; }
    double H() const { return maxY - minY; }
};

// Where the scene goes on the page: a screen point (x, y) lands at
// (L + (x - minX) k, T + (y - minY) k).
struct PrintPage {
    bool portrait = false;
    double k = 1;              // paper twips per screen twip
    int32_t pw = 0, ph = 0;    // printed width and height of the scene
    int32_t L = 0, T = 0;      // its left and top on the page
};
// The page for a box of W x H screen twips on a sheet of pageW x pageH twips (the sheet in the
// orientation the box asks for: portrait when W < H). Sides of 0 count as 1 twip.
PrintPage FitPage(bool flightView, double W, double H, int pageW, int pageH);

// The digit nbr (0..9, anything else prints nothing) as strokes on a 4 x 8 grid with its top
// left at (X, Y), SIZx twips a grid unit, in the surface's current line width.
void PrnNumber(ui::Surface& s, double X, double Y, double SIZx, int NBRx, ui::Color COLx);

// The flight view's header lines from the shown competitor line and flight: the competitor
// ("name - addition, Flight f") and the result ("altitude m,  deviation%,  status").
QString PrintCompetitorLine(const QString& line, int fly);
QString PrintResultLine(const QString& line, int fly);

}  // namespace kvr
