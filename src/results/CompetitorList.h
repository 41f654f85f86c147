#pragma once
// The competitor lines of LstCmpCtr and the competitor arrays built from kvr_cmp and kvr_fly,
// the updates of single fields when a flight, a result or a place changed, and the drawing of
// competitor rows and row frames into the results window's list picture.
#include <QString>

#include <cstdint>

namespace kvr {

// Field k of a list line (the text before the character with code k, after the closer of
// field k-1); empty when the line has no such field.
QString LineField(const QString& line, int k);

// Loads the competitors of IdxCnt with their flights into LstCmpCtr and the arrays; redraws an
// open results window. Database failures (db::DbError) go to the caller.
void CmpCtrLodList();

// Builds the line of the competitor row at which ObjRst stands and writes that competitor's
// array elements at RECx (reads its flights through ObjRst2).
QString CmpCtrGetLine(int RECx);

// Rewrite the flight IDXx (1..3) / result / place fields of line RECx from the arrays and
// redraw the row when the results window is open and the row is visible.
void CmpCtrSetFlight(int RECx, int IDXx);
void CmpCtrSetResult(int RECx);
void CmpCtrSetPlace(int RECx);

// After another window changed LstCmpCtr.IdxSel: scrolls the list so that the current
// competitor is visible and moves the red frame from row RECx to it.
void CmpCtrShwCurrent(int RECx);

// Drawing into the results window's list picture; they do nothing while it is not open.
void CmpCtrShwRecList();
void CmpCtrShwRecord(int RECx, int32_t YY);
// SETx: 0 erase (list colour), 1 selection colour, 2 red, other black.
void CmpCtrDrwFrame(int RECx, int SETx);

}  // namespace kvr
