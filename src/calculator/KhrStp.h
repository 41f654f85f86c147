#pragma once
// KHR_STP, the calculator's message window: the text of TxtMsg wrapped into lines of at most
// 6000 twips beside a blinking stop sign, centred on the screen; a click or a key closes it,
// Alt moves it, Alt+F4 ends the program at once (the settings are not written).
#include "HrWindow.h"
#include "core/NoticeLayout.h"

namespace kvr::hr {

class KhrStp : public ui::Form {
public:
    KhrStp();

    ui::ControlArray<ui::Image> StpImg{*this};
    ui::Image HdrImg{*this};
    ui::Timer StpTmr{*this};

    const NoticeText& Lines() const { return text_; }
    int Phase() const { return phase_; }

    static constexpr double kTextLeft = 1050, kFirstTop = 600, kPitch = 270, kLineWidth = 6000;

protected:
    void OnLoad() override;
    void OnUnload(bool& cancel) override;
    void OnKeyDown(int& keyCode, int shift) override;
    void OnClick() override;

private:
    NoticeText text_;
    int phase_ = 0;
    HeaderDrag drag_;
};

KhrStp& KHR_STP();

// Shows TxtMsg (or the text given) in KHR_STP modally; TxtMsg is "" afterwards.
void ShowKhrStp();
void ShowKhrStp(const QString& text);

}  // namespace kvr::hr
