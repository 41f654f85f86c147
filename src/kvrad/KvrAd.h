#pragma once
// The contest program Kvr_ad: one instance per home directory, the screen, the windows that
// stand behind the message and load services, and the main bar's start-up.
namespace kvr {

// Runs the program; returns its exit code when it ends by the event loop (a second start
// returns 0 at once). A QApplication must exist.
//
// Test hook: KVR_TEST_KEYS="Enter Alt+F4 ..." types those keys one after the other, each when
// a modal window is up or, after start-up, into the active window.
int RunKvrAd();

// Fills the slots of the kit and of the subsystems with the program's windows: the message and
// question windows, the main bar (also for tests that run the windows in-process).
void InstallKvrAdServices();

}  // namespace kvr
