#pragma once
// The competitor editor CMP_EDT: one competitor of the current contest, modal, for ModEdt
// "INSERT" (a new one) or "UPDATE" (the selected one).
//
// Its three fields hold start number, name and name addition. Saving checks that the start
// number and the name with its addition are free in the contest, writes the row of kvr_cmp
// (and moves the competitor's readings, pair results and flights to a changed start number)
// in one transaction, and then puts the competitor's line into the results list at its place
// by start number, its array elements with it.
#include "core/FieldEditor.h"

namespace kvr {

class CmpEdt : public FieldEditor {
public:
    CmpEdt();

    // The editor's operations by their names.
    void CmpEdtLodForm();
    void CmpEdtSetFocus(int INPx) { SetFocus(INPx); }
    int CmpEdtVerInpKey(int IDXx, int KEYx) { return VerInpKey(IDXx, KEYx); }
    void CmpEdtSetInfText(int IDXx) { SetInfText(IDXx); }
    void CmpEdtWrkHelp(const QString& TAGx) { WrkHelp(TAGx); }
    void CmpEdtWrkSave() { WrkSave(); }
    // Storing, after every field passed: false when nothing was stored (the conflict's message
    // is in TxtMsg, or the database's failure was reported).
    bool CmpEdtWrkInsert();
    bool CmpEdtWrkUpdate();

    // The start number a new competitor is offered: the contest's largest plus one, "001" in a
    // contest without competitors. Read before the editor opens; false when the read failed
    // (reported).
    bool ReadProposal();

protected:
    void OnLoad() override { CmpEdtLodForm(); }
    void FillFields() override;
    QString IdleText() override;
    std::optional<HoverText> IconText(int n) override;
    bool SaveWork(int& failField) override;
    QString EmptyMessage(int i) override;

private:
    bool inUpdate() const;
    // The list after a stored change: the scroll range, the rows, the other windows.
    void ShowStored(bool newLine);

    QString proposal_;
};

// The one competitor editor.
CmpEdt& CMP_EDT();

// Shows the editor modal for ModEdt; returns when it closed. A new competitor's proposal is
// read first: when that read fails the editor does not open.
void ShowCmpEdt();

// The messages of the two uniqueness tests, in the current language. `named` is the other
// competitor as the message names it; a null name leaves out the blank and the name.
QString StartNumberTakenText(const QString& number, const QString& name, bool nameIsNull);
QString NameTakenText(const QString& named, int number);

}  // namespace kvr
