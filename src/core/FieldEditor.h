#pragma once
// The modal field editors (contest, competitor, station editors, tolerances window): labelled
// input fields on a light grey window with a save icon, an info icon, a close box and an info
// panel. The field holding the highlight is marked; characters are filtered by the field's
// value format; a value is checked and normalised when its field is left and again on saving;
// each field has a help text and a second one for an invalid value. An editor derives from
// FieldEditor, describes its fields and rules, and supplies its own checks and database work.
#include "core/FormChrome.h"
#include "core/HoverCodes.h"
#include "core/WorkIcons.h"

#include <QString>

#include <optional>
#include <vector>

namespace kvr {

// One input field: caption (drawn), long name (in messages), value format code, required flag,
// maximum length and the place of its text box (twips; width and height of the box).
struct FieldLayout {
    QString caption;
    QString name;
    QString format;
    int required = 0;
    int maxLength = 0;
    double left = 0, top = 0, width = 1500, height = 240;
    bool captionLeft = false;  // left of the field (with ":"), else above it
};

// Which characters a field takes (by editor).
enum class KeyRule { Contest, Competitor, Station, Tolerances };

// What distinguishes the four editors.
struct EditorRules {
    KeyRule keys = KeyRule::Contest;
    bool validateEmpty = false;      // an empty field is checked when left
    bool caretToStart = false;       // the caret goes to the start on highlight
    bool allRequired = false;        // every field must be filled on saving
    bool focusCloseBoxOnNone = true; // SetFocus(0) gives the focus to the close-box frame
    bool focusBeforeMessage = false; // a failed save gives the focus before the message
    bool hideCoverOnMove = true;     // a pointer move over the window hides the grey cover
    bool activationFocus = false;    // activation first gives the keyboard focus to CurInp
    bool activation = true;          // activation runs SetFocus(CurInp)
    bool insertHeader = true;        // INSERT mode shows the header's lower title
    bool unloadDisables = true;      // the window takes no input while it closes
    bool unloadHidesCover = true;    // and hides the grey cover first
    int firstField = 1;              // first field to hold the highlight
    // The Ctrl+Tab cycle: work icons in order, then the close box.
    std::vector<int> cycleIcons{45, 48};
    double iconHotSpotY = 360;
    // The position globals the window's place is kept in.
    int* posLeft = nullptr;
    int* posTop = nullptr;
};

class FieldEditor : public ChromeForm {
public:
    // An editor whose header image lies on the window itself (no header box) passes its parts.
    explicit FieldEditor(ChromeParts parts = {});

    // The fields, 1..NbrInp (element 0 unused) and the field holding the highlight.
    int NbrInp = 0;
    ui::ControlArray<ui::TextBox> InpTxt{*this};
    ui::ControlArray<ui::Image> CptImg{*this};
    std::vector<QString> NamInp, FmtInp;
    std::vector<int> ReqInp, ErrInp;
    int CurInp = 0;

    WorkIcons icons{*this};
    HoverCode hover{IdxHov};

    // SetInfText of the editor.
    void SetInfText(int code) override;
    // Moves the highlight to field INPx (0: none), validating the field it leaves.
    using ui::Form::SetFocus;
    void SetFocus(int INPx);
    // The key filter for a character typed into field IDXx: the character to type, 0 when
    // swallowed.
    int VerInpKey(int IDXx, int KEYx);
    // The help of field i, and WrkHelp of the editor.
    void FieldHelp(int i);
    void WrkHelp(const QString& TAGx);
    // Checks every field and stores (WrkSave); the editor closes itself on success.
    void WrkSave();
    // The field i's text (for the editor's own work).
    QString Text(int i) { return InpTxt[i].Text(); }

protected:
    EditorRules rules;

    // Lays the editor out (run by its Load): the window of W x H at its stored place, header,
    // close box, icons (icons adds extra icons before 45 and 48), fields, frames and captions,
    // the info panel and the idle text.
    void LayEditor(double W, double H, const std::vector<FieldLayout>& fields,
                   const std::vector<int>& extraIcons = {});

    // What each editor supplies.
    virtual void FillFields() {}
    // The idle text (hover 0) and the texts of the editor's icons (hover 200 + n).
    virtual QString IdleText() { return QString(); }
    virtual std::optional<HoverText> IconText(int n) { return std::nullopt; }
    // Commands of icons other than 45 and 48.
    virtual void IconCommand(int n) {}
    // The editor's own checks and database work after every field passed; on failure TxtMsg
    // holds the message and failField the field to return to (the highlighted one by default).
    virtual bool SaveWork(int& failField) { return true; }
    // The messages of a field that failed on saving.
    virtual QString EmptyMessage(int i);
    virtual QString ErrorMessage(int i, const QString& error);

    void OnActivate() override;
    void OnUnload(bool& cancel) override;
    void OnKeyDown(int& keyCode, int shift) override;
    void OnMouseDown(int button, int shift, double x, double y) override;
    void OnMouseMove(int button, int shift, double x, double y) override;
    void OnHeaderDragEnd() override;

private:
    std::optional<HoverText> TextOf(int code);
    void RunIcon(int n);
    void PaintMark(int k, ui::Color c);
};

}  // namespace kvr
