#pragma once
// The contest program Kvr_ad: one instance per home directory, the screen, the windows that fill
// the slots of the kit and the subsystems, and the main bar's start-up.
namespace kvr {

// Runs the program; returns its exit code when it ends by the event loop (a second start
// returns 0 at once). A QApplication must exist.
// The test hooks of every program (platform/ui/TestHooks.h) run; keys wait for the end of
// start-up unless a modal window is up.
int RunKvrAd();

// Fills the slots of the kit and of the subsystems with the program's windows: the message and
// question windows, the main bar (also for tests that run the windows in-process).
void InstallKvrAdServices();

}  // namespace kvr
