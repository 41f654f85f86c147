#pragma once
// The import window CNT_IMP: the contest data files of a directory, importing one into the
// database or deleting one.
#include "core/FormChrome.h"
#include "core/Globals.h"
#include "core/HelpKeys.h"
#include "core/HoverCodes.h"
#include "core/RecordList.h"
#include "core/WorkIcons.h"

#include <optional>
#include <vector>

namespace kvr {

// The directory the import list reads; kept while the program runs, not stored.
extern QString& DirImp;

class CntImp : public ChromeForm {
public:
    CntImp();

    // The list's own record (its row count is kept in NrwCntImp); per line the file's full
    // path and the text of its [CONTEST] section as the list found it.
    WrkLst lst;
    LineStore FilImp, HdrImp;
    int LftTxt = 0;  // x of the description column
    HoverCode hover{IdxHov};
    WorkIcons icons{*this};
    RecordList list;
    ui::Image DirImg{*this};
    ui::TextBox InpTxt{*this};

    // The window's operations by their names.
    void CntImpSizForm(int NRWlst) { list.SizForm(NRWlst); }
    void CntImpLodForm();
    void CntImpDrwFrame(int RECx, int SETx) { list.DrwFrame(RECx, SETx); }
    void CntImpSetInfText(int IDXx) { SetInfText(IDXx); }
    void CntImpLodCntList();
    void CntImpWrkImport();
    void CntImpWrkDelete();
    void CntImpWrkHelp(const QString& TAGx);
    void CntImpShwRecList() { list.ShwRecList(); }
    void CntImpShwRecord(int RECx, int YY);

    // While the window shows the hourglass its hover code stays as it is.
    void SetInfText(int code) override;
    bool Busy() const { return busy_; }

protected:
    void OnLoad() override { CntImpLodForm(); }
    void OnUnload(bool& cancel) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnKeyDown(int& keyCode, int shift) override;
    void OnKeyUp(int& keyCode, int shift) override { list.WindowKeyUp(); }
    void OnMouseMove(int button, int shift, double x, double y) override;
    void OnHeaderDragEnd() override;
    void SetHoverLook(int, int) override {}

private:
    std::optional<HoverText> TextOf(int code);
    std::vector<HotSpot> HotSpots();
    void SetBusy(bool on);
    void ReadDirectory();
    void FilterTyped(int& keyAscii);
    void ShowNoLines();
    void FocusList();
    bool busy_ = false;
    // What a paste has typed so far (its characters reach the box together at its end).
    QString typed_;
};

// The one import window.
CntImp& CNT_IMP();

// Shows the window modal; leaves the index the imported contest received in IdxImp (0: none).
void ShowCntImp();

}  // namespace kvr
