#pragma once
// The results work window CMP_CTR (work window 2): the competitors of the current contest with
// their flights, results and places; the current competitor and flight that the flights and
// calculations windows follow; the commands load, edit, add, remove, view, print and help.
//
// Its rows are drawn by the shared procedures of CompetitorList (CmpCtrShwRecList,
// CmpCtrDrwFrame), which reach the list picture and scroll bar through ResultsCalls() while the
// window is loaded.
#include "core/WorkWindow.h"

#include <functional>

namespace kvr {

class CmpCtr : public WorkWindow {
public:
    CmpCtr();

    // Help targets over the five column captions.
    ui::ControlArray<ui::Image> CptImg{*this};

    // The window's operations.
    void CmpCtrWrkPrint();
    void CmpCtrSizForm(int NRWlst) { list.SizForm(NRWlst); }
    void CmpCtrSetInfText(int IDXx) { SetInfText(IDXx); }
    void CmpCtrWrkDelete();
    void CmpCtrWrkLoad();
    void CmpCtrWrkEdit();
    void CmpCtrWrkAdd();
    void CmpCtrWrkHelp(const QString& TAGx) { WrkHelp(TAGx); }
    void CmpCtrShwFly();

    // What the flight calculation asks of the window (the results slots of FlightsCalls()).
    // Each leaves a window that is not loaded alone, except ResultsShow, which opens it.
    void ResultsShow();
    void ResultsSetFocus();
    void ResultsSetEnabled(bool enabled);
    void ResultsEnableList();
    void ResultsDrwScrBar();
    void ResultsSetScrPointer();


    // The caption texts and their x on the window (twips), k = 1..5.
    static QString CaptionText(int k);
    static int CaptionLeft(int k);
    // The flight that a release at x (list picture twips) chooses, 0 for none.
    static int FlightAt(double x);

protected:
    void LodForm() override;
    std::optional<HoverText> HoverTextOf(int code) override;
    void IconCommand(int n) override;
    void DefaultCommand() override { CmpCtrWrkEdit(); }
    bool WindowKey(int& keyCode, int shift) override;
    bool ListCommandKey(int keyCode, int shift) override;
    std::vector<HotSpot> HotSpots() override;

    void OnLoad() override;
    void OnUnload(bool& cancel) override;

private:
    void MakeIcons();
    void MakeCaptions();
    void WireList();
    void PrintCaptions();
    void FillParts();
    void ListKeyDown(int& keyCode, int shift);
    void ListRelease(double x);
    void ListDoubleClick();
    bool RemoveCompetitor();
    void ShowRemoval(int sel);

    std::function<void(int&, int)> listKeys_;
    bool thumbHeld_ = false;
};

// The one results window (made on first use, never destroyed).
CmpCtr& CMP_CTR();

// The open flights and calculations windows show the current competitor and flight again.
void CmpCtrRefreshOthers();

// Makes the one results window and fills its slots of the kit (start-up calls it once).
void RegisterResultsWindow();

}  // namespace kvr
