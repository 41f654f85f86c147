#pragma once
// The program's pictures, drawn by code when first asked for and then kept: the backdrop, the
// logo, the notice windows' signs and answers, the main bar's header and icon strips, the
// close box and the mouse pointers. Sizes are pixels (15 twips each).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>

namespace kvr {

// Helpers of the picture painters: an empty picture of w x h pixels filled with the colour, and
// the program's lettering face (Arial's stand-in) at a pixel size.
QImage BlankPicture(int w, int h, QColor fill = Qt::transparent);
QFont PictureFace(double pixels, bool bold = true);

// Backdrop of KVR_SCR: 1024 x 768, 24-bit colour.
const QImage& PictureBackdrop();
// The program's logo on the notice windows: 90 x 60 (1350 x 900 twips).
const QImage& PictureLogo();
// The stop sign of the message window in pose 0 (shadow toward the bottom right), 1 (flat),
// 2 (shadow toward the top left): 33 x 33.
const QImage& PictureStopSign(int pose);
// The answer pictures of the question window, 0 "no", 1 "yes": 280 x 56, a 2 x 2 grid of
// 140 x 28 cells; left column German, right English; top row plain, bottom row raised.
const QImage& PictureAnswer(int index);
// The info picture strip of the question window: 8 frames 22 pixels apart, 176 x 37; a question
// mark turning into an exclamation mark and back.
const QImage& PictureInfoStrip();

// The main bar's header: two frames of 90 x 60 one above the other (active, inactive).
const QImage& PictureBarHeader();
// Icon strip of the main bar for a command code (1..4, 21..23, 40, 46..48, 91, 99): 32 pixels
// wide, frames of 24 pixels (normal, lit, pressed), the longer strips with their animation.
const QImage& PictureBarIcon(int code);
// Height in twips of the bar icon's strip (1080, or 6255, 4320, 3840 for 46, 91, 99).
int BarIconStripHeight(int code);

// The close-box strip: 34 x 34, cells of 17 x 17 (normal, lit; pressed in the lower left).
const QImage& PictureCloseBox();

// The custom mouse pointer of the hot spots, with its hot spot.
const QImage& PicturePointer();
QPoint PointerHotSpot();
// The terminate icon's pointer shown while the program ends.
const QImage& PictureTerminatePointer();
// The bar's pointer pictures MouImg(0) (the last pointer of the shutdown) and MouImg(1).
const QImage& PictureMouImg(int index);

}  // namespace kvr
