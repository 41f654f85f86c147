#pragma once
// The flights work window MSR_CTR (work window 3): the readings of the current competitor's
// current flight, one line per station, typed and stored there.
namespace kvr {

// Makes the one flights window and fills its slots of the kit (start-up calls it once).
void RegisterFlightsWindow();

}  // namespace kvr
