/*
 * Runs the main bar through the program's whole session. The constructor builds the controls
 * hidden; KvrCtrLodForm then initialises the program, zooms the bar open, lays it out, connects
 * the database and opens the work windows. Icon handlers set the hover text and pass presses to
 * KvrCtrWorks, while KvrCtrWrkTerminate unloads the work windows, saves the settings and ends the
 * program. BsyCtr is 1 during start-up and shutdown and holds hover changes back; IdxHov names the
 * hovered icon, and an icon's vertical position is itself the record of its plain, hovered or
 * pressed state.
 */
#include "KvrCtr.h"

#include "core/BarInfo.h"
#include "core/ContestLoad.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/IniFile.h"
#include "core/IniProgram.h"
#include "core/KvrDmy.h"
#include "core/KvrScr.h"
#include "core/LoadServices.h"
#include "core/Messages.h"
#include "core/Pictures.h"
#include "core/WorkWindows.h"
#include "platform/files/Numbers.h"

#include <QGuiApplication>

#include <algorithm>

namespace kvr {

namespace {

constexpr ui::Color LightGrey = 0xC0C0C0;
constexpr ui::Color Red = 0x0000FF;
constexpr ui::Color Blue = 0xFF0000;
constexpr double FrameHeight = 360;  // one frame of an icon strip

// The code is both the index into CtrImg and the command number; codes 1 to 4 are also the numbers
// of the work windows, which OpenWorkWindow relies on when it sets an icon's frame.
struct Icon {
    int code;
    int left;
    const char* hint;
};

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

const Icon* findIcon(int code) {
    for (const Icon& i : kIcons)
        if (i.code == code) return &i;
    return nullptr;
}

// Screen pointer calls take whole pixels while the layout is in twips: at 15 twips per pixel, 1800
// becomes 120.
int Px(double twips) { return int(RoundHalfEven(twips / ui::kTwipsPerPixel)); }

// The mouse button that started a command counts as released when the bar saw its release or
// when the pointer device reports no left button held, so that a lost release cannot hang.
bool ButtonStillHeld(const KvrCtr& bar) {
    return bar.FlgBtn != 0 && (QGuiApplication::mouseButtons() & Qt::LeftButton);
}

}  // namespace

KvrCtr::KvrCtr() : ChromeForm(ChromeParts{true, 0, true}) {
    SetCaption(QStringLiteral("KVR-Altitude"));
    SetBackColor(LightGrey);
    SetKeyPreview(true);
    SetAutoRedraw(true);
    // The hourglass stays until the last step of KvrCtrLodForm sets the default pointer.
    SetMousePointer(ui::MousePointer::Hourglass);
    Move(0, 0, BarWidth, BarHeight);
    dragRules.idleOnRelease = false;

    ui::PictureBox& hdr = *HdrPct();
    hdr.Move(210, 120, 1350, 900);
    hdr.SetVisible(false);
    HdrImg().SetPicture(PictureBarHeader());
    HdrImg().Move(0, 0);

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
            if (IdxHov != code) KvrCtrSetInfText(code);
        };
        img.onMouseDown = [this, code](int button, int, double, double) {
            if (button != ui::kLeftButton) return;
            if (IdxHov != code) KvrCtrSetInfText(code);
            // This must be set before the command runs, because the terminate command waits inside
            // this very call for the button's release.
            FlgBtn = 1;
            KvrCtrWorks(code);
        };
        img.onMouseUp = [this](int button, int, double, double) {
            if (button == ui::kLeftButton) FlgBtn = 0;
        };
    }

    ui::PictureBox& panel = InfPnlPct();
    panel.Move(2400, 810, 6480, 285);
    panel.SetVisible(false);

    // These images stay hidden and serve as a store of pictures; KvrCtrWrkTerminate takes its last
    // mouse pointer from MouImg[0].
    WinCncImg.SetPicture(PictureCloseBox());
    MouImg[0].SetPicture(PictureMouImg(0));
    MouImg[1].SetPicture(PictureMouImg(1));
    for (ui::Image* img : {&WinCncImg, &WinDonImg, &WinIcoImg, &WinEscImg, &HlpImg, &RmvImg,
                           &LodImg, &SavImg, &MouImg[0], &MouImg[1]})
        img->SetVisible(false);

    // Every text of the bar's info panel, its own and those of others, goes through one writer.
    SetBarInfoWriter([this](const QString& text) { WrtInfText(*this, text); });
}

// ---- icons ---------------------------------------------------------------------------------

const std::vector<int>& KvrCtr::IconCodes() {
    static const std::vector<int> codes = [] {
        std::vector<int> v;
        for (const Icon& i : kIcons) v.push_back(i.code);
        return v;
    }();
    return codes;
}

// An unknown code gives 0, which is also the place of icon 1; IsIcon tells the two apart.
int KvrCtr::IconLeft(int code) {
    const Icon* i = findIcon(code);
    return i ? i->left : 0;
}

QString KvrCtr::IconHint(int code) {
    const Icon* i = findIcon(code);
    return i ? QString::fromLatin1(i->hint) : QString();
}

bool KvrCtr::IsIcon(int code) { return findIcon(code) != nullptr; }

// Frames are stacked downwards in the strip, so frame 2 (pressed) puts the picture at top -720 and
// frame 1 (hovered) at -360.
void KvrCtr::SetIconFrame(int code, int frame) {
    if (IsIcon(code)) CtrImg[code].SetTop(-FrameHeight * frame);
}

bool KvrCtr::IconPressed(int code) {
    return IsIcon(code) && CtrImg[code].Top() == -2 * FrameHeight;
}

// ---- hover texts ---------------------------------------------------------------------------

void KvrCtr::KvrCtrSetInfText(int code) {
    // While the bar is busy its progress texts must stay in the panel, though the pointer may
    // cross icons as events are handled.
    if (BsyCtr == 1) return;
    // A pressed icon keeps its frame, so the icon of an opened work window stays marked when the
    // pointer comes and goes.
    if (IsIcon(IdxHov) && !IconPressed(IdxHov)) SetIconFrame(IdxHov, 0);
    IdxHov = code;
    if (IsIcon(code) && !IconPressed(code)) SetIconFrame(code, 1);
    QString text;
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
    switch (code) {
    case 99:
        SetIconFrame(99, 2);
        KvrCtrWrkTerminate();
    default:
        // The other commands join as their windows are built.
        break;
    }
}

// ---- start-up ------------------------------------------------------------------------------

void KvrCtr::PointerTo(double xTw, double yTw) { ui::SetCursorPos(Px(xTw), Px(yTw)); }

void KvrCtr::LayOut() {
    // Icon 99 has to remain the rightmost one: its right edge gives the strip's width, and with it
    // the place that leaves 120 free at the bar's right end.
    const double stripWidth = CtrImg[99].Left() + CtrImg[99].Width();
    CtrPct.Move(Width() - stripWidth - 120, CtrPct.Top(), stripWidth, CtrPct.Height());
    CtrPct.SetBackColor(BackColor());
    ui::PictureBox& panel = InfPnlPct();
    panel.SetBackColor(BackColor());
    panel.Move(2400, BarHeight - 390, BarWidth - 2520, panel.Height());
    // The panel is shown before its frame is drawn: a hidden picture box keeps the drawing
    // surface of its old size, and the frame would be cut off.
    HdrPct()->SetVisible(true);
    CtrPct.SetVisible(true);
    panel.SetVisible(true);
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
    // The window that matters first is opened last: stations when there are no result records,
    // results otherwise. The focus choice at the end follows the same rule.
    if (LstCmpCtr.NbrRec != 0) {
        OpenWorkWindow(1);
        OpenWorkWindow(2);
    } else {
        OpenWorkWindow(2);
        OpenWorkWindow(1);
    }
    // Flights and calculations open only with at least two station records and one result record.
    if (LstStcCtr.NbrRec > 1 && LstCmpCtr.NbrRec != 0) {
        if (WorkWindowRegistered(3)) {
            ShowWorkWindow(3);
            RefreshFlightsWindow();
            SetIconFrame(3, 2);
        }
        if (WorkWindowRegistered(4)) {
            ShowWorkWindow(4);
            RefreshCalculationsWindow();
            SetIconFrame(4, 2);
        }
    }
    // Gives null for a window that is absent, not loaded or hidden, so focus goes only to one that
    // is on the screen.
    auto visible = [](int k) {
        ui::Form* f = WorkWindowForm(k);
        return f && f->IsLoaded() && f->Visible() ? f : nullptr;
    };
    if (ui::Form* s = visible(1); s && LstCmpCtr.NbrRec == 0)
        s->SetFocus();
    else if (ui::Form* r = visible(2))
        r->SetFocus();
}

void KvrCtr::KvrCtrLodForm() {
    BsyCtr = 1;
    const QPoint m = ui::GetCursorPos();
    PntMou = {m.x(), m.y()};
    // The pointer's starting place is kept in twips as the point to which the closing zoom shrinks
    // the bar.
    LftOrg = m.x() * 15;
    TopOrg = m.y() * 15;

    const int sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    if (!IniProgram(sw, sh)) EndKvrAd(1);

    KvrScr& scr = KVR_SCR();
    scr.Move(0, 0, sw, sh);
    scr.Show();

    // A stored place that would push the bar over the right or bottom edge, as after a change to a
    // smaller screen, is pulled back to that edge.
    if (LftKvr + BarWidth > sw) LftKvr = int(sw - BarWidth);
    if (TopKvr + BarHeight > sh) TopKvr = int(sh - BarHeight);
    ZomFrmOpen(*this, LftKvr, TopKvr, BarWidth, BarHeight);
    PointerTo(LftKvr + 1800, TopKvr + 750);
    LayOut();
    TagFrm = QStringLiteral("0101");

    InfPnlPct().SetForeColor(Red);
    WriteBarInfo(QStringLiteral("Connecting DataBase ..."));
    ui::DoEvents();

    OpnDataBase();
    // 0 ends the program, 1 means a database without contests, and any other state loads one. Case
    // 0 has no break and relies on EndKvrAd not returning.
    switch (StsDbs) {
    case 0: EndKvrAd(1);
    case 1: TtlCnt = QStringLiteral("DataBase is empty - Start with Open New Contest"); break;
    default:
        ui::DoEvents();
        LodContest();
        OpenWorkWindows();
        break;
    }

    // This has to come before KvrCtrSetInfText, which returns at once while BsyCtr is 1 and would
    // leave the connecting text standing.
    BsyCtr = 0;
    InfPnlPct().SetForeColor(Blue);
    KvrCtrSetInfText(0);
    SetMousePointer(ui::MousePointer::Default);
}

// ---- shutdown ------------------------------------------------------------------------------

void KvrCtr::KvrCtrWrkTerminate() {
    BsyCtr = 1;
    InfPnlPct().SetForeColor(Red);
    WriteBarInfo(QStringLiteral("Terminating Session ..."));

    ui::Image& icon = CtrImg[99];
    // The place is worked out anew at each call, so a bar that moved during the yielding waits is
    // still met.
    auto iconPoint = [&] {
        return QPoint(Px(Left() + CtrPct.Left() + icon.Left() + 90),
                      Px(Top() + CtrPct.Top() + 300));
    };
    ui::SetCursorPos(iconPoint().x(), iconPoint().y());

    const double stripHeight = BarIconStripHeight(99);
    double top = -1065;
    // Runs the icon's strip upwards in steps of 345. With a strip 3000 high the limit is -2400,
    // and the tops are -1410, -1755, -2100 and -2445, where it stops.
    while (top > 600 - stripHeight) {
        top -= 345;
        icon.SetTop(top);
        ui::WaitYielding(0.05);
    }

    while (ButtonStillHeld(*this)) ui::WaitYielding(0.01);

    SetMouseIcon(PictureTerminatePointer(), PointerHotSpot().x(), PointerHotSpot().y());
    SetMousePointer(ui::MousePointer::Custom);
    // The strip is disabled only after the wait above, since the release that clears FlgBtn
    // arrives through an icon's handler.
    CtrPct.SetEnabled(false);

    if (StsDbs > 0) WriteBarInfo(QStringLiteral("Disconnecting DataBase ..."));

    for (int k : {4, 3, 2, 1}) {
        // An exception from one window is dropped so that the others are still unloaded and the
        // settings still saved.
        try {
            UnloadWorkWindow(k);
        } catch (...) {
        }
    }

    // SavIniFile writes from the globals, so the bar's present place must be in them first. A
    // failed save is reported but does not stop the shutdown.
    LftKvr = Left();
    TopKvr = Top();
    if (!SavIniFile() && !TxtMsg.isEmpty()) ShowMessage();

    const QPoint start = iconPoint();
    // The pointer glides one pixel right and half a pixel up per step; from y = 100 the rounded
    // heights are 100, 99, 98, 98. Setting each point six times with events between slows the
    // glide.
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
    // Runs the strip back by the same steps: from -2445 it passes -1065 and stops at -720, the
    // pressed frame.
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

void KvrCtr::OnKeyDown(int& keyCode, int shift) {
    if (!(shift & ui::kAltMask)) return;
    if (keyCode == ui::key::F4) {
        // The key is cleared before the shutdown starts, so that nothing after this handler acts
        // on Alt+F4 as well.
        keyCode = 0;
        KvrCtrWrkTerminate();
    }
    if (shift == ui::kAltMask || shift == (ui::kAltMask | ui::kShiftMask) ||
        shift == (ui::kAltMask | ui::kCtrlMask))
        MovFrmByKey(*this, keyCode, shift);
}

// The header picture holds two views 900 apart, the height of its box: the upper one for the
// active bar, the lower one for the inactive bar.
void KvrCtr::OnActivate() { HdrImg().SetTop(0); }

void KvrCtr::OnDeactivate() { HdrImg().SetTop(-900); }

void KvrCtr::OnMouseMove(int, int, double, double) {
    // Moves over the bar itself end the icon hover; the test keeps the text from being written
    // again at each further move.
    if (IdxHov != 0) KvrCtrSetInfText(0);
}

void KvrCtr::OnMouseDown(int, int, double, double) {
    if (IdxHov != 0) KvrCtrSetInfText(0);
}

KvrCtr& KVR_CTR() {
    // The bar is never deleted, so its destructor does not run among the static objects at program
    // exit.
    static KvrCtr* bar = new KvrCtr;
    return *bar;
}

void EndKvrAd(int exitCode) { ui::EndProgram(exitCode); }

}  // namespace kvr
