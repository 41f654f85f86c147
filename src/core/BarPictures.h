#pragma once
// Pictures drawn by code for the main bar and the windows it opens: the monitor's logo.
#include <QImage>

namespace kvr {

// The logo of the in-program monitor: 1350 x 885 twips (90 x 59 pixels) for a black screen.
QImage MntLogoPicture();

}  // namespace kvr
