#pragma once
// The station editor STC_EDT: one station of the current contest, modal, for ModEdt "INSERT"
// (a new station) or "UPDATE" (the selected one); with it the instrument type list STC_LST.
namespace kvr {

// Shows the editor modal for ModEdt; returns when it closed (a recalculation it asked for has
// run then).
void ShowStcEdt();

}  // namespace kvr
