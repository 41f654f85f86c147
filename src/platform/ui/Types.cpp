#include "Types.h"

#include <cmath>

namespace kvr::ui {

QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

Color FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

Color FromQRgb(unsigned int rgb) { return Rgb(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

int TwipsToPixels(double twips) {
    return static_cast<int>(std::floor(twips / kTwipsPerPixel + 0.5));
}

}  // namespace kvr::ui
