/*
 * Runs a window of labelled input fields from layout to saving. LayEditor builds it from a field
 * list and the rules and must run before a field is used, since it sizes the per-field tables. The
 * keyboard focus of a box and the highlight in CurInp are kept in step: a box's focus event moves
 * the highlight through SetFocus. Both SetFocus and WrkSave send text through VerInpValue, which
 * returns the normalised value and reports an error in the shared TxtMsg. Leaving a field just
 * records the error in ErrInp; saving stops at the first one and shows it.
 */
#include "FieldEditor.h"

#include "core/Colours.h"
#include "core/Language.h"
#include "core/Globals.h"
#include "core/HelpKeys.h"
#include "core/InfoPanel.h"
#include "core/KvrDmy.h"
#include "core/Messages.h"
#include "core/ValueFormats.h"
#include "core/WorkPictures.h"

#include "platform/ui/Env.h"
#include "platform/ui/Keys.h"

#include <utility>

namespace kvr {

namespace {

using colour::Black;
using colour::Grey;
using colour::Red;
using colour::White;
// Distance in twips between neighbouring work icons: with two extra icons at 0 and 450, icon 45
// starts at 900 and icon 48 at 1350.
constexpr double IconWidth = 450;

}  // namespace

// Connects hover and icons to each other and to this editor through pointers and lambdas that hold
// this, so the object must stay at one address.
FieldEditor::FieldEditor(ChromeParts parts) : ChromeForm(parts) {
    SetBackColor(ColBckPas);
    // OnKeyDown takes Enter, Escape and the Ctrl and Alt combinations wherever the focus is, so
    // the window has to see keys ahead of its boxes.
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    dragRules.hideCover = true;
    hover.textOf = [this](int c) { return TextOf(c); };
    hover.write = [this](const QString& t) { WrtInfText(*this, t); };
    hover.icons = &icons;
    hover.boxCount = 1;
    hover.boxLook = [this](int i, int look) { ShowCloseBoxLook(i, look); };
    icons.hover = &hover;
    icons.command = [this](int n) { RunIcon(n); };
    if (HasInfoPanel()) hover.panel = &InfPnlPct();
}

void FieldEditor::SetInfText(int code) { hover.SetInfText(code); }

// Codes strictly between IconBase and Caption belong to icons and reach IconText with the base
// taken off. A code without a text gives nullopt, which is not the same as the empty string
// IdleText returns by default.
std::optional<HoverText> FieldEditor::TextOf(int code) {
    switch (code) {
    case hov::Idle: return HoverText{IdleText()};
    case hov::Header: return HoverText{QStringLiteral("Move Window  [ Alt + <- | -> ]")};
    case hov::Caption:
        return HoverText{rules.keys == KeyRule::Station
                             ? QStringLiteral("Click to get Information about DataField or "
                                              "press  [ F1 ]")
                             : QStringLiteral("Click to get Information about DataField")};
    case hov::CloseBox: return HoverText{QStringLiteral("Cancel  [ Esc ]")};
    default: break;
    }
    if (code > hov::IconBase && code < hov::Caption) return IconText(code - hov::IconBase);
    return std::nullopt;
}

// ---- layout ---------------------------------------------------------------------------------

void FieldEditor::LayEditor(double W, double H, const std::vector<FieldLayout>& fields,
                            const std::vector<int>& extraIcons) {
    // The stored place is pulled back so that the right and bottom edges stay on the screen: on a
    // screen 15000 wide, a stored left of 12000 and a W of 6000 give 9000. Without a position
    // pointer the window starts at 0.
    double left = rules.posLeft ? *rules.posLeft : 0, top = rules.posTop ? *rules.posTop : 0;
    if (left + W > ui::ScreenWidth()) left = ui::ScreenWidth() - W;
    if (top + H > ui::ScreenHeight()) top = ui::ScreenHeight() - H;
    SetFrmFrame(*this, left, top, W, H);

    if (ui::PictureBox* hdr = HdrPct()) {
        hdr->Move(210, 120);
        // The box clips the picture, so raising it by 495 twips brings the lower title into view.
        if (rules.insertHeader && ModEdt == QLatin1String("INSERT")) HdrImg().SetTop(-495);
    } else {
        HdrImg().Move(210, 120);
    }
    PlaceCloseBox();

    double x = 0;
    for (int n : extraIcons) {
        icons.Add(n, WorkIconPicture(n), x);
        x += IconWidth;
    }
    icons.Add(45, WorkIconPicture(45), x);
    icons.Add(48, WorkIconPicture(48), x + IconWidth);
    for (int n : icons.WrkCtrImg.Indexes()) SetCustomPointer(icons.WrkCtrImg[n]);
    // Uses the left edge of the close box, so PlaceCloseBox must have run before.
    icons.Place(HasCloseBox() ? WinCtrPct().Left() : W, 300, BackColor());

    NbrInp = int(fields.size());
    // One element more than there are fields, because fields count from 1 here and the layout list
    // from 0. Assigning also wipes the error flags of an earlier layout.
    NamInp.assign(size_t(NbrInp + 1), QString());
    FmtInp.assign(size_t(NbrInp + 1), QString());
    ReqInp.assign(size_t(NbrInp + 1), 0);
    ErrInp.assign(size_t(NbrInp + 1), 0);
    SetAutoRedraw(true);
    for (int i = 1; i <= NbrInp; ++i) {
        const FieldLayout& s = fields[size_t(i - 1)];
        NamInp[size_t(i)] = s.name;
        FmtInp[size_t(i)] = s.format;
        ReqInp[size_t(i)] = rules.allRequired ? 1 : s.required;

        ui::TextBox& box = InpTxt[i];
        // The boxes outlive an unload: a reopened editor must not show what was typed before.
        box.SetText(QString());
        box.SetBorderStyle(ui::BorderStyle::None);
        box.SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 9.75, true});
        box.SetMaxLength(s.maxLength);
        box.Move(s.left, s.top, s.width, s.height);
        box.SetBackColor(ColBckPas);
        box.SetForeColor(ColTxtPas);
        // The test keeps a box that regains the keyboard focus while it still holds the highlight
        // from being checked and repainted again.
        box.onGotFocus = [this, i] {
            if (i != CurInp) SetFocus(i);
        };
        box.onKeyPress = [this, i](int& key) { key = VerInpKey(i, key); };
        box.onKeyDown = [this, i](int& key, int shift) {
            if (key == ui::key::F1 && shift == 0) FieldHelp(i);
        };

        // The sunken frame around the field.
        const double L = s.left - 150, T = s.top - 30, R = s.left + s.width + 15,
                     B = s.top + s.height + 15;
        // Grey above and left, white below and right make the field look sunken. A box at left
        // 1500, top 600, 1500 x 240 gets L 1350, T 570, R 3015 and B 855; the 150 twips at the
        // left leave room for the mark of PaintMark.
        Line(L, T, R, T, Grey);
        Line(L, T, L, B - 15, Grey);
        Line(L, B, R, B, White);
        Line(R, B, R, T, White);

        // The caption, embossed: white first, black over it.
        ui::Image& cpt = CptImg[i];
        if (s.captionLeft) {
            // The width is measured with the colon included, so the caption ends 60 twips before
            // the frame whatever its length.
            const QString text = s.caption + QStringLiteral(":");
            const double w = TextWidth(text);
            const double x0 = L - w - 60;
            SetForeColor(White);
            SetCurrentX(x0 + 15);
            SetCurrentY(T + 75);
            Print(text, false);
            SetForeColor(Black);
            SetCurrentX(x0);
            SetCurrentY(T + 60);
            Print(text, false);
            cpt.Move(x0, T + 60, w, TextHeight(text));
        } else {
            SetForeColor(White);
            SetCurrentX(L + 105);
            SetCurrentY(T - 210);
            Print(s.caption, false);
            SetForeColor(Black);
            SetCurrentX(L + 90);
            SetCurrentY(T - 225);
            Print(s.caption, false);
            cpt.Move(L + 90, T - 225, TextWidth(s.caption), TextHeight(s.caption));
        }
        // The image covers exactly the printed caption and gives it a pointer, a click and a hover
        // text, which drawn text cannot have.
        SetCustomPointer(cpt);
        cpt.onClick = [this, i] { FieldHelp(i); };
        cpt.onMouseMove = [this](int, int, double, double) { hover.Set(hov::Caption); };
    }

    // Runs after the boxes were emptied and the formats stored, so the values an editor fills in
    // are kept.
    FillFields();
    DrwInfPanel(*this);
    SetInfText(hov::Idle);
    // Just records the field. The mark is painted when OnActivate calls SetFocus(CurInp).
    CurInp = rules.firstField;
}

// ---- highlight ------------------------------------------------------------------------------

void FieldEditor::PaintMark(int k, ui::Color c) {
    ui::TextBox& box = InpTxt[k];
    const double l = box.Left(), t = box.Top(), w = box.Width(), h = box.Height();
    const bool keep = AutoRedraw();
    SetAutoRedraw(true);
    // A low box gets a strip 120 twips wide at its left, so one at left 1500 is marked from 1380
    // to 1500. A box higher than 300 gets the whole area behind it filled, which shows as a
    // border.
    if (h <= 300)
        FilledBox(l - 120, t, l, t + h - 15, c);
    else
        FilledBox(l - 120, t, l + w, t + h + 30, c);
    SetAutoRedraw(keep);
}

// Moves the highlight, not the keyboard focus. INPx may equal CurInp, as on activation: the field
// is then checked, normalised and marked again.
void FieldEditor::SetFocus(int INPx) {
    const int k = CurInp;
    if (k > 0 && k <= NbrInp) {
        PaintMark(k, ColBckPas);
        ui::TextBox& box = InpTxt[k];
        box.SetBackColor(ColBckPas);
        const QString text = box.Text();
        // Just a text without a single character skips the check here; blanks go through
        // VerInpValue.
        if (text.isEmpty() && !rules.validateEmpty) {
            box.SetForeColor(ColTxtPas);
            ErrInp[size_t(k)] = 0;
        } else {
            // A message still waiting to be shown (a failed save moves the focus before its
            // message) must neither mark this field nor be lost by its check.
            const QString pending = std::exchange(TxtMsg, QString());
            box.SetText(VerInpValue(text, FmtInp[size_t(k)]));
            const bool invalid = !TxtMsg.isEmpty();
            TxtMsg = pending;
            if (invalid) {
                // Left invalid: no message now, the text turns red and its help changes.
                box.SetForeColor(Red);
                ErrInp[size_t(k)] = 1;
            } else {
                box.SetForeColor(ColTxtPas);
                ErrInp[size_t(k)] = 0;
            }
        }
    }
    // Stored before the range test, so a value outside 1..NbrInp means that no field is
    // highlighted. Other methods test the range before they use CurInp as an index.
    CurInp = INPx;
    if (INPx <= 0 || INPx > NbrInp) {
        if (rules.focusCloseBoxOnNone && HasCloseBox()) WinCtrPct().SetFocus();
        return;
    }
    PaintMark(INPx, ColBckAct);
    ui::TextBox& box = InpTxt[INPx];
    box.SetBackColor(ColBckAct);
    // Replaces the red of an invalid text while its field is highlighted; the check on leaving
    // brings it back if the value is still wrong.
    box.SetForeColor(ColTxtAct);
    if (rules.caretToStart) box.SetSelStart(0);
}

// ---- keys -----------------------------------------------------------------------------------

int FieldEditor::VerInpKey(int IDXx, int KEYx) {
    // These keys must not end up in the text; Enter and Escape are acted on in OnKeyDown. Other
    // codes below 32, such as backspace (8), pass so that editing works.
    if (KEYx == 13 || KEYx == 10 || KEYx == 27 || KEYx == 127) return 0;
    if (KEYx < 32) return KEYx;
    // The first three letters of the format choose the filter. A field number out of range gives
    // an empty format, which matches none of them.
    const QString fmt = IDXx >= 1 && IDXx <= NbrInp ? FmtInp[size_t(IDXx)].left(3) : QString();
    const auto swallowWithBeep = [] {
        ui::Beep();
        return 0;
    };
    // A typed space clears the whole box and is itself swallowed.
    const auto blankEmpties = [&]() {
        InpTxt[IDXx].SetText(QString());
        return 0;
    };
    const auto only = [&](const char* set) {
        return QString::fromLatin1(set).contains(QChar(KEYx)) ? KEYx : swallowWithBeep();
    };
    const auto nameOrText = [&]() {
        if (fmt == QLatin1String("NAM") &&
            QStringLiteral("0123456789/:;+><=(){}@").contains(QChar(KEYx)))
            return swallowWithBeep();
        if (fmt == QLatin1String("TXT") && KEYx == '\'') return 146;
        return KEYx;
    };
    switch (rules.keys) {
    case KeyRule::Contest:
        // Characters of a date field are not filtered in this editor; VerInpValue judges the
        // finished text.
        if (fmt == QLatin1String("DTM")) return KEYx == ' ' ? blankEmpties() : KEYx;
        return nameOrText();
    case KeyRule::Competitor:
        if (fmt == QLatin1String("NBR") || fmt == QLatin1String("DTM")) {
            // The space is in both sets so that it gets past only() without a beep and can then
            // empty the field.
            const char* set = fmt == QLatin1String("NBR") ? "0123456789 " : ".0123456789 ";
            if (only(set) == 0) return 0;
            return KEYx == ' ' ? blankEmpties() : KEYx;
        }
        return nameOrText();
    case KeyRule::Station:
        // Field 2 takes free text. For the others the space is handled before only(), whose set
        // lacks it and would answer with a beep.
        if (IDXx == 2) return KEYx;
        if (KEYx == ' ') return blankEmpties();
        return only("-0123456789,.");
    case KeyRule::Tolerances:
        if (KEYx == ' ') return blankEmpties();
        return only("0123456789");
    }
    return KEYx;
}

// Sets keyCode to 0 for the keys it uses up, before the action runs, because saving or unloading
// may close the window.
void FieldEditor::OnKeyDown(int& keyCode, int shift) {
    if (keyCode == ui::key::Return && shift == 0) {
        keyCode = 0;
        WrkSave();
        return;
    }
    if (keyCode == ui::key::Escape && shift == 0) {
        keyCode = 0;
        Unload();
        return;
    }
    if (keyCode == ui::key::Tab && shift == ui::kCtrlMask) {
        std::vector<HotSpot> cycle;
        // The list is built anew on each press; NextHotSpot goes on from IdxHov, and Ctrl+Enter
        // below acts on the spot found there.
        for (int n : rules.cycleIcons) cycle.push_back(IconSpot(icons, n, rules.iconHotSpotY));
        cycle.push_back(BoxSpot(*this));
        keyCode = 0;
        NextHotSpot(*this, IdxHov, cycle);
        return;
    }
    if (keyCode == ui::key::Return && shift == ui::kCtrlMask) {
        keyCode = 0;
        HotSpotAction(IdxHov, [this](int n) { RunIcon(n); }, [this](int) { Unload(); });
        return;
    }
    if (keyCode == ui::key::F1 && shift == 0) {
        // F1 in a field asks for that field's help (the field's own key event).
        if (CurInp > 0 && CurInp <= NbrInp && InpTxt[CurInp].HasFocus()) return;
        keyCode = 0;
        WrkHelp(QStringLiteral("0248"));
        return;
    }
    if (shift & ui::kAltMask) MovFrmByKey(*this, keyCode, shift);
}

// ---- help -----------------------------------------------------------------------------------

void FieldEditor::FieldHelp(int i) {
    if (i < 1 || i > NbrInp) return;
    // The error flag goes into the tag, so an invalid field opens its second help text.
    WrkHelp(FieldItemTag(i, ErrInp[size_t(i)]));
}

void FieldEditor::WrkHelp(const QString& TAGx) { kvr::WrkHelp(TagFrm, TAGx, &icons); }

// Reached both from a click on an icon and from Ctrl+Enter.
void FieldEditor::RunIcon(int n) {
    if (n == 45)
        WrkSave();
    else if (n == 48)
        WrkHelp(QStringLiteral("0248"));
    else
        IconCommand(n);
}

// ---- saving ---------------------------------------------------------------------------------

QString FieldEditor::EmptyMessage(int i) {
    return German() ? QStringLiteral("Das Feld «") + NamInp[size_t(i)] +
                          QStringLiteral("» darf nicht leer sein.")
                    : QStringLiteral("Field «") + NamInp[size_t(i)] +
                          QStringLiteral("» can not be empty.");
}

// An error "Wrong value" in a field named Club gives "Wrong value in Field «Club» -".
QString FieldEditor::ErrorMessage(int i, const QString& error) {
    return error + (German() ? QStringLiteral(" im Feld «") : QStringLiteral(" in Field «")) +
           NamInp[size_t(i)] + QStringLiteral("» -");
}

// Locks the window while it checks and stores. Success leaves through Unload; every failure
// reaches the lower part, which restores pointer, input and icon look.
void FieldEditor::WrkSave() {
    ui::Image* saveIcon = icons.Has(45) ? &icons.WrkCtrImg[45] : nullptr;
    icons.SetLook(45, 1);
    if (saveIcon) saveIcon->SetMousePointer(ui::MousePointer::Hourglass);
    SetEnabled(false);

    // Default field to return to if SaveWork fails without naming another.
    const int held = CurInp;
    int fail = 0;
    // TxtMsg is the checks' error channel: a text left from before would fail the first field.
    TxtMsg.clear();
    for (int i = 1; i <= NbrInp && fail == 0; ++i) {
        ui::TextBox& box = InpTxt[i];
        // A field of blanks is as empty as one without a character.
        if (box.Text().trimmed().isEmpty() && ReqInp[size_t(i)] == 1) {
            TxtMsg = EmptyMessage(i);
            fail = i;
            break;
        }
        // An empty field that is not required is checked here too, whatever validateEmpty says.
        // The normalised text is written back, so SaveWork reads values in their final form.
        box.SetText(VerInpValue(box.Text(), FmtInp[size_t(i)]));
        if (!TxtMsg.isEmpty()) {
            TxtMsg = ErrorMessage(i, TxtMsg);
            fail = i;
        }
    }
    if (fail == 0) {
        int failField = held;
        if (SaveWork(failField)) {
            Unload();
            return;
        }
        // SaveWork may name a field outside 1..NbrInp; focusField then leaves the focus alone.
        fail = failField;
    }

    if (saveIcon) SetCustomPointer(*saveIcon);
    auto focusField = [&] {
        if (fail >= 1 && fail <= NbrInp) InpTxt[fail].SetFocus();
    };
    if (rules.focusBeforeMessage) {
        // A disabled window cannot take the focus, so it is enabled first. The focus event may run
        // SetFocus, which keeps the waiting TxtMsg intact.
        SetEnabled(true);
        focusField();
    }
    if (!TxtMsg.isEmpty()) ShowMessage();
    SetEnabled(true);
    icons.SetLook(45, 0);
    // Needed in both cases, because the message takes the focus away.
    focusField();
}

// ---- window events --------------------------------------------------------------------------

void FieldEditor::OnActivate() {
    if (!rules.activation) return;
    // This focus event does nothing, as the box is already CurInp; the call below does the
    // marking.
    if (rules.activationFocus && CurInp >= 1 && CurInp <= NbrInp) InpTxt[CurInp].SetFocus();
    SetFocus(CurInp);
}

void FieldEditor::OnUnload(bool& cancel) {
    if (rules.unloadDisables) SetEnabled(false);
    if (rules.unloadHidesCover) HideCover();
    // LayEditor reads these values at the next opening, so the integers pointed to must outlive
    // the editor.
    if (rules.posLeft) *rules.posLeft = Left();
    if (rules.posTop) *rules.posTop = Top();
}

void FieldEditor::OnMouseDown(int button, int shift, double x, double y) { hover.Set(hov::Idle); }

void FieldEditor::OnMouseMove(int button, int shift, double x, double y) {
    if (rules.hideCoverOnMove) HideCover();
    hover.Set(hov::Idle);
}

// A click on the header may take the keyboard focus, so it goes back to the highlighted field.
void FieldEditor::OnHeaderDragEnd() {
    if (CurInp >= 1 && CurInp <= NbrInp) InpTxt[CurInp].SetFocus();
}

}  // namespace kvr
