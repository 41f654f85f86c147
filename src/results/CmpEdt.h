#pragma once
// The competitor editor CMP_EDT: one competitor of the current contest, modal, for ModEdt
// "INSERT" (a new one) or "UPDATE" (the selected one).
namespace kvr {

// Shows the editor modal for ModEdt; returns when it closed.
void ShowCmpEdt();

}  // namespace kvr
