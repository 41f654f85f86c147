#pragma once
// The plan view MSR_SHW of a measurement: the stations and their bearings of the current flight
// (HrzAng, VtcAng) seen from above, with the pairs' apogee points.
namespace kvr {

// Shows the plan view modal for the readings in HrzAng/VtcAng; returns when it closed.
void ShowMsrShw();

}  // namespace kvr
