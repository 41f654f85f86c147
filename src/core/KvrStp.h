#pragma once
// The message window KVR_STP: shows TxtMsg laid out by NoticeLayout beside a blinking stop sign
// and empties TxtMsg; any key or a click closes it, and it shrinks away.
#include "core/FormChrome.h"
#include "core/NoticeLayout.h"

namespace kvr {

class KvrStp : public ChromeForm {
public:
    KvrStp();

    ui::ControlArray<ui::Image> StpImg{*this};
    ui::Timer StpTmr{*this};

    // The lines of the last layout (for tests and the window itself).
    const NoticeText& Lines() const { return text_; }
    int BlinkPhase() const { return phase_; }

protected:
    void OnLoad() override;
    void OnUnload(bool& cancel) override;
    void OnKeyDown(int& keyCode, int shift) override;
    void OnClick() override;

private:
    void Blink();
    NoticeText text_;
    int phase_ = 0;
};

KvrStp& KVR_STP();

// Shows TxtMsg in KVR_STP modally. When the window cannot be shown it closes one work window
// after the other (UnlWrkForm) and tries again; with none left the message is dropped. TxtMsg is
// "" afterwards. Installed as the program's message handler.
void ShowKvrStp();

// The layout rules of the message window (also used by tests).
inline constexpr double StpBlockLeft = 1200, StpFirstTop = 600, StpLineWidth = 6000,
                        StpPitch = 300;

}  // namespace kvr
