#include "KitSlots.h"

#include "core/Globals.h"
#include "core/Messages.h"

#include "platform/base/ProgramState.h"

#include <QDebug>

namespace kvr {

namespace {

// What the bar says of a work window that this version does not have yet.
const Missing kMissingWork[5] = {
    {"", ""},
    {"The stations window", "Das Fenster der MeßStationen"},
    {"The results window", "Das Fenster der Wettkämpfer und Resultate"},
    {"The flights window", "Das Fenster der FlugDaten"},
    {"The calculations window", "Das Fenster der Berechnungen"},
};

}  // namespace

KitSlots::KitSlots()
    : showMessage([] {
          qWarning().noquote() << TxtMsg;
          TxtMsg.clear();
      }),
      askQuestion([] { TxtAsk = QStringLiteral("-"); }) {
    for (int k = 1; k <= 4; ++k) work[size_t(k)].show = Slot<void()>(SaysNotAvailable(kMissingWork[k]));
}

KitSlots& KitCalls() { return OwnedState<KitSlots>(); }

}  // namespace kvr
