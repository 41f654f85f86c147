/*
 * Shows the text in TxtMsg as a modal message with a blinking sign, and returns when a key or
 * click closes it. The caller fills TxtMsg first; loading wraps it, sizes and places the window,
 * draws the lines and starts the timer. LftStp and TopStp carry the position from one showing to
 * the next. The same form serves each showing, so loading must reset what unloading hid or
 * stopped.
 */
#include "KvrStp.h"

#include "core/Colours.h"
#include "core/FormChrome.h"
#include "core/Globals.h"
#include "core/Pictures.h"
#include "platform/files/Numbers.h"

#include <QWidget>

#include <algorithm>

namespace kvr {

namespace {
using colour::Grey;
}  // namespace

KvrStp::KvrStp() : ChromeForm(ChromeParts{false, 0, false}) {
    SetCaption(QStringLiteral("KVR_STP"));
    SetBackColor(Grey);
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 12, true});
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    SetCustomPointer(*this);
    dragRules.threshold = 30;
    dragRules.idleOnRelease = false;
    HdrImg().SetPicture(PictureLogo());
    for (int i = 0; i < 3; ++i) {
        ui::Image& s = StpImg[i];
        s.SetPicture(PictureStopSign(i));
        s.Move(420, 330);
        s.SetVisible(i == 0);
        // Holding the mouse button on the sign stops the blinking. The release restarts it only
        // while the window is loaded, so that no tick reaches a closed form.
        s.onMouseDown = [this](int, int, double, double) { StpTmr.SetEnabled(false); };
        s.onMouseUp = [this](int, int, double, double) {
            if (IsLoaded()) StpTmr.SetEnabled(true);
        };
        // A click on the sign closes the message like a click anywhere else on it.
        s.onClick = [this] { Unload(); };
    }
    StpTmr.SetInterval(100);
    StpTmr.SetEnabled(false);
    StpTmr.onTimer = [this] { Blink(); };
}

void KvrStp::OnLoad() {
    const QString text = TxtMsg.isEmpty() ? NoticeEmptyText() : TxtMsg;
    NoticeFontCheck(*this);
    text_ = NoticeWrapAtMost(*this, text, StpLineWidth, false, NoticeMaxLines);
    const double A = text_.widest;
    const double N = text_.lines.size();
    const double logo = HdrImg().Width();
    const double sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    const double W = std::min(sw, StpBlockLeft + A + logo + 300);
    const double H = std::min(sh, StpFirstTop + StpPitch * N + 300);

    double left = LftStp, top = TopStp;
    // A zero in either coordinate means centred: a width of 6000 on a screen of 15360 gives left
    // 4680.
    if (left == 0 || top == 0) {
        left = RoundHalfEven((sw - W) / 2);
        top = RoundHalfEven((sh - H) / 2);
    }
    // Past the right edge, the window flips to the left of its stored place: left 12000 with width
    // 6000 on 15360 becomes 6300.
    if (left + W > sw) left = left - W + 300;
    if (top + H > sh) top = top - H - 300;
    PlaceOnScreen(LftStp, TopStp, left, top, W, H);
    ClampToScreen(left, top, W, H);
    LftStp = int(left);
    TopStp = int(top);
    Move(left, top, W, H);
    // The wrapped lines are in text_ by now, so the message can be emptied.
    TxtMsg.clear();

    SetAutoRedraw(true);
    DrawNoticeFrame(*this);
    PrintNoticeLines(*this, text_, StpBlockLeft, A, StpFirstTop, StpPitch,
                     {QPointF(60, 45), QPointF(15, 15)});
    for (int i = 0; i < 3; ++i) {
        StpImg[i].Move(420, 330);
        StpImg[i].SetVisible(i == 0);
    }
    HdrImg().Move(W - logo - 90, 120);
    phase_ = 0;
    StpTmr.SetEnabled(true);
}

void KvrStp::Blink() {
    SetFocus();
    // The signs run 0, 1, 2, 1 and back to 0, one step per 100 ms tick. The next sign is shown
    // before the old one is hidden, so one is visible throughout.
    switch (phase_) {
    case 0:
        StpImg[1].SetVisible(true);
        StpImg[0].SetVisible(false);
        break;
    case 1:
        StpImg[2].SetVisible(true);
        StpImg[1].SetVisible(false);
        break;
    case 2:
        StpImg[1].SetVisible(true);
        StpImg[2].SetVisible(false);
        break;
    default:
        StpImg[0].SetVisible(true);
        StpImg[1].SetVisible(false);
        break;
    }
    phase_ = (phase_ + 1) % 4;
}

void KvrStp::OnUnload(bool&) {
    TxtMsg.clear();
    LftStp = Left();
    TopStp = Top();
    StpTmr.SetEnabled(false);
    for (int i = 0; i < 3; ++i) StpImg[i].SetVisible(false);
    HdrImg().SetVisible(false);
    SetAutoRedraw(true);
    Cls();
    ShrinkNotice(*this);
}

void KvrStp::OnKeyDown(int& keyCode, int shift) {
    // The comparison is exact, so Alt together with Shift closes the message too.
    if (shift != ui::kAltMask) {
        keyCode = 0;
        Unload();
        return;
    }
    // Alt+F4 closes the message only, as Esc does; the program goes on.
    if (keyCode == ui::key::F4) Unload();
    else MoveNoticeByKey(*this, keyCode);
    keyCode = 0;
}

void KvrStp::OnClick() { Unload(); }

KvrStp& KVR_STP() {
    static KvrStp* stp = new KvrStp;
    return *stp;
}

void ShowKvrStp() {
    for (;;) {
        try {
            KVR_STP().ShowModal();
            break;
        } catch (...) {
            // Each failed show gives up one work window; with none left the message is dropped.
            if (!UnlWrkForm()) break;
        }
    }
    // Also drops a message whose showing failed before loading could clear it.
    TxtMsg.clear();
}

}  // namespace kvr
