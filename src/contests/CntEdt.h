#pragma once
// The contest editor CNT_EDT: the head data of the current contest (ModEdt "UPDATE") or of a
// new one (ModEdt "INSERT"), modal.
namespace kvr {

// Shows the editor modal for ModEdt; returns when it closed.
void ShowCntEdt();

}  // namespace kvr
