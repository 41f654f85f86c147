#pragma once
// The monitor's message window MNT_STP: TxtMsg laid out as the notices of the kit lay it out,
// centred on the screen, with its own frame and a blinking stop sign. A key or a click closes
// it and it shrinks away; Alt+F4 ends the whole program. It stores no position.
#include "core/FormChrome.h"
#include "core/NoticeLayout.h"

namespace kvr::mnt {

class MntStp : public ChromeForm {
public:
    MntStp();

    ui::ControlArray<ui::Image> StpImg{*this};
    ui::Timer StpTmr{*this};

    // The lines of the last layout.
    const NoticeText& Lines() const { return text_; }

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

MntStp& MNT_STP();

// Shows TxtMsg in MNT_STP modally and returns when it has closed; TxtMsg is "" then. While the
// window is already open a second message is dropped. Installed as the program's message
// window.
void ShowMntStp();

// The layout rules of the window (twips).
inline constexpr double MntStpTextLeft = 1200, MntStpFirstTop = 600, MntStpLineWidth = 6000,
                        MntStpPitch = 300;
inline constexpr int MntStpMaxLines = 22;

// The frame of the window on its persistent picture (the window W x H twips).
void DrawMntStpFrame(ui::Form& f);

}  // namespace kvr::mnt
