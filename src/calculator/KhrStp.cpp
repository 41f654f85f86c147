/*
 * Shows the text of Hr().TxtMsg in a window sized to fit it, with a stop sign that a timer
 * switches through three pictures. ShowKhrStp opens it modally; OnLoad wraps the text, sizes the
 * window and starts the timer, and OnUnload stops the timer and clears the text. The one window
 * object is reused for each message.
 */
#include "KhrStp.h"

#include "HrState.h"
#include "core/Pictures.h"
#include "platform/files/Numbers.h"

namespace kvr::hr {

KhrStp::KhrStp() {
    SetCaption(QStringLiteral("StopMassage"));
    SetBackColor(ui::Rgb(128, 128, 128));
    SetForeColor(ui::Rgb(255, 255, 255));
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 9.75, true});
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    HdrImg.SetPicture(PictureLogo());
    drag_.Attach(*this, HdrImg);
    for (int i = 0; i < 3; ++i) {
        ui::Image& s = StpImg[i];
        s.SetPicture(PictureStopSign(i));
        s.SetVisible(i == 0);
        // The blinking halts while a button is down, so the picture that took the press is not
        // hidden before the release. The left button then closes the window, and another one lets
        // the blinking go on.
        s.onMouseDown = [this](int, int, double, double) { StpTmr.SetEnabled(false); };
        s.onMouseUp = [this](int button, int, double, double) {
            if (button == ui::kLeftButton) Unload();
            else if (IsLoaded()) StpTmr.SetEnabled(true);
        };
    }
    StpTmr.SetInterval(100);
    StpTmr.SetEnabled(false);
    StpTmr.onTimer = [this] {
        StpImg[phase_].SetVisible(false);
        phase_ = (phase_ + 1) % 3;
        StpImg[phase_].SetVisible(true);
    };
}

void KhrStp::OnLoad() {
    const QString text = Hr().TxtMsg.isEmpty()
                             ? QString::fromUtf8("Absolut total unvorhersehbarer Fehler"
                                                 " mit den peinlichsten Konsequenzen"
                                                 " für alle verantwortlich Beteiligten")
                             : Hr().TxtMsg;
    // Bold except on a screen of exactly 15360 twips.
    SetFontBold(ui::ScreenWidth() != 15360);
    // The wrapped text decides the size: with a widest line of 6000 and a logo of 900 the window
    // is 8400 wide, and three lines make it 1710 high.
    text_ = NoticeWrap(*this, text, kLineWidth, false);
    const double logo = HdrImg.Width();
    const double W = kTextLeft + text_.widest + 300 + logo + 150;
    const double H = kFirstTop + kPitch * text_.lines.size() + 300;
    double left = RoundHalfEven((ui::ScreenWidth() - W) / 2);
    double top = RoundHalfEven((ui::ScreenHeight() - H) / 2);
    ClampToScreen(left, top, W, H);
    // The frame comes before the text, since it also gives the window the size the lines are laid
    // out for.
    SetWinFrame(*this, int(left), int(top), int(W), int(H));
    PrintNoticeLines(*this, text_, kTextLeft, text_.widest, kFirstTop, kPitch,
                     {QPointF(15, 15)});
    for (int i = 0; i < 3; ++i) StpImg[i].Move(300, 330);
    HdrImg.Move(W - logo - 150, 150);
    phase_ = 0;
    StpTmr.SetEnabled(true);
}

void KhrStp::OnUnload(bool&) {
    Hr().TxtMsg.clear();
    StpTmr.SetEnabled(false);
}

void KhrStp::OnKeyDown(int& keyCode, int shift) {
    // Without Alt each key closes the window, Shift or Ctrl alone included. With Alt the arrows
    // move it by 50 twips, with no limit at the screen's edge.
    if (!(shift & ui::kAltMask)) {
        keyCode = 0;
        Unload();
        return;
    }
    switch (keyCode) {
    case ui::key::Home: Move(90, 90); break;
    case ui::key::End: Move(ui::ScreenWidth() - Width() - 90, ui::ScreenHeight() - Height() - 90); break;
    case ui::key::Left: Move(Left() - 50, Top()); break;
    case ui::key::Right: Move(Left() + 50, Top()); break;
    case ui::key::Up: Move(Left(), Top() - 50); break;
    case ui::key::Down: Move(Left(), Top() + 50); break;
    case ui::key::F4: ui::EndProgram(0);  // at once, without the settings
    default: break;
    }
    keyCode = 0;
}

void KhrStp::OnClick() { Unload(); }

KhrStp& KHR_STP() {
    // One object serves both languages, because its caption is fixed and the text comes with each
    // message.
    static KhrStp* stp = new KhrStp;
    return *stp;
}

void ShowKhrStp() {
    KHR_STP().ShowModal();
    Hr().TxtMsg.clear();
}

void ShowKhrStp(const QString& text) {
    Hr().TxtMsg = text;
    ShowKhrStp();
}

}  // namespace kvr::hr
