#pragma once
// The pictures every window of the program shares, drawn by code when first asked for and then
// kept: the logo, the notice windows' signs and answers, the close box, the save and cancel
// boxes, the window icon and the mouse pointer. Sizes are pixels (15 twips each).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRectF>

#include <functional>

class QPainter;

namespace kvr {

// Helpers of the picture painters: an empty picture of w x h pixels filled with the colour, and
// the program's lettering face (Arial's stand-in) at a pixel size.
QImage BlankPicture(int w, int h, QColor fill = Qt::transparent);
QFont PictureFace(double pixels, bool bold = true);
// The program's logo drawn into the rectangle, in its active or inactive colours; a small model
// rocket with its nose at the painter's origin; the arrow pointer with a badge drawn over it.
void DrawLogo(QPainter& p, QRectF r, bool active);
void DrawRocket(QPainter& p, double size, QColor body, QColor fins);
QImage ArrowPicture(const std::function<void(QPainter&)>& badge);

// The program's logo on the notice windows: 90 x 60 (1350 x 900 twips).
const QImage& PictureLogo();
// The header picture of the result boards: 1350 x 885 twips (90 x 59 pixels) for a black
// screen.
QImage MntLogoPicture();
// The stop sign of the message window in pose 0 (shadow toward the bottom right), 1 (flat),
// 2 (shadow toward the top left): 33 x 33.
const QImage& PictureStopSign(int pose);
// The answer pictures of the question window, 0 "no", 1 "yes": 280 x 56, a 2 x 2 grid of
// 140 x 28 cells; left column German, right English; top row plain, bottom row raised.
const QImage& PictureAnswer(int index);
// The info picture strip of the question window: 8 frames 22 pixels apart, 176 x 37; a question
// mark turning into an exclamation mark and back.
const QImage& PictureInfoStrip();


// The close-box strip: 34 x 34, cells of 17 x 17 (normal, lit; pressed in the lower left).
const QImage& PictureCloseBox();

// The custom mouse pointer of the hot spots, with its hot spot.
const QImage& PicturePointer();
QPoint PointerHotSpot();
// Window box strips in the layout of the close box (34 x 34; normal at (0, 0), lit at top
// -240, pressed at (-255, -240)): WinDonImg the use (save) box, WinEscImg the cancel box.
const QImage& PictureWinDonImg();
const QImage& PictureWinEscImg();
// The small window icon WinIcoImg (16 x 16).
const QImage& PictureWinIcoImg();

}  // namespace kvr
