/*
 * Passes notices and questions to the windows behind KitCalls(), with the message text handed over
 * in the global TxtMsg.
 */
#include "Messages.h"

#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/Language.h"

namespace kvr {

void ShowMessage() { KitCalls().showMessage(); }

void ShowMessage(const QString& text) {
    TxtMsg = text;
    ShowMessage();
}

void AskQuestion() { KitCalls().askQuestion(); }

QString NotAvailableText(const Missing& m) {
    return German() ? QString::fromUtf8(m.german) + QStringLiteral(" ist in dieser Version nicht verfügbar.")
                    : QString::fromUtf8(m.english) + QStringLiteral(" is not available in this version.");
}

std::function<void()> SaysNotAvailable(Missing m) {
    // The text is built when the slot runs, so it follows the language set at that moment.
    return [m] { ShowMessage(NotAvailableText(m)); };
}

std::function<void()> NotesNotAvailable(Missing m) {
    return [m] { TxtMsg = NotAvailableText(m); };
}

}  // namespace kvr
