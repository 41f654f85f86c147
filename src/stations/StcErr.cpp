/*
 * Puts the contest's five error tolerances into a modal editor and carries accepted changes
 * through to the database and the globals. ShowStcErr opens the single window, loading fills the
 * fields from the globals, and Enter or the save icon runs StcErrWrkSave. Saving goes through
 * field checks, comparison, question, database row and globals in that order, and a stop at any
 * step before the end leaves the globals as they were. Two flags outlive the closing and tell
 * ShowStcErr what to do next. Messages, questions and the recordset travel through shared globals.
 */
#include "StcErr.h"

#include "StationsSlots.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/HelpKeys.h"
#include "core/Language.h"
#include "core/Messages.h"
#include "core/Pictures.h"
#include "core/ValueFormats.h"
#include "core/WorkWindows.h"
#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"
#include "platform/ui/Keys.h"

#include <QPainter>

namespace kvr {

namespace {

constexpr double WindowWidth = 6990, WindowHeight = 3600;

// The order is binding: the first entry is field 1, and Tolerance() and the columns in
// StoreTolerances follow the same sequence.
const std::vector<FieldLayout>& Fields() {
    static const std::vector<FieldLayout> f{
        {QStringLiteral("Maximum Difference in HorizontalAngels for a StationPair"),
         QStringLiteral("Maximum Difference in HorizontalAngels"), QStringLiteral("NBR_2_"), 0, 3,
         4800, 900, 510, 240, true},
        {QStringLiteral("Maximum Difference in VerticalAngles for a StationPair"),
         QStringLiteral("Maximum Difference in VerticalAngles"), QStringLiteral("NBR_2_"), 0, 3,
         5100, 1290, 510, 240, true},
        {QStringLiteral("Minimum Number of Pairs with valid measure results"),
         QStringLiteral("Minimum Number of Pairs with valid results"), QStringLiteral("NBR_2_"), 0,
         3, 5550, 1930, 510, 240, true},
        {QStringLiteral("Minimum Number of Pairs to ignore Minimum and Maximum Heights"),
         QStringLiteral("Minimum Number of Pairs to ignore Minimum and Maximum"),
         QStringLiteral("NBR_2_"), 0, 3, 5850, 2320, 510, 240, true},
        {QStringLiteral("Maximum Difference of HeightValues in  %  of the Result"),
         QStringLiteral("Maximum Difference of HeightValues"), QStringLiteral("NBR_2_"), 0, 3,
         6150, 2710, 510, 240, true},
    };
    return f;
}

// The five tolerance globals in field order (index 0 unused).
int* Tolerance(int i) {
    // Callers dereference the result without a test, so i must stay within 1 to 5; a sixth field
    // would need its own case here.
    switch (i) {
    case 1: return &HrzErr;
    case 2: return &VtcErr;
    case 3: return &MinDuo;
    case 4: return &NbrIgn;
    case 5: return &HghErr;
    default: return nullptr;
    }
}

QString RecalcQuestion() {
    return Lng("For current Contest I already calculated MeasureRelults."
               " Changes in ErrorDefinitions requires a completly new Calculation of all"
               " Flights of this Contest - proceed anyway?",
               "Für den Wettbewerb sind bereits Ergebnisse berechnet worden."
               " Die Änderung der FehlerBewertung erfordert"
               " eine NeuBerechnung sämtlicher Flüge. Sollen jetzt alle Flüge"
               " mit den geänderten Parametern neu berechnet werden?");
}

}  // namespace

// Drawn on the first call and kept, so later calls return a reference to the same image.
const QImage& PictureStcErrHeader() {
    static const QImage img = [] {
        QImage i = BlankPicture(200, 36);
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        // A sight with its tolerance rings: a bearing lies within them or not.
        const QPointF c(18, 18);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(128, 0, 0), 1.5));
        p.drawEllipse(c, 14, 14);
        p.setPen(QPen(QColor(255, 0, 0), 1));
        p.drawEllipse(c, 9, 9);
        p.drawEllipse(c, 4, 4);
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.drawLine(QPointF(2, 18), QPointF(34, 18));
        p.drawLine(QPointF(18, 2), QPointF(18, 34));
        p.setPen(QPen(QColor(255, 255, 0), 1.5, Qt::DashDotLine));
        p.drawLine(QPointF(6, 31), QPointF(28, 7));
        p.setFont(PictureFace(17));
        const QRectF text(42, 0, 158, 36);
        // The white copy goes down first, one pixel right and below; the blue text then covers
        // most of it and leaves a light edge.
        p.setPen(QColor(255, 255, 255));
        p.drawText(text.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("ErrorTolerances"));
        p.setPen(QColor(0, 0, 128));
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("ErrorTolerances"));
        return i;
    }();
    return img;
}

StcErr::StcErr() : FieldEditor(ChromeParts{false, 1, true}) {
    SetCaption(QStringLiteral("STC_ERR"));
    TagFrm = QStringLiteral("0211");
    // The captions are long; in the regular weight the longest ends within the window.
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, false});
    rules.keys = KeyRule::Tolerances;
    rules.validateEmpty = true;
    rules.caretToStart = true;
    rules.focusCloseBoxOnNone = false;
    rules.hideCoverOnMove = false;
    rules.activation = false;
    rules.insertHeader = false;
    rules.unloadDisables = false;
    rules.unloadHidesCover = false;
    rules.firstField = 1;
    // The rules receive the addresses of the position globals, not their present values.
    rules.posLeft = &LftStcErr;
    rules.posTop = &TopStcErr;
    // The header image is the drag handle; an image takes no keyboard focus, so dragging
    // leaves the typing where it was.
    HdrImg().SetPicture(PictureStcErrHeader());
    icons.command = [this](int n) { RunIcon(n); };
}

void StcErr::OnLoad() { StcErrLodForm(); }

// The same window object serves every opening, so both flags are reset here; a recalcDue_ left
// from an earlier save would otherwise start a recalculation after a mere cancel.
void StcErr::StcErrLodForm() {
    recalcDue_ = false;
    nothingChanged_ = false;
    LayEditor(WindowWidth, WindowHeight, Fields());
    // The info icon stands 570 from the save icon; the strip still ends 300 before the close box.
    icons.WrkCtrImg[48].SetLeft(570);
    icons.Place(WinCtrPct().Left(), 300, BackColor());
    for (int i = 1; i <= NbrInp; ++i) InpTxt[i].SetText(QString::number(*Tolerance(i)));
    // No activation step: the layout highlights the first field itself.
    CurInp = 0;
    SetFocus(rules.firstField);
    // From here on the window paints from its persistent image, and its Paint hides the cover.
    SetAutoRedraw(false);
}

QString StcErr::IdleText() { return QStringLiteral("Settings for ErrorHandlig ..."); }

std::optional<HoverText> StcErr::IconText(int n) {
    if (n == 45) return HoverText{QStringLiteral("Save Settings  [ Enter ]")};
    if (n == 48) return HoverText{QStringLiteral("Info about ErrorHandling")};
    return std::nullopt;
}

// Shared by the icon strip and by Ctrl+Enter over a hot spot, so both ways run the same command.
void StcErr::RunIcon(int n) {
    if (n == 45)
        StcErrWrkSave();
    else if (n == 48)
        StcErrWrkHelp(QStringLiteral("0248"));
}

// Handles the two Enter combinations itself and sets keyCode to 0 to mark them as used; other keys
// go on to FieldEditor.
void StcErr::OnKeyDown(int& keyCode, int shift) {
    if (keyCode == ui::key::Return && shift == 0) {
        keyCode = 0;
        StcErrWrkSave();
        return;
    }
    if (keyCode == ui::key::Return && shift == ui::kCtrlMask) {
        keyCode = 0;
        HotSpotAction(IdxHov, [this](int n) { RunIcon(n); }, [this](int) { Unload(); });
        return;
    }
    FieldEditor::OnKeyDown(keyCode, shift);
}

// ---- saving ---------------------------------------------------------------------------------

void StcErr::StcErrWrkSave() {
    if (!IsLoaded()) return;
    icons.Hold(45, 1);
    // Noted before the highlight is taken away, so that a refused question or a database error can
    // return to the field the user was in.
    const int held = CurInp;
    StcErrSetFocus(0);
    // The loop below takes a non-empty TxtMsg as failure, so a leftover text would reject a valid
    // first field.
    TxtMsg.clear();

    for (int i = 1; i <= NbrInp; ++i) {
        ui::TextBox& box = InpTxt[i];
        const QString& name = NamInp[size_t(i)];
        const QString text = box.Text();
        // Blank is tested before the minimum because it would also read as less than 1 and get the
        // wrong message. An entry of 0 reaches the second test and is told that the minimum is 1.
        if (text.trimmed().isEmpty()) {
            TxtMsg = QStringLiteral("Field «") + name + QStringLiteral("» is Not Null");
        } else if (Val(text) < 1) {
            TxtMsg = Lng(QStringLiteral("- Minimum Value for «") + name + QStringLiteral("» is 1 -"),
                         QStringLiteral("- Der MindestWert für «") + name +
                             QStringLiteral("» ist 1 -"));
        } else {
            // The checked text is written back to the box; if TxtMsg is filled after that, the
            // field's name is added to it.
            box.SetText(VerInpValue(text, FmtInp[size_t(i)]));
            if (!TxtMsg.isEmpty()) TxtMsg += QStringLiteral(" in »") + name + QStringLiteral("«");
        }
        // The first field that fails ends the save and gets the highlight. Fields before it keep
        // their rewritten text, but nothing has been stored yet.
        if (!TxtMsg.isEmpty()) {
            BackToEditing(i);
            return;
        }
    }

    // Index 0 stays unused so that v[i], field i and Tolerance(i) belong together. One differing
    // value is enough to make same false.
    int v[6] = {0, 0, 0, 0, 0, 0};
    bool same = true;
    for (int i = 1; i <= 5; ++i) {
        v[i] = ToInt16(Val(InpTxt[i].Text()));
        same = same && v[i] == *Tolerance(i);
    }
    // Without a change the database is not touched. The flag is set before Unload because
    // ShowStcErr reads it as soon as the modal call returns.
    if (same) {
        ShowMessage(Lng("- No changes noted -", "- Keine Änderung der aktuellen Einstellungen -"));
        nothingChanged_ = true;
        icons.Release(45, 0);
        Unload();
        return;
    }

    bool agreed = false;
    // Flights are counted only with at least two stations and one LstCmpCtr record. With a single
    // station the question is skipped, agreed stays false and the values are saved without a
    // recalculation.
    if (LstStcCtr.NbrRec >= 2 && LstCmpCtr.NbrRec > 0) {
        int flights = 0;
        if (!CountFlights(flights)) {
            BackToEditing(held);
            return;
        }
        if (flights > 0) {
            TxtAsk = RecalcQuestion();
            AskQuestion();
            // TxtAsk carries the question out and the answer back; anything but "+" returns to
            // editing with nothing stored.
            if (TxtAsk != QLatin1String("+")) {
                BackToEditing(held);
                return;
            }
            agreed = true;
        }
    }

    icons.WrkCtrImg[45].SetMousePointer(ui::MousePointer::Hourglass);
    SetEnabled(false);
    // The database comes first and the globals follow only on success, so a failed write leaves
    // the program working with its previous tolerances.
    if (!StoreTolerances(v)) {
        BackToEditing(held);
        return;
    }
    for (int i = 1; i <= 5; ++i) *Tolerance(i) = v[i];
    recalcDue_ = agreed;
    icons.Release(45, 0);
    Unload();
}

// Returns false after reporting a database error and sets count only on success. A database that
// is not open is thrown as an error too, so it takes the same path.
bool StcErr::CountFlights(int& count) {
    try {
        if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
        ObjRst = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT COUNT(*) FROM kvr_fly WHERE cnt_index = %1").arg(IdxCnt),
            db::OpenMode::ReadOnly);
        const db::Value n = ObjRst->Eof() ? db::Value() : ObjRst->Field(0);
        // No row or a Null result counts as no flights.
        count = n.isNull() ? 0 : int(n.toDouble());
        CloseSharedRecordset();
        return true;
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(1);
        return false;
    }
}

// Expects the values in v[1] to v[5], in field order, and writes them to the row of contest
// IdxCnt.
bool StcErr::StoreTolerances(const int (&v)[6]) {
    int kind = 1;
    try {
        if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
        ObjRst = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT hrz_err, vtc_err, min_duo, nbr_ign, hgh_err FROM kvr_cnt "
                           "WHERE cnt_index = %1")
                .arg(IdxCnt),
            db::OpenMode::Updatable);
        // From here an error is reported as kind 2 instead of 1, which separates a failed edit
        // from a failed opening.
        kind = 2;
        ObjRst->Edit();
        ObjRst->SetField(QStringLiteral("hrz_err"), v[1]);
        ObjRst->SetField(QStringLiteral("vtc_err"), v[2]);
        ObjRst->SetField(QStringLiteral("min_duo"), v[3]);
        ObjRst->SetField(QStringLiteral("nbr_ign"), v[4]);
        ObjRst->SetField(QStringLiteral("hgh_err"), v[5]);
        ObjRst->Update();
        CloseSharedRecordset();
        return true;
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(kind);
        return false;
    }
}

// Undoes what a save has set up by then: pointer, disabled window and held icon. A pending TxtMsg
// is shown before the window is enabled again.
void StcErr::BackToEditing(int field) {
    if (icons.Has(45)) SetCustomPointer(icons.WrkCtrImg[45]);
    if (!TxtMsg.isEmpty()) ShowMessage();
    SetEnabled(true);
    icons.Release(45, 0);
    // The highlight moves; the keyboard focus stays where it is.
    StcErrSetFocus(field);
}

// ---- the window as the stations window opens it ---------------------------------------------

StcErr& STC_ERR() {
    // Created on first use and not deleted, which keeps the result flags readable after the window
    // has closed.
    static StcErr* w = new StcErr;
    return *w;
}

void ShowStcErr() {
    StcErr& w = STC_ERR();
    w.ShowModal();
    // Both results are copied before any further events are processed.
    const bool recalc = w.RecalcDue(), unchanged = w.NothingChanged();
    if (unchanged && IsWorkWindowOpen(wrk::Stations)) {
        if (ui::Form* stations = WorkWindowForm(wrk::Stations)) stations->SetFocus();
    }
    // The new tolerances are already in the globals at this point, since saving sets them before
    // it unloads the window.
    if (recalc) {
        // The closing is drawn before the recalculation; no input reaches the windows
        // meanwhile.
        ui::InputHold hold;
        ui::DoEvents();
        StationsCalls().cntClcFlights();
    }
}

}  // namespace kvr
