/*
 * Runs the shared behaviour of the 3D site views: layout, camera, keyboard and mouse navigation,
 * and closing. Key handlers add to the step counters StpHrz, StpVtc and StpDpt, and the first key
 * starts a loop that moves the camera, projects the scene again and redraws it. Most loops yield
 * to the event queue, so later key and mouse handlers run nested inside them and steer or stop
 * them through NvgKey, MouBtn and closing_. Handler counts that nesting, and the form is unloaded
 * only when the outermost handler has finished.
 */
#include "ViewBase.h"

#include "ViewArt.h"
#include "core/Globals.h"
#include "core/KvrInf.h"
#include "platform/ui/Env.h"
#include "platform/ui/Host.h"
#include "platform/ui/Keys.h"

#include <algorithm>
#include <cmath>

namespace kvr {

namespace {

constexpr ui::Color kBlack = 0;

// The step of a direction key: Num1..Num9 with NumLock on or off, the arrows and the
// navigation block. False for any other key.
bool DirectionOf(int key, int& h, int& v) {
    // Positive v points down the screen and positive h to the right. For other keys h and v are
    // left untouched, so callers set them to 0 first.
    switch (key) {
    case 100: case 37: h = -1; v = 0; return true;
    case 102: case 39: h = 1; v = 0; return true;
    case 104: case 38: h = 0; v = -1; return true;
    case 98: case 40: h = 0; v = 1; return true;
    case 103: case 36: h = -1; v = -1; return true;
    case 105: case 33: h = 1; v = -1; return true;
    case 97: case 35: h = -1; v = 1; return true;
    case 99: case 34: h = 1; v = 1; return true;
    default: return false;
    }
}
// Code 12 is what Windows sends for Num5 while NumLock is off.
bool IsNum5(int key) { return key == 101 || key == 12; }
bool IsPlus(int key) { return key == 107 || key == 187; }
bool IsMinus(int key) { return key == 109 || key == 189; }
double Sgn(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

}  // namespace

// The count drops before Unload is called, so OnUnload sees depth_ 0 and really closes instead of
// cancelling. An inner handler leaves the form alone, since the loop that yielded to it still
// draws on it.
View3d::Handler::~Handler() {
    if (--v_.depth_ == 0 && v_.closing_ && v_.IsLoaded()) v_.Unload();
}

View3d::View3d() {
    SetBackColor(kBlack);
    SetForeColor(0xFFFF00);
    SetDrawStyle(ui::DrawStyle::InsideSolid);
    SetFillStyle(ui::FillStyle::Transparent);
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    SetMousePointer(ui::MousePointer::Custom);
    SetMouseIcon(ViewFlatPointer(), 17, 17);
    InfPnlPct.SetBorderStyle(ui::BorderStyle::None);
    InfPnlPct.SetBackColor(kBlack);
    InfPnlPct.SetAutoRedraw(true);
    InfPnlPct.SetTabStop(false);
    KvrPct.SetBorderStyle(ui::BorderStyle::None);
    KvrPct.SetBackColor(kBlack);
    KvrPct.SetTabStop(false);
    // Boxes are in twips, 15 to the pixel: the 90 x 59 logo fills 1350 x 885, and the 54 pixel
    // sign below 810 x 810.
    KvrPct.Move(0, 0, 1500, 975);
    KvrImg.SetStretch(true);
    KvrImg.SetPicture(ViewLogoPicture());
    KvrImg.Move(150, 45, 1350, 885);
    HrzPct.SetBorderStyle(ui::BorderStyle::None);
    HrzPct.SetBackColor(kBlack);
    HrzPct.SetTabStop(false);
    HrzPct.SetVisible(false);
    MovScrImg.SetPicture(ViewMoveScreenSign());
    MovScrImg.Move(300, 0, 810, 810);
    MovScrImg.SetVisible(false);
    MouWegImg.SetPicture(ViewStereoPointer());
    MouWegImg.Move(0, 0, 540, 540);
    MouWegImg.SetVisible(false);
    MouOvhImg.SetPicture(ViewFlatPointer());
    MouOvhImg.Move(0, 0, 510, 510);
    MouOvhImg.SetVisible(false);
}

view3d::Projection View3d::Pr() const { return {cam, dir, KrkFoc}; }

view3d::Look View3d::LookNow() const {
    view3d::Look l;
    l.modD3d = ModD3d;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) l.colD3d[r][c] = ColD3d[r][c];
    return l;
}

void View3d::ClcObsDirection() { dir = view3d::ClcObsDirection(cam, Foc); }

bool View3d::ClcDrwPosition(const view3d::Point3& p, int32_t& lft, int32_t& top, int& prl) const {
    return view3d::ClcDrwPosition(Pr(), p, lft, top, prl);
}

// Index 0 is the launch point and 1 to scene.n are the stations, hence the inclusive bound. st
// must have been sized for the scene before, as CheckCamera does.
void View3d::ProjectAll() {
    for (int i = 0; i <= scene.n; ++i)
        ClcDrwPosition(scene.pos[i], st.pos[i].lft, st.pos[i].top, st.pos[i].prl);
}

void View3d::Yield() { ui::DoEvents(); }

// Holds a step to at least 20 ms, counted from t0: if the drawing took 7 ms, 13 ms are waited. The
// wait lets events through, so keys can change or end the running loop here as well.
void View3d::Pace(double t0) {
    const double left = 0.02 - (ui::Clock() - t0);
    if (left > 0) ui::WaitYielding(left);
}

// ---- info panel ----

QString View3d::InfText(int idx) const {
    const bool stereo = ModD3d == 1;
    switch (idx) {
    case 0:
        return QStringLiteral("KVR - Altitude     three-dimensional views of the launching site "
                              "and of the flights     made for the officials of altitude contests");
    case 1:
        return QStringLiteral("NumKeys >> Fly     ") +
               (stereo ? QStringLiteral("[F2]  >> FlatMode     [Shift]  >> Colors     "
                                        "MouseButtons >> PointerDepth")
                       : QStringLiteral("[F3]  >> 3D-Mode")) +
               QStringLiteral("     [Ctrl]  >> Focus     [Alt]  >> Screen     [P]  >> Print     "
                              "[ Esc ]  >> Exit LaunchingSite");
    case 110: return QStringLiteral("[Num5]/Esc]   >> Stop Flight");
    case 120:
        if (!stereo) return QStringLiteral("Shift-Key has no Function in FlatMode");
        return (ColEdt == 1 ? QStringLiteral("[R]  >> Change RightGlassColor")
                            : QStringLiteral("[L]   >> Change LeftGlassColor")) +
               QStringLiteral("     [<-]  Red     [->]  Green     [|]  Blue    [Tab]  >> Swap "
                              "Colors");
    case 130:
        return QStringLiteral("[Tab]  >> Set Focus on the Next Station  ") +
               (stereo ? QStringLiteral("     [+]/[-]   >> Change Depth of 3D-Imagination")
                       : QString()) +
               QStringLiteral("     [Num5]  >> Return Focus to the Launching Position");
    case 131: return QStringLiteral("Let off  [Ctrl]   to Stop");
    case 150: return QStringLiteral("Press NumKeys to move Screen     [+]/[-]   >> Zoom");
    case 151: return QStringLiteral("Let off  [Alt]   to Stop");
    case 201: return PrintingText();
    default: return QString();
    }
}

void View3d::SetInfText(int idx) {
    IdxInf = idx;
    const QString text = InfText(idx);
    InfPnlPct.Cls();
    InfPnlPct.SetForeColor(ModD3d == 1 ? 0x00FFFF : 0xFFFFFF);
    InfPnlPct.SetCurrentX(0);
    InfPnlPct.SetCurrentY(0);
    if (!text.isEmpty()) InfPnlPct.Print(text);
}

// ---- drawing on the view's state ----

void View3d::DrwHorizont() {
    // Above -60 the strip is parked just outside the upper edge and the scrolling is skipped.
    // Otherwise both positions are set only when they differ, which spares needless repaints
    // during a camera move.
    const int32_t top = view3d::HorizonTop(Pr(), DstHrn);
    if (top < -60) {
        if (HrzPct.Top() != -60) HrzPct.SetTop(-60);
        return;
    }
    const int left = view3d::ScrollHorizon(LftHrn, StpHrn, HrzImg.Left(), horizonRange_);
    if (HrzPct.Top() != top) HrzPct.SetTop(top);
    if (HrzImg.Left() != left) HrzImg.SetLeft(left);
}

void View3d::DrwStation(int32_t lft, int32_t top, int prl, bool set) {
    view3d::DrwStation(*this, LookNow(), lft, top, prl, st.pos[0].lft, set);
}

void View3d::DrwStcNumber(int stc, bool set) { view3d::DrwStcNumber(*this, LookNow(), st, stc, set); }

void View3d::DrwLncPosition(bool set) {
    if (HasLauncher()) view3d::DrwLncPosition(*this, LookNow(), st.pos[0], set);
}

void View3d::DrwFocus(bool set) {
    view3d::DrwFocus(*this, LookNow(), st, KrkFoc, cam.focalWidth, DstHrn, dir.dstObs, set);
}

void View3d::WrtNumber(double lft, int32_t& y, int nbr, ui::Color col) {
    view3d::WrtNumber(*this, lft, y, nbr, col);
}

void View3d::DrwLncSite() { view3d::DrwLncSite(*this, LookNow(), Pr(), scene, st, HasLauncher()); }

// In that case the callback also lets key and mouse handlers run before the drawing returns; with
// the persistent picture on, the lines are drawn without a yield.
void View3d::DrwVisLines() {
    // The lines grow from the stations outward while the persistent picture is off.
    view3d::DrwVisLines(*this, LookNow(), Pr(), scene, st,
                        AutoRedraw() ? std::function<void()>() : [this] { Yield(); });
}

// The pointer is kept out of the persistent picture, or its old places would stay in it. While
// mouseLoop_ is set the picture is not switched on again here, because OnMouseDown does that when
// its loop ends.
void View3d::DrwPointer(bool set) {
    const bool keep = AutoRedraw();
    if (keep) SetAutoRedraw(false);
    view3d::DrwPointer(*this, LookNow(), LftMou, TopMou, PrlMou, set);
    if (keep && !mouseLoop_) SetAutoRedraw(true);
}

void View3d::ApplyPointerPicture() {
    const ui::Image& pic = ModD3d == 1 ? MouWegImg : MouOvhImg;
    // The hot spot is the middle of the picture: 18, 18 for the stereo pointer and 17, 17 for the
    // flat one.
    SetMouseIcon(pic.Picture(), pic.Picture().width() / 2, pic.Picture().height() / 2);
    SetMousePointer(ui::MousePointer::Custom);
}

// ---- the load's common part ----

void View3d::LayView() {
    const int W = ui::ScreenWidth(), H = ui::ScreenHeight();
    Move(0, 0, W, H);
    MovScrImg.Move(300, H - MovScrImg.Height() - 600);
    KvrPct.Move(Width() - KvrImg.Width() - 390, 90, KvrImg.Width() + 300, KvrImg.Height());
    HrzPct.Move(450, -60, W - 750, 30);
    HrzPct.SetBackColor(kBlack);
    const int imgWidth = view3d::HorizonPictureWidth(HrzPct.Width());
    // The part of the picture that does not fit into the strip; DrwHorizont passes it on as the
    // range for scrolling.
    horizonRange_ = imgWidth - HrzPct.Width();
    HrzImg.SetPicture(view3d::HorizonPicture(imgWidth, horizonRange_));
    HrzImg.Move(0, -30, imgWidth, 60);
    LftHrn = 0;
    InfPnlPct.SetBackColor(kBlack);
    InfPnlPct.Move(120, view3d::Nearest(Height() - 300), view3d::Nearest(Width() - 240), 300);
    Cls();
    Show();
    SetMousePointer(ui::MousePointer::Arrow);
    Yield();
    ApplyPointerPicture();
}

// Needs a filled scene, as st is sized from it. The focus goes to the origin, and a camera nearer
// than 1500 to it is replaced by a default place, about 2317 away (1500, 1077, 1400), with a focal
// width of 1.5 screens. The default is stored at once.
void View3d::CheckCamera() {
    st.Size(scene);
    Foc = {};
    IdxFoc = 0;
    ClcObsDirection();
    if (dir.dstObs < 1500) {
        cam.xObs = 1500;
        cam.yObs = 1077;
        cam.zObs = 1400;
        cam.focalWidth = int32_t(view3d::Nearest(1.5 * ui::ScreenWidth()));
        ClcObsDirection();
        StoreCamera();
    }
    PrlMou = KrkFoc;
}

// ---- keys ----

void View3d::RequestClose() {
    closing_ = true;
    NvgKey = 0;
    MouBtn = 0;
}

void View3d::OnKeyDown(int& keyCode, int shift) {
    // This check comes first in the event handlers, since touching a closed form would load it
    // again.
    if (!IsLoaded()) return;
    Handler h(*this);
    if (keyCode == ui::key::F4 && shift == ui::kAltMask) {
        keyCode = 0;  // the view closes itself, after any running handler
        RequestClose();
        return;
    }
    if (NvgMod == nvg::Loading || closing_) return;
    const int key = keyCode;
    if (key == ui::key::Escape) {
        // Esc acts by mode, also while the mode's modifier is held; it closes an idle view
        // only when pressed alone.
        switch (NvgMod) {
        case nvg::Idle:
            if (shift == 0) RequestClose();
            break;
        case nvg::Observer:
        case nvg::Focus:
            // The movement loop lies further down the call stack; it sees NvgKey at 0 once this
            // handler has returned.
            NvgMod = nvg::Idle;
            NvgKey = 0;
            Yield();
            break;
        case nvg::Printing:
            NvgKey = 0;
            Yield();
            break;
        case nvg::Screen:
            NvgMod = nvg::Idle;
            NvgKey = 0;
            Yield();
            MovScrImg.SetVisible(false);
            break;
        default: break;
        }
        return;
    }
    if (NvgMod == nvg::Printing) return;  // a print takes only Esc
    // The comparison is exact, so a key pressed with two modifiers at once does nothing.
    switch (shift) {
    case 0: KeyPlain(key); break;
    case ui::kShiftMask: KeyShift(key); break;
    case ui::kCtrlMask: KeyCtrl(key); break;
    case ui::kAltMask: KeyAlt(key); break;
    default: break;
    }
}

// Each direction press adds to the speed, and the opposite key slows down or reverses. Only the
// first press enters NvgObserver; the later ones arrive nested through its yields and just change
// the counters. Three presses to the right give StpHrz 3, which is 0.006 radians per step. Letting
// the key go does not stop the flight.
void View3d::KeyPlain(int key) {
    int h = 0, v = 0;
    if (DirectionOf(key, h, v)) {
        StpHrz += h;
        StpVtc += v;
        if (NvgKey == 0) {
            NvgKey = 1;
            NvgMod = nvg::Observer;
            NvgObserver();
        }
        return;
    }
    if (IsNum5(key)) {
        NvgKey = StpHrz = StpVtc = 0;
        return;
    }
    switch (key) {
    case 80: Print(); break;
    case ui::key::F1:
        if (ModD3d == 1) {
            Refresh();
            Yield();
            if (closing_) return;  // closed meanwhile: no help over a view that goes
        }
        TagInf = HelpTag();
        ShowInfoWindow();
        break;
    case ui::key::F2:
    case ui::key::F3: SwitchMode(key == ui::key::F3 ? 1 : 0); break;
    default: break;
    }
}

// Colours and depth depend on the mode through LookNow, so the whole picture is cleared and drawn
// again.
void View3d::SwitchMode(int mode) {
    if (ModD3d == mode) {
        ui::Beep();
        return;
    }
    ModD3d = mode;
    KvrPct.SetVisible(mode == 0);
    Cls();
    DrwLncSite();
    DrwVisLines();
    SetRctTrack(true);
    SetInfText(0);
    ApplyPointerPicture();
    if (mode == 1) {
        // The view fills the screen from 0, 0, so the cursor position only has to be turned from
        // pixels into twips. Without this the drawn pointer would appear at its last stereo place.
        const QPoint p = ui::GetCursorPos();
        LftMou = p.x() * ui::kTwipsPerPixel;
        TopMou = p.y() * ui::kTwipsPerPixel;
        DrwPointer(true);
    }
}

void View3d::KeyShift(int key) {
    if (key == ui::key::Shift) {
        // The mode test keeps the auto-repeat of a held Shift from drawing the colour system
        // again.
        if (NvgMod == nvg::Idle && ModD3d == 1) {
            NvgMod = nvg::Colors;
            DrwColSystem(true);
        }
        SetInfText(120);
        return;
    }
    if (ModD3d != 1) return;
    bool step = true;
    switch (key) {
    case ui::key::Left: --StpHrz; break;
    case ui::key::Right: ++StpHrz; break;
    case ui::key::Up: ++StpVtc; break;
    case ui::key::Down: --StpVtc; break;
    case 187: ++StpDpt; break;
    case 189: --StpDpt; break;
    default: step = false; break;
    }
    // As in KeyPlain, the first step enters the loop and later ones only change the counters.
    if (step) {
        if (NvgKey == 0) {
            NvgKey = key;
            NvgColor();
        }
        return;
    }
    if (key == 76 && ColEdt == 2) {
        DrwColVektor(false);
        ColEdt = 1;
        DrwColSystem(true);
    } else if (key == 82 && ColEdt == 1) {
        DrwColVektor(false);
        ColEdt = 2;
        DrwColSystem(true);
    } else if (key == ui::key::Tab) {
        DrwColVektor(false);
        // Columns 1 and 2 change places in rows 1 and 2, while row 0 stays. The pointer's parallax
        // changes sign along with them, 300 becoming -300.
        std::swap(ColD3d[1][1], ColD3d[1][2]);
        std::swap(ColD3d[2][1], ColD3d[2][2]);
        DrwColSystem(true);
        DrwLncSite();
        DrwVisLines();
        SetRctTrack(true);
        PrlMou = -PrlMou;
        DrwPointer(true);
    }
}

void View3d::KeyCtrl(int key) {
    int h = 0, v = 0;
    if (key == ui::key::Control) {
        if (NvgMod == nvg::Idle) {
            int prl = 0;
            // Records where the focus lies on the screen now. DrwFocus draws there, and the
            // searches for a neighbouring station and the focus walk measure from it.
            ClcDrwPosition(Foc, st.lftFoc, st.topFoc, prl);
            NvgMod = nvg::Focus;
            SetInfText(130);
            DrwFocus(true);
        }
    } else if (key == ui::key::Tab) {
        if (NvgKey == 0) {
            NvgKey = 9;
            IdxFoc = IdxFoc >= scene.n ? 0 : IdxFoc + 1;
            NvgFocStation(IdxFoc);
        }
    } else if (DirectionOf(key, h, v) && (h == 0) != (v == 0)) {
        if (NvgKey == 0) {
            NvgKey = key;
            NvgFocStation(h < 0 ? GetStcLeft() : h > 0 ? GetStcRight() : v < 0 ? GetStcTop()
                                                                              : GetStcDown());
        }
    } else if (IsNum5(key)) {
        // While a depth run is going, Num5 only stops it; otherwise it walks the focus back to the
        // launch point.
        if (StpDpt != 0) StpDpt = 0;
        else NvgFocStation(0);
    } else if ((IsPlus(key) || IsMinus(key)) && ModD3d == 1) {
        // The step is set, not added up, so repeated presses do not make the depth change faster.
        StpDpt = IsPlus(key) ? 1 : -1;
        if (NvgKey == 0) {
            NvgKey = 3;
            NvgFocDistance();
        }
    }
}

void View3d::KeyAlt(int key) {
    int h = 0, v = 0;
    if (key == ui::key::Alt) {
        if (NvgMod == nvg::Idle) {
            MovScrImg.SetVisible(true);
            NvgMod = nvg::Screen;
            SetInfText(150);
        }
        return;
    }
    if (IsNum5(key)) {
        NvgKey = StpHrz = StpVtc = 0;
        return;
    }
    if (DirectionOf(key, h, v)) {
        // One press adds one pixel (15 twips) to the shift per step, while plus and minus add one
        // percent of zoom per step.
        StpHrz += 15 * h;
        StpVtc += 15 * v;
    } else if (IsPlus(key)) {
        ++StpDpt;
    } else if (IsMinus(key)) {
        --StpDpt;
    } else {
        return;
    }
    if (NvgKey == 0) {
        NvgKey = key;
        NvgScreen();
    }
}

// Letting go of Shift, Ctrl or Alt ends whatever movement is running, since NvgKey is cleared
// without asking what started it. Each yield can bring a close, so closing_ is tested again before
// anything is drawn. Direction keys have no case here, which is why a flight goes on after they
// are released.
void View3d::OnKeyUp(int& keyCode, int) {
    if (!IsLoaded()) return;
    Handler h(*this);
    if (NvgMod == nvg::Loading || NvgMod == nvg::Printing || closing_) return;
    switch (keyCode) {
    case ui::key::Shift:
        NvgMod = nvg::Idle;
        NvgKey = 0;
        Yield();
        if (closing_) return;
        DrwColVektor(false);
        DrwColSystem(false);
        HrzPct.SetVisible(true);
        Yield();
        if (closing_) return;
        DrwLncSite();
        DrwVisLines();
        SetRctTrack(true);
        SetInfText(1);
        if (ModD3d == 1) DrwPointer(true);
        break;
    case ui::key::Control:
        NvgMod = nvg::Idle;
        NvgKey = 0;
        Yield();
        if (closing_) return;
        DrwFocus(false);
        DrwLncSite();
        SetRctTrack(true);
        SetInfText(1);
        if (ModD3d == 1) DrwPointer(true);
        break;
    case ui::key::Alt:
        MovScrImg.SetVisible(false);
        NvgMod = nvg::Idle;
        NvgKey = 0;
        Yield();
        if (closing_) return;
        SetInfText(1);
        if (ModD3d == 1) DrwPointer(true);
        break;
    default: break;
    }
}

// ---- mouse ----

void View3d::OnMouseMove(int, int, double x, double y) {
    if (!IsLoaded()) return;
    Handler h(*this);
    if (NvgMod == nvg::Loading || NvgMod == nvg::Printing || closing_) return;
    if (IdxInf != 1) SetInfText(1);
    // During a movement or while a button is held, the running loop owns the pointer. When it is
    // free, it is erased before LftMou and TopMou change, because DrwPointer takes its place from
    // them.
    if (ModD3d == 1 && NvgKey == 0 && MouBtn == 0) {
        DrwPointer(false);
        LftMou = int32_t(x);
        TopMou = int32_t(y);
        DrwPointer(true);
    }
}

// Holding a button moves the stereo pointer in depth, 15 per step of 20 ms: the left button lowers
// PrlMou, the right one raises it. The loop ends when OnMouseUp, running inside Yield, clears
// MouBtn, when the pointer would get more than 1500 away from KrkFoc, or when it meets a station.
// From 0 to 1500 takes 100 steps, about two seconds.
void View3d::OnMouseDown(int button, int, double x, double y) {
    if (!IsLoaded()) return;
    Handler h(*this);
    if (NvgMod == nvg::Loading || NvgMod == nvg::Printing || closing_ || ModD3d != 1) return;
    MouBtn = 1;
    LftMou = int32_t(x);
    TopMou = int32_t(y);
    SetAutoRedraw(false);
    mouseLoop_ = true;
    while (MouBtn == 1 && !closing_) {
        const double t0 = ui::Clock();
        for (int i = 0; i <= scene.n; ++i) {
            const double dx = st.pos[i].lft - LftMou, dy = TopMou - st.pos[i].top;
            // A hit needs both a similar depth and a distance below 150 twips, ten pixels, on the
            // screen. Index 0 counts too, so the launch point can be picked.
            if (std::abs(PrlMou - st.pos[i].prl) < 90 && std::sqrt(dx * dx + dy * dy) < 150) {
                mouseLoop_ = false;
                SetAutoRedraw(true);
                SetFocus(i);
                return;
            }
        }
        const int c = button == ui::kLeftButton ? -15 : 15;
        if (std::abs(PrlMou + c - KrkFoc) > 1500) break;
        DrwPointer(false);
        PrlMou += c;
        DrwPointer(true);
        Yield();
        Pace(t0);
    }
    mouseLoop_ = false;
    SetAutoRedraw(true);
}

void View3d::OnMouseUp(int, int, double, double) {
    if (!IsLoaded()) return;
    Handler h(*this);
    if (NvgMod == nvg::Loading || NvgMod == nvg::Printing || closing_) return;
    MouBtn = 0;
    Yield();
    if (closing_ || ModD3d != 1) return;
    // Taking the focus sign off can damage the symbol beneath it, so that symbol is drawn again.
    // The real cursor is then put where the drawn pointer stands.
    DrwFocus(false);
    if (IdxFoc == 0 && HasLauncher()) {
        DrwLncPosition(true);
    } else {
        const view3d::ScreenPoint& p = st.pos[size_t(std::clamp(IdxFoc, 0, scene.n))];
        DrwStation(p.lft, p.top, p.prl, true);
    }
    DrwPointer(true);
    ui::SetCursorPos(LftMou / ui::kTwipsPerPixel, TopMou / ui::kTwipsPerPixel);
}

void View3d::OnUnload(bool& cancel) {
    if (depth_ > 0) {
        // Asked from outside while a handler runs: the outermost handler unloads.
        cancel = true;
        RequestClose();
        return;
    }
    StoreCamera();
    SaveCamera();
    // Stays set until the next load: a stray event after the close draws nothing (a drawing
    // call would load the form again).
    closing_ = true;
}

// ---- camera moves ----

void View3d::ClearForSteps() {
    SetAutoRedraw(true);
    Cls();
    SetAutoRedraw(false);
}

void View3d::DrawAllSymbols() {
    for (int i = 1; i <= scene.n; ++i) {
        DrwStation(st.pos[i].lft, st.pos[i].top, st.pos[i].prl, true);
        DrwStcNumber(i, true);
        // Repeated after each station, so that the launch mark stays on top where symbols overlap.
        DrwLncPosition(true);
    }
}

// Moves the symbols by one step: each is erased at its stored place, projected with the current
// camera and drawn again. The projection overwrites the stored place, so erasing has to come
// first. Observer and Screen yield once in between; the focus walk must not, as it takes no input.
void View3d::StepRedraw(Step loop) {
    const bool observerOrScreen = loop == Step::Observer || loop == Step::Screen;
    DrwHorizont();
    DrwLncPosition(false);
    ClcDrwPosition(scene.pos[0], st.pos[0].lft, st.pos[0].top, st.pos[0].prl);
    if (observerOrScreen) {
        DrwLncPosition(true);
        Yield();
    }
    for (int i = 1; i <= scene.n; ++i) {
        view3d::ScreenPoint& p = st.pos[i];
        DrwStcNumber(i, false);
        DrwStation(p.lft, p.top, p.prl, false);
        ClcDrwPosition(scene.pos[i], p.lft, p.top, p.prl);
        DrwStation(p.lft, p.top, p.prl, true);
        DrwStcNumber(i, true);
        DrwLncPosition(true);
    }
    StepTrack(loop);
}

void View3d::FullRedraw(bool afterObserver) {
    // The camera is stored even when the view is closing; the drawing is skipped then. With the
    // persistent picture switched on again, the finished site lands in it.
    StoreCamera();
    if (closing_) return;
    SetAutoRedraw(true);
    SetRctTrack(true);
    if (afterObserver && HasLauncher()) {
        DrwVisLines();
        DrwLncSite();
    } else {
        DrwLncSite();
        DrwVisLines();
    }
}

// Flies the camera around Foc on a sphere with radius dstObs. A negative elevation puts the camera
// above the focus: with dstObs 2000 and elevation -0.5 it stands 959 higher and 1755 away on the
// ground. That is why the up key, with its negative step, climbs. The height is held between 1 and
// 3000; if the flight starts at a limit it would cross, nothing moves.
void View3d::NvgObserver() {
    const bool blocked = (StpVtc < 0 && cam.yObs >= 3000) || (StpVtc > 0 && cam.yObs <= 1) ||
                         (StpVtc > 0 && dir.elvObs >= view3d::kPiHalf) ||
                         (StpVtc < 0 && dir.elvObs <= -view3d::kPiHalf);
    if (!blocked) {
        ClearForSteps();
        SetInfText(110);
        while (NvgKey != 0 && !closing_) {
            const double t0 = ui::Clock();
            if (StpHrz != 0) {
                dir.azmObs = view3d::WrapAngle(dir.azmObs - 0.002 * StpHrz);
                // The divisor is kept at 1 or more, so a camera sitting on the focus cannot cause
                // a division by zero.
                StpHrn = double(StpHrz) * 22 * DstHrn / std::max(dir.dstObs, int32_t(1));
            } else {
                StpHrn = 0;
            }
            if (StpVtc != 0) {
                dir.elvObs += 0.002 * StpVtc;
                if (dir.elvObs < -view3d::kPiHalf) {
                    dir.elvObs = -view3d::kPiHalf;
                    StpVtc = 0;
                } else if (dir.elvObs > view3d::kPiHalf) {
                    dir.elvObs = view3d::kPiHalf;
                    StpVtc = 0;
                }
            }
            dir.dstHrz = int32_t(view3d::Nearest(dir.dstObs * std::cos(dir.elvObs)));
            cam.xObs = Foc.x - dir.dstHrz * std::cos(dir.azmObs);
            cam.zObs = Foc.z - dir.dstHrz * std::sin(dir.azmObs);
            cam.yObs = Foc.y - dir.dstObs * std::sin(dir.elvObs);
            if (StpVtc > 0 && cam.yObs < 1) {
                // Clamping the height takes the camera off the sphere, so direction and distance
                // are computed anew. Only the vertical step is cleared, and a sideways flight goes
                // on.
                cam.yObs = 1;
                StpVtc = 0;
                ClcObsDirection();
            } else if (StpVtc < 0 && cam.yObs > 3000) {
                cam.yObs = 3000;
                StpVtc = 0;
                ClcObsDirection();
            }
            StepRedraw(Step::Observer);
            Yield();
            if (StpHrz == 0 && StpVtc == 0) break;
            Pace(t0);
        }
        FullRedraw(true);
    }
    // Clearing the counters makes the next press start again at speed 1.
    NvgMod = nvg::Idle;
    NvgKey = StpHrz = StpVtc = StpDpt = 0;
    StpHrn = 0;
    if (closing_) return;
    SetInfText(1);
    if (ModD3d == 1) DrwPointer(true);
}

// Moves and zooms the picture without moving the camera. The screen centre must stay 900 twips off
// the edge it is heading for, so a centre that has gone too far can still be brought back. NvgMod
// is left as it is: while Alt is held, the next key starts a new run.
void View3d::NvgScreen() {
    const int W = ui::ScreenWidth(), H = ui::ScreenHeight();
    ClearForSteps();
    SetInfText(151);
    while (NvgKey != 0 && !closing_ && (StpHrz <= 0 ? cam.lftScc >= 900 : cam.lftScc <= W - 900) &&
           (StpVtc <= 0 ? cam.topScc >= 900 : cam.topScc <= H - 900)) {
        const double t0 = ui::Clock();
        // Zooming out ends below half a screen width, zooming in above five. The change compounds:
        // with StpDpt 2 a focal width of 30000 grows to 30600, then to 31212.
        if ((StpDpt <= 0 && cam.focalWidth < 0.5 * W) || (StpDpt > 0 && cam.focalWidth > 5.0 * W))
            break;
        if (StpHrz == 0 && StpVtc == 0 && StpDpt == 0) break;
        if (StpHrz != 0) {
            cam.lftScc += StpHrz;
            StpHrn = StpHrz;
        } else {
            StpHrn = 0;
        }
        if (StpVtc != 0) cam.topScc += StpVtc;
        if (StpDpt != 0)
            cam.focalWidth = int32_t(view3d::Nearest(cam.focalWidth +
                                                     double(StpDpt) * cam.focalWidth / 100));
        StepRedraw(Step::Screen);
        Yield();
        Pace(t0);
    }
    FullRedraw(false);
    NvgKey = StpHrz = StpVtc = StpDpt = 0;
    StpHrn = 0;
}

// Walks the focus to a station in steps of about 10 units while the camera stays where it is and
// turns. A distance of 500 gives n = 50, and the extra round k = n + 1 sets the exact target, so
// rounding cannot add up.
void View3d::NvgFocStation(int idx) {
    idx = std::clamp(idx, 0, scene.n);
    ClearForSteps();
    DrawAllSymbols();
    IdxFoc = idx;
    const view3d::Point3 T = scene.pos[idx], S = Foc;
    const double dx = T.x - S.x, dy = T.y - S.y, dz = T.z - S.z;
    // At least one step, because dx / n would divide by zero when the focus is already there.
    const int n = std::max(1, int(view3d::Nearest(std::sqrt(dx * dx + dy * dy + dz * dz) / 10)));
    for (int k = 1; k <= n + 1; ++k) {
        const double t0 = ui::Clock();
        if (k <= n) {
            Foc.x += dx / n;
            Foc.y += dy / n;
            Foc.z += dz / n;
        } else {
            Foc = T;
        }
        int32_t x = 0, y = 0;
        int prl = 0;
        // Measured before the direction is updated: this shows how far the focus has moved on the
        // screen, and the screen centre follows by half of it. A focus 40 further right moves the
        // centre by 20.
        ClcDrwPosition(Foc, x, y, prl);
        const double ddx = st.lftFoc - x;
        cam.lftScc = int32_t(view3d::Nearest(cam.lftScc - 0.5 * ddx));
        cam.topScc = int32_t(view3d::Nearest(cam.topScc - 0.5 * (st.topFoc - y)));
        StpHrn = 0.5 * ddx + Sgn(ddx) * 11 * DstHrn / std::max(dir.dstObs, int32_t(1));
        ClcObsDirection();
        DrwFocus(false);
        ClcDrwPosition(Foc, st.lftFoc, st.topFoc, prl);
        DrwFocus(true);
        StepRedraw(Step::FocusWalk);
        // The walk takes no input: its steps are only painted.
        ui::FlushPaint();
        const double left = 0.02 - (ui::Clock() - t0);
        if (left > 0) ui::WaitBusy(left);
    }
    // The sign stays only while a mode such as Focus is on.
    if (NvgMod == nvg::Idle) DrwFocus(false);
    FullRedraw(false);
    if (NvgMod != nvg::Idle) DrwFocus(true);
    NvgKey = StpHrz = StpVtc = StpDpt = 0;
    StpHrn = 0;
}

// Shifts the depth of the whole picture by changing KrkFoc, which enters each projection through
// Pr(). KrkFoc stays within -1500 to 1500, and plus lowers it. The focus sign and the pointer are
// erased before their values change, since they are drawn from them.
void View3d::NvgFocDistance() {
    const bool blocked = (StpDpt < 0 && KrkFoc >= 1500) || (StpDpt > 0 && KrkFoc <= -1500);
    if (!blocked && ModD3d == 1) {
        ClearForSteps();
        SetInfText(131);
        DrawAllSymbols();
        while (NvgKey != 0 && !closing_) {
            const double t0 = ui::Clock();
            DrwLncPosition(false);
            DrwFocus(false);
            KrkFoc -= 15 * StpDpt;
            if (StpDpt < 0 && KrkFoc > 1500) {
                KrkFoc = 1500;
                StpDpt = 0;
            } else if (StpDpt > 0 && KrkFoc < -1500) {
                KrkFoc = -1500;
                StpDpt = 0;
            }
            DrwPointer(false);
            // At a limit StpDpt is already 0, so the pointer stays: KrkFoc 1495 with step -1 goes
            // to 1510, is cut to 1500, and PrlMou does not change.
            PrlMou -= 15 * StpDpt;
            DrwPointer(true);
            DrwFocus(true);
            ClcDrwPosition(scene.pos[0], st.pos[0].lft, st.pos[0].top, st.pos[0].prl);
            for (int i = 1; i <= scene.n; ++i) {
                view3d::ScreenPoint& p = st.pos[i];
                DrwStcNumber(i, false);
                DrwStation(p.lft, p.top, p.prl, false);
                ClcDrwPosition(scene.pos[i], p.lft, p.top, p.prl);
                DrwStation(p.lft, p.top, p.prl, true);
                DrwStcNumber(i, true);
                DrwLncPosition(true);
            }
            StepTrack(Step::Depth);
            Yield();
            if (StpDpt == 0) break;
            Pace(t0);
        }
        if (NvgMod == nvg::Idle) DrwFocus(false);
        FullRedraw(false);
        if (NvgMod != nvg::Idle && !closing_) DrwFocus(true);
    }
    NvgKey = 0;
    StpDpt = 0;
    StpHrn = 0;
}

// Jumps to a station without the walk. Turning the camera would move the station on the screen, so
// the screen centre is shifted by the difference: if it was at 9000 and now projects to 7200, the
// centre moves by 1800. If the projection fails, the centre stays. Everything is projected again
// afterwards, because the shift affects all points.
void View3d::SetFocus(int stc) {
    stc = std::clamp(stc, 0, scene.n);
    IdxFoc = stc;
    Foc = scene.pos[stc];
    ClcObsDirection();
    int32_t x = 0, y = 0;
    int prl = 0;
    if (ClcDrwPosition(Foc, x, y, prl)) {
        cam.lftScc += st.pos[stc].lft - x;
        cam.topScc += st.pos[stc].top - y;
    }
    ClcDrwPosition(Foc, st.lftFoc, st.topFoc, prl);
    ProjectAll();
    StoreCamera();
    Cls();
    DrwLncSite();
    DrwVisLines();
    SetRctTrack(true);
    DrwFocus(true);
}

// Finds the station closest to the left of the focus sign, judged by screen position alone and
// ignoring the height. With the focus at 8000 and stations at 3000, 7000 and 9000 it takes the one
// at 7000. If there is none, the result is 0, the launch point; on a tie the lower index wins.
int View3d::GetStcLeft() const {
    int best = 0;
    int32_t v = -9999;
    for (int i = 1; i <= scene.n; ++i)
        if (st.pos[i].lft < st.lftFoc && st.pos[i].lft > v) {
            v = st.pos[i].lft;
            best = i;
        }
    return best;
}

int View3d::GetStcRight() const {
    int best = 0;
    // Starts beyond the right edge, so stations somewhat outside the screen can still be chosen.
    int32_t v = ui::ScreenWidth() + 9999;
    for (int i = 1; i <= scene.n; ++i)
        if (st.pos[i].lft > st.lftFoc && st.pos[i].lft < v) {
            v = st.pos[i].lft;
            best = i;
        }
    return best;
}

// The same search by height; smaller values lie higher on the screen.
int View3d::GetStcTop() const {
    int best = 0;
    int32_t v = -9999;
    for (int i = 1; i <= scene.n; ++i)
        if (st.pos[i].top < st.topFoc && st.pos[i].top > v) {
            v = st.pos[i].top;
            best = i;
        }
    return best;
}

int View3d::GetStcDown() const {
    int best = 0;
    int32_t v = ui::ScreenHeight() + 9999;
    for (int i = 1; i <= scene.n; ++i)
        if (st.pos[i].top > st.topFoc && st.pos[i].top < v) {
            v = st.pos[i].top;
            best = i;
        }
    return best;
}

// Writes the camera into the row that select finds; without a database or a row nothing is
// written. Positions are rounded down to whole numbers. Focal width and centre are saved as
// fractions of the screen, so they fit another resolution: 1.5 screen widths are stored as 1.5.
// Exceptions are swallowed, so a failed write does not hold up the closing.
void View3d::WriteCamera(const QString& select, const db::Params& params,
                         const view3d::Camera& c) {
    try {
        if (!ObjDbs) return;
        const double sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
        ObjRst = ObjDbs->OpenRecordset(select, db::OpenMode::Updatable, params);
        if (!ObjRst->Eof()) {
            ObjRst->Edit();
            ObjRst->SetField(QStringLiteral("xxx_obs"), int64_t(std::floor(c.xObs)));
            ObjRst->SetField(QStringLiteral("zzz_obs"), int64_t(std::floor(c.zObs)));
            ObjRst->SetField(QStringLiteral("yyy_obs"), int64_t(std::floor(c.yObs)));
            ObjRst->SetField(QStringLiteral("wdt_foc"), float(c.focalWidth / sw));
            ObjRst->SetField(QStringLiteral("lft_scc"), float(c.lftScc / sw));
            ObjRst->SetField(QStringLiteral("top_scc"), float(c.topScc / sh));
            ObjRst->Update();
        }
    } catch (...) {
    }
    // Closing has its own try block, so the shared ObjRst is released even if Close throws.
    try {
        if (ObjRst) ObjRst->Close();
    } catch (...) {
    }
    ObjRst.reset();
}

// Both run in a ring over 0 to scene.n: with three stations, 3 is followed by 0, and 0 is preceded
// by 3.
int View3d::GetStcNext() const { return IdxFoc >= scene.n ? 0 : IdxFoc + 1; }
int View3d::GetStcPrevious() const { return IdxFoc <= 0 ? scene.n : IdxFoc - 1; }

}  // namespace kvr
