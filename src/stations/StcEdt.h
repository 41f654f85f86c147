#pragma once
// The station editor STC_EDT: one station of the current contest, modal, for ModEdt "INSERT"
// (a new station) or "UPDATE" (the selected one); with it the instrument type list STC_LST.
//
// Its ten fields hold the station's type, scales, readings and distance; saving checks the
// precisions and the distance, keeps one set of scale values per type name across the
// database, stores the row of kvr_stc and brings the station list, the station arrays and the
// geometry up to date. The check plan draws the site with the typed values without storing.
#include "core/FieldEditor.h"

namespace kvr {

class StcEdt : public FieldEditor {
public:
    StcEdt();

    // The editor's operations by their names.
    void StcEdtLodForm();
    void StcEdtSetFocus(int INPx) { SetFocus(INPx); }
    int StcEdtVerInpKey(int IDXx, int KEYx) { return VerInpKey(IDXx, KEYx); }
    void StcEdtSetInfText(int IDXx) { SetInfText(IDXx); }
    void StcEdtWrkHelp(const QString& TAGx) { WrkHelp(TAGx); }
    // The instrument type list; the check plan with the typed values; saving.
    void StcEdtWrkSelect();
    void StcEdtWrkLook();
    void StcEdtWrkSave() { WrkSave(); }

    void SetInfText(int code) override;

    // Set by a stored change of geometry while flights exist: the contest is recalculated once
    // the editor has closed (ShowStcEdt).
    bool RecalcAfterClose = false;

protected:
    void OnLoad() override { StcEdtLodForm(); }
    void FillFields() override;
    QString IdleText() override;
    std::optional<HoverText> IconText(int n) override;
    void IconCommand(int n) override;
    bool SaveWork(int& failField) override;
    void OnKeyDown(int& keyCode, int shift) override;

private:
    // Storing, after every check passed; false when nothing was stored (the message is shown
    // or left in TxtMsg).
    bool StcEdtWrkInsert();
    bool StcEdtWrkUpdate();
    // The stations window after a station was stored.
    void ShowStoredStation(bool scrollBar);
    // Element i of the stored-value arrays and line i of the station list from the fields.
    void StoreInArrays(int i);
    QString StationLine();
    // In German the first point of fields 3 to 10 becomes a comma again (their display form).
    void RestoreCommas();
    bool inUpdate() const;
};

// The one station editor.
StcEdt& STC_EDT();

// Shows the editor modal for ModEdt; returns when it closed (a recalculation it asked for has
// run then).
void ShowStcEdt();

}  // namespace kvr
