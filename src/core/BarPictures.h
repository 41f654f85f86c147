#pragma once
// Pictures drawn by code for the main bar's hidden images, for the windows that copy them and
// for the monitor and the settings window. Sizes are pixels (15 twips each); each picture is
// drawn when first asked for and then kept.
#include <QImage>

namespace kvr {

// The logo of the in-program monitor: 1350 x 885 twips (90 x 59 pixels) for a black screen.
QImage MntLogoPicture();

// Window box strips in the layout of the close box (34 x 34; normal at (0, 0), lit at top
// -240, pressed at (-255, -240)): WinDonImg the use (save) box, WinEscImg the cancel box.
const QImage& PictureWinDonImg();
const QImage& PictureWinEscImg();
// The small window icon WinIcoImg (16 x 16).
const QImage& PictureWinIcoImg();

// The settings window: its header (2700 x 600 twips), the 16-colour palette (3810 x 210 twips,
// cells of 240 twips) and the colour cursor pictures 0 (at rest) to 5 (480 x 480 twips, the
// cell it marks at its pixel (1, 1)).
const QImage& PictureSetHeader();
const QImage& PicturePalette();
const QImage& PictureColorCursor(int frame);

// The settings window's palette, index 0 to 15, as &HBBGGRR colours.
int32_t PaletteColor(int index);

}  // namespace kvr
