// The engine panel DiaPct: its eight fields, the check of the engine data, storing an engine
// with its drawing and scales files, and copying an engine file into a stage of the model.
#include "Ascents.h"

#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"

#include <cmath>

namespace kvr {

namespace {

// Red sits in the low byte of a color here, so red and green together give 0x00FFFF.
constexpr ui::Color kWhite = 0xFFFFFF, kYellow = 0x00FFFF;

// Both tables are indexed by the field number 1 to 8, entry 0 being a filler. The blank in front
// of a unit belongs to the text, because number and unit are joined directly: "12,5" and " N" give
// "12,5 N".
const char* const kUnit[9] = {"", " N", " s", "", " Ns", " s", " g", " g", " g"};
const char* const kCaption[9] = {"", "", "", "Engine:", "Nominalmpulse:", "Delay:",
                                 "NetWeight:", "FuelWeight:", "EmtyWeight:"};

}  // namespace

void ASCENTS::EngineLabelSizes() {
    // The present Left and Top are passed back in, so the labels must be placed before this runs.
    // GoToEngineField later copies these sizes to the edit box.
    for (int i = 1; i <= 8; ++i) EngValLbl[i].Move(EngValLbl[i].Left(), EngValLbl[i].Top(), i >= 3 ? 1400 : 1200, 255);
}

// Builds the panel hidden and wires its events. One edit box serves all eight fields, and IdxVal
// tells which of them it holds at the moment.
void ASCENTS::MakeEnginePanel() {
    DiaPct.SetVisible(false);
    DiaPct.SetBackColor(0);
    DiaPct.SetTabStop(false);
    DiaPct.Move(600, 600, 9000, 6000);
    for (int i = 1; i <= 8; ++i) {
        if (i >= 3) {
            ui::Label& c = EngCptLbl[i];
            c.SetCaption(QString::fromLatin1(kCaption[i]));
            c.SetForeColor(kWhite);
            c.SetAutoSize(true);
            // Rows lie 300 apart from field 3 on: field 3 at 300, field 8 at 1800. The value label
            // uses the same formula, which keeps caption and value on one line.
            c.Move(6000, 300 + 300 * (i - 3));
        }
        ui::Label& v = EngValLbl[i];
        v.SetForeColor(kWhite);
        v.SetAlignment(i == 3 ? ui::Alignment::Left : ui::Alignment::Right);
        v.SetCaption(QString::fromLatin1(kUnit[i]));
        if (i >= 3) v.Move(7500, 300 + 300 * (i - 3));
        else v.Move(i == 1 ? 60 : 4500, i == 1 ? 60 : 5400);
        // The lambda takes i by value, since the loop variable is gone when the click comes. The
        // open field is stored first, while IdxVal still names it.
        v.onMouseDown = [this, i](int, int, double, double) {
            AscSetEngValue(IdxVal);
            GoToEngineField(i);
        };
        v.onMouseMove = [this, i](int, int, double, double) { Hover(110 + i); };
    }
    EngineLabelSizes();
    EngValShp.SetKind(ui::Shape::Kind::RoundedRectangle);
    EngValShp.SetBorderColor(kYellow);
    EngValShp.SetVisible(false);
    EngValTxt.SetMaxLength(18);
    EngValTxt.SetForeColor(kWhite);
    EngValTxt.SetBackColor(0);
    EngValTxt.SetBorderStyle(ui::BorderStyle::None);
    EngValTxt.SetVisible(false);
    EngValTxt.onKeyDown = [this](int& k, int shift) { EngineFieldKeys(k, shift); };
    EngValTxt.onKeyPress = [this](int& a) {
        // EngineFieldKeys deals with Tab, Enter and Esc; their characters are dropped here so that
        // they do not end up in the text.
        if (a == 9 || a == 10 || a == 13 || a == 27) a = 0;
        // A blank empties a number field in one stroke. In the engine name, field 3, it is an
        // ordinary character.
        if (a == 32 && IdxVal != 3) {
            EngValTxt.SetText(QString());
            a = 0;
        }
    };
    EngValTxt.onMouseMove = [this](int, int, double, double) { Hover(110 + IdxVal); };
    DiaPct.onMouseDown = [this](int, int, double, double) {
        if (EngValTxt.Visible() && EngValTxt.Enabled()) EngValTxt.SetFocus();
    };
    DiaPct.onMouseMove = [this](int, int, double, double) {
        Hover(eng.ModDia == QLatin1String("DIA") ? 102 : 101);
    };
}

// n indexes the labels unchecked and must be 1 to 8. The box takes over the caption with its unit,
// so text typed for the old field is lost unless AscSetEngValue ran before.
void ASCENTS::GoToEngineField(int n) {
    IdxVal = n;
    ui::Label& v = EngValLbl[n];
    EngValTxt.SetText(v.Caption());
    EngValTxt.Move(v.Left(), v.Top(), v.Width(), v.Height());
    // The frame stands out by 30 at the left and right and by 15 at the top and bottom: a label of
    // 1400 by 255 gets a frame of 1460 by 285.
    EngValShp.Move(v.Left() - 30, v.Top() - 15, v.Width() + 60, v.Height() + 30);
    // The box covers the label it edits.
    EngValShp.ZOrder(0);
    EngValTxt.ZOrder(0);
    EngValTxt.SetSelStart(0);
}

void ASCENTS::EngineFieldKeys(int& keyCode, int shift) {
    if (keyCode == 9 && (shift == 0 || shift == ui::kShiftMask)) {
        AscSetEngValue(IdxVal);
        const int cur = IdxVal >= 1 && IdxVal <= 8 ? IdxVal : 1;
        // Tab goes from field 8 on to 1, Shift+Tab from 1 back to 8. An IdxVal outside the panel
        // counts as field 1, so Tab then leads to field 2.
        GoToEngineField(shift == 0 ? (cur == 8 ? 1 : cur + 1) : (cur == 1 ? 8 : cur - 1));
        keyCode = 0;
    } else if (shift != 0) {
        return;
    } else if (keyCode == 13) {
        keyCode = 0;
        if (eng.ModDia == QLatin1String("DIA")) AscScnDiags();
        else AscScnDrawings();
    } else if (keyCode == 27) {
        // Esc closes the panel without AscSetEngValue: text still in the box is dropped, while
        // fields left earlier keep their new values in eng.
        keyCode = 0;
        DiaPct.SetVisible(false);
        ShowIcons({1, 2, 11, 12}, {3, 4, 13, 14, 15});
        AscSetInfText(1);
    }
}

void ASCENTS::AscSetEngValue(int IDXval) {
    // IdxVal also numbers the fields of the model panel, where it reaches 15, so a number without
    // an engine field is ignored.
    if (IDXval < 1 || IDXval > 8) return;
    const QString text = AscDropControls(EngValTxt.Text()).trimmed();
    if (IDXval == 3) {
        eng.EngTyp = text;
        EngValLbl[3].SetCaption(text);
        return;
    }
    QString t = text;
    // Val needs a decimal point, so the first comma is turned into one: "12,5 N" is read as 12.5.
    // A minus sign is lost in the absolute value.
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) t[comma] = QLatin1Char('.');
    double v = std::fabs(Val(t));
    // A value beyond a Single counts 0 in the field as in memory, never as infinity.
    if (!std::isfinite(v) || (IDXval >= 4 && !std::isfinite(static_cast<float>(v)))) v = 0;
    switch (IDXval) {
    // Fields 1 and 2 are kept as Doubles and fields 4 to 8 as Singles, which is why the test above
    // narrows the value only from field 4 on.
    case 1: eng.SclPwr = v; break;
    case 2: eng.SclTim = v; break;
    case 4: eng.NomImp = static_cast<float>(v); break;
    case 5: eng.TimDly = static_cast<float>(v); break;
    case 6: eng.EngWgt = static_cast<float>(v); break;
    case 7: eng.PrpWgt = static_cast<float>(v); break;
    default: eng.EmtWgt = static_cast<float>(v); break;
    }
    EngValLbl[IDXval].SetCaption(AscShownNumber(v, IDXval <= 2) + QString::fromLatin1(kUnit[IDXval]));
}

// Returns the number of the first field that fails, or 0 when all tests pass. The delay, field 5,
// is not tested: with 0 the flight simply has no delay phase.
int ASCENTS::AscVerEngData(QString& TXTmsg) {
    MsgPct.SetForeColor(0x0000FF);
    MsgTmr.SetInterval(0);
    // The heading is set before the tests, fail appends its reason to it, and only a full pass
    // empties the text again.
    TXTmsg = QStringLiteral("- Drawing could not scanned -¤");
    const auto fail = [&](const QString& t, int field) {
        TXTmsg += t;
        return field;
    };
    if (eng.SclPwr == 0) return fail(QStringLiteral("Missing value for the end of the ThrustCo-ordinate."), 1);
    // The line above has caught 0 as missing, so this one catches values such as 0.5; exactly 1
    // passes.
    if (eng.SclPwr < 1)
        return fail(QStringLiteral("Value for the end of the ThrustCo-ordinate must be at least 1 Newton."), 1);
    if (eng.SclTim == 0) return fail(QStringLiteral("Missing value for the end of the TimeCo-ordinate.."), 2);
    if (eng.SclTim < 1)
        return fail(QStringLiteral("Value for the end of the TimeCo-ordinate must be at least 1 Newton 1 second."), 2);
    if (eng.EngTyp.isEmpty()) return fail(QStringLiteral("Name of the EngineType must be unique."), 3);
    if (eng.NomImp == 0) return fail(QStringLiteral("Missing value for the nominal impulse."), 4);
    if (eng.EngWgt == 0)
        return fail(QStringLiteral("Missing value for the NetWeight. The NetWeight ist the ") +
                        QStringLiteral("total weight of the complete engine."), 6);
    if (eng.PrpWgt == 0) return fail(QStringLiteral("Missing value for the weight of the engine."), 7);
    if (eng.EmtWgt == 0)
        return fail(QStringLiteral("Missing value for the empty weight of the engine. The empty weight is the ") +
                        QStringLiteral("weight of the completely burning out engine in gram."), 8);
    // The sum may equal the NetWeight: 20 g with 12 g empty and 8 g fuel passes, with 9 g fuel it
    // fails. What remains is the delay charge of the flight, which would otherwise be negative.
    if (eng.EngWgt < eng.EmtWgt + eng.PrpWgt)
        return fail(QStringLiteral("Values for the empty weight and the weight of the fuel exceed ") +
                        QStringLiteral("in summary the value of the NetWeight of the engine."), 6);
    TXTmsg.clear();
    return 0;
}

// Settles all file names and builds all texts in memory first, then hands them over in one go, so
// that engine, drawing and scales files stay in step.
void ASCENTS::AscSavEngines() {
    LstPct.SetVisible(false);
    HideMessage();
    SetMousePointer(ui::MousePointer::Hourglass);
    ui::DoEvents();
    QString report;
    // An engine is recognized by the name inside the file, not by the file name. A known name
    // overwrites its old file, a new one takes the lowest free number.
    QString target = FindStoredName(DirEng, QStringLiteral("ENG?????.DAT"), QStringLiteral("ASCENTS-ENGINES"),
                                    QStringLiteral("ENG_TYP"), eng.EngTyp);
    if (!target.isEmpty())
        report = QStringLiteral("- Data for the EngineType  ") + eng.EngTyp + QStringLiteral("  are restored -¤ ¤") +
                 QStringLiteral("The new parameters will take effect for all Models who are using it.");
    else
        target = FreeNumberedName(DirEng, QStringLiteral("ENG"));
    std::vector<FileToWrite> files;
    QString scales;
    if (!target.isEmpty()) {
        // Cuts off ".DAT": "ENG00007.DAT" leaves "ENG00007", the stem that the drawing and scales
        // files share.
        const QString base = target.left(target.size() - 4);
        files.push_back({FilePath(DirEng, target), EngineFileLines(eng, ui::Now())});
        if (eng.ModDia != QLatin1String("DIA")) {
            files.push_back({FilePath(DirDia, base + QStringLiteral(".DRW")), {DrawingLine(eng)}});
            scales = base + QStringLiteral(".INF");
        } else {
            // The picture the panel was opened from, never a later list's selection.
            const QString pic = eng.DiaFnm;
            const qsizetype dot = pic.lastIndexOf(QLatin1Char('.'));
            // "PLOT.BMP" gives "PLOT.INF"; a dot in first place does not count as the start of an
            // extension. A name that is not plain leaves scales empty, and then nothing is
            // written.
            if (AscPlainName(pic)) scales = (dot > 0 ? pic.left(dot) : pic) + QStringLiteral(".INF");
        }
        if (!scales.isEmpty()) files.push_back({FilePath(DirDia, scales), ScalesFileLines(eng)});
    }
    // The order of the terms matters: the files are touched only when both names are known.
    const bool ok = !target.isEmpty() && !scales.isEmpty() && WriteAllOrNothing(files);
    SetMousePointer(ui::MousePointer::Custom);
    MsgPct.SetForeColor(ok ? 0x00FF00 : 0x0000FF);
    MsgTmr.SetInterval(ok ? 10000 : 0);
    // A failure must replace the report, because the search may already have filled it with the
    // text about restored data.
    if (!ok) report = QStringLiteral("- EngineData could not be written -¤ ¤");
    else if (report.isEmpty()) report = QStringLiteral("- EngineData was stored -");
    AscShwMassage(DiaPct.Left() + 600, DiaPct.Top() + DiaPct.Height() + 600, report);
}

// The field number decides the stage: up to 8 is stage 1, 9 to 12 is stage 2, above that stage 3.
// label is the field showing that stage's engine name, so 10 leads to stage 2 and label 11.
void ASCENTS::AscLodEngines(int IDXval, const QString& FLNstg) {
    const int st = IDXval <= 8 ? 1 : IDXval <= 12 ? 2 : 3;
    const int label = st == 1 ? 8 : st == 2 ? 11 : 15;
    const QString name = FLNstg.isEmpty() ? SelectedFile() : FLNstg;
    const QString path = AscPlainName(name) ? FindFile(DirEng, name) : QString();
    // The file is read into a copy, so a failed read leaves the model and its heights as they
    // were.
    AscStages copy = mdl.stg;
    const bool read = !path.isEmpty() && ReadEngineInto(path, copy, st);
    if (read) {
        mdl.stg = copy;
        mdl.HghEjc = 0;  // the height of the old engine is void
        AscValLbl[5].SetCaption(QStringLiteral("- - "));
        // The edit box holds a text of its own, so it has to be emptied along with the label when
        // it is open on field 5.
        if (IdxVal == 5 && AscValTxt.Visible()) AscValTxt.SetText(QString());
        AscValLbl[label].SetCaption(AscShownText(mdl.stg.EngStg[st]));
        if (IdxVal == label) AscValTxt.SetText(AscShownText(mdl.stg.EngStg[st]));
    }
    ShowIcons({1, 2, 11, 12, 13, 14, 15}, {3, 4});
    AscPct.SetEnabled(true);
    if (AscValTxt.Visible() && AscPct.Visible()) AscValTxt.SetFocus();
    // After the focus moved: the panel loses its message when it loses the focus.
    if (!read) ReportRed(900, 4500, QStringLiteral("- The Engine file could not be read -¤ ¤"));
}

}  // namespace kvr
