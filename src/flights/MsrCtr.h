#pragma once
// The flights work window MSR_CTR (work window 3): the readings of the current competitor's
// current flight, one line per station, typed and stored there.
//
// The window keeps its own copy of the readings the flight was last calculated from (MsrHrz,
// MsrVtc); HrzAng/VtcAng are filled from it only to calculate, because the plan view and the
// flight view fill those globals again from the tables while they are up.
#include "core/WorkWindow.h"
#include "stations/StationArrays.h"

#include <QString>

#include <functional>

namespace kvr {

class MsrCtr : public WorkWindow {
public:
    MsrCtr();

    // Column captions (help targets), the value editor in its frame, the competitor arrows and
    // panel, and the three flight-status buttons in their box.
    ui::ControlArray<ui::Image> CptImg{*this};
    ui::PictureBox ValFrmPct{static_cast<ui::Container&>(list.RecLstPct)};
    ui::TextBox ValInpTxt{static_cast<ui::Container&>(ValFrmPct)};
    ui::Image CmpImg{*this};
    ui::PictureBox CmpPct{*this};
    ui::PictureBox SetPct{*this};
    ui::Image FlyRmvImg{static_cast<ui::Container&>(SetPct)};
    ui::Image FlyTrkImg{static_cast<ui::Container&>(SetPct)};
    ui::Image FlyDsqImg{static_cast<ui::Container&>(SetPct)};

    // The editor's column: 0 horizontal, 1 vertical.
    int IdxInp = 0;
    // The readings of the shown flight as last loaded or calculated (0 = none), and which
    // stations have a row and which of its readings are not Null.
    StcArray<float> MsrHrz{}, MsrVtc{};
    StcArray<int16_t> FlgMsr{}, FlgHrz{}, FlgVtc{};

    // The window's procedures.
    void MsrCtrWrkShow();
    void MsrCtrSizForm(int NRWlst);
    void MsrCtrSetInfText(int IDXx) { SetInfText(IDXx); }
    void MsrCtrWrkHelp(const QString& TAGx) { WrkHelp(TAGx); }
    void MsrCtrWrkFlight(int IDXx);

    // The flight list: loading (a read failure is thrown as db::DbError), rows, frame, editor
    // placement, competitor panel and flight buttons. They draw only while the window is loaded.
    void MsrCtrLodFlight();
    void MsrCtrShwRecList();
    void MsrCtrShwRecord(int row, int Y);
    void MsrCtrDrwFrame(int row, int mode);
    void MsrCtrSetFocus(int column);
    void MsrCtrShwCompetitor();
    void MsrCtrSetFlyButtons(int flight);
    void MsrCtrSetFlyButton(int flight, int top);

    // The readings of the flight: the editor's text stored (with the recalculation when rowLeft
    // is 1; a refused value leaves its text in TxtMsg), and the five operations. Each is one
    // transaction: a failure undoes it, is reported once and the flight is loaded again.
    void MsrCtrSetMsrValue(int column, int rowLeft);
    void MsrCtrClrMsrValue(int station);
    void MsrCtrSetStcLost(int station);
    void MsrCtrSetFlyLost();
    void MsrCtrDsqFlight();
    void MsrCtrRmvFlight();

    // What the others call (FlightsCalls(), the kit's refresh): the window enabled or not; the
    // current competitor's flight IdxFly shown again, a read failure reported here.
    void FlightsSetEnabled(bool enabled);
    void MsrCtrRefresh();

    // The status of the shown flight, the start number of the current competitor.
    QString FlightStatus() const;
    static int StartNumber();
    // Y of station row `row` in the list picture.
    int RowY(int row) const;

    // Set by tests and the benchmark: runs inside each operation's transaction just before it
    // is committed (a throw there undoes the operation as a failing statement would).
    std::function<void()> beforeCommit;

protected:
    void LodForm() override;
    std::optional<HoverText> HoverTextOf(int code) override;
    void SetInfText(int code) override;
    void IconCommand(int n) override;
    bool WindowKey(int& keyCode, int shift) override;
    void OnKeyUp(int& keyCode, int shift) override;
    std::vector<HotSpot> HotSpots() override;
    void PlaceBelowList(int listBottom) override;
    void HidePanels() override;
    void Activated() override;
    void Deactivated() override;
    void OnHeaderDragEnd() override;

private:
    void MakeControls();
    void WireList();
    void WireEditor();
    void PrintCaption();
    void EditorKeyDown(int& keyCode, int shift);
    void EditorKeyPress(int& keyAscii);
    // The moves within the list (commit, then frame and editor on the new cell).
    void MoveTo(int row, int top, int column);
    bool Commit();
    bool CommitShowing();
    void StepCompetitor(int d, bool beepAtEnd);
    void ChangeCompetitor(int oldRow, int newRow);
    void LoadShown();
    void JumpToStartNumber();
    void RunIcon(int n);
    void ShowEditor(bool visible);
    void NextSpot();
    // Storing helpers.
    void RowRedraw(int station);
    void ListReset();
    void StationLine(int station, const QString& hrz, const QString& vtc);
    bool Stored(const std::function<void()>& body, int row, int fly);
    bool Failed(int kind, const QString& text, bool own, const void* state, int row, int fly);
    void Recalculate(int row, int fly, bool resultAlways);
    void ResultUpdate(int row, int fly);
    void Busy(bool on);

    QString startBuffer_;
    bool shiftDown_ = false;
};

// The one flights window (made on first use, never destroyed).
MsrCtr& MSR_CTR();

// Redraws the flights window's rows when it is open (the settings window's colour change).
void MsrCtrShwRecList();

// Makes the one flights window and fills its slots of the kit (start-up calls it once).
void RegisterFlightsWindow();

}  // namespace kvr
