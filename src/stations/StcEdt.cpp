/*
 * Edits one station of the current contest, a new one or the selected one as ModEdt says. Loading
 * lays out ten numbered fields and fills them from the selected line of LstStcCtr. Saving checks
 * them, turns decimal commas into points, writes the row of kvr_stc and after that updates the
 * station arrays and the list line, so a failed write leaves memory as it was. The check plan
 * lends the typed values to the same global arrays and then puts the old ones back. ShowStcEdt
 * runs the editor and starts a requested recalculation once it has closed.
 */
#include "StcEdt.h"

#include "StationArrays.h"
#include "StationList.h"
#include "StationsSlots.h"
#include "StcCtr.h"
#include "StcLok.h"
#include "StcLst.h"

#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/Language.h"
#include "core/Messages.h"
#include "core/Pictures.h"
#include "core/ValueFormats.h"
#include "core/WorkWindows.h"

#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"
#include "platform/ui/Keys.h"

#include <QPainter>

#include <algorithm>

namespace kvr {

namespace {

constexpr double kWidth = 6600, kHeight = 3840;
constexpr double kTitleHeight = 495;  // one title of the header picture

// The ten fields: caption, long name, format, required, max length, left, top, width.
const std::vector<FieldLayout>& StationFields() {
    // The position in this table is the field number used all over the editor: the first entry is
    // Text(1), the last Text(10). Fields 3 to 10 are the numeric ones that the comma loops run
    // over, and field k is also column k of a station's list line, so moving an entry means
    // changing those places too.
    static const std::vector<FieldLayout> f{
        {"StationNumber", "Number of Station", "NBR_2_0", 1, 3, 1800, 900, 405, 240, true},
        {"StationType", "Type of Station", "TXT_SRW", 1, 10, 3600, 900, 1395, 240, true},
        {"Horizontal Rectangle", "Horizontal Rectangle", "LOV_RCT", 1, 3, 2910, 1590, 510, 240,
         true},
        {"Horizontal Accuracy", "Horizontal ScalePrecision", "NBR_1,2", 1, 4, 5700, 1590, 630,
         240, true},
        {"Vertical Rectangle", "Vertical Rectangle", "LOV_RCT", 1, 3, 2910, 1950, 510, 240, true},
        {"Vertical Accuracy", "Vertical ScalePrecision", "NBR_1,2", 1, 4, 5700, 1950, 630, 240,
         true},
        {"LeftStationAngle", "Horizontal Angle to the left NeighbourStation", "NBR_3,2", 1, 7,
         2640, 2550, 780, 240, true},
        {"RightStationAngle", "Horizontal Angle to the right NeighbourStation", "NBR_3,2", 1, 8,
         5550, 2550, 780, 240, true},
        {"VerticalLauncheAngle", "Vertical Angle to the LaunchePoint", "NBR_3,2", 1, 7, 2640,
         2910, 780, 240, true},
        {"LauncheDistance", "Distance to the LaunchePoint", "NBR_4,2", 1, 7, 5550, 2910, 780, 240,
         true},
    };
    return f;
}

// The header: two titles one above the other, the change of a station at top 0 and a new
// station at top -495.
const QImage& HeaderPicture() {
    static const QImage img = [] {
        // Sizes here are pixels at 15 twips each: 495 / 15 = 33, so the whole picture is 200 by 66
        // with one title in each half.
        const int w = 200, h = int(kTitleHeight / 15);
        QImage i = BlankPicture(w, 2 * h, QColor(192, 192, 192));
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(PictureFace(19));
        const QString titles[2] = {QStringLiteral("Station Data"), QStringLiteral("New Station")};
        for (int k = 0; k < 2; ++k) {
            const QRectF r(4, k * h, w - 4, h);
            // The white copy, shifted by one pixel, has to be drawn before the dark blue one,
            // which then covers most of it and leaves a light edge.
            p.setPen(QColor(255, 255, 255));
            p.drawText(r.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft, titles[k]);
            p.setPen(QColor(0, 0, 128));
            p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, titles[k]);
        }
        return i;
    }();
    return img;
}

// The character with code k, which ends column k in a station's list line. Such control characters
// let a column hold commas, points and spaces without being cut.
QString closer(int k) { return QString(QChar(char16_t(k))); }

// The value of a field text, with a decimal comma or a point.
double number(const QString& text) {
    // Replaces the first comma, if there is one, so that \"12,5\" reaches Val as \"12.5\". It
    // works on a copy; the field keeps its text.
    QString t = text;
    const qsizetype c = t.indexOf(QLatin1Char(','));
    if (c >= 0) t[c] = QLatin1Char('.');
    return Val(t);
}

db::Database& database() {
    // Throws instead of returning null, so the callers' try blocks treat a closed database like
    // any other database error.
    if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
    return *ObjDbs;
}

// The computed geometry of the station arrays, kept while the check plan draws typed values.
struct Geometry {
    // Take fills these members by position, so their order must match its list. Many share a type,
    // for example x, z and y, and swapping two of them would compile and mix up the coordinates.
    StcArray<double> lftRad, rgtRad, vtcRad;
    StcArray<int16_t> hrzDst;
    StcArray<double> azm, x, z, y;
    std::array<StcArray<int32_t>, 3> nbr;
    StcArray<double> xChk, zChk, yChk;
    int16_t errCls = 0, nbrDuo = 0;
    QString nea, dbt;

    static Geometry Take() {
        return Geometry{LftStcRad, RgtStcRad, VtcLncRad, HrzDst, AzmStc, XxxStc, ZzzStc, YyyStc,
                        DstNbr, XxxChk, ZzzChk, YyyChk, ErrCls, NbrDuo, NeaStc, DbtStc};
    }
    void Put() const {
        LftStcRad = lftRad;
        RgtStcRad = rgtRad;
        VtcLncRad = vtcRad;
        HrzDst = hrzDst;
        AzmStc = azm;
        XxxStc = x;
        ZzzStc = z;
        YyyStc = y;
        DstNbr = nbr;
        XxxChk = xChk;
        ZzzChk = zChk;
        YyyChk = yChk;
        ErrCls = errCls;
        NbrDuo = nbrDuo;
        NeaStc = nea;
        DbtStc = dbt;
    }
};

// While the check plan is up, element d holds the typed values (its own kept in element 0)
// and, for a new station, the list counts it; however the plan ends, the stations are put
// back as they were.
class LookSlot {
public:
    // The geometry is copied in the initializer list, before anything changes. Element 0 of the
    // six input arrays serves as the store for the old values, so two of these objects must not
    // live at once, and d must be a valid element from 1 up. For a new station NbrRec becomes d,
    // so the calculation includes it.
    LookSlot(int d, bool insert)
        : d_(d), insert_(insert), nbrRec_(LstStcCtr.NbrRec), geometry_(Geometry::Take()) {
        HrzRct[0] = HrzRct[d];
        VtcRct[0] = VtcRct[d];
        LftStc[0] = LftStc[d];
        RgtStc[0] = RgtStc[d];
        VtcLnc[0] = VtcLnc[d];
        DstLnc[0] = DstLnc[d];
        if (insert_) LstStcCtr.NbrRec = d;
    }
    // Inputs and count go back before the geometry is calculated again, otherwise the typed
    // station would still take part. With fewer than two stations nothing is recalculated, and the
    // saved copy alone brings back the former results.
    ~LookSlot() {
        HrzRct[d_] = HrzRct[0];
        VtcRct[d_] = VtcRct[0];
        LftStc[d_] = LftStc[0];
        RgtStc[d_] = RgtStc[0];
        VtcLnc[d_] = VtcLnc[0];
        DstLnc[d_] = DstLnc[0];
        if (insert_) LstStcCtr.NbrRec = nbrRec_;
        geometry_.Put();
        if (LstStcCtr.NbrRec > 1) StcCtrClcGeometry();
    }
    // A copy would run the restoring destructor a second time, so copying is ruled out.
    LookSlot(const LookSlot&) = delete;
    LookSlot& operator=(const LookSlot&) = delete;

private:
    int d_;
    bool insert_;
    int nbrRec_;
    Geometry geometry_;
};

// Keeps an icon lit while its command runs, however the command ends.
class IconHeld {
public:
    IconHeld(WorkIcons& icons, int n) : icons_(icons), n_(n) { icons_.Hold(n_, 1); }
    ~IconHeld() { icons_.Release(n_, 0); }
    IconHeld(const IconHeld&) = delete;
    IconHeld& operator=(const IconHeld&) = delete;

private:
    WorkIcons& icons_;
    int n_;
};

}  // namespace

StcEdt::StcEdt() {
    SetCaption(QStringLiteral("StationData"));
    TagFrm = QStringLiteral("0221");
    rules.keys = KeyRule::Station;
    rules.validateEmpty = true;
    rules.caretToStart = true;
    rules.allRequired = true;
    rules.focusBeforeMessage = true;
    rules.hideCoverOnMove = false;
    rules.activationFocus = true;
    rules.unloadHidesCover = false;
    // These are the same four icon numbers that StcEdtLodForm positions and IconText describes; a
    // new icon has to be entered in all three places.
    rules.cycleIcons = {1, 2, 45, 48};
    rules.iconHotSpotY = 360;
    rules.posLeft = &LftStcEdt;
    rules.posTop = &TopStcEdt;
    // The frame is exactly one title high, so of the two stacked titles one is visible, chosen by
    // the image's top in StcEdtLodForm.
    HdrPct()->Move(210, 120, 3000, kTitleHeight);
    HdrImg().SetPicture(HeaderPicture());
}

// Any value of ModEdt other than \"UPDATE\" is treated as a new station.
bool StcEdt::inUpdate() const { return ModEdt == QLatin1String("UPDATE"); }

// ---- layout and filling ---------------------------------------------------------------------

void StcEdt::StcEdtLodForm() {
    RecalcAfterClose = false;
    // A change starts at field 7, the first of the angles, and a new station at field 2, its type,
    // because field 1 is disabled below.
    rules.firstField = inUpdate() ? 7 : 2;
    LayEditor(kWidth, kHeight, StationFields(), {1, 2});
    // The number is the editor's to give.
    InpTxt[1].SetEnabled(false);
    HdrImg().SetTop(inUpdate() ? 0 : -kTitleHeight);
    // The icons stand apart in groups: the two helpers, then save and info.
    icons.WrkCtrImg[1].Move(0, 0);
    icons.WrkCtrImg[2].Move(600, 0);
    icons.WrkCtrImg[45].Move(1380, 0);
    icons.WrkCtrImg[48].Move(1950, 0);
    icons.Place(WinCtrPct().Left(), 300, BackColor());
}

// For a change, field k takes column k of the selected line. For a new station, only the number
// and the instrument's fields are given, and the angles and distance in fields 7 to 10 are left to
// be typed.
void StcEdt::FillFields() {
    const int n = LstStcCtr.NbrRec;
    const QString line = LstStcCtr.TxtRec[LstStcCtr.IdxSel];
    if (inUpdate()) {
        for (int k = 1; k <= 10; ++k) InpTxt[k].SetText(StcLineField(line, k));
        return;
    }
    // Numbers follow on from the count: with 4 stations the new one is 5. The number doubles as
    // the array element and the list position when the station is inserted.
    InpTxt[1].SetText(FmtValue(QString::number(n + 1), QStringLiteral("NBR_2_0")));
    // A new station starts with the instrument of the selected one.
    if (n > 0)
        for (int k = 2; k <= 6; ++k) InpTxt[k].SetText(StcLineField(line, k));
}

// ---- texts ----------------------------------------------------------------------------------

QString StcEdt::IdleText() {
    return inUpdate() ? QStringLiteral("Edit Station Data ...")
                      : QStringLiteral("Write Data for New Station ...");
}

std::optional<HoverText> StcEdt::IconText(int n) {
    switch (n) {
    case 1: return HoverText{QStringLiteral("Select Station Type  [ F2 ]")};
    case 2: return HoverText{QStringLiteral("Visual Verification  [ F4 ]")};
    case 45: return HoverText{QStringLiteral("Save Station Data  [ Enter ]")};
    case 48: return HoverText{QStringLiteral("Info about StationEditor")};
    default: return std::nullopt;
    }
}

void StcEdt::SetInfText(int code) {
    // The base class goes first, so a text it writes for a code outside the table is wiped right
    // after. The wipe needs a loaded form and a set writer.
    FieldEditor::SetInfText(code);
    // The editor has texts for these codes only; any other leaves the panel empty.
    static constexpr int kTexts[] = {0, 101, 201, 202, 245, 248, 299, 300};
    if (std::find(std::begin(kTexts), std::end(kTexts), code) == std::end(kTexts) &&
        hover.write && IsLoaded())
        hover.write(QString());
}

// ---- commands and keys ----------------------------------------------------------------------

void StcEdt::IconCommand(int n) {
    if (n == 1)
        StcEdtWrkSelect();
    else if (n == 2)
        StcEdtWrkLook();
}

void StcEdt::OnKeyDown(int& keyCode, int shift) {
    if (shift == 0 && keyCode == ui::key::F2) {
        // The key is cleared before the list opens, so that it counts as used. F2 or F4 with a
        // shift state falls through to the base class.
        keyCode = 0;
        StcEdtWrkSelect();
        return;
    }
    if (shift == 0 && keyCode == ui::key::F4) {
        keyCode = 0;
        StcEdtWrkLook();
        return;
    }
    FieldEditor::OnKeyDown(keyCode, shift);
}

void StcEdt::StcEdtWrkSelect() {
    {
        // The inner block ends before the focus is moved, so the icon is already released when the
        // field is validated.
        IconHeld lit(icons, 1);
        ShowStcLst();
    }
    // If the form is no longer loaded when the list returns, its fields must not be touched.
    if (!IsLoaded()) return;
    // Back in the editor: the highlighted field is validated as at any activation.
    if (CurInp >= 1 && CurInp <= NbrInp) InpTxt[CurInp].SetFocus();
    SetFocus(CurInp);
}

void StcEdt::StcEdtWrkLook() {
    // Number of the field that gets the focus on failure; 0 means every check so far has passed,
    // and each later check runs only then.
    int fail = 0;
    // TxtMsg is the checks' error channel: a text left from before would fail the first field.
    TxtMsg.clear();
    {
        IconHeld lit(icons, 2);
        const int n = LstStcCtr.NbrRec;
        // The plan needs two stations. In a change the edited one is already counted, so NbrRec
        // must be 2; a new one comes on top, so 1 is enough.
        if (inUpdate() ? n < 2 : n < 1) {
            TxtMsg = Lng("Needed minimum one aditional Station zu show the StationPositions on "
                         "the LaunchingSite.",
                         "Es wird wenigstens noch eine MeßStation benötigt, um die gegenseitigen "
                         "Peilungen anzeigen zu können.");
            fail = CurInp;
        }
        for (int i = 1; i <= NbrInp && !fail; ++i) {
            const QString name = NamInp[size_t(i)];
            if (Text(i).trimmed().isEmpty()) {
                TxtMsg = QStringLiteral("Field «") + name + QStringLiteral("» is Not Null");
                fail = i;
                break;
            }
            // The field takes over the text in the form VerInpValue returns. Failure shows as a
            // text in TxtMsg, to which the field's name is then added.
            InpTxt[i].SetText(VerInpValue(Text(i), FmtInp[size_t(i)]));
            if (!TxtMsg.isEmpty()) {
                TxtMsg += QStringLiteral(" in »") + name + QStringLiteral("«");
                fail = i;
            }
        }
        // The station number is about to be used as an array index, and element 0 holds the saved
        // values, so 1 to MaxStc must be ensured before LookSlot is made.
        const int d = int(Val(Text(1)));
        if (!fail && (d < 1 || d > MaxStc)) {
            TxtMsg = QStringLiteral("Overflow in »") + NamInp[1] + QStringLiteral("«");
            fail = 1;
        }
        // Read through number() because the field may still show a comma: \"9,99\" fails and
        // \"10,00\" passes.
        if (!fail && number(Text(10)) < 10) {
            TxtMsg = Lng("The Minumum Distance between the LaunchPoint and a MeasuringStation is "
                         "10 Meters.",
                         "Der Abstand einer MeßStation zur StartStelle darf nicht geringer als "
                         "10 Meter sein.");
            fail = 10;
        }
        if (!fail) {
            // Must be made before the first assignment below, and lives until ShowStcLok has
            // returned. The six arrays written here are the six that it saves; writing another one
            // would need a matching save and restore there. The precisions in fields 4 and 6 are
            // not lent.
            LookSlot slot(d, !inUpdate());
            HrzRct[d] = ToInt16(number(Text(3)));
            VtcRct[d] = ToInt16(number(Text(5)));
            LftStc[d] = float(number(Text(7)));
            RgtStc[d] = float(number(Text(8)));
            VtcLnc[d] = float(number(Text(9)));
            DstLnc[d] = ToInt32(number(Text(10)));
            StcCtrClcGeometry();
            ShowStcLok();
        }
    }
    // Reached after the icon is released, so the message appears with the icon no longer held.
    if (!fail) return;
    if (!TxtMsg.isEmpty()) ShowMessage();
    SetEnabled(true);
    if (fail >= 1 && fail <= NbrInp) InpTxt[fail].SetFocus();
}

// ---- saving ---------------------------------------------------------------------------------

void StcEdt::RestoreCommas() {
    // Undoes the change to points made by SaveWork, for example \"12.50\" back to \"12,50\". Field
    // 2 is left out because a point in a type name belongs to the name.
    if (!German()) return;
    for (int k = 3; k <= 10; ++k) {
        QString t = Text(k);
        const qsizetype p = t.indexOf(QLatin1Char('.'));
        if (p < 0) continue;
        t[p] = QLatin1Char(',');
        InpTxt[k].SetText(t);
    }
}

bool StcEdt::SaveWork(int& failField) {
    const int held = failField;
    // The limits of the scales' precision and of the distance.
    const double p4 = number(Text(4)), p6 = number(Text(6));
    // Exactly 5 is accepted. If both precisions are too large, field 4 is the one reported.
    if (p4 > 5 || p6 > 5) {
        TxtMsg = Lng("The ScalePrcision for measuring angles must be at least 5°.",
                     "Die Genauigkeit der WinkelMessungen muß wenigstens 5° betragen.");
        failField = p4 > 5 ? 4 : 6;
        return false;
    }
    if (number(Text(10)) < 10) {
        TxtMsg = Lng("The Distance between the LaunchPoint and a MeasuringStation must be at "
                     "least 10 Meters.",
                     "Der Abstand zur StartStelle darf nicht geringer als 10 m sein.");
        failField = 10;
        return false;
    }
    // From here on the fields hold plain numbers; whatever stops the save shows them in their
    // display form again.
    for (int k = 3; k <= 10; ++k) {
        // StcEdtWrkInsert, StcEdtWrkUpdate and StoreInArrays read the fields with Val directly and
        // rely on this replacement having been made.
        QString t = Text(k);
        const qsizetype c = t.indexOf(QLatin1Char(','));
        if (c < 0) continue;
        t[c] = QLatin1Char('.');
        InpTxt[k].SetText(t);
    }
    bool stored = false;
    // Holds a reference to the flag, so its destructor sees the value at the moment of leaving,
    // whichever return is taken. It has to be declared after the flag, which then outlives it.
    struct Restore {
        StcEdt& e;
        bool& stored;
        ~Restore() {
            if (!stored) e.RestoreCommas();
        }
    } restore{*this, stored};
    // The checks from here on name no field of their own, so the caller's value stands if they
    // stop the save.
    failField = held;

    const QString type = Text(2);
    const int hrzRct = int(Val(Text(3))), vtcRct = int(Val(Text(5)));
    const float hrzPrc = float(Val(Text(4))), vtcPrc = float(Val(Text(6)));
    // The row being changed is no other station: its own scales may change.
    const QString notThisRow =
        inUpdate() ? QStringLiteral(" AND NOT (cnt_index = %1 AND stc_index = %2)")
                         .arg(IdxCnt)
                         .arg(int(Val(Text(1))))
                   : QString();

    // One set of scale values per type name, over every contest.
    QString otherName;
    try {
        // The type name is typed text and is therefore passed as a parameter. ObjRst is shared by
        // the whole program, so it is closed after the loop and again in the handler if something
        // throws on the way.
        ObjRst = database().OpenRecordset(
            QStringLiteral("SELECT hrz_rct, hrz_prc, vtc_rct, vtc_prc FROM kvr_stc WHERE "
                           "cnt_index <> 0 AND stc_typ = ?") +
                notThisRow,
            db::OpenMode::ReadOnly, {type});
        bool differs = false;
        for (; !ObjRst->Eof() && !differs; ObjRst->MoveNext()) {
            const db::Value r3 = ObjRst->Field(0), p4v = ObjRst->Field(1),
                            r5 = ObjRst->Field(2), p6v = ObjRst->Field(3);
            // One deviating row is enough, and a null in any of the four columns counts as
            // deviating. Precisions are compared as float on both sides, since 0.1 as a float does
            // not equal 0.1 as a double.
            differs = r3.isNull() || p4v.isNull() || r5.isNull() || p6v.isNull() ||
                      r3.toInt() != hrzRct || p4v.toFloat() != hrzPrc ||
                      r5.toInt() != vtcRct || p6v.toFloat() != vtcPrc;
        }
        CloseSharedRecordset();
        if (differs) {
            TxtMsg = Lng("In this DataBase is already stored a StationType with different "
                         "Parameters. You can not use the same Name for different things.",
                         "Es ist bereits eine MeßStation mit dem selben Bezeichner aber anderen "
                         "Parametern gespeichert. Sie können einen Bezeichner nur für eine "
                         "einzige Kombination von Parametern verwenden.");
            return false;
        }
        // The same scale values under another name.
        ObjRst = database().OpenRecordset(
            QStringLiteral("SELECT stc_typ FROM kvr_stc WHERE cnt_index <> 0 AND stc_typ <> ? "
                           "AND hrz_rct = %1 AND hrz_prc = %2 AND vtc_rct = %3 AND vtc_prc = %4")
                    .arg(hrzRct)
                    .arg(SngText(hrzPrc))
                    .arg(vtcRct)
                    .arg(SngText(vtcPrc)) +
                notThisRow,
            db::OpenMode::ReadOnly, {type});
        // Only the first matching row is looked at; its name is the one offered in the question.
        if (!ObjRst->Eof()) otherName = ObjRst->Field(0).toString();
        CloseSharedRecordset();
    } catch (...) {
        CloseSharedRecordset();
        // The argument tells the step that failed: 1 is passed for opening and reading, 2 for the
        // update and 3 for the insert.
        DbsErrHandler(1);
        return false;
    }
    if (!otherName.isEmpty()) {
        TxtAsk = Lng(QStringLiteral("In this DataBase is already stored a StationType «") +
                         otherName +
                         QStringLiteral("» with the same Parameters. Anyway store it under «") +
                         type + QStringLiteral("» ?"),
                     QStringLiteral("Es ist bereits eine MeßStationen mit den selben Parametern "
                                    "unter dem Bezeichner «") +
                         otherName +
                         QStringLiteral("» gespeichert. Wollen Sie trotzdem den Bezeichner «") +
                         type + QStringLiteral("» verwenden?"));
        AskQuestion();
        // The answer comes back in the same global that carried the question, with \"+\" for yes.
        // Otherwise the existing name is put into field 2 and nothing is stored; the user can look
        // at it and save again.
        if (TxtAsk != QLatin1String("+")) {
            InpTxt[2].SetText(otherName);
            return false;
        }
    }

    // The result must go into the flag before returning, because the Restore object decides by it
    // whether the commas come back.
    stored = inUpdate() ? StcEdtWrkUpdate() : StcEdtWrkInsert();
    return stored;
}

// Builds the text that StcLineField takes apart again: field 1, character 1, field 2, character 2
// and so on. In German a field such as \"0.50\" goes in as \"0,50\", so the list and a later edit
// show the display form.
QString StcEdt::StationLine() {
    QString line = Text(1) + closer(1) + Text(2) + closer(2);
    for (int k = 3; k <= 10; ++k) {
        QString t = Text(k);
        if (German()) {
            const qsizetype p = t.indexOf(QLatin1Char('.'));
            if (p >= 0) t[p] = QLatin1Char(',');
        }
        line += t + closer(k);
    }
    return line;
}

// Expects fields 3 to 10 with decimal points, as SaveWork leaves them. The conversions are the
// same as in the database writes and in the comparison of StcEdtWrkUpdate; if they differed, an
// untouched station could look changed.
void StcEdt::StoreInArrays(int i) {
    HrzRct[i] = ToInt16(Val(Text(3)));
    HrzPrc[i] = float(Val(Text(4)));
    VtcRct[i] = ToInt16(Val(Text(5)));
    VtcPrc[i] = float(Val(Text(6)));
    LftStc[i] = float(Val(Text(7)));
    RgtStc[i] = float(Val(Text(8)));
    VtcLnc[i] = float(Val(Text(9)));
    DstLnc[i] = ToInt32(Val(Text(10)));
    LstStcCtr.TxtRec[i] = StationLine();
}

void StcEdt::ShowStoredStation(bool scrollBar) {
    const bool several = LstStcCtr.NbrRec > 1;
    // The geometry is calculated before the window test because the arrays are needed even when
    // the stations window is closed. With a single station there is neither geometry nor an error
    // to show.
    if (several) StcCtrClcGeometry();
    if (!IsWorkWindowOpen(wrk::Stations)) return;
    // Needed after an insert, as the list may have been empty and its picture disabled, and the
    // larger count changes the scroll bar. An update alters neither.
    if (scrollBar) StcCtrEnableList();
    StcCtrShwRecList();
    if (scrollBar) StcCtrDrwScrBar();
    if (several) StcCtrShwHrzError();
}

// Adds the row under the number in field 1. SaveWork has made its checks before, but not the one
// on the number's range, so that is done here, ahead of any use as an index.
bool StcEdt::StcEdtWrkInsert() {
    const int d = int(Val(Text(1)));
    if (d < 1 || d > MaxStc) {
        TxtMsg = ErrorMessage(1, QStringLiteral("Overflow"));
        return false;
    }
    try {
        db::InsertFreeRow(database(), QStringLiteral("kvr_stc"),
                          {{QStringLiteral("cnt_index"), IdxCnt},
                           {QStringLiteral("stc_index"), d},
                           {QStringLiteral("stc_typ"), Text(2)},
                           {QStringLiteral("hrz_rct"), int(ToInt16(Val(Text(3))))},
                           {QStringLiteral("hrz_prc"), float(Val(Text(4)))},
                           {QStringLiteral("vtc_rct"), int(ToInt16(Val(Text(5))))},
                           {QStringLiteral("vtc_prc"), float(Val(Text(6)))},
                           {QStringLiteral("lft_stc"), float(Val(Text(7)))},
                           {QStringLiteral("rgt_stc"), float(Val(Text(8)))},
                           {QStringLiteral("vtc_lnc"), float(Val(Text(9)))},
                           {QStringLiteral("dst_lnc"), int(ToInt32(Val(Text(10))))}});
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(3);
        return false;
    }
    // Memory follows only after the database has taken the row; on the error path above, list and
    // arrays stay untouched.
    StoreInArrays(d);
    WrkLst& l = LstStcCtr;
    l.NbrRec = d;
    l.IdxSel = d;
    if (l.IdxTop + l.NrwLst - 1 < d) l.IdxTop = d - l.NrwLst + 1;
    ShowStoredStation(true);
    // The flights window shows a reading slot per station: its flight is read again.
    RefreshWorkWindow(wrk::Flights);
    return true;
}

bool StcEdt::StcEdtWrkUpdate() {
    // Position in the list and arrays, whereas d below is the station number that finds the row in
    // the table.
    const int i = LstStcCtr.IdxSel;
    if (i < 1 || i > LstStcCtr.NbrRec || i > MaxStc) {
        TxtMsg = Lng("- No Station available to Edit -",
                     "Es können Daten von Stationen geändert werden, die für diesen Wettbewerb "
                     "registriert wurden.");
        return false;
    }
    const int d = int(Val(Text(1)));

    // How far the change reaches: 1 the type or a precision, 2 what the geometry rests on.
    int level = 0;
    // Enclosing the name in both end characters makes the whole column count: \"AB\" is not found
    // in a line whose type is \"ABC\".
    const QString typeMark = closer(1) + Text(2) + closer(2);
    if (!LstStcCtr.TxtRec[i].contains(typeMark) || float(Val(Text(4))) != HrzPrc[i] ||
        float(Val(Text(6))) != VtcPrc[i])
        level = 1;
    // Tested second so that it overrides level 1 when both kinds of change are present.
    if (ToInt16(Val(Text(3))) != HrzRct[i] || ToInt16(Val(Text(5))) != VtcRct[i] ||
        float(Val(Text(7))) != LftStc[i] || float(Val(Text(8))) != RgtStc[i] ||
        float(Val(Text(9))) != VtcLnc[i] || ToInt32(Val(Text(10))) != DstLnc[i])
        level = 2;
    if (level == 0) {
        TxtMsg = Lng("- No Canges to Save -", "Es sind keine Änderungen an den Daten erkennbar.");
        return false;
    }

    int flights = 0;
    // A change of type or precision alone skips this count, so it raises no question and leads to
    // no recalculation.
    if (level == 2) {
        try {
            ObjRst = database().OpenRecordset(
                QStringLiteral("SELECT COUNT(*) FROM kvr_fly WHERE cnt_index = %1").arg(IdxCnt),
                db::OpenMode::ReadOnly);
            if (!ObjRst->Eof()) flights = int(ObjRst->Field(0).toInt());
            CloseSharedRecordset();
        } catch (...) {
            CloseSharedRecordset();
            DbsErrHandler(1);
            return false;
        }
        if (flights > 0) {
            TxtAsk = Lng("For current Contest I already calculated MeasureRelults. After changing "
                         "StationData I must repeat all Calculations! Proceed anyway?",
                         "Für den Wettbewerb wurden bereits Ergebnisse berechnet. Durch die "
                         "vorgenommene Änderung der StationsDaten muß der gesamte Wettbewerb neu "
                         "berechnet werden. Sollen die Daten für diese Station dennoch geändert "
                         "werden?");
            AskQuestion();
            // Any other answer ends the save without a message, before the row has been opened.
            if (TxtAsk != QLatin1String("+")) return false;
        }
    }

    try {
        ObjRst = database().OpenRecordset(
            QStringLiteral("SELECT stc_typ, hrz_rct, hrz_prc, vtc_rct, vtc_prc, lft_stc, "
                           "rgt_stc, vtc_lnc, dst_lnc FROM kvr_stc WHERE cnt_index = %1 AND "
                           "stc_index = %2")
                .arg(IdxCnt)
                .arg(d),
            db::OpenMode::Updatable);
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(1);
        return false;
    }
    if (ObjRst->Eof()) {
        // The list shows a station the table no longer holds.
        CloseSharedRecordset();
        TxtMsg = Lng("- Update Failed -", "- Die Daten konnten nicht aktualisiert werden -");
        return false;
    }
    try {
        ObjRst->Edit();
        // Column numbers follow the SELECT list above, so form field k goes to column k - 2.
        // Changing the order of the query means changing these calls as well.
        ObjRst->SetField(0, Text(2));
        ObjRst->SetField(1, int(ToInt16(Val(Text(3)))));
        ObjRst->SetField(2, float(Val(Text(4))));
        ObjRst->SetField(3, int(ToInt16(Val(Text(5)))));
        ObjRst->SetField(4, float(Val(Text(6))));
        ObjRst->SetField(5, float(Val(Text(7))));
        ObjRst->SetField(6, float(Val(Text(8))));
        ObjRst->SetField(7, float(Val(Text(9))));
        ObjRst->SetField(8, int(ToInt32(Val(Text(10)))));
        ObjRst->Update();
        CloseSharedRecordset();
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(2);
        return false;
    }

    StoreInArrays(i);
    ShowStoredStation(false);
    // Only noted here, since the editor is still open; ShowStcEdt reads the flag after the form
    // has closed.
    RecalcAfterClose = flights > 0;
    return true;
}

// ---- the one editor -------------------------------------------------------------------------

StcEdt& STC_EDT() {
    // Created at the first call and never deleted, so no destructor runs for it when the program
    // ends.
    static StcEdt* e = new StcEdt;
    return *e;
}

void ShowStcEdt() {
    StcEdt& e = STC_EDT();
    // Clears a request left from an earlier run, so that a cancelled edit cannot start a
    // recalculation.
    e.RecalcAfterClose = false;
    e.ShowModal();
    // Reads and clears the flag in one step, before events are processed again, so one stored
    // change leads to one recalculation.
    const bool recalc = std::exchange(e.RecalcAfterClose, false);
    if (IsWorkWindowOpen(wrk::Stations))
        if (ui::Form* f = WorkWindowForm(wrk::Stations)) f->SetFocus();
    if (!recalc) return;
    // The recalculation starts once the editor is gone from the screen; meanwhile no key or
    // click may start something else.
    ui::RunHoldingInput([] {
        // Lets waiting events, such as the repainting of the area the editor covered, be handled
        // before the calculation starts.
        ui::DoEvents();
        StationsCalls().cntClcFlights();
    });
}

}  // namespace kvr
