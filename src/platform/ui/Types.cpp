#include "Types.h"

#include <cmath>

namespace kvr::ui {

QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

Color FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

Color FromQRgb(unsigned int rgb) { return Rgb(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

int TwipsToPixels(double twips) {
    // Positions far off every window, or not numbers at all, stay far off instead of overflowing.
    constexpr int kFar = 1 << 30;
    const double px = std::floor(twips / kTwipsPerPixel + 0.5);
    if (!(px > -kFar)) return -kFar;
    return px < kFar ? static_cast<int>(px) : kFar;
}

}  // namespace kvr::ui
