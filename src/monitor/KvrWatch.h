#pragma once
// The result monitor Kvrwatch: the screen, the message window in the kit's slot and the
// start-up of MNT_CTR.
namespace kvr {

// Runs the program; returns its exit code when it ends by the event loop. A QApplication must
// exist. The test hooks of every program (platform/ui/TestHooks.h) run; keys wait for the end
// of start-up unless a modal window is up.
int RunKvrWatch();

// Fills the kit's slots with the monitor's windows (also for tests that run them in-process).
void InstallKvrWatchServices();

}  // namespace kvr
