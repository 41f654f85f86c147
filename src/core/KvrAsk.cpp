/*
 * Asks one yes-or-no question in a modal window and hands the answer back through TxtAsk, the same
 * global that carried the question. ShowKvrAsk opens the one shared window; its load step wraps
 * the text, sizes and places the window and starts the timer of the small info animation. Mouse
 * and keys lead to Answer, which sets answer_ and unloads, and the unload step then overwrites the
 * question with that answer. Loading presets "-", so a close by another way counts as no.
 */
#include "KvrAsk.h"

#include "core/Colours.h"
#include "core/FormChrome.h"
#include "core/Language.h"
#include "core/Globals.h"
#include "core/Pictures.h"
#include "platform/files/Numbers.h"

#include <algorithm>

namespace kvr {

namespace {

using colour::Grey;
// An answer box shows one cell of a larger picture, and moving the picture picks the cell: left 0
// is German and -2100 the other language, top 0 is plain and -420 highlighted.
constexpr double CellWidth = 2100, CellHeight = 420, FrameStep = 330;
}  // namespace

KvrAsk::KvrAsk() : ChromeForm(ChromeParts{false, 0, false}) {
    SetCaption(QStringLiteral("KVR_ASK"));
    SetBackColor(Grey);
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 12, true});
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    dragRules.threshold = 30;
    dragRules.idleOnRelease = false;
    HdrImg().SetPicture(PictureLogo());
    HdrImg().ZOrder(0);
    for (int i = 0; i < 2; ++i) {
        ui::PictureBox& box = AnsPct[i];
        box.SetTabStop(false);
        box.SetBackColor(Grey);
        box.Move(0, 0, CellWidth, CellHeight);
        ui::Image& img = AnsImg(i);
        img.SetPicture(PictureAnswer(i));
        img.Move(0, 0);
        img.onMouseMove = [this, i](int, int, double, double) {
            if (InfoTimerOn() && highlighted_ != i) Highlight(i);
        };
        img.onMouseDown = [this, i](int, int, double, double) {
            // Stopping the timer also freezes the highlight, because the move handler acts only
            // while InfoTimerOn is true.
            InfTmr.SetEnabled(false);
            AnsPct[1 - i].SetVisible(false);
            AnsImg(i).SetTop(0);
            pressed_ = i;
            ui::DoEvents();
        };
        img.onMouseUp = [this, i](int, int, double, double) {
            if (pressed_ == i) Answer(i);
        };
    }
    InfPct.SetTabStop(false);
    InfPct.SetBackColor(Grey);
    InfPct.Move(270, 0, 315, 555);
    InfImg.SetPicture(PictureInfoStrip());
    InfImg.Move(0, 0);
    InfImg.SetEnabled(false);  // its presses belong to the box around it
    InfPct.onMouseDown = [this](int, int, double, double) { Spin(); };
    InfTmr.SetInterval(5000);
    InfTmr.SetEnabled(false);
    InfTmr.onTimer = [this] { PlayInfo(); };
}

void KvrAsk::OnLoad() { KvrAskLodForm(); }

void KvrAsk::KvrAskLodForm() {
    const QString text = TxtAsk.isEmpty() ? NoticeEmptyText() : TxtAsk;
    answer_ = QStringLiteral("-");
    pressed_ = -1;
    NoticeFontCheck(*this);
    text_ = NoticeWrapAtMost(*this, text, AskLineWidth, true, NoticeMaxLines);
    const double A = text_.widest;
    const double N = text_.lines.size();
    const double logo = HdrImg().Width();
    const double sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    // The width is text plus margins within the two limits: with A = 3000 and a logo 900 wide, 600
    // + 3000 + 900 + 300 = 4800, which is raised to 6150.
    const double W = std::min(sw, std::max(AskMinWidth, AskBlockLeft + A + logo + 300));
    const double H = std::min(sh, std::max(AskMinHeight, AskFirstTop + AskPitch * N + 900));

    double left = LftAsk, top = TopAsk;
    // A stored coordinate of 0 counts as no position yet, so the window is centred.
    if (left == 0 || top == 0) {
        left = RoundHalfEven((sw - W) / 2);
        top = RoundHalfEven((sh - H) / 2);
    }
    if (left + W > sw) left = sw - W - 300;
    if (top + H > sh) top = top - H - 300;
    if (left < 0) left = 0;
    PlaceOnScreen(LftAsk, TopAsk, left, top, W, H);
    ClampToScreen(left, top, W, H);
    LftAsk = int(left);
    TopAsk = int(top);
    Move(left, top, W, H);

    SetAutoRedraw(true);
    DrawNoticeFrame(*this);
    // The lines are centred in the room left of the logo, which is wider than the widest line
    // only for a short question.
    PrintNoticeLines(*this, text_, AskBlockLeft, std::max(A, W - AskBlockLeft - logo - 300),
                     AskFirstTop, AskPitch, {QPointF(30, 15)});

    const double logoLeft = W - logo - 300;
    HdrImg().Move(logoLeft, 180);
    const double infoH = InfImg.Height();
    InfPct.Move(270, H - infoH - 180, 315, infoH);
    InfImg.Move(0, 0);
    AnsPct[0].Move(logoLeft - 1200, H - 600, CellWidth, CellHeight);
    AnsPct[1].Move(AnsPct[0].Left() - 2700, H - 600, CellWidth, CellHeight);
    const double column = German() ? 0 : -CellWidth;
    // Only the "no" picture starts in its highlighted row; this must agree with highlighted_ = 0
    // below, which Return and Tab go by.
    AnsImg(0).Move(column, -CellHeight);
    AnsImg(1).Move(column, 0);
    highlighted_ = 0;
    InfTmr.SetEnabled(true);
}

void KvrAsk::Highlight(int i) {
    highlighted_ = i;
    AnsImg(i).SetTop(-CellHeight);
    AnsImg(1 - i).SetTop(0);
}

void KvrAsk::Answer(int i) {
    answer_ = i == 1 ? QStringLiteral("+") : QStringLiteral("-");
    Unload();
}

// Plays frames 1 to 7 in a random direction: for k = 3 the picture stands at -990 forward or at
// -1650 (frame 5) backward. The waits let events run, and one of them may unload the window, hence
// the IsLoaded tests.
void KvrAsk::PlayInfo() {
    const bool forward = ui::Rnd() < 0.5;
    for (int k = 1; k <= 7 && IsLoaded(); ++k) {
        InfImg.SetLeft(-FrameStep * (forward ? k : 8 - k));
        ui::WaitYielding(0.05);
    }
    if (IsLoaded()) InfImg.SetLeft(0);
}

void KvrAsk::Spin() {
    // The timer rests during the 33 rounds, so PlayInfo cannot move the same picture in between.
    InfTmr.SetEnabled(false);
    for (int round = 0; round < 33 && IsLoaded(); ++round) {
        for (int k = 7; k >= 1 && IsLoaded(); --k) {
            InfImg.SetLeft(-FrameStep * k);
            ui::DoEvents();
        }
    }
    if (!IsLoaded()) return;
    InfImg.SetLeft(0);
    InfTmr.SetEnabled(true);
}

void KvrAsk::OnUnload(bool&) {
    LftAsk = Left();
    TopAsk = Top();
    InfTmr.SetEnabled(false);
    TxtAsk = answer_;
    answered_ = true;
}

void KvrAsk::OnKeyDown(int& keyCode, int shift) {
    const int code = keyCode;
    keyCode = 0;
    if (shift == ui::kAltMask) {
        if (code == ui::key::F4) Answer(0);
        else MoveNoticeByKey(*this, code);
        return;
    }
    switch (code) {
    case ui::key::Return: Answer(highlighted_ == 1 ? 1 : 0); break;
    case ui::key::Escape: Answer(0); break;
    case ui::key::Tab: Highlight(1 - highlighted_); break;
    case ui::key::Left:
        // The yes box lies 2700 to the left of the no box, so Left can only lead to yes and Right
        // to no.
        if (highlighted_ == 0)
            Highlight(1);
        else
            ui::Beep();
        break;
    case ui::key::Right:
        if (highlighted_ == 1)
            Highlight(0);
        else
            ui::Beep();
        break;
    default: ui::Beep(); break;
    }
}

void KvrAsk::OnClick() { ui::Beep(); }

KvrAsk& KVR_ASK() {
    static KvrAsk* ask = new KvrAsk;
    return *ask;
}

void ShowKvrAsk() {
    KvrAsk& ask = KVR_ASK();
    // The window object is reused, so the mark left by an earlier question must go before this one
    // is shown.
    ask.ForgetAnswer();
    try {
        ask.ShowModal();
    } catch (...) {
    }
    // A question that could not be asked is answered "no".
    if (!ask.Answered() || TxtAsk != QLatin1String("+")) TxtAsk = QStringLiteral("-");
}

}  // namespace kvr
