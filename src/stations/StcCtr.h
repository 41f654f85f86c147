#pragma once
// The stations work window STC_CTR (work window 1): the stations of the current contest, one
// row per station, the total horizontal error below the list, and the commands view, edit, add,
// remove, print, tolerances and help.
//
// The window's shared procedures, which other parts call while it is loaded (OpnWrk position 1
// "*"); outside that they draw nothing.
#include <cstdint>

namespace kvr {

// Redraws the visible rows of the station list from LstStcCtr.
void StcCtrShwRecList();
// Prints line RECx at y YY of the list picture.
void StcCtrShwRecord(int RECx, int32_t YY);
// Repaints the error panel (ErrCls).
void StcCtrShwHrzError();
// Draws the list's scroll bar for LstStcCtr.NbrRec, NrwLst and IdxTop.
void StcCtrDrwScrBar();
// An empty station list: the list picture disabled and painted grey (&H808080), the scroll bar
// hidden.
void StcCtrShwEmptyList();
// Enables the list picture again after a load with stations.
void StcCtrEnableList();

// Makes the one stations window and fills its slots of the kit (start-up calls it once).
void RegisterStationsWindow();

}  // namespace kvr
