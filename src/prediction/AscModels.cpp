// The model panel AscPct: loading, creating, editing, checking and saving a model.
#include "Ascents.h"

#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Host.h"

#include <cmath>

namespace kvr {

namespace {

// Colour values hold blue in the high byte and red in the low one, so 0x00FFFF is yellow and
// 0x0000FF, used for messages further down, is red.
constexpr ui::Color kYellow = 0x00FFFF, kWhite = 0xFFFFFF;
constexpr int kPanelWidth = 2700;

struct FieldPlace {
    const char* caption;
    int y;
};
// Captions and rows of the sixteen fields as a loaded model has them.
const FieldPlace kFields[17] = {
    {"", 0},         {"Model:", 30},      {"Picture:", 330},  {"Number of Stages:", 600},
    {"Measured Height:", 900}, {"Calculated Height:", 1170}, {"Weight:", 1830},
    {"Resistance:", 2100}, {"Engine:", 2370}, {"Weight:", 3030}, {"Resistance:", 3300},
    {"Engine:", 3570}, {"FireDelay:", 3840}, {"Weight:", 4500}, {"Resistance:", 4770},
    {"Engine:", 5040}, {"FireDelay:", 5310}};
const int kStageLabelY[4] = {0, 1530, 2730, 4200};
// Indexed by stage, with slot 0 unused. It lets a failed check send the edit box to the engine
// field of the stage at fault.
const int kEngineField[4] = {0, 8, 11, 15};
// Indexed by stage count. Stage 1 has three fields (6 to 8) and no fire delay, the later stages
// four each, so the last field is 8, 12 or 16.
const int kLastField[4] = {0, 8, 12, 16};

// Meant for fields 6 to 16; the general fields 1 to 5 also come out as stage 1.
int StageOf(int field) { return field <= 8 ? 1 : field <= 12 ? 2 : 3; }

bool IsNumberField(int n) {
    switch (n) {
    case 3: case 4: case 5: case 6: case 7: case 9: case 10: case 12: case 13: case 14: case 16:
        return true;
    default: return false;
    }
}

// A typed number: first comma a point, non-finite counts 0.
double TypedNumber(const QString& text) {
    QString t = text;
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    // Only the first comma is replaced: "1,5" is read as 1.5, while a second comma stays in the
    // text.
    if (comma >= 0) t[comma] = QLatin1Char('.');
    const double v = Val(t);
    return std::isfinite(v) ? v : 0;
}

}  // namespace

// Builds the fixed part of the panel and wires its events. The captions get their text, font and
// auto size here, and LayModelPanel later relies on the widths that result.
void ASCENTS::MakeModelPanel() {
    AscPct.SetVisible(false);
    AscPct.SetBackColor(0);
    AscPct.SetTabStop(false);
    for (int n = 1; n <= 16; ++n) {
        ui::Label& c = AscCptLbl[n];
        c.SetCaption(QString::fromLatin1(kFields[n].caption));
        c.SetForeColor(n == 1 ? kYellow : kWhite);
        c.SetFont(ui::Font{QStringLiteral("Arial"), 8.25, n == 1});
        c.SetAutoSize(true);
        c.onMouseMove = [this](int, int, double, double) { Hover(502); };
        ui::Label& v = AscValLbl[n];
        v.SetForeColor(n == 1 ? kYellow : kWhite);
        v.SetFont(ui::Font{QStringLiteral("Arial"), 8.25, n == 1});
        v.SetAlignment(n <= 3 ? ui::Alignment::Left : ui::Alignment::Right);
        v.SetHeight(255);
        v.onMouseMove = [this, n](int, int, double, double) { Hover(1210 + n); };
        v.onMouseDown = [this, n](int button, int, double, double) {
            // Field 5, the calculated height, can't be opened for typing; the Tab handling in
            // ModelFieldKeys skips it as well.
            if (n == 5) return;
            // One text box serves all the fields, so its text must be stored under the old IdxVal
            // before GoToModelField overwrites both.
            AscSetMdlValue(IdxVal);
            GoToModelField(n);
            if (button == ui::kRightButton) AscLstLodEngines();
        };
    }
    const char* stages[] = {"", "Stage I", "Stage II", "Stage III"};
    for (int k = 1; k <= 3; ++k) {
        ui::Label& s = AscStgLbl[k];
        s.SetCaption(QString::fromLatin1(stages[k]));
        s.SetForeColor(kYellow);
        s.SetFont(ui::Font{QStringLiteral("Arial"), 8.25, true});
        s.SetAutoSize(true);
        s.Move(300, kStageLabelY[k]);
    }
    AscValShp.SetKind(ui::Shape::Kind::RoundedRectangle);
    AscValShp.SetBorderColor(kYellow);
    AscValTxt.SetMaxLength(18);
    AscValTxt.SetForeColor(kWhite);
    AscValTxt.SetBackColor(0);
    AscValTxt.SetBorderStyle(ui::BorderStyle::None);
    AscValTxt.SetFont(ui::Font{QStringLiteral("Arial"), 8.25});
    AscValTxt.onKeyDown = [this](int& k, int shift) { ModelFieldKeys(k, shift); };
    AscValTxt.onKeyPress = [this](int& a) {
        // Tab, line feed, Enter and Esc must not reach the text as characters; ModelFieldKeys acts
        // on Tab, Enter and Esc at key down.
        if (a == 9 || a == 10 || a == 13 || a == 27) a = 0;
        // A space has no use inside a number, so in a number field it empties the box for a fresh
        // entry.
        if (a == 32 && IsNumberField(IdxVal)) {
            AscValTxt.SetText(QString());
            a = 0;
        }
    };
    AscValTxt.onMouseDown = [this](int button, int, double, double) {
        if (button == ui::kRightButton) AscLstLodEngines();
    };
    AscValTxt.onMouseMove = [this](int, int, double, double) { Hover(1210 + IdxVal); };
    AscPct.onMouseDown = [this](int, int, double, double) {
        if (AscValTxt.Enabled() && AscValTxt.Visible()) AscValTxt.SetFocus();
    };
    AscPct.onMouseMove = [this](int, int, double, double) { Hover(502); };
}

// Places captions and values in three groups: fields 1 to 3 put the value right after its caption,
// 4 and 5 end the value at 2610, and from 6 on captions end at 1350 with values in a column from
// 1410 to 2610. The flag only changes the indent of captions 2 to 5.
void ASCENTS::LayModelPanel(bool loaded) {
    for (int n = 1; n <= 16; ++n) {
        ui::Label& c = AscCptLbl[n];
        ui::Label& v = AscValLbl[n];
        const int y = kFields[n].y;
        if (n <= 5) {
            int x = n == 1 ? 30 : n == 3 ? 390 : 240;
            if (!loaded && n >= 2) x = n == 3 ? 600 : 300;
            c.Move(x, y);
            if (n <= 3) {
                const int vx = c.Left() + c.Width() + (n == 1 ? 120 : 30);
                // The value takes the room left up to 2610 but at least 300, so a wide caption
                // can't give it a zero or negative width.
                v.Move(vx, y, std::max(300, 2610 - vx), 255);
            } else {
                v.Move(2610 - 1200, y, 1200, 255);
            }
        } else {
            c.Move(1350 - c.Width(), y);
            v.Move(1410, y, 1200, 255);
        }
    }
}

void ASCENTS::ModelPanelHeight() {
    // The panel ends 300 below the top of the last field in use: 2670 for one stage, 4140 for two,
    // 5610 for three. Fields of unused stages stay in place and are merely cut off by the lower
    // edge. The stage count must be 1 to 3, as it indexes the table.
    AscPct.SetHeight(kFields[kLastField[mdl.stg.NbrStg]].y + 300);
}

void ASCENTS::ShowStageLabels() {
    // A single-stage model shows no stage label at all, not even "Stage I".
    for (int k = 1; k <= 3; ++k) AscStgLbl[k].SetVisible(mdl.stg.NbrStg > 1 && k <= mdl.stg.NbrStg);
}

// The picture of the model: its own BMP file when it is a plain name that can be read, else the
// built-in one for the stage count (and the name becomes "SYMBOL").
static QImage ModelImage(const ASCENTS& f, QString& name) {
    // An empty name skips the lookup and stays empty; only a name whose picture fails is replaced.
    // As name is a reference, a caller passing mdl.PctFnm has its model changed.
    if (!name.isEmpty() && name != QLatin1String("SYMBOL")) {
        QImage pic;
        if (AscPlainName(name)) {
            const QString path = FindFile(f.DirMdl, name + QStringLiteral(".BMP"));
            if (!path.isEmpty()) pic = ui::LoadPicture(path);
        }
        // A picture over 4000 pixels in either direction is treated like an unreadable one.
        if (!pic.isNull() && pic.width() <= 4000 && pic.height() <= 4000) return pic;
        name = QStringLiteral("SYMBOL");
    }
    return f.AscStdImg[std::clamp(f.mdl.stg.NbrStg, 1, 3)];
}

void ASCENTS::PlacePicture(int rightGap) {
    const int W = ui::Host::Get().ScreenWidth(), H = ui::Host::Get().ScreenHeight();
    const int h = AscImg.Height();
    // The top is 3000 unless fewer than 900 twips would remain below the picture. With H = 11520
    // and h = 8000 the sum is 11900, so the top becomes 2620. A very tall picture gets a negative
    // top, which is why callers limit the panel's top themselves.
    AscImg.Move(W - AscImg.Width() - rightGap, 3000 + h + 900 > H ? H - h - 900 : 3000);
}

// mid(1) drops the sign place in front of a positive number; zero and negative heights show as
// blank.
static QString HeightText(int32_t h) { return h > 0 ? StrInt(h).mid(1) + QStringLiteral(" m") : QString(); }

void ASCENTS::ShowModelValues() {
    const AscStages& s = mdl.stg;
    AscValLbl[1].SetCaption(AscShownText(mdl.MdlNam));
    AscValLbl[2].SetCaption(AscShownText(mdl.PctFnm));
    AscValLbl[3].SetCaption(QString::number(s.NbrStg));
    AscValLbl[4].SetCaption(HeightText(mdl.HghMsr));
    AscValLbl[5].SetCaption(HeightText(mdl.HghEjc));
    // The weight field of each stage; resistance, engine and delay follow it. For stage 2 that
    // gives 9, 10, 11 and 12. All three stages are filled whatever the count, so raising it later
    // uncovers labels that are already right.
    const int first[4] = {0, 6, 9, 13};
    for (int i = 1; i <= 3; ++i) {
        const int f = first[i];
        AscValLbl[f].SetCaption(s.WgtStg[i] > 0 ? AscShownNumber(s.WgtStg[i]) + QStringLiteral(" g") : QString());
        AscValLbl[f + 1].SetCaption(s.CwwStg[i] > 0 ? AscShownNumber(s.CwwStg[i]) : QString());
        AscValLbl[f + 2].SetCaption(AscShownText(s.EngStg[i]));
        if (i >= 2) AscValLbl[f + 3].SetCaption(s.DlyStg[i] > 0 ? AscShownNumber(s.DlyStg[i]) : QString());
    }
}

// Moves the shared edit box onto field n and loads it from the label, not from mdl. It doesn't
// store what was in the box, so callers that want to keep that call AscSetMdlValue first.
void ASCENTS::GoToModelField(int n) {
    IdxVal = n;
    ui::Label& v = AscValLbl[n];
    AscValTxt.SetText(v.Caption());
    AscValTxt.Move(v.Left(), v.Top(), v.Width(), v.Height());
    AscValShp.Move(v.Left() - 30, v.Top() - 15, v.Width() + 60, v.Height() + 30);
    // The box covers the label it edits.
    AscValShp.ZOrder(0);
    // Raised after the frame, so that the box ends up in front of it.
    AscValTxt.ZOrder(0);
    AscValTxt.SetSelStart(0);
}

void ASCENTS::AscLodModels() {
    // The file is read first: an unreadable one changes nothing.
    const QString name = SelectedFile();
    const QString path = AscPlainName(name) ? FindFile(DirMdl, name) : QString();
    std::optional<AscModel> read = path.isEmpty() ? std::nullopt : ReadModelFile(path);
    if (!read) {
        // The open model stays usable, and the list can be opened again.
        CtrImg[12].SetVisible(true);
        AscPct.SetEnabled(true);
        if (AscPct.Visible() && AscValTxt.Visible()) AscValTxt.SetFocus();
        ReportRed(600, 4500, QStringLiteral("- The Model file could not be read -¤ ¤"));
        return;
    }
    DiaPct.SetVisible(false);
    LstPct.SetVisible(false);
    SetAutoRedraw(true);
    Cls();
    ShowIcons({1, 2, 11, 12, 13, 14}, {3, 4, 15});
    AscPct.SetVisible(false);
    AscPct.SetBackColor(0);
    for (int n = 1; n <= 16; ++n) AscValLbl[n].SetCaption(QString());
    LayModelPanel(true);
    mdl = *read;
    for (int i = 1; i <= mdl.stg.NbrStg; ++i) {
        // A copy, because ReadEngineInto and ClearEngine are handed the very structure this name
        // comes from.
        const QString typ = mdl.stg.EngStg[i];
        QString file = typ.isEmpty() ? QString()
                                     : FindStoredName(DirEng, QStringLiteral("ENG?????.DAT"),
                                                      QStringLiteral("ASCENTS-ENGINES"),
                                                      QStringLiteral("ENG_TYP"), typ);
        // The engine is looked up by its type name in the engine files and read afresh at each
        // load; when no file matches or it can't be read, the stage's engine is cleared and the
        // model still opens.
        if (file.isEmpty() || !ReadEngineInto(JoinPath(DirEng, file), mdl.stg, i)) ClearEngine(mdl.stg, i);
    }
    // Has to run before ShowModelValues, since it may change mdl.PctFnm to "SYMBOL" and the label
    // should show the name really in use.
    const QImage pic = ModelImage(*this, mdl.PctFnm);
    ShowModelValues();
    ShowStageLabels();
    AscImg.SetPicture(pic);
    PlacePicture(1200);
    const int top = std::max(AscImg.Top() - 900, HdrImg.Top() + HdrImg.Height());
    // Measured from the picture, so PlacePicture must come first. 3300 to the left with a width of
    // 2700 leaves a gap of 600; the height of 0 is replaced by the next call.
    AscPct.Move(AscImg.Left() - 3300, top, kPanelWidth, 0);
    ModelPanelHeight();
    AscPct.SetVisible(true);
    AscImg.SetVisible(true);
    // Copies text and position from label 1, so it must follow both the layout and
    // ShowModelValues.
    GoToModelField(1);
    AscValTxt.SetVisible(true);
    AscValShp.SetVisible(true);
    AscPct.SetEnabled(true);
    AscValTxt.SetFocus();
}

void ASCENTS::AscLodNewModel() {
    DiaPct.SetVisible(false);
    LstPct.SetVisible(false);
    SetAutoRedraw(true);
    Cls();
    ShowIcons({1, 2, 12, 13, 14}, {3, 4, 11, 15});
    AscPct.SetVisible(false);
    AscPct.SetBackColor(0);
    LayModelPanel(false);
    // Resets every stage, so no engine or weight of the model open before shows up when the stage
    // count is raised.
    mdl = AscModel{};
    mdl.MdlNam = QStringLiteral("NewModell");
    mdl.PctFnm = QStringLiteral("SYMBOL");
    mdl.stg.NbrStg = 1;
    ShowModelValues();
    // Dashes stand for a height not yet known. They must be set after ShowModelValues, which
    // leaves a zero height blank.
    AscValLbl[4].SetCaption(QStringLiteral("- - "));
    AscValLbl[5].SetCaption(QStringLiteral("- - "));
    ShowStageLabels();
    AscImg.SetPicture(AscStdImg[1]);
    PlacePicture(1200);
    AscPct.Move(AscImg.Left() - 3300, std::max(AscImg.Top() - 900, 0), kPanelWidth, 0);
    ModelPanelHeight();
    AscPct.SetVisible(true);
    AscImg.SetVisible(true);
    GoToModelField(1);
    AscValTxt.SetVisible(true);
    AscValShp.SetVisible(true);
    AscPct.SetEnabled(true);
    AscValTxt.SetFocus();
}

// Stores the edit box in field IDXval of mdl and refreshes its label. It runs whenever a field is
// left or the model is checked, changed or not, so the text may be the field's own caption with
// its unit, such as "250 m".
void ASCENTS::AscSetMdlValue(int IDXval) {
    const QString text = AscDropControls(AscValTxt.Text()).trimmed();
    AscStages& s = mdl.stg;
    switch (IDXval) {
    case 1:
        mdl.MdlNam = text;
        AscValLbl[1].SetCaption(text);
        return;
    case 2: {
        QString name = text.toUpper();
        if (name == mdl.PctFnm) return;
        if (name.isEmpty()) name = QStringLiteral("SYMBOL");
        const QImage pic = ModelImage(*this, name);
        // A name that can't be loaded comes back as "SYMBOL"; if the model already uses that,
        // picture and label stay as they are.
        if (name == mdl.PctFnm) return;
        mdl.PctFnm = name;
        AscImg.SetPicture(pic);
        PlacePicture(300);
        // Keeps 600 between panel and picture. With the picture at 12000 and the panel at 9000,
        // its right edge 11700 passes 11400, so the panel moves to 8700.
        if (AscPct.Left() + AscPct.Width() > AscImg.Left() - 600)
            AscPct.SetLeft(AscImg.Left() - AscPct.Width() - 600);
        AscPct.SetTop(std::max(AscImg.Top() - 600, 0));
        AscValLbl[2].SetCaption(name);
        return;
    }
    case 3: {
        // Out of range counts are pulled in: 0 becomes 1 and 7 becomes 3. The tables indexed by
        // stage count depend on this.
        const int n = std::clamp<int>(ToInt16(TypedNumber(text)), 1, 3);
        if (n == s.NbrStg) return;
        // Lowering the count keeps the values of the upper stages in mdl; they come back when it
        // is raised again.
        s.NbrStg = n;
        if (mdl.PctFnm == QLatin1String("SYMBOL")) AscImg.SetPicture(AscStdImg[n]);
        ModelPanelHeight();
        ShowStageLabels();
        AscValLbl[3].SetCaption(QString::number(n));
        return;
    }
    case 4:
    case 5: {
        double v = Fix(TypedNumber(text));
        // Checked before the cast, which is undefined for a double outside the range of int32_t.
        // Fractions are cut, so 250.9 gives 250, and negative heights are stored as 0.
        if (!FitsInt32(v)) v = 0;
        const int32_t h = v > 0 ? static_cast<int32_t>(v) : 0;
        (IDXval == 4 ? mdl.HghMsr : mdl.HghEjc) = h;
        if (h > 0) AscValLbl[IDXval].SetCaption(StrInt(h).mid(1) + QStringLiteral(" m"));
        else AscValLbl[IDXval].SetCaption(IDXval == 4 ? QStringLiteral("- - ") : StrInt(static_cast<int64_t>(v)).trimmed());
        return;
    }
    case 6: case 9: case 13: case 7: case 10: case 14: case 12: case 16: {
        const int st = StageOf(IDXval);
        // The sign is dropped, so "-12,5" in field 9 gives stage 2 a weight of 12.5 g. The check
        // that follows catches a double too large for a float.
        float v = std::fabs(static_cast<float>(TypedNumber(text)));
        if (!std::isfinite(v)) v = 0;
        const bool weight = IDXval == 6 || IDXval == 9 || IDXval == 13;
        const bool drag = IDXval == 7 || IDXval == 10 || IDXval == 14;
        // Zero isn't accepted for these fields: an empty or unusable entry becomes 8 g, a
        // resistance of 0.06 or a delay of 0.01 s.
        if (v == 0) v = weight ? 8.0f : drag ? 0.06f : 0.01f;
        (weight ? s.WgtStg : drag ? s.CwwStg : s.DlyStg)[st] = v;
        AscValLbl[IDXval].SetCaption(AscShownNumber(v) + (weight ? QStringLiteral(" g") : drag ? QString() : QStringLiteral(" s")));
        return;
    }
    case 8: case 11: case 15: {
        const int st = StageOf(IDXval);
        // An unchanged name returns at once, so tabbing through the field doesn't search the
        // engine files again.
        if (text == s.EngStg[st]) return;
        QString file;
        if (!text.isEmpty()) {
            NbrRow = 0;
            file = FindStoredName(DirEng, QStringLiteral("ENG?????.DAT"), QStringLiteral("ASCENTS-ENGINES"),
                                  QStringLiteral("ENG_TYP"), text);
        }
        if (!file.isEmpty()) {
            s.EngStg[st] = text;
            AscLodEngines(IDXval, file);
        } else {
            ClearEngine(s, st);
            AscValLbl[IDXval].SetCaption(QString());
        }
        return;
    }
    default: return;
    }
}

// Checks the model before saving (VERx not 0) or launching (VERx 0). An empty TXTmsg means it
// passed; otherwise IdxVal names the field at fault, and the caller has to move the edit box
// there. The name is required only for saving, the launch test is made only for launching.
void ASCENTS::AscMdlVerValues(int VERx, QString& TXTmsg) {
    AscSetMdlValue(IdxVal);
    MsgTmr.SetInterval(0);
    MsgPct.SetForeColor(0x0000FF);
    if (VERx != 0) {
        TXTmsg = QStringLiteral("- Model can not be saved -¤");
        if (mdl.MdlNam.isEmpty()) {
            TXTmsg += QStringLiteral("The Model must have an unique name.");
            IdxVal = 1;
            return;
        }
    } else {
        TXTmsg = QStringLiteral("- Model can not launch -¤");
    }
    for (int i = 1; i <= mdl.stg.NbrStg; ++i) {
        if (mdl.stg.EngStg[i].isEmpty()) {
            TXTmsg += QStringLiteral("How to fly this car without an engine ?!");
            IdxVal = kEngineField[i];
            return;
        }
    }
    if (VERx == 0) {
        if (const int st = AscLaunchRefusal(mdl.stg, StpTim); st != 0) {
            TXTmsg += QStringLiteral("The engine of this stage can not be flown.");
            IdxVal = kEngineField[st];
            return;
        }
    }
    TXTmsg.clear();
}

void ASCENTS::AscSavModels() {
    QString msg;
    AscMdlVerValues(1, msg);
    // IdxVal may have been moved by the check, so this puts the cursor on the field that needs
    // correcting.
    const auto backToField = [this] {
        CtrImg[15].SetVisible(true);
        GoToModelField(IdxVal);
        AscPct.SetEnabled(true);
        AscValTxt.SetFocus();
    };
    if (!msg.isEmpty()) {
        AscShwMassage(AscImg.Left() - 6000, AscPct.Top() + AscPct.Height() + 300, msg);
        WaitForMessage();
        backToField();
        return;
    }
    LstPct.SetVisible(false);
    HideMessage();
    SetMousePointer(ui::MousePointer::Hourglass);
    ui::DoEvents();
    // A stored model with the same name is overwritten in its own file; only a new name gets a new
    // numbered file.
    QString target = FindStoredName(DirMdl, QStringLiteral("MDL?????.DAT"), QStringLiteral("ASCENTS-MODELS"),
                                    QStringLiteral("MDL_NAM"), mdl.MdlNam);
    if (!target.isEmpty()) msg = QStringLiteral("- Data for Model  ") + mdl.MdlNam + QStringLiteral("  was saved -¤ ¤");
    else {
        target = FreeNumberedName(DirMdl, QStringLiteral("MDL"));
        msg = QStringLiteral("- Data for the Model was saved -¤ ¤");
    }
    // No free file name leaves target empty, which skips the write and is reported like a failed
    // one.
    const bool ok = !target.isEmpty() &&
                    WriteAllOrNothing({{JoinPath(DirMdl, target), ModelFileLines(mdl, ui::Now())}});
    SetMousePointer(ui::MousePointer::Custom);
    const int top = AscPct.Top() + AscPct.Height() + 300;
    if (!ok) {
        ReportRed(std::max(0, AscImg.Left() - 6000), top, QStringLiteral("- Data for the Model could not be written -¤ ¤"));
        WaitForMessage();
        backToField();
        return;
    }
    MsgPct.SetForeColor(0x00FF00);
    MsgTmr.SetInterval(10000);
    const int left = std::max(0, static_cast<int>(AscImg.Left() - MsgPct.TextWidth(msg) - 1200));
    AscShwMassage(left, top, msg);
    CtrImg[15].SetVisible(true);
}

// Tab and Shift+Tab store the field and move on, Enter goes to the flight, Esc closes the panel
// without storing the box itself. Setting keyCode to 0 marks the key as used.
void ASCENTS::ModelFieldKeys(int& keyCode, int shift) {
    const int last = kLastField[mdl.stg.NbrStg];
    if (keyCode == 9 && shift == 0) {
        AscSetMdlValue(IdxVal);
        // The stage count is read again because storing field 3 may just have changed it. With two
        // stages Tab goes from 12 back to 1.
        int n = IdxVal >= kLastField[std::clamp(mdl.stg.NbrStg, 1, 3)] ? 1 : IdxVal + 1;
        if (n == 5) n = 6;
        if (n > last) n = 1;
        GoToModelField(n);
        keyCode = 0;
    } else if (keyCode == 9 && shift == ui::kShiftMask) {
        AscSetMdlValue(IdxVal);
        int n = IdxVal <= 1 ? last : IdxVal - 1;
        if (n == 5) n = 4;
        GoToModelField(n);
        keyCode = 0;
    } else if (keyCode == 13 && shift == 0) {
        keyCode = 0;
        AscMdlShwFlight();
        RunPending();
    } else if (keyCode == 27 && shift == 0) {
        keyCode = 0;
        AscPct.SetVisible(false);
        AscImg.SetVisible(false);
        ShowIcons({1, 2, 11, 12}, {3, 4, 13, 14, 15});
        AscSetInfText(0);
    }
}

}  // namespace kvr
