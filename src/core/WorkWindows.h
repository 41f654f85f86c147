#pragma once
// The entry points of the four work windows, k = 1 stations STC_CTR, 2 results CMP_CTR,
// 3 flights MSR_CTR, 4 calculations CLC_CTR. Each window registers itself once it exists;
// start-up, shutdown, contest loading and UnlWrkForm reach them only through this table, so
// they run before every window is built.
#include <functional>

namespace kvr::ui {
class Form;
}

namespace kvr {

struct WorkWindowEntry {
    std::function<ui::Form*()> form;  // the window object (its one instance)
    std::function<void()> show;       // shows it non-modal; only brings a loaded one to front
    std::function<void()> unload;     // unloads it (its unload follows the work-window rules)
    // Flights and calculations: shows the current competitor's flight IdxFly again
    // (MsrCtrLodFlight, MsrCtrShwCompetitor, MsrCtrSetFlyButtons(IdxFly), or the ClcCtr ones).
    std::function<void()> refresh;
};

// Registers window k (1..4); an empty entry withdraws it.
void RegisterWorkWindow(int k, WorkWindowEntry entry);
// Whether window k has registered.
bool WorkWindowRegistered(int k);
// Position k of OpnWrk holds "*".
bool IsWorkWindowOpen(int k);
// Shows window k non-modal; does nothing while it has not registered.
void ShowWorkWindow(int k);
// Unloads window k through its entry; false when it registered no unload. (Everyone else
// unloads a work window by UnloadWorkWindow of the load services, which also keeps OpnWrk.)
bool UnloadRegisteredWorkWindow(int k);
// Refreshes window k when it is open and registered a refresh.
void RefreshWorkWindow(int k);
// The window object, or nullptr.
ui::Form* WorkWindowForm(int k);

}  // namespace kvr
