#pragma once
// The stations work window STC_CTR (work window 1): the stations of the current contest, one
// row per station, the total horizontal error below the list, and the commands view, edit, add,
// remove, print, tolerances and help.
//
// The window's shared procedures, which other parts call while it is loaded (OpnWrk position 1
// "*"); outside that they draw nothing.
#include "core/WorkWindow.h"

#include <cstdint>

namespace kvr {

class StcCtr : public WorkWindow {
public:
    StcCtr();

    // Help targets over the ten column headers, and the panel of the total horizontal error.
    ui::ControlArray<ui::Image> CptImg{*this};
    ui::PictureBox ErrOmgPct{*this};

    // The window's operations.
    void StcCtrSizForm(int NRWlst) { list.SizForm(NRWlst); }
    void StcCtrDrwFrame(int RECx, int SETx) { list.DrwFrame(RECx, SETx); }
    void StcCtrSetInfText(int IDXx) { SetInfText(IDXx); }
    void StcCtrWrkDelete();
    void StcCtrWrkView();
    void StcCtrWrkEdit();
    void StcCtrWrkAdd();
    void StcCtrWrkSettings();
    void StcCtrWrkHelp(const QString& TAGx) { WrkHelp(TAGx); }
    void StcCtrWrkPrint();

    // The drawing behind the shared procedures below.
    void ShwRecord(int RECx, int32_t YY);
    void ShwHrzError();

    // Column k's header text and its left edge on the window (twips), as the layout prints it.
    static QString ColumnHeader(int k);
    static int ColumnHeaderLeft(int k);

protected:
    void LodForm() override;
    std::optional<HoverText> HoverTextOf(int code) override;
    void IconCommand(int n) override;
    void DefaultCommand() override { StcCtrWrkEdit(); }
    bool WindowKey(int& keyCode, int shift) override;
    bool ListCommandKey(int keyCode, int shift) override;
    std::vector<HotSpot> HotSpots() override;
    void PlaceBelowList(int listBottom) override;
    void BeforeUnload() override;
    void HidePanels() override;

private:
    void MakeIcons();
    void MakeCaptions();
    void MakeErrorPanel();
    void PrintColumnHeaders();
    void RemoveStation();
    bool StoreRemoval(int number, int remaining, bool readings);
    void ShowRemoval(int number, int remaining, bool readings);
};

// The one stations window (made on first use, never destroyed).
StcCtr& STC_CTR();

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
