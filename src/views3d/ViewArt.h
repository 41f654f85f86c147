#pragma once
// The pictures of the three-dimensional views, drawn by code when first asked for and then
// kept: the logo box, the two rocket pictures of the intro, the sign of the screen keys and the
// mouse pointers of the stereo and the flat mode. Sizes are pixels (15 twips each).
#include <QImage>

namespace kvr {

const QImage& ViewLogoPicture();       // 90 x 59: the logo that zooms in
const QImage& ViewLaunchRocket();      // 194 x 513: a rocket standing on its launch table
const QImage& ViewSecondRocket();      // 98 x 428: a second rocket
const QImage& ViewMoveScreenSign();    // 54 x 54: four arrows, shown while Alt is held
const QImage& ViewStereoPointer();     // 36 x 36: all but invisible, the drawn pointer points
const QImage& ViewFlatPointer();       // 34 x 34: a cross hair

}  // namespace kvr
