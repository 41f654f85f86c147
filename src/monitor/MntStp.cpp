/*
 * Shows TxtMsg as a modal notice: the text is drawn once on the form's persistent picture, and a
 * timer blinks the stop sign beside it. ShowMntStp opens the single window that MNT_STP creates on
 * first use; OnLoad wraps, measures, places and prints the text and then starts the timer. A key,
 * a click or a release on the sign unloads the window, and OnUnload stops the timer and empties
 * TxtMsg before the window shrinks.
 */
#include "MntStp.h"

#include "core/Colours.h"
#include "core/FormChrome.h"
#include "core/Globals.h"
#include "core/Pictures.h"
#include "platform/base/ProgramState.h"
#include "platform/files/Numbers.h"

#include <QWidget>

namespace kvr::mnt {

MntStp::MntStp() : ChromeForm(ChromeParts{false, 0, false}) {
    SetCaption(QStringLiteral("StopMassage"));
    SetBackColor(colour::Grey);
    SetForeColor(0xFFFF00);
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 12, true});
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    SetCustomPointer(*this);
    dragRules.threshold = 30;
    dragRules.idleOnRelease = false;
    HdrImg().SetPicture(PictureLogo());
    HdrImg().Move(6000, 120);
    SetCustomPointer(HdrImg());
    static const double places[3][2] = {{420, 330}, {270, 210}, {150, 120}};
    for (int i = 0; i < 3; ++i) {
        ui::Image& s = StpImg[i];
        s.SetPicture(PictureStopSign(i));
        s.Move(places[i][0], places[i][1]);
        s.SetVisible(i == 0);
        // Pressing halts the blinking, so the pressed image is not swapped before the release. The
        // release of a button other than the left resumes it, but only while the window is loaded;
        // otherwise the timer would run for a closed notice.
        s.onMouseDown = [this](int, int, double, double) { StpTmr.SetEnabled(false); };
        s.onMouseUp = [this](int button, int, double, double) {
            if (button == ui::kLeftButton)
                Unload();
            else if (IsLoaded())
                StpTmr.SetEnabled(true);
        };
    }
    StpTmr.SetInterval(100);
    StpTmr.SetEnabled(false);
    StpTmr.onTimer = [this] { Blink(); };
}

// The lines lie 15 twips apart, one pixel at 96 dpi. Later lines cover earlier ones, so the order
// matters: black at the right and bottom and light grey at the left and top give a raised edge.
void DrawMntStpFrame(ui::Form& f) {
    const double W = f.Width(), H = f.Height();
    f.SetDrawWidth(1);
    f.Box(0, 0, W - 15, H - 15, colour::Grey);
    f.Line(0, H - 15, W - 15, H - 15, colour::Grey);
    f.Line(W - 15, 0, W - 15, H, colour::Grey);
    f.Line(W - 30, 15, W - 30, H - 15, colour::Black);
    f.Line(W - 15, 30, W - 15, H - 15, colour::Black);
    f.Line(15, H - 30, W - 15, H - 30, colour::Black);
    f.Line(30, H - 15, W - 15, H - 15, colour::Black);
    f.Line(15, 15, 15, H - 30, colour::LightGrey);
    f.Line(15, 15, W - 30, 15, colour::LightGrey);
}

void MntStp::OnLoad() {
    const QString text = TxtMsg.isEmpty() ? NoticeEmptyText() : TxtMsg;
    NoticeFontCheck(*this);
    text_ = NoticeWrap(*this, text, MntStpLineWidth, false);
    // A text of more lines than the window holds keeps its first ones.
    while (text_.lines.size() > MntStpMaxLines) {
        text_.lines.removeLast();
        text_.widths.pop_back();
    }
    // Measured again over the kept lines, as a dropped one may have been the widest.
    text_.widest = 0;
    for (double w : text_.widths) text_.widest = std::max(text_.widest, w);
    const double a = text_.widest;
    const double logo = HdrImg().Width();
    const double sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    // A widest line of 3000 and a logo of 900 give 1200 + 3000 + 900 + 300 = 5400 twips; three
    // lines give a height of 600 + 900 + 300 = 1800.
    const double W = MntStpTextLeft + a + logo + 300;
    const double H = MntStpFirstTop + MntStpPitch * double(text_.lines.size()) + 300;
    double left = RoundHalfEven(0.5 * (sw - W));
    // At 0.4 of the free height the window stands a little above the middle: 1800 high on a screen
    // of 9000, its top is at 2880.
    double top = RoundHalfEven(0.4 * (sh - H));
    if (left + W > sw) left = left - W + 300;
    if (top + H > sh) top = top - H - 300;
    ClampToScreen(left, top, W, H);
    Move(left, top, W, H);
    for (int i = 1; i < 3; ++i) StpImg[i].Move(StpImg[0].Left(), StpImg[0].Top());
    HdrImg().Move(W - logo - 90, HdrImg().Top());

    SetAutoRedraw(true);
    DrawMntStpFrame(*this);
    PrintNoticeLines(*this, text_, MntStpTextLeft, a, MntStpFirstTop, MntStpPitch,
                     {QPointF(60, 45), QPointF(15, 15)});
    SetAutoRedraw(false);
    phase_ = 0;
    StpTmr.SetEnabled(true);
}

void MntStp::Blink() {
    SetFocus();
    // The signs run 0, 1, 2, 1 and back to 0, one round in four ticks of 100 ms. The next sign is
    // shown before the last one is hidden, so there is no step without a sign.
    static const int shown[4] = {1, 2, 1, 0}, hidden[4] = {0, 1, 2, 1};
    StpImg[shown[phase_]].SetVisible(true);
    StpImg[hidden[phase_]].SetVisible(false);
    phase_ = (phase_ + 1) % 4;
}

void MntStp::OnUnload(bool&) {
    TxtMsg.clear();
    StpTmr.SetEnabled(false);
    for (int i = 0; i < 3; ++i) StpImg[i].SetVisible(false);
    HdrImg().SetVisible(false);
    SetAutoRedraw(true);
    SetBackColor(colour::Grey);
    ShrinkNotice(*this);
}

void MntStp::OnKeyDown(int& keyCode, int shift) {
    // The mask must be Alt alone: Alt+Shift+F4 closes the notice like another key and does not end
    // the program.
    if (shift != ui::kAltMask) {
        keyCode = 0;
        Unload();
        return;
    }
    if (keyCode == ui::key::F4) {
        keyCode = 0;
        Unload();
        ui::EndProgram(0);
    }
    if (MoveNoticeByKey(*this, keyCode)) keyCode = 0;  // other Alt keys do nothing
}

void MntStp::OnClick() { Unload(); }

namespace {
MntStp* g_stp = nullptr;
const StateReset kReset{[] {
    // The window is unloaded but not deleted, so references from MNT_STP stay valid after a reset.
    if (g_stp && g_stp->IsLoaded()) g_stp->Unload();
}};
}  // namespace

MntStp& MNT_STP() {
    if (!g_stp) g_stp = new MntStp;
    return *g_stp;
}

void ShowMntStp() {
    // A message raised while the notice is open must not start a second modal loop on the same
    // form. The text on show is already laid out in text_, so clearing TxtMsg does not touch it.
    if (MNT_STP().IsLoaded()) {
        TxtMsg.clear();
        return;
    }
    MNT_STP().ShowModal();
    TxtMsg.clear();
}

}  // namespace kvr::mnt
