#pragma once
// Copying the competitors of another contest into the empty current one: the modal list CMP_LOD
// of the contests that have competitors, in date order, and the copy itself.
#include "core/FormChrome.h"
#include "core/Globals.h"
#include "core/HelpKeys.h"
#include "core/HoverCodes.h"
#include "core/RecordList.h"
#include "core/WorkIcons.h"

#include <optional>
#include <utility>
#include <vector>

namespace kvr {

class CmpLod : public ChromeForm {
public:
    CmpLod();

    // The list's own record (its row count is kept in NrwCmpLod), the x of the description
    // column, the hover code, the icon strip and the drawn list.
    WrkLst lst;
    int LftTxt = 0;
    HoverCode hover{IdxHov};
    WorkIcons icons{*this};
    RecordList list;

    // The window's operations by their names.
    void CmpLodDrwScrPointer(int SETx);
    void CmpLodLodForm();
    void CmpLodDrwFrame(int RECx, int SETx) { list.DrwFrame(RECx, SETx); }
    void CmpLodSizForm(int NRWlst) { list.SizForm(NRWlst); }
    void CmpLodSetInfText(int IDXx) { SetInfText(IDXx); }
    void CmpLodWrkLoad();
    void CmpLodWrkHelp(const QString& TAGx);
    void CmpLodShwRecList() { list.ShwRecList(); }
    void CmpLodShwRecord(int RECx, int YY);

    // Reads the contests with competitors into the lines and preselects one. False when there
    // is nothing to show: no such contest (the message is shown) or the read failed (reported).
    bool CmpLodReadContests();
    // The contest the load command chose (0: none); taken once by ShowCmpLod.
    int TakeChosen() { return std::exchange(chosen_, 0); }

    void SetInfText(int code) override { hover.SetInfText(code); }

protected:
    void OnLoad() override { CmpLodLodForm(); }
    void OnUnload(bool& cancel) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnKeyDown(int& keyCode, int shift) override;
    void OnKeyUp(int& keyCode, int shift) override { list.WindowKeyUp(); }
    void OnMouseMove(int button, int shift, double x, double y) override;
    void OnHeaderDragEnd() override { list.RecLstPct.SetFocus(); }
    void SetHoverLook(int, int) override {}

private:
    std::optional<HoverText> TextOf(int code);
    std::vector<HotSpot> HotSpots();
    int chosen_ = 0;
};

// The one copy list.
CmpLod& CMP_LOD();

// Reads the contests with competitors and shows the list modal; without one it shows "- No
// Contests with Competitors stored -" and no list. A contest chosen there has its competitors
// copied once the list has closed (CmpCtrImpCompetitors).
void ShowCmpLod();

// Copies the competitors of contest SRCcnt (start numbers, names, name additions; result and
// place 0, no flights) into the current contest, which has none, and fills the results list
// with them. All rows are stored or none: a failure leaves the list empty again.
void CmpCtrImpCompetitors(int SRCcnt);

}  // namespace kvr
