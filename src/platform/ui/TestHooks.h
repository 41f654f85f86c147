#pragma once
// The hooks by which tests drive a program of the suite from outside, read from the
// environment; every program starts them the same way.
//   KVR_TEST_SCREENSHOT=<file.png>  the screen is saved there once the first form shows (500 ms
//                                   later, or when the auto-quit comes);
//   KVR_TEST_AUTOQUIT=<ms>          that long after the first form shows, Alt+F4 is typed into
//                                   the innermost modal form, else the active one; the home
//                                   directory is printed to standard output at the start;
//   KVR_TEST_KEYS="Enter Alt+F4 ..." those keys are typed one after the other, 150 ms apart, each
//                                   into the innermost modal form or, once the program is ready,
//                                   into the active form (else its main form).
#include <QString>

#include <functional>

namespace kvr::ui {

class Form;

struct TestHookTarget {
    std::function<Form*()> mainForm;  // where keys go when no form is active
    std::function<bool()> ready;      // keys wait for a modal form until this is true
};

void StartTestHooks(const QString& home, TestHookTarget target = {});

// A key of KVR_TEST_KEYS: "[Shift+][Ctrl+][Alt+]Name" (Enter, Esc, Tab, Space, the arrows,
// Home, End, Insert, Delete, F1..F12, a letter or digit); false when the name is unknown.
bool ParseTestKey(const QString& token, int* code, int* shift);

}  // namespace kvr::ui
