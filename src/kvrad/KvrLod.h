#pragma once
// The load message KVR_LOD, shown while a contest loads: its text in a raised frame, centred by
// the window's designed size.
#include "platform/ui/Ui.h"

#include <QString>

namespace kvr {

class KvrLod : public ui::Form {
public:
    KvrLod();
    // The text the window shows for the language.
    static QString Text(const QString& lngKvr);

protected:
    void OnLoad() override;
};

KvrLod& KVR_LOD();

}  // namespace kvr
