#pragma once
// The chrome every window of Kvr_ad wears: a borderless form that draws its own raised frame,
// is dragged by its header picture, closed by a drawn close box and moved by Alt with the arrow
// keys; the opening and closing zooms; the recovery that closes a work window when the message
// window cannot be shown.
//
// A window derives from ChromeForm, which carries the standard controls by their names
// (HdrPct/HdrImg, WinCtrPct/WinCtrImg, InfPnlPct) and wires the header drag and the close box.
// The shared procedures take the window as an argument.
#include "platform/ui/Ui.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace kvr {

// Which of the standard controls a window carries.
struct ChromeParts {
    bool headerBox = true;  // HdrPct holds HdrImg; false: HdrImg lies on the form itself
    int closeBoxes = 1;     // boxes in the frame WinCtrPct: 0, 1, or 2 side by side
    bool infoPanel = true;  // InfPnlPct along the bottom edge
};

// How a window's header drag behaves (the events belong to HdrPct, else to HdrImg).
struct HeaderDragRules {
    bool hideCover = false;     // work windows, editors, check plan, plan view hide KVR_DMY
    bool dragHover = false;     // work windows and lists set hover code 102 while dragging
    double threshold = 0;       // notice windows move only beyond this distance (30 twips)
    bool idleOnRelease = true;  // button up shows the idle text, then stores 101 quietly
};

class ChromeForm : public ui::Form {
public:
    explicit ChromeForm(ChromeParts parts = {});
    ~ChromeForm() override;

    // The header picture box (nullptr when the header image lies on the form), the header
    // image, the close-box frame and its strip(s), and the info panel.
    ui::PictureBox* HdrPct() const { return hdrPct_.get(); }
    ui::Image& HdrImg() const { return *hdrImg_; }
    bool HasCloseBox() const { return winCtrPct_ != nullptr; }
    ui::PictureBox& WinCtrPct() const { return *winCtrPct_; }
    ui::Image& WinCtrImg(int index = 0) const { return *winCtrImg_.at(size_t(index)); }
    bool HasInfoPanel() const { return infPnlPct_ != nullptr; }
    ui::PictureBox& InfPnlPct() const { return *infPnlPct_; }

    // Hover code of the window (0 the bare window, 101 header, 102 header dragged, 300 close
    // box ...), the mouse-down point in the header, and the window's FormTag.
    int IdxHov = 0;
    double LftDrg = 0, TopDrg = 0;
    QString TagFrm;

    // Makes code the window's hover code and shows its text. The default only handles the
    // close-box look and stores the code; windows with texts override it.
    virtual void SetInfText(int code);
    // What the events call: SetInfText only when the code differs from the window's.
    void SetHover(int code) {
        if (code != IdxHov) SetInfText(code);
    }

    // Places the close-box frame at (window width - 390, 120) with the window's back colour,
    // its strip showing the normal cell.
    void PlaceCloseBox();
    // The close-box strip's cell: 0 normal, 1 lit (top -240), 2 pressed (-255, -240).
    void ShowCloseBoxLook(int index, int look);

protected:
    HeaderDragRules dragRules;

    // The look of the old hover code undone and the new one lit (close boxes only here).
    virtual void SetHoverLook(int oldCode, int newCode);
    // After a header drag ended (work windows give the focus to their list, editors to their
    // field).
    virtual void OnHeaderDragEnd() {}
    // A button other than the left one went down on the header (help on the list headers).
    virtual void OnHeaderOtherButton(int button) {}
    // The left button was released on close box `index`: the window unloads.
    virtual void OnCloseBox(int index) { Unload(); }

    // The window's first paint hides the grey cover; a window that overrides OnPaint calls this.
    void OnPaint() override;

private:
    void WireHeader(ui::Control& target);
    void WireCloseBox(int index);

    std::unique_ptr<ui::PictureBox> hdrPct_;
    std::unique_ptr<ui::Image> hdrImg_;
    std::unique_ptr<ui::PictureBox> winCtrPct_;
    std::vector<std::unique_ptr<ui::Image>> winCtrImg_;
    std::unique_ptr<ui::PictureBox> infPnlPct_;
    bool dragging_ = false;
};

// The raised frame of a window (Algorithms of SetFrmFrame, step 3): white, grey and black
// outlines of the box (0, 0)-(W - 15, H - 15). Persistent drawing is left on.
void DrawRaisedFrame(ui::Form& f);
// Erases the raised frame of a window that was W x H twips (before it is drawn at a new size).
void EraseRaisedFrame(ui::Form& f, double W, double H);

// Places the grey cover and then the window at the rectangle and draws the raised frame.
void SetFrmFrame(ui::Form& f, double LFTfrm, double TOPfrm, double WDTfrm, double HGHfrm);

// The Alt-key handling of every window: moves it by Alt (60 twips), Alt+Shift (240) or
// Alt+Ctrl (15) with the arrows, puts the pointer on the header for the Alt key alone, unloads
// the window on Alt+F4. KEYcod becomes 0 after an arrow key.
void MovFrmByKey(ui::Form& f, int& KEYcod, int SHFcod);

// The step counts of the zooms for a window of W x H twips and the budget ZomStp: the opening
// takes at least 10 steps, the closing at least 1; both at most ZoomStepCap.
inline constexpr int ZoomStepCap = 2000;
// A zoom never runs longer than this, whatever the budget (seconds of the monotonic clock).
inline constexpr double ZoomTimeLimit = 3.0;
int ZomOpenSteps(double zomStp, double W, double H);
int ZomCloseSteps(double zomStp, double W, double H);

// Shows the window growing out of the pointer to the rectangle, recalibrates ZomStp to about
// 0.7 seconds for this area, draws the raised frame and leaves persistent drawing on.
void ZomFrmOpen(ui::Form& f, double LFTfrm, double TOPfrm, double WDTfrm, double HGHfrm);

// Shrinks the window toward the screen point (twips), or about its own centre when both are 0,
// and hides it.
void ZomFrmClose(ui::Form& f, double LFTtrg, double TOPtrg);

// The Alt keys that move a notice window: Home to the top left and End to the bottom right
// corner of the screen (90 twips in), the arrows by 50 twips. False for any other key.
bool MoveNoticeByKey(ui::Form& f, int keyCode);
// Shrinks a closing notice window toward its centre, 30 twips a side a step without waiting,
// each step painted at once so that it shows.
void ShrinkNotice(ui::Form& f);

// Unloads the first open work window in the order calculations, flights, stations, results.
// False when none was open.
bool UnlWrkForm();

// The window's custom pointer over a control or form: the program's pointer picture.
void SetCustomPointer(ui::Control& c);
void SetCustomPointer(ui::Form& f);

}  // namespace kvr
