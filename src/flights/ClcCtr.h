#pragma once
// The calculations work window CLC_CTR (work window 4): the station-pair results of the current
// competitor's current flight.
namespace kvr {

// Makes the one calculations window and fills its slots of the kit (start-up calls it once).
void RegisterCalculationsWindow();

}  // namespace kvr
