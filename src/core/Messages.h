#pragma once
// The two modal notice windows as every procedure reaches them: the message window shows
// TxtMsg and empties it when it closes; the question window asks TxtAsk and leaves the answer
// "+" (yes) or "-" (no) in it. Start-up puts the windows into the kit's slots (KitSlots).
#include <QString>

#include <functional>

namespace kvr {

// Shows TxtMsg in the modal message window and returns when it closed; TxtMsg is then "".
void ShowMessage();
// Shows the text in the message window (TxtMsg = text, then ShowMessage).
void ShowMessage(const QString& text);
// Shows TxtAsk in the modal question window and returns when it closed; TxtAsk is "+" or "-".
void AskQuestion();

// A part of the program that this version does not have yet, named in both languages ("The
// contest list" / "Die Liste der Wettbewerbe").
struct Missing {
    const char* english;
    const char* german;
};
// "<name> is not available in this version." in the current language.
QString NotAvailableText(const Missing& m);
// The stand-in of a command slot: shows that text in the message window.
std::function<void()> SaysNotAvailable(Missing m);
// The stand-in of a slot that reports its failure in TxtMsg (the printouts): leaves it there.
std::function<void()> NotesNotAvailable(Missing m);

}  // namespace kvr
