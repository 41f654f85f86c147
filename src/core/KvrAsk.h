#pragma once
// The question window KVR_ASK: asks TxtAsk laid out by NoticeLayout and leaves the answer "+"
// (yes) or "-" (no) in TxtAsk; "no" is preselected.
#include "core/FormChrome.h"
#include "core/NoticeLayout.h"

namespace kvr {

class KvrAsk : public ChromeForm {
public:
    KvrAsk();

    ui::ControlArray<ui::PictureBox> AnsPct{*this};
    ui::Image AnsImg0{AnsPct[0]};
    ui::Image AnsImg1{AnsPct[1]};
    ui::PictureBox InfPct{*this};
    ui::Image InfImg{InfPct};
    ui::Timer InfTmr{*this};

    ui::Image& AnsImg(int i) { return i == 1 ? AnsImg1 : AnsImg0; }
    // The layout and opening steps (run by the load event).
    void KvrAskLodForm();
    // The highlighted answer: 1 yes, 0 no.
    int Highlighted() const { return highlighted_; }
    const NoticeText& Lines() const { return text_; }
    // Whether the window closed with an answer since ForgetAnswer.
    bool Answered() const { return answered_; }
    void ForgetAnswer() { answered_ = false; }

protected:
    void OnLoad() override;
    void OnUnload(bool& cancel) override;
    void OnKeyDown(int& keyCode, int shift) override;
    void OnClick() override;

private:
    void Highlight(int i);
    void Answer(int i);
    void PlayInfo();
    void Spin();
    bool InfoTimerOn() const { return InfTmr.Enabled() && InfTmr.Interval() > 0; }
    NoticeText text_;
    int highlighted_ = 0;
    int pressed_ = -1;
    QString answer_ = QStringLiteral("-");
    bool answered_ = false;
};

KvrAsk& KVR_ASK();

// Asks TxtAsk in KVR_ASK modally; TxtAsk is "+" or "-" afterwards. Installed as the program's
// question handler.
void ShowKvrAsk();

// The layout rules of the question window. A question window is never narrower than
// AskMinWidth, so that the yes button stays right of the info picture inside the window.
inline constexpr double AskBlockLeft = 600, AskFirstTop = 450, AskLineWidth = 6000, AskPitch = 270,
                        AskMinWidth = 6150, AskMinHeight = 1800;

}  // namespace kvr
