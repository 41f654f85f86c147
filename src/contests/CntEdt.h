#pragma once
// The contest editor CNT_EDT: the head data of the current contest (ModEdt "UPDATE") or of a
// new one (ModEdt "INSERT"), modal.
//
// Its six fields hold title, location, date, category, director and jury president; saving
// keeps title, location, date and category unique among the stored contests, and a new contest
// takes the next contest index, a free row of kvr_cnt before an appended one, the tolerances
// and camera in memory, and becomes the current contest.
#include "core/FieldEditor.h"

#include <array>

namespace kvr {

class CntEdt : public FieldEditor {
public:
    CntEdt();

    // The editor's operations by their names.
    void CntEdtLodForm();
    void CntEdtSetFocus(int INPx) { SetFocus(INPx); }
    int CntEdtVerInpKey(int IDXx, int KEYx) { return VerInpKey(IDXx, KEYx); }
    void CntEdtSetInfText(int IDXx) { SetInfText(IDXx); }
    void CntEdtWrkHelp(const QString& TAGx) { WrkHelp(TAGx); }
    void CntEdtWrkSave() { WrkSave(); }

    // Reads the six values of the current contest for the UPDATE mode. False when the row
    // cannot be read or is not stored (reported).
    bool CntEdtReadContest();

protected:
    void OnLoad() override { CntEdtLodForm(); }
    void FillFields() override;
    QString IdleText() override;
    std::optional<HoverText> IconText(int n) override;
    bool SaveWork(int& failField) override;
    void OnKeyDown(int& keyCode, int shift) override;

private:
    bool inUpdate() const;
    // The stored contests other than `except` with the key of the fields; -1 when the test
    // could not be made (reported).
    int KeyHolders(int except);
    bool CntEdtWrkUpdate();
    bool CntEdtWrkInsert();

    std::array<QString, 6> stored_;
    bool read_ = false;
};

// The one contest editor.
CntEdt& CNT_EDT();

// Shows the editor modal for ModEdt; returns when it closed. In UPDATE mode a contest row that
// cannot be read is reported and shows no editor.
void ShowCntEdt();

}  // namespace kvr
