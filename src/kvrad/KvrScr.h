#pragma once
// The backdrop KVR_SCR: it covers the whole screen behind every window of the program with its
// picture at the top-left corner and its own dark blue elsewhere. It takes no input.
#include "platform/ui/Ui.h"

namespace kvr {

class KvrScr : public ui::Form {
public:
    KvrScr();
};

KvrScr& KVR_SCR();

}  // namespace kvr
