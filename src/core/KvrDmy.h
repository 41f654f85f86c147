#pragma once
// The grey cover KVR_DMY: placed under a window while that window is placed and framed, hidden
// by the window's first paint, key or mouse move. It exists once for the whole program.
#include "platform/ui/Ui.h"

namespace kvr {

class KvrDmy : public ui::Form {
public:
    KvrDmy();
};

// The one cover.
KvrDmy& KVR_DMY();
// Hides the cover when it is shown; does nothing otherwise.
void HideCover();

}  // namespace kvr
