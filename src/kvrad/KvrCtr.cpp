/*
 * Builds and runs the main bar: a strip of command icons, an info panel and hidden pictures for
 * other windows. Icon clicks and several keys go through KvrCtrWorks, which presses the icon,
 * refuses commands that need a contest when none is current and calls the command's own method.
 * IdxHov holds the code whose text the panel shows, and BsyCtr at 1 freezes those texts during
 * start-up, hiding and shutdown. Long steps let events run, so they take an InputHold against
 * further commands. KvrCtrLodForm has to run before the commands, because it sets the globals they
 * read.
 */
#include "KvrCtr.h"

#include "kvrad/BarPictures.h"
#include "kvrad/BarSlots.h"
#include "kvrad/ContestLoad.h"
#include "kvrad/IniProgram.h"
#include "kvrad/KvrMnt.h"
#include "kvrad/KvrScr.h"
#include "kvrad/KvrSet.h"

#include "core/Colours.h"
#include "core/DataBase.h"
#include "core/NoticeLayout.h"
#include "core/Globals.h"
#include "core/HoverCodes.h"
#include "core/InfoPanel.h"
#include "core/IniFile.h"
#include "core/KitSlots.h"
#include "core/KvrDmy.h"
#include "core/KvrInf.h"
#include "core/Language.h"
#include "core/Messages.h"
#include "core/Pictures.h"
#include "core/WorkPictures.h"
#include "core/WorkWindow.h"
#include "core/WorkWindows.h"
#include "platform/files/Numbers.h"
#include "results/ResultsSlots.h"
#include "stations/StationList.h"

#include <QGuiApplication>

#include <algorithm>

namespace kvr {

namespace {

using colour::Blue;
using colour::LightGrey;
using colour::Red;
constexpr double FrameHeight = 360;  // one frame of an icon strip

// The code doubles as the index into CtrImg, and left is the offset in twips inside CtrPct. Icons
// are 480 wide and stand 510 apart within a group and 690 between groups, so 1530 is followed by
// 2220.
struct Icon {
    int code;
    int left;
    const char* hint;
};

// The one table behind the strip: MakeIconStrip builds the images from it, and the lookups for
// position, hint and validity read it. A new row also needs a picture from PictureBarIcon and a
// case in KvrCtrWorks.
const Icon kIcons[] = {
    {1, 0, "Measure Stations"},
    {2, 510, "List of Competitors and Results"},
    {3, 1020, "MeasureData of Flights"},
    {4, 1530, "Detail Measure Results"},
    {21, 2220, "List of Contests - Lode/Import/Export  [ Delete ]"},
    {22, 2730, "Edit Contest Information Data  [ Enter ]"},
    {23, 3240, "Open New Contest  [ Insert ]"},
    {40, 3930, "ContestMonitor"},
    {46, 4440, "Print Contest Data"},
    {47, 4950, "KVR Settings  [ F5 ]"},
    {48, 5460, "Info about KVR  [ F1 ]"},
    {91, 6150, "Hide KVR  [ Alt + Esc ]"},
    {99, 6660, "Terminate KVR  [ Alt + F4 ]"},
};

// Null for a code without an icon, such as the hover codes 0 and 101, so callers test the result.
const Icon* findIcon(int code) {
    for (const Icon& i : kIcons)
        if (i.code == code) return &i;
    return nullptr;
}

// The layout is in twips but the pointer calls take pixels, 15 twips each: 1800 twips give 120.
int Px(double twips) { return int(RoundHalfEven(twips / ui::kTwipsPerPixel)); }

// The commands that need a current contest.
bool NeedsContest(int code) {
    // The list of contests (21), a new contest (23) and the settings (47) are left out, because
    // they are ways to get a contest when none is loaded.
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 22:
    case 40:
    case 46: return true;
    default: return false;
    }
}

QString NoContestText() {
    return Lng("- No Contest Loaded -", "- Es ist kein Wettbewerb geladen -");
}

// The mouse button that started a command counts as released when the bar saw its release or
// when the pointer device reports no left button held, so that a lost release cannot hang.
bool ButtonStillHeld(const KvrCtr& bar) {
    return bar.FlgBtn != 0 && (QGuiApplication::mouseButtons() & Qt::LeftButton);
}

}  // namespace

// Leaves the header, the strip and the panel hidden; LayOut shows them once KvrCtrLodForm has
// placed the window and zoomed it open.
KvrCtr::KvrCtr() : ChromeForm(ChromeParts{true, 0, true}) {
    SetCaption(QStringLiteral("KVR-Altitude"));
    SetBackColor(LightGrey);
    SetKeyPreview(true);
    SetAutoRedraw(true);
    // Stays until the end of KvrCtrLodForm, which sets the default pointer.
    SetMousePointer(ui::MousePointer::Hourglass);
    Move(0, 0, BarWidth, BarHeight);
    dragRules.idleOnRelease = false;

    ui::PictureBox& hdr = *HdrPct();
    hdr.Move(210, 120, 1350, 900);
    hdr.SetVisible(false);
    HdrImg().SetPicture(PictureBarHeader());
    // The box is one frame high (900 twips) while the picture holds two, so Top 0 shows the active
    // header and Top -900, set by OnDeactivate, the inactive one.
    HdrImg().Move(0, 0);

    ui::PictureBox& panel = InfPnlPct();
    panel.Move(2400, 810, 6480, 285);
    panel.SetVisible(false);

    MakeIconStrip();
    MakeSharedPictures();
}

// The strip of command icons: each icon lights under the pointer and runs its command when
// pressed.
void KvrCtr::MakeIconStrip() {
    CtrPct.SetTabStop(false);
    CtrPct.SetBackColor(LightGrey);
    CtrPct.Move(1740, 120, 7140, FrameHeight);
    CtrPct.SetVisible(false);
    for (const Icon& i : kIcons) {
        ui::Image& img = CtrImg[i.code];
        img.SetPicture(PictureBarIcon(i.code));
        img.Move(i.left, 0);
        if (i.code == 99)
            img.SetMouseIcon(PictureTerminatePointer(), PointerHotSpot().x(), PointerHotSpot().y());
        else
            img.SetMouseIcon(PicturePointer(), PointerHotSpot().x(), PointerHotSpot().y());
        img.SetMousePointer(ui::MousePointer::Custom);
        const int code = i.code;
        img.onMouseMove = [this, code](int, int, double, double) {
            SetHover(code);
        };
        img.onMouseDown = [this, code](int button, int, double, double) {
            if (button != ui::kLeftButton) return;
            SetHover(code);
            // Set before the command runs, because a command may return only after its window has
            // closed. The shutdown waits in ButtonStillHeld for the release that clears it.
            FlgBtn = 1;
            KvrCtrWorks(code);
        };
        img.onMouseUp = [this](int button, int, double, double) {
            if (button == ui::kLeftButton) FlgBtn = 0;
        };
    }
}

// The hidden pictures that other windows copy.
void KvrCtr::MakeSharedPictures() {
    WinCncImg.SetPicture(PictureCloseBox());
    WinDonImg.SetPicture(PictureWinDonImg());
    WinIcoImg.SetPicture(PictureWinIcoImg());
    WinEscImg.SetPicture(PictureWinEscImg());
    HlpImg.SetPicture(WorkIconPicture(48));
    RmvImg.SetPicture(WorkIconPicture(4));
    LodImg.SetPicture(WorkIconPicture(1));
    SavImg.SetPicture(WorkIconPicture(45));
    MouImg[0].SetPicture(PictureMouImg(0));
    MouImg[1].SetPicture(PictureMouImg(1));
    for (ui::Image* img : {&WinCncImg, &WinDonImg, &WinIcoImg, &WinEscImg, &HlpImg, &RmvImg,
                           &LodImg, &SavImg, &MouImg[0], &MouImg[1]})
        img->SetVisible(false);
}

// ---- icons ---------------------------------------------------------------------------------

const std::vector<int>& KvrCtr::IconCodes() {
    // Built at the first call and then kept, in the order of the table, which runs from left to
    // right.
    static const std::vector<int> codes = [] {
        std::vector<int> v;
        for (const Icon& i : kIcons) v.push_back(i.code);
        return v;
    }();
    return codes;
}

// An unknown code gives 0, which is also the place of icon 1, so the result alone does not tell
// the two apart.
int KvrCtr::IconLeft(int code) {
    const Icon* i = findIcon(code);
    return i ? i->left : 0;
}

QString KvrCtr::IconHint(int code) {
    const Icon* i = findIcon(code);
    return i ? QString::fromLatin1(i->hint) : QString();
}

bool KvrCtr::IsIcon(int code) { return findIcon(code) != nullptr; }

// Slides the picture up behind the strip's box: frame 0 puts it at 0, frame 1 (lit) at -360 and
// frame 2 (pressed) at -720. A code without an icon is ignored.
void KvrCtr::SetIconFrame(int code, int frame) {
    if (IsIcon(code)) CtrImg[code].SetTop(-FrameHeight * frame);
}

QPointF KvrCtr::TerminateIconCentre() {
    const ui::Image& icon = CtrImg[99];
    // The height comes from CtrPct and not from the icon, whose image is the whole strip of frames
    // with one of them in view.
    return QPointF(Left() + CtrPct.Left() + icon.Left() + icon.Width() / 2.0,
                   Top() + CtrPct.Top() + CtrPct.Height() / 2.0);
}

// The picture's position is the only record of a pressed icon. The exact comparison works because
// SetIconFrame sets whole multiples of 360; during an animation the answer is mostly false.
bool KvrCtr::IconPressed(int code) {
    return IsIcon(code) && CtrImg[code].Top() == -2 * FrameHeight;
}

// ---- hover texts ---------------------------------------------------------------------------

void KvrCtr::KvrCtrSetInfText(int code) {
    // While the bar is busy the panel keeps its progress text, and IdxHov and the icon frames stay
    // as they are.
    if (BsyCtr == 1) return;
    // Going from icon 21 to 22 moves 21 from -360 back to 0 and 22 from 0 to -360. A pressed icon
    // is passed over both times, so the icon of an open work window stays pressed when the pointer
    // crosses it.
    if (IsIcon(IdxHov) && !IconPressed(IdxHov)) SetIconFrame(IdxHov, 0);
    IdxHov = code;
    if (IsIcon(code) && !IconPressed(code)) SetIconFrame(code, 1);
    QString text;
    // Code 0 is the idle state and shows the contest title. A code that is neither 0, 101 nor an
    // icon writes an empty text.
    if (code == 0)
        text = QStringLiteral("KVR - ") + TtlCnt;
    else if (code == 101)
        text = QStringLiteral("Move Window  [ Alt + <- | -> ]");
    else
        text = IconHint(code);
    WriteBarInfo(text);
    ui::DoEvents();
}

// ---- commands ------------------------------------------------------------------------------

void KvrCtr::KvrCtrWorks(int code) {
    // Keys can pass a hover code here, so a code without an icon has to end quietly.
    if (!IsIcon(code)) return;
    // Icon 46 is left out because KvrCtrWrkPrint sets its frames itself and starts its animation
    // from the lit one.
    if (code != 46) SetIconFrame(code, 2);
    // No window opens on this path, so no closing window would release the icon; it is put back by
    // hand.
    if (NeedsContest(code) && IdxCnt == 0) {
        TxtMsg = NoContestText();
        ShowMessage();
        SetIconFrame(code, 0);
        AfterModalCommand();
        return;
    }
    switch (code) {
    case 1: KvrCtrWrkStations(); break;
    case 2: KvrCtrWrkCompetitors(); break;
    case 3: KvrCtrWrkMeasure(); break;
    case 4: KvrCtrWrkCalculations(); break;
    case 21:
        // StsDbs 0 means no database and 1 an empty one, where an import has to come before there
        // is anything to list. Other values open the list of contests.
        if (StsDbs == 0) {
            TxtMsg = Lng("- Database is not available -", "- Datenbank nicht verfügbar -");
            ShowMessage();
            SetIconFrame(21, 0);
        } else if (StsDbs == 1) {
            FirstImport();
        } else {
            KvrCtrWrkContests();
        }
        break;
    case 22: KvrCtrWrkEdit(); break;
    case 23: KvrCtrWrkAdd(); break;
    case 40: KvrCtrWrkMonitor(); break;
    case 46: KvrCtrWrkPrint(); break;
    case 47: KvrCtrWrkSettings(); break;
    case 48: KvrCtrWrkHelp(QStringLiteral("0248")); break;
    case 91: KvrCtrWrkIcons(); return;  // writes no hover text
    case 99: KvrCtrWrkTerminate(); return;
    }
    AfterModalCommand();
}

void KvrCtr::AfterModalCommand() {
    // The icon whose text the panel shows went back to its normal frame when its window
    // closed: with no icon lit the panel shows the idle text, and the icon lights again at the
    // pointer's next move over it.
    if (BsyCtr == 0 && IsIcon(IdxHov) && CtrImg[IdxHov].Top() == 0) KvrCtrSetInfText(0);
}

void KvrCtr::ShowWork(int k) {
    if (!WorkWindowRegistered(k)) {
        ShowWorkWindow(k);  // says that this version has no such window
        // Nothing was opened, so no unload will release the icon later.
        SetIconFrame(k, 0);
        return;
    }
    // The icon stays pressed while the window is open; the window's unload puts it back.
    ShowWorkWindow(k);
    SetIconFrame(k, 2);
}

void KvrCtr::KvrCtrWrkStations() { ShowWork(1); }

void KvrCtr::KvrCtrWrkCompetitors() { ShowWork(2); }

void KvrCtr::KvrCtrWrkMeasure() { ShowFlightWindow(3); }

void KvrCtr::KvrCtrWrkCalculations() { ShowFlightWindow(4); }

// Opens window 3 or 4 only with at least two stations, at least one competitor and a geometry that
// StcCtrVerGeometry accepts. The refusals put their text in TxtMsg and meet at the end, where it
// is shown and the icon released; k changes the window and the German wording.
void KvrCtr::ShowFlightWindow(int k) {
    if (LstStcCtr.NbrRec <= 1) {
        TxtMsg = German() ? QStringLiteral("Es müssen wenigstens 2 MeßStationen für einen "
                                           "Wettbewerb registriert sein,") +
                                (k == 3 ? QStringLiteral(" um FlugDaten eintragen zu können.")
                                        : QStringLiteral(" um FlugDaten eintragen und "
                                                         "Berechnungen anzeigen zu können."))
                          : QStringLiteral("There must be at least 2 MeasuringStations defined "
                                           "to begin input") +
                                QStringLiteral(" of MeasureData for a flight.");
    } else if (LstCmpCtr.NbrRec > 0) {
        // An empty TxtMsg after the check is the sign that the geometry passed, so a text left
        // from earlier would count as a refusal.
        TxtMsg.clear();
        StcCtrVerGeometry();
        if (TxtMsg.isEmpty()) {
            ShowWork(k);
            return;
        }
    } else {
        TxtMsg = German() ? QStringLiteral("Es sind keine Wettkämpfer für diesen Wettbewerb "
                                           "registriert,") +
                                (k == 3 ? QStringLiteral(" deren FlugDaten eintragen werden "
                                                         "könnten.")
                                        : QStringLiteral(" deren FlugDaten bearbeitet werden "
                                                         "könnten."))
                          : QStringLiteral("There are no Competitors registred wich MeasureData "
                                           "could be calculated.");
    }
    ShowMessage();
    SetIconFrame(k, 0);
}

void KvrCtr::FirstImport() {
    TxtMsg = Lng("Database is empty. You must Import New Contest to begin Work.",
                 "Die Datenbank ist leer. Sie müssen einen neuen Wettbewerb importieren um "
                 "fortzufahren.");
    ShowMessage();
    ui::DoEvents();
    SetMousePointer(ui::MousePointer::Hourglass);
    InfPnlPct().SetForeColor(Red);
    WriteBarInfo(QStringLiteral("Searching for ContestData on Disk A"));
    ui::DoEvents();
    // The import reports its result here: any value other than 0 afterwards is the index of the
    // new contest. Without the reset an earlier import could be taken for this one.
    IdxImp = 0;
    BarCalls().contestImport();
    SetIconFrame(21, 0);
    if (IdxImp != 0) {
        // LodContest, called by ChangeContest, loads whatever contest IdxCnt names, so the
        // imported index has to be there first.
        IdxCnt = IdxImp;
        ChangeContest();
        // The database now counts as filled, so icon 21 opens the list instead of this import and
        // a press on the info panel works as well.
        StsDbs = 2;
        return;
    }
    SetMousePointer(ui::MousePointer::Default);
    // The search text was red; the title returns in the panel's normal ink.
    InfPnlPct().SetForeColor(Blue);
    KvrCtrSetInfText(0);
}

// Loads the contest named by IdxCnt. The competitors window is opened, or its list painted over,
// before the loading starts, so that the rows of the former contest do not stay in view meanwhile.
// The strip and the default pointer come back at the end, which also ends an hourglass set by the
// caller.
void KvrCtr::ChangeContest() {
    // The contest loads while events run: no key or click may start another command meanwhile.
    const ui::InputHold hold;
    CtrPct.SetEnabled(false);
    if (!IsWorkWindowOpen(2)) {
        // Zeroed before the window opens, so that it does not come up with the previous contest's
        // rows.
        LstCmpCtr.NbrRec = 0;
        if (WorkWindowRegistered(2)) {
            ShowWorkWindow(2);
            SetIconFrame(2, 2);
        }
    } else if (LstCmpCtr.NbrRec > 0) {
        if (ui::PictureBox* pic = CmpCtrListPicture())
            pic->FilledBox(0, 0, pic->ScaleWidth(), pic->ScaleHeight(), ColLst);
    }
    ui::DoEvents();
    LodContest();
    CtrPct.SetEnabled(true);
    SetMousePointer(ui::MousePointer::Default);
}

void KvrCtr::KvrCtrWrkContests() {
    // Compared after the list has closed, to tell a new choice from a closed list or the same
    // contest chosen again.
    const int before = IdxCnt;
    try {
        BarCalls().contestList();
    } catch (...) {
        // A failure of the list itself leaves the bar as it was.
    }
    SetIconFrame(21, 0);
    if (IdxCnt == 0 || IdxCnt == before) return;
    // Held from here because events run below before ChangeContest takes its own hold.
    const ui::InputHold hold;
    CtrPct.SetEnabled(false);
    SetMousePointer(ui::MousePointer::Hourglass);
    ui::DoEvents();
    ChangeContest();
}

void KvrCtr::KvrCtrWrkEdit() {
    // The same editor serves both commands and learns the mode from ModEdt: UPDATE here for the
    // current contest, INSERT in KvrCtrWrkAdd for a new one.
    ModEdt = QStringLiteral("UPDATE");
    BarCalls().contestEditor();
    SetIconFrame(22, 0);
}

void KvrCtr::KvrCtrWrkAdd() {
    const int before = IdxCnt;
    ModEdt = QStringLiteral("INSERT");
    BarCalls().contestEditor();
    SetIconFrame(23, 0);
    // A saved contest shows as a changed IdxCnt. With 0 or the same index nothing was added, and
    // the loaded lists and open windows are left alone.
    if (IdxCnt == 0 || IdxCnt == before) return;
    // The new contest is current and empty; the editor's save has set its title.
    for (int k : {4, 3}) {
        // Each list is emptied before its window is unloaded, so the closing window finds no
        // record of the former contest.
        WrkLst& l = k == 4 ? LstClcCtr : LstMsrCtr;
        l.NbrRec = 0;
        l.IdxSel = 0;
        UnloadWorkWindow(k);
    }
    LstCmpCtr.NbrRec = 0;
    LstCmpCtr.IdxSel = 0;
    // Window 2 is the one work window kept for the new contest: it is opened or wiped here and
    // takes the focus at the end, while 1, 3 and 4 are closed.
    if (!IsWorkWindowOpen(2)) {
        if (WorkWindowRegistered(2)) {
            ShowWorkWindow(2);
            SetIconFrame(2, 2);
        }
    } else {
        if (ui::PictureBox* pic = CmpCtrListPicture())
            pic->FilledBox(0, 0, pic->ScaleWidth(), pic->ScaleHeight(), 0x808080);
        ResultsCalls().hideScrollBar();
    }
    LstStcCtr.NbrRec = 0;
    LstStcCtr.IdxSel = 0;
    UnloadWorkWindow(1);
    if (IsWorkWindowOpen(2))
        if (ui::Form* f = WorkWindowForm(2)) f->SetFocus();
}

// Reads title and category of the current contest into TtlMnt and then shows the monitor. A
// missing connection is thrown as a DbError, so it ends in the same handler as a failed query.
// Both ways out release the icon and give it back its custom pointer.
void KvrCtr::KvrCtrWrkMonitor() {
    ui::Image& icon = CtrImg[40];
    SetIconFrame(40, 2);
    icon.SetMousePointer(ui::MousePointer::Hourglass);
    ui::DoEvents();
    bool found = false;
    try {
        if (!ObjDbs) throw db::DbError(QStringLiteral("DataBase not connected"));
        ObjRst = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT titel, category FROM kvr_cnt WHERE cnt_index = ") +
                QString::number(IdxCnt),
            db::OpenMode::ReadOnly);
        if (!ObjRst->Eof()) {
            found = true;
            TtlMnt = ObjRst->Field(0).toString() + QStringLiteral(" - ") +
                     ObjRst->Field(1).toString();
        }
        // The recordset is shared, so it is closed and dropped before the monitor opens and not
        // held for as long as that window is up.
        ObjRst->Close();
        ObjRst.reset();
    } catch (...) {
        ObjRst.reset();
        DbsErrHandler(1);
        SetIconFrame(40, 0);
        SetCustomPointer(icon);
        return;
    }
    if (found) {
        KvrMntForm().ShowModal();
    } else {
        // The current contest has no row (removed outside the program): nothing to show.
        TxtMsg = NoContestText();
        ShowMessage();
    }
    SetIconFrame(40, 0);
    SetCustomPointer(icon);
}

// From the lit frame at -360, eight steps of 345 reach -3120; after a short pause seven more end
// at -5535, which is 720 less than the strip's height of 6255. The last line goes back to the lit
// frame, so the animation of the second printout starts from the same place.
void KvrCtr::PrintAnimation() {
    ui::Image& icon = CtrImg[46];
    const double end = -(BarIconStripHeight(46) - 720);
    double top = icon.Top();
    while (top > -3000) {
        top -= 345;
        icon.SetTop(top);
        ui::WaitYielding(0.07);
    }
    ui::WaitYielding(0.1);
    while (top > end) {
        top -= 345;
        icon.SetTop(top);
        ui::WaitYielding(0.05);
    }
    icon.SetTop(-FrameHeight);
}

void KvrCtr::KvrCtrWrkPrint() {
    // The printouts and their animations let events run: input waits until they are over.
    const ui::InputHold hold;
    ui::Image& icon = CtrImg[46];
    // Shared by both printouts. The bar is enabled before the message is shown, and the text is
    // the reason the printout left in TxtMsg. The panel goes back to blue and to the contest
    // title.
    auto printFailed = [&] {
        SetEnabled(true);
        ShowMessage();
        SetIconFrame(46, 0);
        InfPnlPct().SetForeColor(Blue);
        KvrCtrSetInfText(0);
    };
    SetIconFrame(46, 1);
    icon.SetMousePointer(ui::MousePointer::Hourglass);
    SetEnabled(false);
    ui::DoEvents();

    InfPnlPct().SetForeColor(Red);
    WriteBarInfo(QStringLiteral("Printing StationData ..."));
    ui::DoEvents();
    // Cleared before each printout, because an empty text afterwards is how success is told.
    TxtMsg.clear();
    BarCalls().printStations();
    bool allPrinted = TxtMsg.isEmpty();
    if (allPrinted) {
        PrintAnimation();
    } else {
        printFailed();
        // printFailed has turned the ink blue, and the text for the second printout is to be red
        // again.
        InfPnlPct().SetForeColor(Red);
    }

    // The result list is printed also when the station sheet failed.
    WriteBarInfo(QStringLiteral("Printing Results ..."));
    ui::DoEvents();
    TxtMsg.clear();
    BarCalls().printResults();
    if (TxtMsg.isEmpty()) {
        PrintAnimation();
        InfPnlPct().SetForeColor(Blue);
        if (allPrinted) {
            WriteBarInfo(QStringLiteral("PrintJobs done."));
            // Keeps the closing text in the panel: with the hover code still on icon 46,
            // AfterModalCommand would find that icon at its normal frame and write the contest
            // title over it.
            IdxHov = 0;
        } else {
            KvrCtrSetInfText(0);
        }
    } else {
        printFailed();
    }
    SetEnabled(true);
    SetCustomPointer(icon);
    SetIconFrame(46, 0);
}

void KvrCtr::KvrCtrWrkSettings() {
    KVR_SET().ShowModal();
    SetIconFrame(47, 0);
    // A new database directory brought another contest (or none): the panel shows its title.
    if (KVR_SET().DirectoryChanged()) KvrCtrSetInfText(0);
}

void KvrCtr::KvrCtrWrkHelp(const QString& TAGx) {
    // Repeated here because F1 calls this method directly, without the frame change in
    // KvrCtrWorks.
    SetIconFrame(48, 2);
    // The tag is the prefix 0101 followed by the topic, so 0248 gives 01010248.
    TagInf = QStringLiteral("0101") + TAGx;
    ShowInfoWindow();
    ui::DoEvents();
    SetIconFrame(48, 0);
}

void KvrCtr::KvrCtrWrkIcons() {
    // No key or click starts a command while the windows are being hidden.
    const ui::InputHold hold;
    SetEnabled(false);
    // Keeps KvrCtrSetInfText from changing frames or texts while the waits and DoEvents calls
    // below let mouse moves through.
    BsyCtr = 1;
    ui::Image& icon = CtrImg[91];
    // With a strip of 4320 the limit is -3720. Starting at -720, nine steps of 360 end at -3960,
    // which leaves exactly the last frame of 360 in view.
    const double last = 600 - BarIconStripHeight(91);
    double top = -720;
    while (top > last) {
        top -= 360;
        icon.SetTop(top);
        ui::WaitYielding(0.01);
    }
    KVR_SCR().Hide();
    ui::DoEvents();
    SetWindowState(ui::WindowState::Minimized);
    ui::DoEvents();
    HideOpenWorkWindows();
    SetIconFrame(91, 0);
    SetEnabled(true);
    BsyCtr = 0;
}

void KvrCtr::KvrCtrRestore() {
    try {
        // The backdrop covers the whole screen, so it is shown first and the bar is raised after
        // it; the work windows follow.
        KVR_SCR().Show();
        SetWindowState(ui::WindowState::Normal);
        ZOrder(0);
        RestoreOpenWorkWindows();
    } catch (...) {
        // A window that cannot come back stays hidden; the others are restored.
    }
}

// ---- start-up ------------------------------------------------------------------------------

void KvrCtr::PointerTo(double xTw, double yTw) { ui::SetCursorPos(Px(xTw), Px(yTw)); }

void KvrCtr::LayOut() {
    // Icon 99 stands last in the row, so its right edge is the width of the strip: 6660 + 480 =
    // 7140 twips. The strip is then set 120 from the bar's right edge.
    const double stripWidth = CtrImg[99].Left() + CtrImg[99].Width();
    CtrPct.Move(Width() - stripWidth - 120, CtrPct.Top(), stripWidth, CtrPct.Height());
    CtrPct.SetBackColor(BackColor());
    ui::PictureBox& panel = InfPnlPct();
    panel.SetBackColor(BackColor());
    // The width is what remains after the left offset of 2400 and a margin of 120 on the right.
    panel.Move(2400, BarHeight - 390, BarWidth - 2520, panel.Height());
    HdrPct()->SetVisible(true);
    CtrPct.SetVisible(true);
    panel.SetVisible(true);
    // The panel is shown before its frame is drawn: a hidden picture box keeps the drawing
    // surface of its old size, and the frame would be cut off.
    DrawSunkenFrame(panel);
    SetAutoRedraw(false);
}

void KvrCtr::OpenWorkWindow(int k) {
    // A work window that is not built yet opens nothing, and its icon stays as it is.
    if (!WorkWindowRegistered(k)) return;
    ShowWorkWindow(k);
    SetIconFrame(k, 2);
}

void KvrCtr::OpenWorkWindows() {
    // The window opened last is also the one that gets the focus below if it is visible: window 2
    // when there are competitors, window 1 when there are none.
    if (LstCmpCtr.NbrRec != 0) {
        OpenWorkWindow(1);
        OpenWorkWindow(2);
    } else {
        OpenWorkWindow(2);
        OpenWorkWindow(1);
    }
    // The same minimum of two stations and one competitor as in ShowFlightWindow. Both windows are
    // refreshed after opening, because LodContest did its own refresh before they were shown.
    if (LstStcCtr.NbrRec > 1 && LstCmpCtr.NbrRec != 0) {
        if (WorkWindowRegistered(3)) {
            ShowWorkWindow(3);
            RefreshWorkWindow(wrk::Flights);
            SetIconFrame(3, 2);
        }
        if (WorkWindowRegistered(4)) {
            ShowWorkWindow(4);
            RefreshWorkWindow(wrk::Calculations);
            SetIconFrame(4, 2);
        }
    }
    // Gives the form only when it is loaded and visible, otherwise null, so that focus is not set
    // on a window that did not open.
    auto visible = [](int k) {
        ui::Form* f = WorkWindowForm(k);
        return f && f->IsLoaded() && f->Visible() ? f : nullptr;
    };
    if (ui::Form* s = visible(1); s && LstCmpCtr.NbrRec == 0)
        s->SetFocus();
    else if (ui::Form* r = visible(2))
        r->SetFocus();
}

// Start-up in a fixed order: settings and globals, backdrop, the bar at its stored place, the
// database, and last the contest with its work windows. A missing home directory or database ends
// the program here with exit code 1.
void KvrCtr::KvrCtrLodForm() {
    terminating_ = false;
    // Read before the pointer is moved below. The position is kept in twips in LftOrg and TopOrg,
    // and the closing zoom of the shutdown goes back to it.
    const QPoint m = ui::GetCursorPos();
    const int sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    // The initialisation resets every global, so the busy flag and the pointer come after it.
    if (!IniProgram(sw, sh)) EndKvrAd(1);
    BsyCtr = 1;
    PntMou = {m.x(), m.y()};
    LftOrg = m.x() * 15;
    TopOrg = m.y() * 15;

    KvrScr& scr = KVR_SCR();
    scr.Move(0, 0, sw, sh);
    scr.Show();

    // A stored place that would put the right or lower edge off this screen is pulled back, for
    // instance after a change to a smaller one.
    if (LftKvr + BarWidth > sw) LftKvr = int(sw - BarWidth);
    if (TopKvr + BarHeight > sh) TopKvr = int(sh - BarHeight);
    {
        double left = LftKvr, top = TopKvr;
        PlaceOnScreen(LftKvr, TopKvr, left, top, BarWidth, BarHeight);
    }
    ZomFrmOpen(*this, LftKvr, TopKvr, BarWidth, BarHeight);
    PointerTo(LftKvr + 1800, TopKvr + 750);
    LayOut();
    TagFrm = QStringLiteral("0101");

    InfPnlPct().SetForeColor(Red);
    WriteBarInfo(QStringLiteral("Connecting DataBase ..."));
    ui::DoEvents();

    OpnDataBase();
    switch (StsDbs) {
    // Relies on EndKvrAd not returning: there is no break, and control would otherwise run on into
    // the case of the empty database.
    case 0: EndKvrAd(1);
    case 1: TtlCnt = QStringLiteral("DataBase is empty - Start with Open New Contest"); break;
    default:
        ui::DoEvents();
        LodContest();
        // A stale contest index loads no contest: no work window may write under it.
        if (IdxCnt != 0) OpenWorkWindows();
        break;
    }

    // Has to come before KvrCtrSetInfText, which returns at once while the flag is 1 and would
    // leave the connecting text in the panel.
    BsyCtr = 0;
    InfPnlPct().SetForeColor(Blue);
    KvrCtrSetInfText(0);
    SetMousePointer(ui::MousePointer::Default);
}

// ---- shutdown ------------------------------------------------------------------------------

void KvrCtr::KvrCtrWrkTerminate() {
    // The waits below let events run, and one of them could ask for the shutdown again; the second
    // call then ends here.
    if (terminating_) return;
    terminating_ = true;
    // The shutdown lets events run through its animations: no key or click starts a command.
    const ui::InputHold hold;
    BsyCtr = 1;
    InfPnlPct().SetForeColor(Red);
    WriteBarInfo(QStringLiteral("Terminating Session ..."));

    ui::Image& icon = CtrImg[99];
    // A point 90 twips right of the icon's left edge and 300 below the strip's top, in screen
    // pixels, worked out from the current positions at each call.
    auto iconPoint = [&] {
        return QPoint(Px(Left() + CtrPct.Left() + icon.Left() + 90),
                      Px(Top() + CtrPct.Top() + 300));
    };
    ui::SetCursorPos(iconPoint().x(), iconPoint().y());

    const double stripHeight = BarIconStripHeight(99);
    // With a strip of 3840 the limit is -3240. From -1065, seven steps of 345 end at -3480, which
    // leaves the last frame of 360 in view.
    double top = -1065;
    while (top > 600 - stripHeight) {
        top -= 345;
        icon.SetTop(top);
        ui::WaitYielding(0.05);
    }

    while (ButtonStillHeld(*this)) ui::WaitYielding(0.01);

    SetMouseIcon(PictureTerminatePointer(), PointerHotSpot().x(), PointerHotSpot().y());
    SetMousePointer(ui::MousePointer::Custom);
    CtrPct.SetEnabled(false);

    if (StsDbs > 0) WriteBarInfo(QStringLiteral("Disconnecting DataBase ..."));

    // A window that fails to close is passed over, so the others are still unloaded and the
    // settings are still saved.
    for (int k : {4, 3, 2, 1}) {
        try {
            UnloadWorkWindow(k);
        } catch (...) {
        }
    }

    // Taken before the closing zoom and before the settings are saved; start-up places the bar
    // from these same globals.
    LftKvr = Left();
    TopKvr = Top();
    if (!SavIniFile() && !TxtMsg.isEmpty()) ShowMessage();

    const QPoint start = iconPoint();
    // Sixteen steps, each one pixel to the right and half a pixel up. From y = 300 the third step
    // gives 298.5, rounded to the even 298. The inner loop holds each point for six rounds of
    // events, and the call after the loop adds the seventeenth step.
    for (int i = 1; i <= 16; ++i) {
        const int x = start.x() + i;
        const int y = int(RoundHalfEven(start.y() - i * 0.5));
        for (int r = 0; r < 6; ++r) {
            ui::SetCursorPos(x, y);
            ui::DoEvents();
        }
    }
    SetMouseIcon(MouImg[0].Picture(), PointerHotSpot().x(), PointerHotSpot().y());
    SetMousePointer(ui::MousePointer::Custom);
    ui::SetCursorPos(start.x() + 17, int(RoundHalfEven(start.y() - 8.5)));

    top = icon.Top();
    // Runs the strip backwards: eight steps from -3480 end at -720, the pressed frame.
    while (top < -900) {
        top += 345;
        icon.SetTop(top);
        ui::WaitYielding(0.05);
    }
    ui::WaitYielding(0.3);

    HideCover();
    KVR_SCR().Hide();
    HdrPct()->SetVisible(false);
    CtrPct.SetVisible(false);
    InfPnlPct().SetVisible(false);
    ui::DoEvents();

    ZomFrmClose(*this, LftOrg, TopOrg);
    EndKvrAd(0);
}

// ---- events --------------------------------------------------------------------------------

void KvrCtr::CtrlTab(bool toLeft) {
    // Looks for the neighbour by position and not by code: from 21 at 2220, left finds 4 at 1530
    // and right finds 22 at 2730. With no icon under the hover code, or none further on that side,
    // target stays 0 and the jump goes to 99 for left and 1 for right, so the row wraps round.
    const int current = IsIcon(IdxHov) ? IdxHov : 0;
    int target = 0;
    if (current != 0) {
        const int from = IconLeft(current);
        for (int code : IconCodes()) {
            const int left = IconLeft(code);
            if (toLeft ? left < from && (target == 0 || left > IconLeft(target))
                       : left > from && (target == 0 || left < IconLeft(target)))
                target = code;
        }
    }
    if (target == 0) target = toLeft ? 99 : 1;
    // Moves the pointer itself and not just the hover code, so that the icon lights through its
    // own mouse move handler.
    PointerTo(Left() + CtrPct.Left() + IconLeft(target) + 150,
              Top() + (target == 99 ? 420 : 360));
    ui::DoEvents();
    if (toLeft) {
        CtrImg[target].SetMousePointer(ui::MousePointer::Arrow);
        CtrImg[target].SetMousePointer(ui::MousePointer::Custom);
    } else {
        SetMousePointer(ui::MousePointer::Arrow);
        SetMousePointer(ui::MousePointer::Default);
    }
}

void KvrCtr::OnKeyDown(int& keyCode, int shift) {
    namespace key = ui::key;
    // Keys with Alt are dealt with here and return, so they do not reach the plain commands below.
    // keyCode is a reference: setting it to 0 marks the key as used, and after F4 MovFrmByKey gets
    // 0.
    if (shift & ui::kAltMask) {
        if (keyCode == key::Escape) {
            keyCode = 0;
            KvrCtrWrkIcons();
            return;
        }
        if (keyCode == key::F4) {
            keyCode = 0;
            KvrCtrWrkTerminate();
        }
        MovFrmByKey(*this, keyCode, shift);
        return;
    }
    const int code = keyCode;
    const bool plain = shift == 0, ctrl = shift == ui::kCtrlMask;
    switch (code) {
    case key::Return:
        if (plain) {
            KvrCtrWorks(22);
        } else if (ctrl) {
            // Ctrl + Enter runs the command of the lit icon. The hover codes 0 and 101 stand for
            // no command, so their hint is shown instead.
            if (IdxHov == 0 || IdxHov == 101) {
                SetMouHint(IdxHov);
                ShowMessage();
            } else {
                KvrCtrWorks(IdxHov);
            }
        }
        break;
    case key::Insert:
        if (plain || ctrl) KvrCtrWorks(23);
        break;
    case key::Delete:
        if (plain || ctrl) KvrCtrWorks(21);
        break;
    case key::F1:
        if (plain) {
            KvrCtrWrkHelp(QStringLiteral("0248"));
            // Called here because F1 does not pass through KvrCtrWorks, which does this after its
            // commands.
            AfterModalCommand();
        }
        break;
    case key::F5:
        if (plain) KvrCtrWorks(47);
        break;
    case key::Left:
    case key::Up:
    case key::Right:
    case key::Down:
        // The plain arrow keys move the mouse pointer by three pixels, so icons can be reached
        // without a mouse.
        if (plain) {
            const QPoint p = ui::GetCursorPos();
            const int dx = code == key::Left ? -3 : code == key::Right ? 3 : 0;
            const int dy = code == key::Up ? -3 : code == key::Down ? 3 : 0;
            ui::SetCursorPos(p.x() + dx, p.y() + dy);
        }
        break;
    case key::Tab:
        if (shift == ui::kShiftMask) {
            keyCode = 0;
            // Beeps when no work window could take the focus.
            if (!FocusNextWorkWindow(0)) ui::Beep();
        } else if (ctrl) {
            CtrlTab(false);
        } else if (shift == (ui::kCtrlMask | ui::kShiftMask)) {
            CtrlTab(true);
        }
        break;
    default: break;
    }
}

void KvrCtr::OnActivate() {
    HdrImg().SetTop(0);
    // The busy test keeps an activation that arrives while KvrCtrWrkIcons is still minimising the
    // bar from bringing it straight back.
    if (GetWindowState() == ui::WindowState::Minimized && BsyCtr == 0) KvrCtrRestore();
}

void KvrCtr::OnDeactivate() { HdrImg().SetTop(-900); }

void KvrCtr::OnMouseMove(int, int, double, double) {
    SetHover(0);
}

void KvrCtr::OnMouseDown(int button, int, double x, double y) {
    // The info panel takes no input of its own: a press on it reaches the bar here.
    const ui::PictureBox& panel = InfPnlPct();
    // The left and upper edges belong to the panel, the right and lower ones do not.
    const bool onPanel = x >= panel.Left() && x < panel.Left() + panel.Width() &&
                         y >= panel.Top() && y < panel.Top() + panel.Height();
    // With contests in the database, a press on the panel opens their list just as icon 21 does;
    // otherwise it counts as a press on the bar.
    if (onPanel && button == ui::kLeftButton && StsDbs == 2) {
        KvrCtrWorks(21);
        return;
    }
    SetHover(0);
}

KvrCtr& KVR_CTR() {
    // Created at the first call and not deleted, so no destructor of the window runs at exit after
    // the application object has gone.
    static KvrCtr* bar = new KvrCtr;
    return *bar;
}

void EndKvrAd(int exitCode) { ui::EndProgram(exitCode); }

}  // namespace kvr
