#pragma once
// The colour editor of the stereo mode: a small colour cube (x green, y blue up, z red, 0..255)
// seen by a fixed camera, with an arrow from its origin to the edited glass colour. The view
// base draws it (DrwColSystem, DrwColVektor) and runs its loop (NvgColor) while Shift is held.
#include "platform/ui/Types.h"

#include <cstdint>

namespace kvr {

// What the editor last drew, so that erasing hits the same pixels: the origin and the three
// axes' ends (0..3), the arrow's tip, its two barbs (1..2).
struct ColourMarks {
    int32_t LftCol[4] = {}, TopCol[4] = {};
    int PrlCol[4] = {};
    int32_t LftVec = 0, TopVec = 0;
    int PrlVec = 0;
    int32_t LftArw[3] = {}, TopArw[3] = {};
    int PrlArw[3] = {};
};

// A cube point (green XX, blue YY, red ZZ) on the screen through the editor's fixed camera.
void ClcColPosition(int32_t XX, int32_t YY, int32_t ZZ, int32_t& LFTx, int32_t& TOPx, int& D3Dx,
                    int krkFoc);

// A colour &H00BBGGRR split into its parts.
struct ColourParts {
    int b = 0, g = 0, r = 0;
};
ColourParts SplitColour(ui::Color c);
// The darker drawing colour of a glass colour: each part times 0.7, truncated.
ui::Color DrawingColour(const ColourParts& p);

// The arrow of a colour in cube points (green, blue, red): its tip and the two barbs of its head
// around the head base.
struct ColourArrow {
    int tip[3] = {}, base[3] = {}, barb1[3] = {}, barb2[3] = {};
};
ColourArrow ArrowOf(ui::Color c);

}  // namespace kvr
