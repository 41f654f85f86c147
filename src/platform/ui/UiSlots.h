#pragma once
// The window layer's calls to the program above it (filled at start-up, emptied by the one
// reset).
#include "platform/base/Slot.h"

#include <QString>
#include <exception>

namespace kvr::ui {

// The stand-in of reportError: the text as a warning on the console.
void WarnOfError(const QString& text);

struct UiSlots {
    // An error that a handler let escape (key, mouse, click, timer, paint, focus, activation,
    // load or unload, close request): the layer catches it where Qt called in, hands its text
    // here and goes on. The program shows its message window.
    Slot<void(const QString& text)> reportError{WarnOfError};
    // The text of an error of the program's own kind; an empty text leaves it to the layer,
    // which takes what() of a std::exception and "Unknown error" for anything else.
    Slot<QString(const std::exception_ptr& error)> errorText;
};

UiSlots& UiCalls();

}  // namespace kvr::ui
