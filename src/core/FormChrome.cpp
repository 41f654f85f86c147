/*
 * Gives windows their shared look and handling: header, close boxes, frame, dragging, moving by
 * keys and zooms. ChromeForm creates the parts its caller asks for and wires their mouse events;
 * IdxHov holds the current hover code and decides which look a close box shows. SetFrmFrame puts a
 * cover over the window's place while it is built, and the first paint, a drag or a key move hides
 * it. The zooms share the budget ZomStp, which each opening measures anew and both directions turn
 * into a number of steps. Positions are in twips, pointer positions in pixels, 15 twips each.
 */
#include "FormChrome.h"

#include "core/Colours.h"
#include "core/Globals.h"
#include "core/KvrDmy.h"
#include "core/Pictures.h"
#include "core/WorkWindows.h"
#include "platform/files/Numbers.h"
#include "platform/ui/Host.h"
#include "platform/ui/Keys.h"

#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace kvr {

namespace {

using colour::Black;
using colour::Grey;
using colour::LightGrey;
using colour::White;

// Rounds to the nearest pixel with halves going to the even one, so 0.5 gives 0 and 1.5 gives 2.
int Px(double twips) { return int(RoundHalfEven(twips / ui::kTwipsPerPixel)); }

// Keeps a budget usable as a step count: a budget that became infinite or not a number by
// repeated recalibration on a stalled clock is left as it was.
void SetBudget(double v) {
    if (std::isfinite(v)) ZomStp = v;
}

}  // namespace

// ---- ChromeForm ----------------------------------------------------------------------------

ChromeForm::ChromeForm(ChromeParts parts) {
    // A header image exists in both cases, a header box just in the first. Whichever part receives
    // the mouse is the one wired for dragging.
    if (parts.headerBox) {
        hdrPct_ = std::make_unique<ui::PictureBox>(*this);
        hdrPct_->SetTabStop(false);
        SetCustomPointer(*hdrPct_);
        hdrImg_ = std::make_unique<ui::Image>(*hdrPct_);
        hdrImg_->Move(0, 0);
        // The header's events belong to its box, also where the image covers it.
        hdrImg_->SetEnabled(false);
        WireHeader(*hdrPct_);
    } else {
        hdrImg_ = std::make_unique<ui::Image>(*this);
        SetCustomPointer(*hdrImg_);
        WireHeader(*hdrImg_);
    }
    if (parts.closeBoxes > 0) {
        winCtrPct_ = std::make_unique<ui::PictureBox>(*this);
        winCtrPct_->SetTabStop(false);
        // The frame is 255 twips wide per close box, at most two, and clips the pictures so that
        // one look shows at a time.
        winCtrPct_->Move(0, 120, 255 * std::min(parts.closeBoxes, 2), 255);
        for (int i = 0; i < std::min(parts.closeBoxes, 2); ++i) {
            auto img = std::make_unique<ui::Image>(*winCtrPct_);
            img->SetIndex(i);
            img->SetPicture(PictureCloseBox());
            img->Move(255 * i, 0);
            SetCustomPointer(*img);
            // The image must be in the list before WireCloseBox looks it up by index.
            winCtrImg_.push_back(std::move(img));
            WireCloseBox(i);
        }
    }
    if (parts.infoPanel) {
        infPnlPct_ = std::make_unique<ui::PictureBox>(*this);
        infPnlPct_->SetTabStop(false);
        // Disabled because the panel just shows text and is not meant to take input.
        infPnlPct_->SetEnabled(false);
        infPnlPct_->SetAutoRedraw(true);
        infPnlPct_->SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, false});
        infPnlPct_->SetForeColor(0xFF0000);
        infPnlPct_->Move(120, 0, 4800, 300);
    }
}

ChromeForm::~ChromeForm() = default;

void ChromeForm::SetInfText(int code) {
    // The look is changed first because it needs the old code, which the next line overwrites.
    SetHoverLook(IdxHov, code);
    IdxHov = code;
}

// Codes from 300 on stand for close boxes. Going from 300 to 301 with two boxes sets box 0 back to
// look 0 and box 1 to look 1; with one box, 301 is out of range and just the first step happens.
void ChromeForm::SetHoverLook(int oldCode, int newCode) {
    const int boxes = int(winCtrImg_.size());
    if (oldCode >= 300 && oldCode < 300 + boxes && oldCode != newCode)
        ShowCloseBoxLook(oldCode - 300, 0);
    if (newCode >= 300 && newCode < 300 + boxes) ShowCloseBoxLook(newCode - 300, 1);
}

// Depends on the final width of the window, so call it after sizing: at 6000 the frame starts at
// 5610. Without close boxes it does nothing.
void ChromeForm::PlaceCloseBox() {
    if (!winCtrPct_) return;
    winCtrPct_->SetBackColor(BackColor());
    winCtrPct_->Move(Width() - 390, 120);
    for (size_t i = 0; i < winCtrImg_.size(); ++i) ShowCloseBoxLook(int(i), 0);
}

// The picture holds several looks side by side, and shifting it behind the frame chooses one. For
// box 0, look 1 is at (0, -240), look 2 at (-255, -240) and look 0 at (0, 0).
void ChromeForm::ShowCloseBoxLook(int index, int look) {
    if (index < 0 || size_t(index) >= winCtrImg_.size()) return;
    ui::Image& img = *winCtrImg_[size_t(index)];
    const double base = 255.0 * index;
    switch (look) {
    case 1: img.Move(base, -240); break;
    case 2: img.Move(base - 255, -240); break;
    default: img.Move(base, 0); break;
    }
}

// Once the window paints itself, the cover of SetFrmFrame has done its work.
void ChromeForm::OnPaint() { HideCover(); }

// The handlers keep a reference to t, which is safe to hold because the form owns the header part
// and its handlers end with it.
void ChromeForm::WireHeader(ui::Control& t) {
    t.onMouseDown = [this, &t](int button, int, double x, double y) {
        if (button != ui::kLeftButton) {
            OnHeaderOtherButton(button);
            return;
        }
        // The grab point, measured within the header part. The move handler compares later
        // positions with it.
        LftDrg = RoundHalfEven(x);
        TopDrg = RoundHalfEven(y);
        dragging_ = true;
        t.SetMousePointer(ui::MousePointer::SizeAll);
        if (dragRules.dragHover) SetInfText(102);
        if (dragRules.hideCover) {
            HideCover();
            // Lets the cover disappear from the screen before the window starts to move.
            ui::DoEvents();
        }
    };
    t.onMouseMove = [this](int held, int, double x, double y) {
        if (held & ui::kLeftButton) {
            // The button may be held from a press that did not start a drag here.
            if (!dragging_) return;
            // The header travels with the window, so the difference is what is still to be moved,
            // not the whole way. Grabbed at 300 with the pointer now at 345, a window at 1000 goes
            // to 1045.
            const double dx = x - LftDrg, dy = y - TopDrg;
            // The move is ignored just when both directions stay within the threshold.
            if (dragRules.threshold > 0 && std::abs(dx) <= dragRules.threshold &&
                std::abs(dy) <= dragRules.threshold)
                return;
            Move(RoundHalfEven(Left() + dx), RoundHalfEven(Top() + dy));
        } else if (IdxHov != 101) {
            SetInfText(101);
        }
    };
    t.onMouseUp = [this, &t](int button, int, double, double) {
        if (button != ui::kLeftButton || !dragging_) return;
        dragging_ = false;
        SetCustomPointer(t);
        if (dragRules.idleOnRelease) {
            SetInfText(0);
            // The pointer is still over the header. Code 101 keeps the next move from replacing
            // the idle text at once with the header's text.
            IdxHov = 101;
        }
        OnHeaderDragEnd();
    };
}

void ChromeForm::WireCloseBox(int index) {
    ui::Image& img = *winCtrImg_[size_t(index)];
    img.onMouseMove = [this, index](int held, int, double, double) {
        // With a button held the hover stays as it is, so a drag across the box does not change
        // it.
        if (held == 0) SetHover(300 + index);
    };
    img.onMouseDown = [this, index](int button, int, double, double) {
        if (button != ui::kLeftButton) return;
        SetHover(300 + index);
        // Set last, so that a look chosen by the hover change cannot replace the pressed one.
        ShowCloseBoxLook(index, 2);
    };
    img.onMouseUp = [this, index](int button, int, double, double) {
        if (button == ui::kLeftButton) OnCloseBox(index);
    };
}

// ---- pointers ------------------------------------------------------------------------------

void SetCustomPointer(ui::Control& c) {
    const QPoint hot = PointerHotSpot();
    c.SetMouseIcon(PicturePointer(), hot.x(), hot.y());
    c.SetMousePointer(ui::MousePointer::Custom);
}

void SetCustomPointer(ui::Form& f) {
    const QPoint hot = PointerHotSpot();
    f.SetMouseIcon(PicturePointer(), hot.x(), hot.y());
    f.SetMousePointer(ui::MousePointer::Custom);
}

// ---- frame and placing ---------------------------------------------------------------------

void DrawRaisedFrame(ui::Form& f) {
    const double W = f.Width(), H = f.Height();
    f.SetAutoRedraw(true);
    // What the user sees: a one-pixel black outline with a two-pixel white edge inside it at
    // the top and left and a two-pixel grey edge at the bottom and right. The white ring is
    // drawn three pixels deep because the black outline takes its outer pixel.
    f.SetDrawWidth(3);
    f.SetDrawStyle(ui::DrawStyle::InsideSolid);
    f.Box(0, 0, W - 15, H - 15, White);
    f.SetDrawStyle(ui::DrawStyle::Solid);
    f.SetDrawWidth(1);
    // The order matters: the grey edges cover the white ring at the bottom and right, and the
    // black outline then goes over the outermost pixel.
    f.FilledBox(15, H - 45, W - 15, H - 30, Grey);
    f.FilledBox(W - 45, 30, W - 30, H - 30, Grey);
    f.Box(0, 0, W - 15, H - 15, Black);
    // Two single grey pixels break the black outline near the bottom left and top right corners.
    f.PSet(15, H - 15, Grey);
    f.PSet(W - 15, 15, Grey);
}

// One ring three pixels deep in the background colour covers outline and edges together. The size
// is passed in, so it need not be the window's present one.
void EraseRaisedFrame(ui::Form& f, double W, double H) {
    f.SetAutoRedraw(true);
    f.SetDrawWidth(3);
    f.SetDrawStyle(ui::DrawStyle::InsideSolid);
    f.Box(0, 0, W - 15, H - 15, f.BackColor());
    f.SetDrawStyle(ui::DrawStyle::Solid);
    f.SetDrawWidth(1);
}

// The cover goes up before the window moves, and the frame is drawn after it because it depends on
// the new size.
void SetFrmFrame(ui::Form& f, double LFTfrm, double TOPfrm, double WDTfrm, double HGHfrm) {
    // The cover only hides the window's build-up; failing to show it changes nothing.
    try {
        KvrDmy& dmy = KVR_DMY();
        dmy.Move(LFTfrm, TOPfrm, WDTfrm, HGHfrm);
        dmy.Show();
    } catch (...) {
    }
    f.Move(LFTfrm, TOPfrm, WDTfrm, HGHfrm);
    DrawRaisedFrame(f);
}

// ---- moving by keys ------------------------------------------------------------------------

void MovFrmByKey(ui::Form& f, int& KEYcod, int SHFcod) {
    HideCover();
    ui::DoEvents();
    double step;
    // The masks must match exactly: Alt moves by 4 pixels, Alt+Shift by 16 and Alt+Ctrl by 1.
    switch (SHFcod) {
    case ui::kAltMask: step = 60; break;
    case ui::kAltMask | ui::kShiftMask: step = 240; break;
    case ui::kAltMask | ui::kCtrlMask: step = 15; break;
    default: return;
    }
    const double left = f.Left(), top = f.Top(), width = f.Width(), height = f.Height();
    const QPoint p = ui::GetCursorPos();
    double nl = left, nt = top;
    switch (KEYcod) {
    case ui::key::Alt: {
        // Alt alone brings the pointer into the window if it is outside, to a point 450 right of
        // and 390 below the top left corner.
        const double x = p.x() * 15.0, y = p.y() * 15.0;
        if (x < left || x > left + width || y < top || y > top + height)
            ui::SetCursorPos(Px(left + 450), Px(top + 390));
        return;
    }
    case ui::key::Left:
        nl = left - step;
        if (nl < 0) nl = 0;
        break;
    case ui::key::Up:
        nt = top - step;
        if (nt < 0) nt = 0;
        break;
    case ui::key::Right:
        nl = left + step;
        if (nl + width > ui::ScreenWidth()) nl = ui::ScreenWidth() - width;
        break;
    case ui::key::Down:
        nt = top + step;
        if (nt + height > ui::ScreenHeight()) nt = ui::ScreenHeight() - height;
        break;
    case ui::key::F4:
        f.Unload();
        // Returns at once, so the form is not used after its unload.
        return;
    default: return;
    }
    if (nl != left || nt != top) {
        // The pointer travels as far as the window really went, after the limit at the edge. From
        // left 90 with a step of 240 the window goes to 0 and the pointer 6 pixels to the left.
        ui::SetCursorPos(int(RoundHalfEven(p.x() + (nl - left) / 15)),
                         int(RoundHalfEven(p.y() + (nt - top) / 15)));
        f.Move(nl, nt);
    }
    KEYcod = 0;
}

// ---- zooms ---------------------------------------------------------------------------------

int ZomOpenSteps(double zomStp, double W, double H) {
    const double area = W * H;
    double n = area > 0 ? RoundHalfEven(zomStp / area) : ZoomStepCap;
    if (!(n >= 10)) n = 10;  // also a budget that is not a number
    return int(std::min<double>(n, ZoomStepCap));
}

// Same division, but a single step is enough here, and an empty area gives 1 instead of the cap.
int ZomCloseSteps(double zomStp, double W, double H) {
    const double area = W * H;
    double n = area > 0 ? RoundHalfEven(zomStp / area) : 1;
    if (!(n >= 1)) n = 1;
    return int(std::min<double>(n, ZoomStepCap));
}

// Grows the window from a point at the mouse pointer to its final place. The form is shown here
// and events run in between, so its handlers can be called before the zoom has ended.
void ZomFrmOpen(ui::Form& f, double LFTfrm, double TOPfrm, double WDTfrm, double HGHfrm) {
    const double W = WDTfrm, H = HGHfrm;
    f.Cls();
    f.SetAutoRedraw(false);
    const QPoint p = ui::GetCursorPos();
    const double mx = p.x() * 15.0, my = p.y() * 15.0;
    f.Move(mx, my, 0, 0);
    f.Show();
    ui::DoEvents();
    f.SetAutoRedraw(false);

    const int n = ZomOpenSteps(ZomStp, W, H);
    // Chosen so that n steps lead from the pointer to the target. With mx 9000, LFTfrm 3000, W
    // 4000 and n 10, dl is -(400 + 200) = -600, and ten steps end at 3000.
    const double dl = -((mx - LFTfrm - W / 2) / n + (W / n) / 2);
    const double dt = -((my - TOPfrm - H / 2) / n + (H / n) / 2);
    double cl = mx, ct = my, cw = 0, ch = 0;
    const double start = ui::Clock();
    int done = 0;
    // At the cap fewer steps run than the budget allows, so the measurement below must count the
    // steps really done.
    bool cut = n == ZoomStepCap && RoundHalfEven(ZomStp / (W * H)) > ZoomStepCap;
    for (int i = 0; i < n && f.IsLoaded(); ++i) {
        // Wipes the outline of the step before, which would otherwise stay inside the grown
        // window.
        f.Box(0, 0, f.Width() - 15, f.Height() - 15, f.BackColor());
        cl += dl;
        ct += dt;
        cw = std::min(W, RoundHalfEven(cw + W / n));
        ch = std::min(H, RoundHalfEven(ch + H / n));
        f.Move(RoundHalfEven(cl), RoundHalfEven(ct), cw, ch);
        f.Box(0, 0, cw - 15, ch - 15, Black);
        ui::DoEvents();
        ++done;
        if (ui::Clock() - start > ZoomTimeLimit) {
            cut = true;
            break;
        }
    }
    // Sets the exact place, whatever rounding or an early stop left.
    f.Move(LFTfrm, TOPfrm, W, H);

    // Calibrate the budget so that the next opening of this area takes about 0.7 seconds;
    // a zoom that was cut short measures the budget it really used.
    const double elapsed = ui::Clock() - start;
    const double used = cut ? double(done) * W * H : ZomStp;
    // A budget used up in 1.4 seconds is halved for the next time. If the clock shows no progress,
    // the budget grows tenfold.
    if (elapsed > 0)
        SetBudget(0.7 * used / elapsed);
    else
        SetBudget(10 * used);

    DrawRaisedFrame(f);
}

// Shrinks the window to the target point, or around its own centre if the coordinates add up to 0.
// The form ends hidden, not unloaded; unloading is left to the caller.
void ZomFrmClose(ui::Form& f, double LFTtrg, double TOPtrg) {
    double left = f.Left(), top = f.Top();
    const double W = f.Width(), H = f.Height();
    f.SetAutoRedraw(true);
    // Covers the contents, so that just an empty frame shrinks.
    f.FilledBox(0, 0, W, H, f.BackColor());
    ui::DoEvents();
    f.SetAutoRedraw(false);
    HideCover();
    ui::DoEvents();

    const int n = ZomCloseSteps(ZomStp, W, H);
    const double start = ui::Clock();
    // Events run in each step and may unload the form, so that ends the loop as well as the time
    // limit.
    auto timeUp = [&] { return ui::Clock() - start > ZoomTimeLimit || !f.IsLoaded(); };
    double w = W, h = H;
    if (LFTtrg + TOPtrg != 0) {
        const float fh = float(H / n), fw = float(W / n);
        const double dt = (TOPtrg - top - H / 2) / n + fh / 2.0;
        const double dl = (LFTtrg - left - W / 2) / n + fw / 2.0;
        for (int i = 0; i < n; ++i) {
            top += dt;
            left += dl;
            // Repeated subtraction of rounded parts can end slightly below zero, which is no valid
            // size.
            h = std::max(0.0, h - fh);
            w = std::max(0.0, w - fw);
            f.Move(RoundHalfEven(left), RoundHalfEven(top), RoundHalfEven(w), RoundHalfEven(h));
            f.Box(0, 0, f.Width() - 15, f.Height() - 15, Grey);
            ui::DoEvents();
            if (timeUp()) break;
        }
    } else if (W > H) {
        // The step comes from the longer side, but the loop ends when the shorter one is used up.
        // With 6000 x 3000 and n 20 the step is 300, and the loop stops after 9 steps at a height
        // of 300.
        const double step = W / n;
        // Darkens the background from 192 towards black. With n 24 each step takes off 9; once g
        // falls below 0 the last colour stays. The factor puts g into all three colour bytes.
        const int c = 1 + int(Int(192.0 / n));
        int g = 192;
        while (step < h) {
            left += step / 2;
            top += step / 2;
            w -= step;
            h -= step;
            f.Move(RoundHalfEven(left), RoundHalfEven(top), RoundHalfEven(w), RoundHalfEven(h));
            g -= c;
            if (g >= 0) f.SetBackColor(g * 0x10101);
            f.Box(0, 0, f.Width() - 15, f.Height() - 15, Grey);
            ui::DoEvents();
            if (timeUp()) break;
        }
    } else {
        const double step = H / n;
        while (step < w) {
            left += step / 2;
            top += step / 2;
            w -= step;
            h -= step;
            f.Move(RoundHalfEven(left), RoundHalfEven(top), RoundHalfEven(w), RoundHalfEven(h));
            f.Box(0, 0, f.Width() - 15, f.Height() - 15, Grey);
            ui::DoEvents();
            if (timeUp()) break;
        }
    }
    f.Hide();
    ui::DoEvents();
}

// ---- recovery ------------------------------------------------------------------------------

bool UnlWrkForm() {
    for (int k : {4, 3, 1, 2}) {
        if (IsWorkWindowOpen(k)) {
            UnloadWorkWindow(k);
            return true;
        }
    }
    return false;
}

// The result tells the caller whether the key was one of these. Home and End leave 90 twips to the
// screen corner.
bool MoveNoticeByKey(ui::Form& f, int keyCode) {
    const double sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    switch (keyCode) {
    case ui::key::Home: f.Move(90, 90); return true;
    case ui::key::End: f.Move(sw - f.Width() - 90, sh - f.Height() - 90); return true;
    case ui::key::Left: f.Move(f.Left() - 50, f.Top()); return true;
    case ui::key::Right: f.Move(f.Left() + 50, f.Top()); return true;
    case ui::key::Up: f.Move(f.Left(), f.Top() - 50); return true;
    case ui::key::Down: f.Move(f.Left(), f.Top() + 50); return true;
    default: return false;
    }
}

// Each step moves in by 30 and takes 60 off both sides, so the centre stays in place. A height of
// 1200 needs 19 steps to reach 60.
void ShrinkNotice(ui::Form& f) {
    while (f.Height() > 60) {
        f.Move(f.Left() + 30, f.Top() + 30, f.Width() - 60, f.Height() - 60);
        QWidget* w = f.Widget();
        // The loop does not return to the event loop, so the parent is repainted at once to make
        // each step visible.
        if (w && w->parentWidget()) w->parentWidget()->repaint(w->geometry());
    }
}

}  // namespace kvr
