/*
 * Connects the shared work-window and record-list behaviour to the competitors' results. The
 * constructor builds icons, captions and wrapped list handlers once; each load then copies the
 * column stops, fills the shared drawing slots, lays the window out and prints the captions, and
 * an unload that goes through empties the slots again. Mouse and key events run through the list's
 * own handlers first in most cases, then the selected index is compared with its earlier value,
 * and a change is passed to the flights and calculations windows through CmpCtrRefreshOthers. The
 * column stops serve drawing, caption positions and hit tests alike, so changing one moves all
 * three.
 */
#include "CmpCtr.h"

#include "CompetitorList.h"
#include "ResultsSlots.h"

#include "core/Colours.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/Pictures.h"
#include "core/WorkPictures.h"
#include "core/WorkWindows.h"

#include "platform/ui/Env.h"
#include "platform/ui/Keys.h"

#include <QPainter>

#include <array>

namespace kvr {

namespace {

using colour::Black;
using colour::White;

constexpr double WindowWidth = 8655, ListWidth = 7920;
// The stops below count from the left edge of the list picture, so a position on the window needs
// ListLeft added, as CaptionLeft does; mouse x values from the list picture are compared with the
// stops directly.
constexpr double ListLeft = 600, CaptionY = 1050;

// The column stops: 450, +60, +0, +2700, +420, +60, +900, +420, +60, +900, +420, +60, +960, +360.
constexpr std::array<int, 15> kStops{0,    450,  510,  510,  3210, 3630, 3690, 4590,
                                     5010, 5070, 5970, 6390, 6450, 7410, 7770};

// The header picture strip: the active half on top, the inactive one below (176 x 120).
QImage MakeHeader() {
    QImage img = BlankPicture(176, 120, QColor(192, 192, 192));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The first pass draws at y = 0 in colour, the second at y = 60 in greys. Everything vertical
    // is offset by y, so both halves keep the same shape.
    for (int half = 0; half < 2; ++half) {
        const bool active = half == 0;
        const double y = 60.0 * half;
        const QColor ink = active ? QColor(0, 0, 128) : QColor(128, 128, 128);
        const QColor gold = active ? QColor(230, 180, 0) : QColor(170, 170, 170);
        const QColor silver = active ? QColor(200, 200, 210) : QColor(160, 160, 160);
        const QColor bronze = active ? QColor(190, 110, 50) : QColor(150, 150, 150);
        // The winners' rostrum: second, first, third.
        p.setPen(QPen(ink, 1));
        p.setBrush(silver);
        p.drawRect(QRectF(6, y + 34, 12, 18));
        p.setBrush(gold);
        p.drawRect(QRectF(18, y + 24, 12, 28));
        p.setBrush(bronze);
        p.drawRect(QRectF(30, y + 40, 12, 12));
        p.setFont(PictureFace(19));
        p.setPen(QColor(255, 255, 255));
        // White text one pixel right and down goes first, and the ink text is painted over it,
        // which gives a raised look. Swapping the two calls would put the highlight on top.
        p.drawText(QRectF(51, y + 1, 125, 60), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Results"));
        p.setPen(ink);
        p.drawText(QRectF(50, y, 125, 60), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Results"));
    }
    return img;
}

// The picture is painted on the first call and kept, so later calls return a reference to the same
// image.
const QImage& HeaderPicture() {
    static const QImage img = MakeHeader();
    return img;
}

}  // namespace

// ---- design state ---------------------------------------------------------------------------

CmpCtr::CmpCtr() : WorkWindow(wrk::Results, LstCmpCtr) {
    // The list callbacks are set here, but the rows they draw reach the picture through slots that
    // LodForm fills later. WireList must find the list's own handlers already in place, because it
    // saves and wraps them.
    TagFrm = QStringLiteral("0301");
    SetCaption(QStringLiteral("KVR-Results"));
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    hover.blueEveryCall = true;
    focusNeedsVisible = true;
    refreshBeforeZoom = true;
    HdrImg().SetPicture(HeaderPicture());
    list.showRows = [] { CmpCtrShwRecList(); };
    list.drawFrame = [](int RECx, int SETx) { CmpCtrDrwFrame(RECx, SETx); };
    MakeIcons();
    MakeCaptions();
    WireList();
}

void CmpCtr::MakeIcons() {
    // The number given to each icon is its key elsewhere too: IconCommand switches on it, HotSpots
    // looks it up and the hover codes are built from it.
    icons.Add(1, WorkIconPicture(1), 0);
    icons.Add(2, WorkIconPicture(2), 870);
    icons.Add(3, WorkIconPicture(3), 1560);
    icons.Add(4, WorkIconPicture(4), 2220);
    icons.Add(45, PrintIconStrip(), 2970);
    icons.Add(48, WorkIconPicture(48), 3570);
}

void CmpCtr::MakeCaptions() {
    for (int k = 1; k <= 5; ++k) {
        ui::Image& c = CptImg[k];
        SetCustomPointer(c);
        c.onMouseMove = [this](int, int, double, double) { hover.Set(hov::Caption); };
        // k is captured by value, so each caption keeps its own column number after the loop has
        // ended.
        c.onClick = [this, k] { CmpCtrWrkHelp(ColumnItemTag(k)); };
    }
}

QString CmpCtr::CaptionText(int k) {
    static const char* const texts[] = {"", "Competitor", "Flight 1", "Flight 2", "Flight 3",
                                        "Result"};
    return QString::fromLatin1(texts[k]);
}

// Column 1 has its own offset and gives 600 + 390 = 990. The others start 240 before a stop: k = 2
// uses stop 4, so 600 + 3210 - 240 = 3570, and k = 5 uses stop 13, so 7770.
int CmpCtr::CaptionLeft(int k) {
    if (k == 1) return int(ListLeft) + 390;
    static const int stop[] = {0, 0, 4, 7, 10, 13};
    return int(ListLeft) + kStops[size_t(stop[k])] - 240;
}

// ---- the list's mouse and keys --------------------------------------------------------------

// The record list does the convention; the window adds what follows a new selection or flight
// (the flights and calculations windows show it) and its own differences.
void CmpCtr::WireList() {
    // Each wrapper holds a copy of the handler it replaces and calls it. Running this a second
    // time would wrap the wrappers and refresh the other windows repeatedly.
    ui::PictureBox& pic = list.RecLstPct;

    const auto down = pic.onMouseDown;
    pic.onMouseDown = [this, down](int b, int s, double x, double y) {
        const int before = lst.IdxSel;
        down(b, s, x, y);
        // A press that leaves the selection alone needs no refresh here, since the release does
        // one anyway through ListRelease.
        if (lst.IdxSel == before) return;
        // The frame shows at once; nothing else may start before the others follow.
        const ui::InputHold hold;
        ui::DoEvents();
        CmpCtrRefreshOthers();
    };
    const auto move = pic.onMouseMove;
    pic.onMouseMove = [this, move](int b, int s, double x, double y) {
        const int before = lst.IdxSel;
        // A move above or below the rows with the button held runs the autoscroll to its end.
        const bool scrolls = (b & ui::kLeftButton) && list.DirScr == 0 &&
                             (y < MrgLst || y > lst.NrwLst * HghRec + MrgLst);
        // The scroll test is made before this call, because the list's handler can change the
        // selection and the scroll state it depends on. Ordinary moves with the button held are
        // not followed here; the release catches up.
        move(b, s, x, y);
        if (scrolls && lst.IdxSel != before) CmpCtrRefreshOthers();
    };
    const auto up = pic.onMouseUp;
    pic.onMouseUp = [this, up](int b, int s, double x, double y) {
        up(b, s, x, y);
        ListRelease(x);
    };
    pic.onDblClick = [this] { ListDoubleClick(); };
    // This handler is kept in a member instead of a capture, because ListKeyDown decides for
    // itself which keys to pass on.
    listKeys_ = pic.onKeyDown;
    pic.onKeyDown = [this](int& k, int s) { ListKeyDown(k, s); };

    const auto track = list.ScrBarPct.onMouseDown;
    list.ScrBarPct.onMouseDown = [this, track](int b, int s, double x, double y) {
        const int before = lst.IdxSel;
        track(b, s, x, y);
        if (lst.IdxSel != before) CmpCtrRefreshOthers();
    };
    // The current competitor stays while the thumb is dragged.
    const auto thumbDown = list.ScrPntPct.onMouseDown;
    // The list's handler may move the selection, so the old index is put back after it. thumbHeld_
    // then marks a left press that began on the thumb, and the release refreshes the other windows
    // only when it is set.
    list.ScrPntPct.onMouseDown = [this, thumbDown](int b, int s, double x, double y) {
        const int sel = lst.IdxSel;
        thumbDown(b, s, x, y);
        if (b != ui::kLeftButton) return;
        lst.IdxSel = sel;
        thumbHeld_ = true;
    };
    const auto thumbUp = list.ScrPntPct.onMouseUp;
    list.ScrPntPct.onMouseUp = [this, thumbUp](int b, int s, double x, double y) {
        thumbUp(b, s, x, y);
        if (b != ui::kLeftButton || !thumbHeld_) return;
        thumbHeld_ = false;
        CmpCtrRefreshOthers();
    };
    // A new row count (size grip, Alt with + and -) makes the first competitor current.
    list.rowsChanged = [this] {
        if (lst.NbrRec > 0) CmpCtrRefreshOthers();
    };
}

// keyCode is a reference, and setting it to 0 marks the key as used up; a key that arrives as 0
// was already handled. Keys are also ignored while the list is scrolling by itself.
void CmpCtr::ListKeyDown(int& keyCode, int shift) {
    if (keyCode == 0 || list.DirScr != 0) return;
    // F1 is the window's; every other key waits for competitors.
    if (lst.NbrRec <= 0) return;
    if (shift == ui::kCtrlMask && keyCode == 'P') {
        keyCode = 0;
        CmpCtrWrkPrint();
        return;
    }
    // With the first competitor already current, or none, Home has nothing to do and is swallowed
    // before the list's handler sees it.
    if (shift == 0 && keyCode == ui::key::Home && lst.IdxSel <= 1) {
        keyCode = 0;
        return;
    }
    // The commands follow the current competitor themselves.
    if (shift == 0 && (keyCode == ui::key::Insert || keyCode == ui::key::Delete)) {
        // The key is copied before it is cleared, because ListCommandKey still needs the real
        // value while the caller must see 0.
        const int k = keyCode;
        keyCode = 0;
        ListCommandKey(k, shift);
        return;
    }
    const int before = lst.IdxSel;
    listKeys_(keyCode, shift);
    if (lst.IdxSel != before) CmpCtrRefreshOthers();
}

// The ranges are 2310 to 3930, 3690 to 5310 and 5070 to 6690, ends included. At x = 3800 both
// flights 1 and 2 match and the loop returns 1; at x = 2000 none matches and the result is 0.
int CmpCtr::FlightAt(double x) {
    // The first range wins where two overlap.
    for (int f = 1; f <= 3; ++f)
        if (x >= kStops[size_t(3 * f + 1)] - 900 && x <= kStops[size_t(3 * f + 3)] + 240)
            return f;
    return 0;
}

void CmpCtr::ListRelease(double x) {
    // The double-click handler receives no coordinates, so the x of the last release is stored for
    // ListDoubleClick.
    LftDrg = x;
    // A release outside the flight columns gives 0 and leaves the current flight as it was.
    if (const int f = FlightAt(x)) IdxFly = f;
    // This runs even when the competitor is unchanged, because the flight alone may have changed.
    CmpCtrRefreshOthers();
}

void CmpCtr::ListDoubleClick() {
    const double x = LftDrg;
    // Below 2310 the competitor is edited, from there up to 6690 the flight view opens, and
    // further right there is only a beep. The flight shown is IdxFly, which the preceding release
    // has set from the same x.
    if (x < kStops[4] - 900)
        CmpCtrWrkEdit();
    else if (x < kStops[12] + 240)
        CmpCtrShwFly();
    else
        ui::Beep();
}

// ---- layout ---------------------------------------------------------------------------------

void CmpCtr::FillParts() {
    // The lambdas read lst when they are called, so the shared procedures get the current row
    // count and top row, not those at load time.
    ResultsSlots& parts = ResultsCalls();
    parts.listPicture = [this]() -> ui::PictureBox* { return &list.RecLstPct; };
    parts.drawScrollBar = [this] { DrwScrBar(list, lst.NbrRec, lst.NrwLst, lst.IdxTop); };
    parts.hideScrollBar = [this] { list.ScrBarPct.SetVisible(false); };
    parts.setScrollPointer = [this] { SetScrPointer(list, lst.NbrRec, lst.NrwLst, lst.IdxTop); };
}

void CmpCtr::LodForm() {
    for (int k = 0; k < int(kStops.size()); ++k) lst.TabStp[size_t(k)] = kStops[size_t(k)];
    // A command that ended while the window was gone left its icon held.
    for (int n : icons.WrkCtrImg.Indexes()) icons.Release(n, 0);
    // The slots are filled on each load because OnUnload empties them.
    FillParts();

    WorkLayout L;
    L.width = WindowWidth;
    L.headerWidth = 2640;
    L.listLeft = ListLeft;
    L.listWidth = ListWidth;
    L.iconGap = 300;
    LayWorkWindow(L);
    PrintCaptions();
}

void CmpCtr::OnLoad() {
    WorkWindow::OnLoad();
    // The rows are drawn by the shared procedure, which draws only into an open window.
    if (lst.NbrRec > 0) CmpCtrShwRecList();
}

void CmpCtr::OnUnload(bool& cancel) {
    WorkWindow::OnUnload(cancel);
    // A cancelled unload leaves the window open, so its slots must stay filled. Otherwise they are
    // emptied, so that the shared procedures no longer reach this window's controls.
    if (cancel) return;
    ResultsSlots& parts = ResultsCalls();
    parts.listPicture.Empty();
    parts.drawScrollBar.Empty();
    parts.hideScrollBar.Empty();
    parts.setScrollPointer.Empty();
}

void CmpCtr::PrintCaptions() {
    for (int k = 1; k <= 5; ++k) {
        const QString text = CaptionText(k);
        const int x = CaptionLeft(k);
        SetForeColor(White);
        // The white copy is printed 15 twips right and down, then the black text over it, so the
        // order matters for the relief.
        SetCurrentX(x + 15);
        SetCurrentY(CaptionY + 15);
        Print(text, false);
        SetForeColor(Black);
        SetCurrentX(x);
        SetCurrentY(CaptionY);
        Print(text, false);
        // The caption itself is only printed text, so the image is moved over it and sized to its
        // width to receive clicks and hover moves.
        CptImg[k].Move(x, CaptionY, TextWidth(text), 210);
    }
}

// ---- hover texts, keys, hot spots -----------------------------------------------------------

std::optional<HoverText> CmpCtr::HoverTextOf(int code) {
    const char* t = nullptr;
    switch (code) {
    case hov::Idle: t = "List of Competitors and Results for current Contest ..."; break;
    case hov::GripDrag: t = "Move Mouse to Change Size of the DataWindow"; break;
    // The codes of the icons are their numbers plus 200, so 245 is the print icon 45. With
    // competitors in the list, this one returns early with a flagged text instead of the usual
    // one.
    case 201:
        if (lst.NbrRec > 0)
            return HoverText{QStringLiteral("Option only available for an empty CompetitorList"),
                             true};
        t = "Load Competitors from other Contest";
        break;
    case 202: t = "Edit CompetitorData  [ Enter ]"; break;
    case 203: t = "Add Competitor  [ Insert ]"; break;
    case 204: t = "Remove Competitor  [ Delete ]"; break;
    case 245: t = "Print ResultList  [ Ctrl + P ]"; break;
    case 248: t = "Info about ResultList  [ F1 ]"; break;
    case hov::Caption: t = "Click to get Information about Data in this Column"; break;
    case hov::CloseBox: t = "Close Window  [ALT + F4]"; break;
    case hov::List:
        t = "Click on Competitor which Data You want to Edit or Delete - DoubleClick on result "
            "which fly You want to see";
        break;
    default: return WorkWindow::HoverTextOf(code);
    }
    return HoverText{QString::fromLatin1(t)};
}

void CmpCtr::IconCommand(int n) {
    switch (n) {
    case 1: CmpCtrWrkLoad(); break;
    case 2: CmpCtrWrkEdit(); break;
    case 3: CmpCtrWrkAdd(); break;
    case 4: CmpCtrWrkDelete(); break;
    case 45: CmpCtrWrkPrint(); break;
    // Icon 48 has no case and ends here without an action.
    default: break;
    }
}

bool CmpCtr::WindowKey(int& keyCode, int shift) {
    // Alt, Alt+Shift and Alt+Ctrl with + or - change the row count.
    if (shift != ui::kAltMask && shift != (ui::kAltMask | ui::kShiftMask) &&
        shift != (ui::kAltMask | ui::kCtrlMask))
        return false;
    const bool plus = keyCode == ui::key::Add || keyCode == ui::key::Plus;
    const bool minus = keyCode == ui::key::Subtract || keyCode == ui::key::Minus;
    if (!plus && !minus) return false;
    // The key is used up even at the limits, where the size stays as it is.
    keyCode = 0;
    // Growing is allowed up to 98 rows and shrinking from 4, so these keys keep the list between 3
    // and 99 rows when it starts in that range.
    if (plus && lst.NrwLst <= 98) CmpCtrSizForm(lst.NrwLst + 1);
    if (minus && lst.NrwLst >= 4) CmpCtrSizForm(lst.NrwLst - 1);
    return true;
}

bool CmpCtr::ListCommandKey(int keyCode, int shift) {
    // The list hands these on only while it has competitors.
    if (shift == 0 && keyCode == ui::key::Insert) {
        CmpCtrWrkAdd();
        return true;
    }
    if (shift == 0 && keyCode == ui::key::Delete) {
        CmpCtrWrkDelete();
        return true;
    }
    return WorkWindow::ListCommandKey(keyCode, shift);
}

std::vector<HotSpot> CmpCtr::HotSpots() {
    std::vector<HotSpot> cycle;
    for (int n : {1, 2, 3, 4, 45, 48}) {
        // An icon's Left counts from its container, so the container's Left is added to get a
        // window position; the last term moves the point into the icon.
        const double x = icons.WrkCtrPct.Left() + icons.WrkCtrImg[n].Left() + (n == 45 ? 180 : 150);
        cycle.push_back(HotSpot{hov::IconBase + n, QPointF(x, 450)});
    }
    cycle.push_back(BoxSpot(*this));
    return cycle;
}

// ---- what the flight calculation asks of the window -----------------------------------------

void CmpCtr::ResultsShow() { ShowWorkWindow(wrk::Results); }

void CmpCtr::ResultsSetFocus() {
    // The loaded check comes first here and in the methods below, because touching a property of
    // an unloaded window would load it again.
    if (IsLoaded()) SetFocus();
}

void CmpCtr::ResultsSetEnabled(bool enabled) {
    if (IsLoaded()) SetEnabled(enabled);
}

void CmpCtr::ResultsEnableList() {
    if (IsLoaded()) list.Enable();
}

void CmpCtr::ResultsDrwScrBar() {
    if (IsLoaded()) DrwScrBar(list, lst.NbrRec, lst.NrwLst, lst.IdxTop);
}

void CmpCtr::ResultsSetScrPointer() {
    if (IsLoaded()) SetScrPointer(list, lst.NbrRec, lst.NrwLst, lst.IdxTop);
}

// ---- the one window -------------------------------------------------------------------------

CmpCtr& CMP_CTR() {
    // The window is held by a pointer that is never deleted, so no destructor runs for it at
    // program exit.
    static CmpCtr* w = new CmpCtr;
    return *w;
}

void CmpCtrRefreshOthers() {
    // Callers change lst.IdxSel or IdxFly before this call, since the other windows follow those
    // values.
    RefreshWorkWindow(wrk::Flights);
    RefreshWorkWindow(wrk::Calculations);
}

void RegisterResultsWindow() { CMP_CTR().Register(); }

}  // namespace kvr
