#pragma once
// The drawing entry points of the stations work window (STC_CTR) that the station list calls
// while that window is open (OpnWrk position 1 "*"). The window fills them in; until it exists
// they draw nothing.
namespace kvr {

// Redraws the visible rows of the station list from LstStcCtr.
void StcCtrShwRecList();
// Repaints the window's error panel (ErrCls).
void StcCtrShwHrzError();
// Draws the list's scroll bar for LstStcCtr.NbrRec, NrwLst and IdxTop.
void StcCtrDrwScrBar();
// An empty station list: the list picture disabled and painted grey (&H808080), the scroll bar
// picture hidden.
void StcCtrShwEmptyList();
// Enables the list picture again after a load with stations.
void StcCtrEnableList();

}  // namespace kvr
