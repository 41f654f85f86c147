#pragma once
// The calculator's own window procedures: a window placed with its raised frame, moved by the
// arrow keys with Alt, the zoom of the main window, and the header drag of every window.
#include "platform/ui/Ui.h"

namespace kvr::hr {

// Places the window and draws its raised frame into its persistent picture.
void SetWinFrame(ui::Form& f, int left, int top, int width, int height);

// Alt (or Alt+Shift) with an arrow key moves the window by 60 (240) twips within the screen,
// the pointer with it; Alt alone puts the pointer into the window when it is outside; Alt+F4
// unloads the window. Returns true when the key was the window's (the caller consumes it).
bool MovWinByKey(ui::Form& f, int keyCode, int shift);

// Mode 1 opens the window from the pointer to the rectangle in `steps` equal steps, mode 0
// closes it toward its centre; steps 0 means 44.
void ZomWinFrame(ui::Form& f, int left, int top, int width, int height, int steps, int mode);

// The drag of a window by its header logo: the grab point while the left button is down, the
// four-arrow pointer meanwhile. `beforeMove` runs before each move (hover resets).
struct HeaderDrag {
    double gx = 0, gy = 0;
    bool down = false;
    void Attach(ui::Form& f, ui::Image& header, std::function<void()> beforeMove = {});
};

}  // namespace kvr::hr
