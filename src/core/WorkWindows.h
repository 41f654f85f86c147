#pragma once
// The register of the four work windows (wrk::Stations .. wrk::Calculations): OpnWrk holds "*"
// at position k while window k is open, and every window reaches another only through its slots
// (KitSlots::work). Start-up, shutdown, contest loading and UnlWrkForm use these calls, so they
// run before every window is built.
namespace kvr::ui {
class Form;
}

namespace kvr {

// Whether window k has filled its slots (it exists in this version).
bool WorkWindowRegistered(int k);
// Position k of OpnWrk holds "*".
bool IsWorkWindowOpen(int k);
// The one writer of position k of OpnWrk: the window's load marks it open, its unload closed.
void MarkWorkWindow(int k, bool open);
// Window k has closed (at the end of its unload): the main bar's icon follows.
void WorkWindowClosed(int k);
// Shows window k non-modal; a window that has not registered says that it is not available.
void ShowWorkWindow(int k);
// Unloads window k when it is open, by its own unload; its open mark goes in every case.
void UnloadWorkWindow(int k);
// Refreshes window k when it is open and registered a refresh.
void RefreshWorkWindow(int k);
// The window object, or nullptr.
ui::Form* WorkWindowForm(int k);

}  // namespace kvr
