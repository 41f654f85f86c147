#pragma once
// Basic units and value types of the window layer: twips, &HBBGGRR colours, drawing styles,
// mouse pointers and fonts, the way the suite's windows speak of them.
#include <QColor>
#include <QString>
#include <cstdint>

namespace kvr::ui {

// One screen pixel is 15 twips; every position and size of the layer is in twips.
inline constexpr int kTwipsPerPixel = 15;
// Twips per point of a font size (1 pt = 1/72 inch = 20 twips).
inline constexpr int kTwipsPerPoint = 20;

// A colour as &H00BBGGRR: red in the low byte, blue in the third.
using Color = int32_t;
// "No colour": in drawing calls it means "the surface's ForeColor"; Point() returns it outside.
inline constexpr Color kNoColor = -1;

constexpr Color Rgb(int r, int g, int b) { return ((b & 255) << 16) | ((g & 255) << 8) | (r & 255); }
constexpr int RedOf(Color c) { return c & 255; }
constexpr int GreenOf(Color c) { return (c >> 8) & 255; }
constexpr int BlueOf(Color c) { return (c >> 16) & 255; }
QColor ToQColor(Color c);
Color FromQColor(const QColor& c);
Color FromQRgb(unsigned int rgb);  // a QImage pixel (QRgb) as &HBBGGRR

// Pixel for a twip position: the nearest pixel (halves up), within +-2^30 (NaN gives -2^30).
// Sizes convert the same way.
int TwipsToPixels(double twips);
inline constexpr double PixelsToTwips(int px) { return px * double(kTwipsPerPixel); }

// Mouse buttons and shift states of the mouse and key events (they add up).
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// Line style of Line, Box and Circle. Dashes only exist at DrawWidth 1: a wider pen draws solid.
// InsideSolid puts a wide outline of a box or circle inside its figure.
enum class DrawStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Invisible = 5,
                       InsideSolid = 6 };
// Fill of boxes and circles drawn by Box and Circle (FilledBox always fills).
enum class FillStyle { Solid = 0, Transparent = 1 };
// Mouse pointer shapes; Default shows the container's pointer (or the control's own, for text
// boxes the I-beam), Custom the picture given by SetMouseIcon.
enum class MousePointer { Default = 0, Arrow = 1, Cross = 2, IBeam = 3, SizeNS = 7, SizeWE = 9,
                          Hourglass = 11, NoDrop = 12, SizeAll = 15, Custom = 99 };
enum class Alignment { Left = 0, Right = 1, Center = 2 };
enum class BorderStyle { None = 0, FixedSingle = 1 };
enum class WindowState { Normal = 0, Minimized = 1 };

// A font as the windows name it: face name, size in points, style.
struct Font {
    QString name = QStringLiteral("MS Sans Serif");
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
};

}  // namespace kvr::ui
