#pragma once
// The calculations work window CLC_CTR (work window 4): the station-pair results of the current
// competitor's current flight, one line per station pair with its height, its horizontal and
// vertical error and its status. It only displays: the flight number picture and the keys step
// the flight, the competitor arrows and keys the competitor, and View Flight opens the
// three-dimensional view of the flight. A change of flight or competitor made here is carried
// to the flights window and the results window.
//
// The pair list's procedures (below the class) draw into the window while it is loaded and
// marked open (OpnWrk position 4 "*"); outside that they draw nothing.
#include "core/WorkWindow.h"

#include <cstdint>

namespace kvr {

class ClcCtr : public WorkWindow {
public:
    ClcCtr();

    // Help targets over the five column captions, the competitor arrows and panel, and the
    // flight number picture with its strip.
    ui::ControlArray<ui::Image> CptImg{*this};
    ui::Image CmpImg{*this};
    ui::PictureBox CmpPct{*this};
    ui::PictureBox FlyPct{*this};
    ui::Image FlyImg{FlyPct};

    // The window's operations.
    void ClcCtrSizForm(int NRWlst) { list.SizForm(NRWlst); }
    void ClcCtrSetInfText(int IDXx) { SetInfText(IDXx); }
    void ClcCtrWrkHelp(const QString& TAGx) { WrkHelp(TAGx); }
    // View Flight: the flight's camera and computed point into the flight-view globals, then
    // the flight view (ResultsCalls().flightView).
    void ClcCtrWrkShow();
    // Makes flight IDXx (1..3) current here and in the flights window; nothing when it is.
    void ClcCtrWrkFlight(int IDXx);
    // Makes competitor line `row` current (1..LstCmpCtr.NbrRec) here, in the results window
    // and in the flights window; nothing when it is the current one or out of range.
    void ClcCtrWrkCompetitor(int row);

    // What the other windows ask of it.
    // FlightsCalls().calculationsClose: unloads the window; position 4 of OpnWrk is blank after.
    void CalculationsClose();
    // KitCalls().work[wrk::Calculations].refresh: shows the current competitor's flight IdxFly
    // again (flight number, competitor, pairs); a failing read is reported, the list empty.
    void ClcCtrRefresh();

    // The drawing behind the pair list's procedures.
    void ShwRecList();
    void ShwRecord(int RECx, int32_t YY);
    void ShwCompetitor();
    void ShwFlyNumber(int IDXx);
    // The empty list: painted in the list colour, no scroll bar.
    void ShowNoPairs();
    // The pairs of the current flight loaded and shown; database failures go to the caller.
    void LodFlight();
    // The same for the window's own changes: a failing read is reported (access), the list
    // left empty.
    void LodFlightReporting();

    // Caption k's left edge on the window and its text (k = 1..5).
    static int CaptionLeft(int k);
    static QString CaptionText(int k);

protected:
    void LodForm() override;
    std::optional<HoverText> HoverTextOf(int code) override;
    void IconCommand(int n) override;
    bool WindowKey(int& keyCode, int shift) override;
    std::vector<HotSpot> HotSpots() override;
    void PlaceBelowList(int listBottom) override;
    void HidePanels() override;
    QPointF ZoomTarget() override;
    void Activated() override;
    bool FrameOnActivate() override { return false; }
    void EraseFrameOnDeactivate() override {}
    void OnKeyUp(int& keyCode, int shift) override;

private:
    void MakeIcons();
    void MakeCaptions();
    void MakePanels();
    void WireList();
    void PlaceCaptions();
    void PlaceBottomParts(int listBottom);
    void ScrollTo(int top);
    void StepCompetitor(int step, bool beepAtEnd);
    void FlightStep(int button);

    // Digits typed with Shift held; the competitor of that start number on Shift's release.
    QString bufCmp_;
    bool gripDrag_ = false;
};

// The one calculations window (made on first use, never destroyed).
ClcCtr& CLC_CTR();

// The pair list's procedures. Each draws only while the window is open.
// Loads and shows the pairs of the current competitor's current flight; a failing read goes to
// the caller (db::DbError), the list then empty.
void ClcCtrLodFlight();
// Redraws the visible rows (the settings window after a colour change: nothing is reloaded).
void ClcCtrShwRecList();
// Prints pair line RECx at y YY of the list picture.
void ClcCtrShwRecord(int RECx, int32_t YY);
// The current competitor in the panel CmpPct and the info text.
void ClcCtrShwCompetitor();
// The flight number picture of flight IDXx (1..3).
void ClcCtrShwFlyNumber(int IDXx);

// The pair lines of LstClcCtr for N stations from the stored pair rows read by ObjRst (columns
// st1_index, st2_index, hgh, hrz_err, vtc_err, sts): every pair (l, m), l < m, in pair order.
// Rows whose stations lie outside 1..N or that are no pair (l >= m) are skipped.
void ClcCtrBuildPairLines(int N, db::Recordset& rows);

// Makes the one calculations window and fills its slots of the kit (start-up calls it once).
void RegisterCalculationsWindow();

}  // namespace kvr
