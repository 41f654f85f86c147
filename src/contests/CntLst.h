#pragma once
// The contest list CNT_LST: the live contests by date, to load one, delete one, export one to a
// contest data file or import one from such a file.
namespace kvr {

// Shows the list modal; returns when it closed (IdxCnt may have changed).
void ShowCntLst();

}  // namespace kvr
