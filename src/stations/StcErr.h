#pragma once
// The error tolerances window STC_ERR: the five tolerances of the current contest, modal.
namespace kvr {

// Shows the window modal; returns when it closed (a recalculation it asked for has run then).
void ShowStcErr();

}  // namespace kvr
