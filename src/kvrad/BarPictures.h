#pragma once
// Pictures of Kvr_ad's own windows, drawn by code: the backdrop, the main bar's header, icon
// strips and pointers and the settings window's pictures (the monitor's header picture is the
// kit's MntLogoPicture). Sizes are pixels (15 twips each); each picture is drawn when first
// asked for and then kept.
#include <QImage>

#include <cstdint>

namespace kvr {

// Backdrop of KVR_SCR: 1024 x 768, 24-bit colour.
const QImage& PictureBackdrop();
// The main bar's header: two frames of 90 x 60 one above the other (active, inactive).
const QImage& PictureBarHeader();
// Icon strip of the main bar for a command code (1..4, 21..23, 40, 46..48, 91, 99): 32 pixels
// wide, frames of 24 pixels (normal, lit, pressed), the longer strips with their animation.
const QImage& PictureBarIcon(int code);
// Height in twips of the bar icon's strip (1080, or 6255, 4320, 3840 for 46, 91, 99).
int BarIconStripHeight(int code);
// The terminate icon's pointer shown while the program ends.
const QImage& PictureTerminatePointer();
// The bar's pointer pictures MouImg(0) (the last pointer of the shutdown) and MouImg(1).
const QImage& PictureMouImg(int index);
// The settings window: its header (2700 x 600 twips), the 16-colour palette (3810 x 210 twips,
// cells of 240 twips) and the colour cursor pictures 0 (at rest) to 5 (480 x 480 twips, the
// cell it marks at its pixel (1, 1)).
const QImage& PictureSetHeader();
const QImage& PicturePalette();
const QImage& PictureColorCursor(int frame);

// The settings window's palette, index 0 to 15, as &HBBGGRR colours.
int32_t PaletteColor(int index);

}  // namespace kvr
