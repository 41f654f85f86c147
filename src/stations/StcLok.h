#pragma once
// The bearing check plan STC_LOK: the launch site drawn from the station arrays and the
// geometry as they stand, modal.
namespace kvr {

// Shows the plan modal; returns when it closed.
void ShowStcLok();

}  // namespace kvr
