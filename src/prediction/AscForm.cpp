// The window ASCENTS: start-up, icons, window events, the message panel and the info line.
#include "Ascents.h"

#include "AscPictures.h"
#include "core/NoticeLayout.h"
#include "platform/files/FileSys.h"
#include "platform/files/Home.h"
#include "platform/files/Numbers.h"
#include "platform/ui/Host.h"
#include "platform/ui/TestHooks.h"

#include <QApplication>
#include <QDir>
#include <map>

namespace kvr {

namespace {

// Colour values carry red in the lowest byte and blue in the highest, so 0x00FFFF is yellow here
// and 0xFFFF00 is cyan; read as RGB the two would be swapped.
constexpr ui::Color kYellow = 0x00FFFF, kCyan = 0xFFFF00;
// An icon's number is its index in CtrImg, its case in RunCommand and, times 100, its code for the
// info line, so a new icon needs an entry in all of these.
const int kIcons[] = {1, 2, 3, 4, 11, 12, 13, 14, 15, 20};

QString TitleLine() {
    return QStringLiteral("ASCENTS  -  the altitude prediction of model rockets  -  2026");
}

}  // namespace

// The map is built on the first call and holds the texts that belong to a single code. Codes from
// 100 up that are multiples of an icon number, such as 1300 for icon 13, are the hover texts.
QString AscInfText(int code) {
    static const std::map<int, QString> texts = {
        {0, QStringLiteral("Wellcome to ASCENTS  - dem ultimative HighFlight without realyy existing engine! ") +
                QStringLiteral("  Please do not press ALT+F4 - it would terminate this wonderful program ...")},
        {2, TitleLine()},
        {100, QStringLiteral("Define Thrust-Diagram ...")},
        {200, QStringLiteral("Load ThrustDiagram ...")},
        {300, QStringLiteral("Digitize ThrustDiagram ...")},
        {400, QStringLiteral("Save EngineData ...")},
        {101, QStringLiteral("Edit ThrustDiagram ...")},
        {102, QStringLiteral("Edit Data for a ThrustDiagram ...")},
        {103, QStringLiteral("Move DiagramPoint ...")},
        {111, QStringLiteral("Value of Thrust for the end of the ThrustCo-ordinate in Newton")},
        {112, QStringLiteral("Value of Time for the end of the TimeCo-ordinate in Seconds")},
        {113, QStringLiteral("EngineTitle which ThrustDiagram You want to digitize")},
        {114, QStringLiteral("NominalImpulse in NewtonSeconds")},
        {115, QStringLiteral("EjectionDelay in Seconds")},
        {116, QStringLiteral("Mass of the engine in Gram")},
        {117, QStringLiteral("Mass of fuel of the engine in Gram")},
        {118, QStringLiteral("Mass of burn down engine in Gram")},
        {201, QStringLiteral("Select ThrustDiagram   Load: Enter or DoubelClick / Preview: RightMouseButton / Cancel: Escape")},
        {301, QStringLiteral("Scanning Picture ...")},
        {1100, QStringLiteral("Create new Model ...")},
        {1200, QStringLiteral("Load Model ...")},
        {1300, QStringLiteral("Select Engine ...")},
        {1400, QStringLiteral("Launch Model ...")},
        {1500, QStringLiteral("Save Model ...")},
        {2000, QStringLiteral("Going home ...")},
        {1201, QStringLiteral("Select Model   Load: Enter or DobbelClick / Preview: RightMouseButton / Cancel: Escape")},
        {1301, QStringLiteral("Select Engine   Select: Enter or DoubelClick / Preview: RightMouseButton  / Cancel: Escape")},
        {1211, QStringLiteral("Name of Model")},
        {1212, QStringLiteral("Name of the ImageFiles for the Model (BMP-File in SubDirectory ASCENTS without extension 'BMP')")},
        {1213, QStringLiteral("Number of stages for the the Model")},
        {1214, QStringLiteral("Hight reached with this Model and this engines")},
        {1215, QStringLiteral("HightResult of the last calculation for the Model")},
    };
    // Stage fields that share one text are left to the switch. The delay has two codes, 1222 and
    // 1226, where the weight has three, because the first stage has no previous stage to wait for.
    if (auto it = texts.find(code); it != texts.end()) return it->second;
    switch (code) {
    case 1216: case 1219: case 1223: return QStringLiteral("Weight of the ready for start stage without engine");
    case 1217: case 1220: case 1224:
        return QStringLiteral("WindResistance of the stage - Values between 0.005 und 0.5 my be realistic");
    case 1218: case 1221: case 1225:
        return QStringLiteral("Title of the engine of the stage - a title in the list of stored engines");
    case 1222: case 1226:
        return QStringLiteral("Time between the end of work of the previous stage and fire of the next stage");
    // A code without a text gives an empty string. Code 1 relies on this: AscSetInfText(1) is how
    // the info line is blanked.
    default: return {};
    }
}

// Sets what does not depend on the screen size: looks, pictures and handlers. Positions,
// directories and the step time follow in AscLodForm, which has to run before the window is used.
ASCENTS::ASCENTS() {
    SetCaption(QStringLiteral("Ascents"));
    SetBackColor(0);
    SetForeColor(0xFFFFFF);
    SetFont(ui::Font{QStringLiteral("Arial"), 8.25});
    SetShowInTaskbar(false);
    SetKeyPreview(true);
    SetMouseIcon(AscPointerPicture(), AscPointerHotSpot().x(), AscPointerHotSpot().y());
    SetMousePointer(ui::MousePointer::Custom);

    MsgPct.SetVisible(false);
    MsgPct.SetAutoRedraw(true);
    MsgPct.SetBackColor(0);
    MsgPct.SetForeColor(kYellow);
    MsgPct.SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 9.75, true, true});
    MsgTmr.SetInterval(0);
    MsgTmr.onTimer = [this] { HideMessage(); };
    MsgPct.onKeyDown = [this](int& k, int) {
        // Zeroing the key consumes it, so the key that dismisses the message does nothing else.
        k = 0;
        HideMessage();
    };
    MsgPct.onMouseDown = [this](int, int, double, double) { HideMessage(); };
    MsgPct.onLostFocus = [this] { HideMessage(); };

    InfPnlPct.SetEnabled(false);
    InfPnlPct.SetAutoRedraw(true);
    InfPnlPct.SetBackColor(0);
    InfPnlPct.SetForeColor(kCyan);
    InfPnlPct.SetFont(ui::Font{QStringLiteral("Arial"), 9});
    InfPnlPct.SetTabStop(false);

    HdrImg.SetPicture(AscHeaderPicture());
    HdrImg.onMouseMove = [this](int, int, double, double) {
        // The title is printed as code 2 but recorded as 1. The form's OnMouseMove then believes
        // the line is already blank and lets the title stand when the pointer leaves the header.
        if (IdxInf != 2) {
            AscSetInfText(2);
            IdxInf = 1;
        }
    };
    // The lambdas capture n by value, so the handlers keep their own icon number after the loop
    // has ended.
    for (int n : kIcons) {
        ui::Image& icon = CtrImg[n];
        icon.SetPicture(AscIconPicture(n));
        icon.onMouseDown = [this, n](int, int, double, double) { IconPressed(n); };
        icon.onMouseMove = [this, n](int, int, double, double) { Hover(100 * n); };
    }
    for (int k = 1; k <= 3; ++k) AscStdImg[k] = AscModelPicture(k);
    AscImg.SetVisible(false);
    DiaImg.SetVisible(false);
    MakeModelPanel();
    MakeEnginePanel();
    MakeList();
    MakeDrawing();
}

// The form is built on the first call. RunAscPr makes its own call after the host is configured
// and gives the test hooks a lambda instead of the form.
ASCENTS& AscentsForm() {
    static ASCENTS* form = new ASCENTS;  // lives as long as the program
    return *form;
}

// The kvr:: prefix is needed: without it the name would resolve to this member and the call would
// recurse without end.
QString ASCENTS::AscGetSection(const QString& INI, const QString& SCTx) const {
    return kvr::AscGetSection(INI, SCTx);
}

QString ASCENTS::AscGetOption(const QString& SCTtxt, const QString& OPTx) const {
    return kvr::AscGetOption(SCTtxt, OPTx);
}

// Mouse moves arrive in a stream, so the line is repainted just when the code changes.
void ASCENTS::Hover(int code) {
    if (code != IdxInf) AscSetInfText(code);
}

void ASCENTS::AscSetInfText(int IDXx) {
    InfPnlPct.Cls();
    InfPnlPct.SetCurrentX(0);
    InfPnlPct.SetCurrentY(0);
    const QString t = AscInfText(IDXx);
    if (!t.isEmpty()) InfPnlPct.Print(t);
    IdxInf = IDXx;
}

// Hiding comes second, so a number in both lists ends up hidden. Icons in neither list keep their
// state.
void ASCENTS::ShowIcons(std::initializer_list<int> shown, std::initializer_list<int> hidden) {
    for (int n : shown) CtrImg[n].SetVisible(true);
    for (int n : hidden) CtrImg[n].SetVisible(false);
}

// Lays the window out for the screen, then either flies the first stored model as a demonstration
// or shows the plain start screen. It runs events itself, so icons can be pressed before it
// returns.
void ASCENTS::AscLodForm() {
    const int W = ui::Host::Get().ScreenWidth(), H = ui::Host::Get().ScreenHeight();
    Move(0, 0, W, H);
    HdrImg.Move(W - 600 - HdrImg.Width(), 300);
    InfPnlPct.Move(90, H - 300, W - 180, 300);
    InfPnlPct.SetBackColor(0);

    // Icons from the right: 20 at the edge, then 15 ... 1, the gaps before 15 and 4 wider.
    const double g = 4650 + 9 * CtrImg[1].Width() > W - 3900 ? 300 : 450;
    const int order[] = {20, 15, 14, 13, 12, 11, 4, 3, 2, 1};
    // right is the left edge of what has been placed so far. Each pass takes off the gap, then the
    // icon's width: with g = 450 the gap is 675 before 15 and 4, 450 before the others and none
    // before 20.
    double right = W;
    for (int n : order) {
        ui::Image& icon = CtrImg[n];
        if (n != 20) right -= (n == 15 || n == 4) ? 1.5 * g : g;
        icon.Move(right - icon.Width(), H - 900);
        right -= icon.Width();
    }

    // The data directories beside the program, made when missing.
    const QString home = QDir::currentPath();
    // The paths hang on the current directory, so RunAscPr has to set it to the home before this
    // runs.
    for (auto [dir, name] : {std::pair{&DirDia, "DIAGS"}, std::pair{&DirEng, "ENGINES"},
                             std::pair{&DirMdl, "MODELS"}}) {
        *dir = FilePath(home, QLatin1String(name));
        if (!DirExists(*dir)) MakeDir(*dir);
    }
    // A selection frame of 285 sits in a row of 330. The picker list reads HghBar but has the 330
    // written into its own code, so both places must change together.
    HghBar = 285;
    HghRow = 330;
    StpTim = 0.01;

    // The demonstration needs DEMO.bmp and at least one model file. Loading the list selects row
    // 1, so the model that sorts first is the selection when AscLodModels is called.
    if (!FindFile(DirMdl, QStringLiteral("DEMO.bmp")).isEmpty() &&
        !ListFiles(DirMdl, QStringLiteral("MDL?????.DAT")).isEmpty()) {
        AscLstLodModels();
        if (NbrRow > 0) {
            // AscLstLodModels has just made the list visible; here it served to fill the rows and
            // the selection.
            LstPct.SetVisible(false);
            ShowIcons({}, {1, 2, 3, 4, 11, 12, 13, 14, 15, 20});
            AscLodModels();
            if (AscPct.Visible()) {
                ShowIcons({}, {1, 2, 3, 4, 11, 12, 13, 14, 15});
                // Set before events run, because Escape or a click on the form clears it; a key
                // pressed during DoEvents is therefore not overwritten.
                FlgRun = 1;
                Show();
                ui::DoEvents();
                AscMdlShwFlight();
            } else {
                ShowIcons({1, 2, 11, 12}, {});
            }
        }
    }
    // Still invisible means that no demonstration was flown, whether files were missing, no model
    // had a name or the model did not open.
    if (!Visible()) {
        ShowIcons({1, 2, 11, 12}, {3, 4, 13, 14, 15, 20});
        Show();
        ui::DoEvents();
        AscSetInfText(0);
    }
    if (W <= 12000) {
        MsgTmr.SetInterval(0);
        QString t = QStringLiteral("- Die ScreenResolution is too small for this Program -¤");
        AscShwMassage(1200, 3000, t);
        WaitForMessage();
    }
    // WaitForMessage leaves a pressed icon stored, so it is run here, once start-up is complete.
    RunPending();
}

// Callers set the colour and MsgTmr's interval first. The character ¤ ends a paragraph: "- No date
// stored about Models -¤ ¤" gives the text, one blank line and an empty last piece that is
// skipped, so two lines if the text fits the width.
void ASCENTS::AscShwMassage(int LFTmsg, int TOPmsg, QString& TXTmsg) {
    if (TXTmsg.isEmpty())
        TXTmsg = QStringLiteral("Absolut total unvorhersehbarer Fehler") +
                 QStringLiteral(" mit den peinlichsten Konsequenzen") +
                 QString::fromUtf8(" für alle verantwortlich Beteiligten");
    const double limit = RoundHalfEven(0.6 * ui::Host::Get().ScreenWidth());
    MsgPct.SetVisible(false);
    QStringList lines;
    double widest = 0;
    for (const QString& para : TXTmsg.split(QChar(0xA4))) {
        if (para.isEmpty()) continue;
        const NoticeText t = NoticeWrap(MsgPct, para, limit, false);
        if (t.lines.isEmpty()) lines << QString();  // a blank paragraph: a blank line
        for (int i = 0; i < t.lines.size(); ++i) {
            lines << t.lines[i];
            widest = std::max(widest, MsgPct.TextWidth(t.lines[i]));
        }
    }
    while (lines.size() > 22) lines.removeLast();
    // MsgTxt keeps the whole text, even lines cut from the panel. The caller's string is emptied,
    // so passing the same variable again without refilling it would show the default text above.
    MsgTxt = TXTmsg;
    TXTmsg.clear();
    const double w = widest + 600, h = 300.0 * lines.size() + 600;
    double left = LFTmsg, top = TOPmsg;
    ClampToScreen(left, top, w, h);
    MsgPct.Move(left, top, w, h);
    MsgPct.Cls();
    for (int i = 0; i < lines.size(); ++i) {
        MsgPct.SetCurrentX((w - MsgPct.TextWidth(lines[i])) / 2);
        MsgPct.SetCurrentY(300 + 300.0 * i);
        MsgPct.Print(lines[i]);
    }
    MsgPct.ZOrder(0);
    // The panel itself is not remembered, or a second message following the first would lose the
    // control that the focus has to return to.
    if (!MsgPct.Visible() && ActiveControl() != &MsgPct) focusBefore_ = ActiveControl();
    MsgPct.SetVisible(true);
    // The key and lost-focus handlers that dismiss the message need the panel to hold the focus.
    MsgPct.SetFocus();
    Refresh();
    MsgTmr.SetEnabled(true);
    // The interval is the caller's choice; 0 leaves the message up until a key, a click or the
    // loss of focus.
    MsgTmr.SetInterval(MsgTmr.Interval());
}

void ASCENTS::HideMessage() {
    MsgTmr.SetInterval(0);
    if (!MsgPct.Visible()) return;
    // Read before hiding, since a hidden panel can no longer tell whether it held the focus. If
    // the user had already moved on, the focus is left alone.
    const bool hadFocus = MsgPct.HasFocus();
    MsgPct.SetVisible(false);
    // A key that dismissed the panel leaves the focus where it was before.
    ui::Control* back = focusBefore_;
    focusBefore_ = nullptr;
    if (hadFocus && back && back->Visible() && back->Enabled()) back->SetFocus();
}

// Holds its caller while events go on running, until the panel is hidden or the form is unloaded.
// It does not start a stored icon itself; that is left to the RunPending at the end of the running
// command.
void ASCENTS::WaitForMessage() {
    // Icons pressed meanwhile wait for the end of the command (RunPending).
    ++busy_;
    while (MsgPct.Visible() && IsLoaded()) ui::WaitYielding(0.02);
    --busy_;
}

// There is one slot, so the last press wins: 12 and then 14 during a command runs just 14. The
// slot is emptied before the run because the command may store a new press, and an icon hidden
// meanwhile is dropped.
void ASCENTS::RunPending() {
    while (busy_ == 0 && pendingIcon_ != 0) {
        const int next = pendingIcon_;
        pendingIcon_ = 0;
        if (CtrImg[next].Visible()) IconPressed(next);
    }
}

void ASCENTS::ReportRed(int left, int top, const QString& text) {
    MsgPct.SetForeColor(0x0000FF);
    MsgTmr.SetInterval(0);
    // A copy is needed because AscShwMassage empties the string it is given.
    QString t = text;
    AscShwMassage(left, top, t);
}

void ASCENTS::IconPressed(int n) {
    // A command that waits for its message lets events run: a press then waits its turn.
    if (busy_ > 0) {
        pendingIcon_ = n;
        return;
    }
    ++busy_;
    // The icon stays hidden while its command runs; the command or a later step, such as ListLeft
    // for 2 and 12, brings it back.
    CtrImg[n].SetVisible(false);
    HideMessage();
    // Events may deliver another press here. busy_ is already raised, so that press goes to the
    // slot instead of starting a second command inside this one.
    ui::DoEvents();
    RunCommand(n);
    --busy_;
    RunPending();
}

void ASCENTS::RunCommand(int n) {
    switch (n) {
    case 1: AscLodNewDrawing(); break;
    case 3:
        // Icon 3 serves both kinds of diagram, and eng.ModDia decides which scan runs.
        if (eng.ModDia == QLatin1String("DIA")) AscScnDiags();
        else AscScnDrawings();
        break;
    case 2: AscLstLodDiags(); break;
    case 4: AscSavEngines(); break;
    case 11: AscLodNewModel(); break;
    case 12: AscLstLodModels(); break;
    case 13: AscLstLodEngines(); break;
    case 14: AscMdlShwFlight(); break;
    case 15: AscSavModels(); break;
    case 20: ui::EndProgram(0);
    default: break;
    }
}

// Escape ends nothing by itself: it clears FlgRun, as a click on the form does. Alt+F4 (key 115
// with Alt) ends the program at once.
void ASCENTS::OnKeyDown(int& keyCode, int shift) {
    if (keyCode == 27) FlgRun = 0;
    if (keyCode == 115 && (shift & ui::kAltMask)) ui::EndProgram(0);
}

void ASCENTS::OnMouseDown(int, int, double, double) { FlgRun = 0; }

void ASCENTS::OnMouseMove(int, int, double, double) {
    // Over the bare form the line is blanked once; after that IdxInf is 1 and further moves cost
    // nothing.
    if (IdxInf != 1) AscSetInfText(1);
}

int RunAscPr() {
    // The home holds ASCENTS.EXE or the program's own file; else it is the program's directory.
    const QString cwd = QDir::currentPath();
    QString home = DirHoldsProgram(cwd, QStringLiteral("ASCENTS.EXE")) ||
                           DirHoldsProgram(cwd, QStringLiteral("ASC_PR.EXE"))
                       ? cwd
                       : ProgramDir();
    QDir::setCurrent(home);
    // Read back after setting, so home is the directory really in force, even if the change
    // failed.
    home = QDir::currentPath();
    // Static so that the lambda without captures can read it. It turns true after AscLodForm
    // returns, which includes the demonstration and any message it waits for.
    static bool started = false;
    ui::StartTestHooks(home, {[]() -> ui::Form* { return &AscentsForm(); }, [] { return started; }});
    ui::Host::Configure(ui::HostKind::Screen);
    ui::Host& host = ui::Host::Get();
    host.SetTitle(QStringLiteral("Ascents"));
    host.SetBackColor(0);
    ASCENTS& form = AscentsForm();
    // Load comes before AscLodForm, whose WaitForMessage ends early on a form that is not loaded.
    form.Load();
    form.AscLodForm();
    started = true;
    return QApplication::exec();
}

}  // namespace kvr
