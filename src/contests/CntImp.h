#pragma once
// The import window CNT_IMP: the contest data files of a directory, importing one into the
// database or deleting one.
namespace kvr {

// Shows the window modal; leaves the index the imported contest received in IdxImp (0: none).
void ShowCntImp();

}  // namespace kvr
