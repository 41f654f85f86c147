#pragma once
// The contest list CNT_LST: the live contests by date, to load one, delete one, export one to a
// contest data file or import one from such a file.
#include "core/FormChrome.h"
#include "core/Globals.h"
#include "core/HelpKeys.h"
#include "core/HoverCodes.h"
#include "core/RecordList.h"
#include "core/WorkIcons.h"

#include "platform/base/Slot.h"

#include <optional>
#include <vector>

namespace kvr {

// What the list calls outside its own files: the import window and the export (their own
// windows and files), and the loading of the current contest, which stands above the contests.
struct CntLstSlots {
    CntLstSlots();

    // CNT_IMP, modal; leaves the imported contest's index in IdxImp.
    Slot<void()> importWindow;
    // The export of contest CNTx by the list FRMx.
    Slot<void(ChromeForm& FRMx, int CNTx)> exportFile;
    // LodContest: the current contest IdxCnt loaded again (after an import replaced it).
    Slot<void()> loadContest;
};

CntLstSlots& CntLstCalls();

class CntLst : public ChromeForm {
public:
    CntLst();

    // The list's own record: its lines (" 3" + Chr(20) + date + Tab + description), top and
    // selection; the row count is kept in NrwCntLst.
    WrkLst lst;
    // x of the description column inside the list picture.
    int LftTxt = 0;
    HoverCode hover{IdxHov};
    WorkIcons icons{*this};
    RecordList list;

    // The window's operations by their names.
    void CntLstSizForm(int NRWlst) { list.SizForm(NRWlst); }
    void CntLstLodForm();
    void CntLstDrwFrame(int RECx, int SETx) { list.DrwFrame(RECx, SETx); }
    void CntLstSetInfText(int IDXx) { SetInfText(IDXx); }
    void CntLstWrkLoad();
    void CntLstWrkExport();
    void CntLstWrkImport();
    void CntLstWrkDelete();
    void CntLstWrkHelp(const QString& TAGx);
    void CntLstShwRecList() { list.ShwRecList(); }
    void CntLstShwRecord(int RECx, int YY);

    // Reads the live contests into the lines; the line of contest `select` becomes the
    // selection (the last line when there is none). False, with the lines as they were, when
    // the table cannot be read (reported).
    bool CntLstReadLines(int select);

    // The contest index of line i (0 when there is none).
    int ContestOf(int i) const;

    void SetInfText(int code) override { hover.SetInfText(code); }

    // Set by an import that replaced the current contest: it is loaded again once the list has
    // closed.
    bool ReloadAfterClose = false;
    // The current contest when the list was built: should it be deleted and its index come back
    // with an import, loading that index must still load (the bar sees no change of IdxCnt).
    int CurrentAtLoad = 0;

protected:
    void OnLoad() override { CntLstLodForm(); }
    void OnUnload(bool& cancel) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnKeyDown(int& keyCode, int shift) override;
    void OnKeyUp(int& keyCode, int shift) override;
    void OnMouseMove(int button, int shift, double x, double y) override;
    void OnHeaderOtherButton(int button) override;
    void OnHeaderDragEnd() override { list.RecLstPct.SetFocus(); }
    void SetHoverLook(int, int) override {}

private:
    std::optional<HoverText> TextOf(int code);
    std::vector<HotSpot> HotSpots();
    void RunIcon(int n);
    // The strip and the pointer back at rest after a command.
    void AtRest(int icon);
    // Shows the page so that the selection is on it, with the scroll bar when it is needed.
    void ShowSelection();
    bool DeleteRows(int n);
};

// The one contest list.
CntLst& CNT_LST();

// Shows the list modal; returns when it closed (IdxCnt may have changed). A contest table that
// cannot be read is reported and shows no list.
void ShowCntLst();

// For the import window, which opens above the list: whether the list is shown, the width of
// its list picture (that of an empty contest table, 6210 + 180, when it is not shown), and a
// text in its info panel in the given ink.
bool CntLstIsShown();
double CntLstListWidth();
void CntLstInfo(const QString& text, ui::Color ink);

}  // namespace kvr
