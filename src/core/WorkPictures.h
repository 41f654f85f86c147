#pragma once
// Pictures of the work windows, lists, editors and the info window, drawn by code when first
// asked for and then kept. Sizes are pixels (15 twips each).
#include <QImage>

namespace kvr {

// The picture strip of work icon n (the command number: 1..4 list commands, 11..13 file
// commands, 40 view, 45 save or print, 47 settings, 48 info, others by their number): 30 x 60,
// three cells of 20 pixels (normal, lit, pressed).
const QImage& WorkIconPicture(int n);

// The print icon of a work window as a strip for its animation: 30 x 340, seventeen cells of 20
// pixels. Cells 0 to 2 are the normal, lit and pressed looks of a printer; in cells 3 to 15 a
// sheet comes out of it line by line until it lies printed in front (cell 15 carries a tick);
// cell 16 is the normal look again.
const QImage& PrintIconStrip();

// The size grip along a list window's bottom edge, widthPx wide and 4 pixels high.
QImage SizeGripPicture(int widthPx);

// The info window's animated picture: 177 x 22, eight frames 22 pixels apart of an "i" sign
// turning once about its upright axis.
const QImage& InfoPictureStrip();

}  // namespace kvr
