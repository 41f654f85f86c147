#pragma once
// The instrument type list STC_LST: every distinct combination of type name and scale values
// stored in kvr_stc (free rows and other contests too), modal above the station editor; using
// a line copies its type into the editor's fields 2 to 6.
#include "core/FormChrome.h"
#include "core/Globals.h"
#include "core/HelpKeys.h"
#include "core/HoverCodes.h"
#include "core/RecordList.h"
#include "core/WorkIcons.h"

namespace kvr {

class StcLst : public ChromeForm {
public:
    StcLst();

    // The list's own record: its lines, column stops, top and selection; the row count is
    // kept in NrwStcLst.
    WrkLst lst;
    HoverCode hover{IdxHov};
    WorkIcons icons{*this};
    RecordList list;
    ui::ControlArray<ui::Image> CptImg{*this};

    // The window's operations by their names.
    void StcLstShwRecord(int RECx, int YY);
    void StcLstShwRecList() { list.ShwRecList(); }
    void StcLstSizForm(int NRWlst) { list.SizForm(NRWlst); }
    void StcLstLodForm();
    void StcLstDrwFrame(int RECx, int SETx) { list.DrwFrame(RECx, SETx); }
    void StcLstSetInfText(int IDXx) { SetInfText(IDXx); }
    void StcLstWrkLoad();
    void StcLstWrkHelp(const QString& TAGx);
    // Reads the types into the lines. False when there is nothing to show: no type stored
    // (the message is shown) or the query failed (reported).
    bool StcLstReadTypes();

    void SetInfText(int code) override { hover.SetInfText(code); }

protected:
    void OnLoad() override { StcLstLodForm(); }
    void OnUnload(bool& cancel) override;
    void OnKeyDown(int& keyCode, int shift) override;
    void OnKeyUp(int& keyCode, int shift) override { list.WindowKeyUp(); }
    void OnMouseMove(int button, int shift, double x, double y) override { hover.Set(0); }
    void OnHeaderDragEnd() override { list.RecLstPct.SetFocus(); }
    void SetHoverLook(int, int) override {}

private:
    std::optional<HoverText> TextOf(int code);
    std::vector<HotSpot> HotSpots();
};

// The one type list.
StcLst& STC_LST();

// Reads the types and shows the list modal; without a type it shows "- No MeasuringStations
// stored -" and no list.
void ShowStcLst();

// Field k of a list line: the text before the character with code k, after the one with
// code k - 1 (empty when the line has no such field).
QString StcLineField(const QString& line, int k);

}  // namespace kvr
