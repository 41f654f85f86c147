/*
 * Gives the list windows their common behaviour: layout, hover texts, keyboard control, activation
 * and closing. The constructor links the icons, the list and the hover code by callbacks, and
 * Register enters the window in the shared slots under its Number. LayWorkWindow places everything
 * from the position kept in lst, and OnUnload writes that position back. The open mark set by
 * OnLoad and removed by OnUnload decides whether ShowList and OnActivate act and whether the
 * functions that walk through the windows visit this one.
 */
#include "WorkWindow.h"

#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/KitSlots.h"
#include "core/KvrDmy.h"
#include "core/WorkPictures.h"
#include "core/WorkWindows.h"

#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"
#include "platform/ui/Keys.h"

#include <algorithm>

namespace kvr {

WorkWindow::WorkWindow(int k, WrkLst& l, RecordList::Options options)
    : ChromeForm(ChromeParts{}), Number(k), lst(l), list(*this, l, options) {
    SetBackColor(0xC0C0C0);
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    SetCustomPointer(*this);
    dragRules.hideCover = true;
    dragRules.dragHover = true;

    // These callbacks capture this, and the pointers set here refer to members, so the window must
    // stay at its address while they are in use.
    hover.textOf = [this](int c) { return HoverTextOf(c); };
    hover.write = [this](const QString& t) { WrtInfText(*this, t); };
    hover.panel = &InfPnlPct();
    hover.icons = &icons;
    hover.boxCount = 1;
    hover.boxLook = [this](int i, int look) { ShowCloseBoxLook(i, look); };
    hover.thumbLook = [this](int look) { DrwScrPointer(list, look); };

    icons.hover = &hover;
    icons.command = [this](int n) { RunIcon(n); };
    icons.onStripDown = [this] { list.RecLstPct.SetFocus(); };

    list.hover = &hover;
    list.infoPanel = &InfPnlPct();
    list.defaultCommand = [this] { DefaultCommand(); };
    list.isWindowKey = [this](int code, int shift) { return ListCommandKey(code, shift); };
    list.placeBelow = [this](int bottom) { PlaceBelowList(bottom); };
    list.eraseFrame = [this] { EraseRaisedFrame(); };
    list.drawFrameOfWindow = [this] { DrawRaisedFrame(*this); };
    for (ui::Control* c : {static_cast<ui::Control*>(&list.RecLstPct),
                           static_cast<ui::Control*>(&list.ScrBarPct),
                           static_cast<ui::Control*>(&list.SizImg)})
        SetCustomPointer(*c);
    // The thumb shows the arrow; its custom picture is for the drag.
    SetCustomPointer(list.ScrPntPct);
    list.ScrPntPct.SetMousePointer(ui::MousePointer::Arrow);
}

WorkWindow::~WorkWindow() {
    WorkWindowSlots& s = KitCalls().work[size_t(Number)];
    // The slot goes back to its default calls only if it still leads to this window. If another
    // window has registered under the same number meanwhile, its entry stays.
    if (s.form() == this) s = KitSlots().work[size_t(Number)];
}

void WorkWindow::Register() {
    WorkWindowSlots& s = KitCalls().work[size_t(Number)];
    s.form = [this]() -> ui::Form* { return this; };
    s.show = [this] { Show(); };
    s.unload = [this] { Unload(); };
}

std::optional<HoverText> WorkWindow::HoverTextOf(int code) {
    switch (code) {
    case hov::Header: return HoverText{QStringLiteral("Move Window  [ Alt + <- | -> ]")};
    case hov::HeaderDrag: return HoverText{QStringLiteral("Move Mouse to Move Window")};
    case hov::Grip:
        return HoverText{QStringLiteral("Change Size of the DataWindow  [ Alt +/- ]")};
    case hov::GripDrag:
        return HoverText{QStringLiteral("Move Mouse to Change Size of the DataWindow ")};
    case hov::Thumb:
        return HoverText{QStringLiteral("Press left MouseButton to scroll in the List")};
    case hov::ThumbDrag:
        return HoverText{QStringLiteral("Move Mouse UpDown to scroll in the List")};
    case hov::Track:
        return HoverText{QStringLiteral("Click to Jump to another Page in the List")};
    default: return std::nullopt;
    }
}

// The order is that of Ctrl+Tab: the icons by rising command number, then the close box. The list
// is built anew at each call, so icons added later are included.
std::vector<HotSpot> WorkWindow::HotSpots() {
    std::vector<HotSpot> cycle;
    for (int n : icons.WrkCtrImg.Indexes()) cycle.push_back(IconSpot(icons, n, 300));
    cycle.push_back(BoxSpot(*this));
    return cycle;
}

// Command 48 is the help common to these windows; other numbers go to IconCommand. Mouse presses
// and Ctrl+Return both come through here.
void WorkWindow::RunIcon(int n) {
    if (n == 48)
        WrkHelp(QStringLiteral("0248"));
    else
        IconCommand(n);
}

// ---- layout ---------------------------------------------------------------------------------

void WorkWindow::LayWorkWindow(const WorkLayout& L) {
    const double W = L.width;
    const double H = L.listTop + RecordList::ListHeight(lst.NrwLst) + 750;
    double left = lst.Lft, top = lst.Top;
    // A kept position that would put the window past the right or bottom edge is pulled back: on a
    // screen 15360 wide, a window 8000 wide kept at 9000 moves to 7360.
    if (left + W > ui::ScreenWidth()) left = ui::ScreenWidth() - W;
    if (top + H > ui::ScreenHeight()) top = ui::ScreenHeight() - H;
    SetFrmFrame(*this, left, top, W, H);

    HdrPct()->Move(L.headerLeft, L.headerTop, L.headerWidth, L.headerHeight);
    HdrImg().SetTop(0);
    PlaceCloseBox();
    // The info icon goes 450 to the right of the last icon, so the other icons must be in place by
    // now: with icons at 0, 450 and 900 it lands at 1350. The test keeps a repeated layout from
    // adding it again.
    if (!icons.Has(48)) {
        double x = 0;
        for (int n : icons.WrkCtrImg.Indexes())
            x = std::max<double>(x, icons.WrkCtrImg[n].Left() + 450);
        icons.Add(48, WorkIconPicture(48), x);
    }
    for (int n : icons.WrkCtrImg.Indexes()) SetCustomPointer(icons.WrkCtrImg[n]);
    // Needs the close box already placed, as its left is the reference, and the info icon added,
    // as that sets the strip's width.
    icons.Place(WinCtrPct().Left(), L.iconGap, BackColor());

    list.Place(L.listLeft, L.listTop, L.listWidth, 750);
    // The picture is made in pixels, 15 twips each: a window 6000 wide gets a grip picture of 400.
    list.SizImg.SetPicture(SizeGripPicture(int(RoundHalfEven(W / 15))));
    DrwInfPanel(*this);
    if (lst.NbrRec > 0) {
        list.Enable();
        list.ShwRecList();
        DrwScrBar(list, lst.NbrRec, lst.NrwLst, lst.IdxTop);
    } else {
        list.ShowEmpty();
    }
}

void WorkWindow::ShowList() {
    // The list may change while its window is closed; there is nothing to draw then.
    if (!IsWorkWindowOpen(Number)) return;
    if (lst.NbrRec > 0) {
        list.Enable();
        list.ShwRecList();
        DrwScrBar(list, lst.NbrRec, lst.NrwLst, lst.IdxTop);
        // The selection frame belongs to the active window, so a refresh in the background leaves
        // it out; OnActivate draws it later.
        if (IsActive() && FrameOnActivate()) list.DrwFrame(lst.IdxSel, 1);
    } else {
        list.ShowEmpty();
    }
}

void WorkWindow::EraseRaisedFrame() {
    // The qualifier is needed: the plain name would find this method, which takes no arguments,
    // and hide the function of the namespace.
    kvr::EraseRaisedFrame(*this, Width(), Height());
    SetAutoRedraw(false);
}

// ---- lifecycle ------------------------------------------------------------------------------

void WorkWindow::OnLoad() {
    IdxHov = 0;
    LodForm();
    SetAutoRedraw(false);
    SetInfText(hov::Idle);
    // Comes last, so that ShowList and OnActivate do nothing until the setup above is done.
    MarkWorkWindow(Number, true);
}

void WorkWindow::OnActivate() {
    // A window being unloaded has blanked its place already and takes the focus only to
    // keep input away from it.
    if (!IsWorkWindowOpen(Number)) return;
    HdrImg().SetTop(0);
    InfPnlPct().SetForeColor(InkBlue);
    SetInfText(hov::Idle);
    if (FrameOnActivate()) list.DrwFrame(lst.IdxSel, 1);
    Activated();
}

void WorkWindow::OnDeactivate() {
    // Moves the header picture to its inactive part; OnActivate sets it back to 0.
    HdrImg().SetTop(-900);
    InfPnlPct().SetForeColor(InkGrey);
    SetInfText(hov::Idle);
    EraseFrameOnDeactivate();
    Deactivated();
}

void WorkWindow::EraseFrameOnDeactivate() {
    if (lst.IdxSel > 0) list.DrwFrame(lst.IdxSel, 0);
}

QPointF WorkWindow::ZoomTarget() {
    // While the program ends, every work window shrinks toward the bar's terminate icon.
    if (BsyCtr == 1) return KitCalls().closingZoomTarget();
    return QPointF(0, 0);
}

void WorkWindow::OnUnload(bool& cancel) {
    BeforeUnload();
    // The mark must go before SetFocus below, which can activate the window; OnActivate then
    // returns at once instead of drawing the frame again.
    MarkWorkWindow(Number, false);
    // A window that is not in its normal state keeps the position saved earlier and closes without
    // the zoom.
    if (GetWindowState() == ui::WindowState::Normal) {
        lst.Lft = int(RoundHalfEven(Left()));
        lst.Top = int(RoundHalfEven(Top()));
        if (Enabled() && (!focusNeedsVisible || Visible())) {
            // Focus is taken before the window is disabled, and both are skipped when it cannot
            // receive focus.
            SetFocus();
            SetEnabled(false);
        }
        list.RecLstPct.SetVisible(false);
        list.ScrBarPct.SetVisible(false);
        HdrPct()->SetVisible(false);
        icons.WrkCtrPct.SetVisible(false);
        WinCtrPct().SetVisible(false);
        InfPnlPct().SetVisible(false);
        HidePanels();
        // Lets the hidden controls disappear from the screen before the zoom starts, so that it
        // runs with an empty window.
        if (refreshBeforeZoom) {
            Refresh();
            ui::DoEvents();
        }
        const QPointF t = ZoomTarget();
        ZomFrmClose(*this, t.x(), t.y());
    }
    // Runs in every window state, after the zoom if there is one.
    WorkWindowClosed(Number);
}

// ---- keys and mouse -------------------------------------------------------------------------

void WorkWindow::OnKeyDown(int& keyCode, int shift) {
    // The key code is passed by reference, and 0 means the key is used up. Each branch that
    // handles a key here clears it before acting.
    if (keyCode == 0) return;
    // WindowKey comes first and can take over a key by returning true or by clearing the code.
    if (WindowKey(keyCode, shift) || keyCode == 0) return;
    if (keyCode == ui::key::Tab && shift == ui::kShiftMask) {
        keyCode = 0;
        FocusNextWorkWindow(Number);
        return;
    }
    if (keyCode == ui::key::Tab && shift == ui::kCtrlMask) {
        keyCode = 0;
        NextHotSpot(*this, IdxHov, HotSpots());
        return;
    }
    if (keyCode == ui::key::Return && shift == ui::kCtrlMask) {
        keyCode = 0;
        // The close box action ignores its index, as there is one box and it unloads the window.
        HotSpotAction(IdxHov, [this](int n) { RunIcon(n); }, [this](int) { Unload(); });
        return;
    }
    if (shift == 0) {
        switch (keyCode) {
        case ui::key::Escape:
            keyCode = 0;
            Unload();
            return;
        case ui::key::F1:
            keyCode = 0;
            WrkHelp(QStringLiteral("0248"));
            return;
        case ui::key::Return:
            keyCode = 0;
            DefaultCommand();
            return;
        default: break;
        }
    }
    // This tests the Alt bit alone, so Alt with Shift or Ctrl gets here too, unlike the exact
    // comparisons above. The list has the first choice; what it leaves can move the window.
    if (shift & ui::kAltMask) {
        if (list.WindowKeyDown(keyCode, shift)) return;
        MovFrmByKey(*this, keyCode, shift);
    }
}

void WorkWindow::OnKeyUp(int& keyCode, int shift) { list.WindowKeyUp(); }

void WorkWindow::OnMouseMove(int button, int shift, double x, double y) { hover.Set(hov::Idle); }

void WorkWindow::OnHeaderDragEnd() {
    // A disabled list is passed over, since it cannot take the focus.
    if (list.RecLstPct.Enabled()) list.RecLstPct.SetFocus();
}

// ---- passing between windows, hiding and restoring ------------------------------------------

bool FocusNextWorkWindow(int k) {
    // Searches upward from k without wrapping: from 2, with 1 and 4 open, it goes to 4, and from 4
    // to the bar. With k = 0 the search covers all four windows and returns false if none took the
    // focus.
    for (int j = k + 1; j <= 4; ++j) {
        if (!IsWorkWindowOpen(j)) continue;
        if (ui::Form* f = WorkWindowForm(j)) {
            f->SetFocus();
            return true;
        }
    }
    if (k == 0) return false;
    KitCalls().focusBar();
    return true;
}

void HideOpenWorkWindows() {
    for (int k = 1; k <= 4; ++k) {
        if (!IsWorkWindowOpen(k)) continue;
        try {
            if (ui::Form* f = WorkWindowForm(k)) f->Hide();
        } catch (...) {
        }
    }
}

void RestoreOpenWorkWindows() {
    for (int k = 1; k <= 4; ++k) {
        if (!IsWorkWindowOpen(k)) continue;
        try {
            if (ui::Form* f = WorkWindowForm(k)) {
                f->SetWindowState(ui::WindowState::Normal);
                f->Show();
            }
        } catch (...) {
        }
    }
}

void WorkWindow::PrintAnimation() {
    ui::Image& icon = icons.WrkCtrImg[45];
    // The strip is 340 pixels or 5100 twips high, so end is -4500, the top of cell 15 with the
    // tick; cell 16 is not shown here.
    const double end = -(PrintIconStrip().height() * 15.0 - 600);
    double top = icon.Top();
    while (top > -3000) {
        top -= 300;
        icon.SetTop(top);
        ui::WaitYielding(0.07);
        // Waiting lets other events run, and one of them may unload the window. The loaded state
        // is therefore checked before the icon is touched again.
        if (!IsLoaded()) return;
    }
    ui::WaitYielding(0.1);
    // From -3000, which is cell 10, five quicker steps lead to -4500. The icon is left there, on
    // the ticked cell.
    while (top > end) {
        if (!IsLoaded()) return;
        top -= 300;
        icon.SetTop(top);
        ui::WaitYielding(0.05);
    }
}

}  // namespace kvr
