#pragma once
// The error tolerances window STC_ERR: the five tolerances of the current contest, modal. A
// field editor with five two-digit fields; saving writes them into the contest's row of kvr_cnt
// and into HrzErr, VtcErr, MinDuo, NbrIgn and HghErr, asking first when flights of the contest
// are stored, which are then calculated again once the window has closed.
#include "core/FieldEditor.h"

#include <QImage>

namespace kvr {

class StcErr : public FieldEditor {
public:
    StcErr();

    // The roles of the field-editor convention under the window's own names.
    void StcErrLodForm();
    void StcErrSetFocus(int INPx) { SetFocus(INPx); }
    void StcErrSetInfText(int IDXx) { SetInfText(IDXx); }
    void StcErrWrkHelp(const QString& TAGx) { WrkHelp(TAGx); }
    int StcErrVerInpKey(int IDXx, int KEYx) { return VerInpKey(IDXx, KEYx); }
    // Checks the five fields and stores them (Enter, the save icon, Ctrl+Enter over it).
    void StcErrWrkSave();

    // What the window left for its opener when it closed: the flights are to be calculated
    // again; nothing had changed (the stations window takes the focus).
    bool RecalcDue() const { return recalcDue_; }
    bool NothingChanged() const { return nothingChanged_; }

protected:
    void OnLoad() override;
    void OnKeyDown(int& keyCode, int shift) override;
    void OnHeaderDragEnd() override {}
    QString IdleText() override;
    std::optional<HoverText> IconText(int n) override;

private:
    void RunIcon(int n);
    // The steps of saving after the fields passed; false with the field to return to.
    bool CountFlights(int& count);
    bool StoreTolerances(const int (&v)[6]);
    void BackToEditing(int field);

    bool recalcDue_ = false;
    bool nothingChanged_ = false;
};

// The one tolerances window.
StcErr& STC_ERR();

// The header picture of the window (its own drawing): 200 x 36 pixels.
const QImage& PictureStcErrHeader();

// Shows the window modal; returns when it closed (a recalculation it asked for has run then).
void ShowStcErr();

}  // namespace kvr
