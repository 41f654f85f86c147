/*
 * Draws the frame of the calculator's windows, moves them by key or mouse, and zooms the main
 * window open and closed. The free functions keep nothing between calls and read positions from
 * the form; only HeaderDrag holds state, from the press on the header to its release. Forms
 * measure in twips and the pointer in pixels, 15 twips to the pixel, so each step that reads or
 * sets the pointer converts.
 */
#include "HrWindow.h"

#include "platform/files/Numbers.h"

#include <algorithm>

namespace kvr::hr {

namespace {

constexpr ui::Color White = ui::Rgb(255, 255, 255), Grey = ui::Rgb(128, 128, 128),
                    Black = 0;

int Px(double twips) { return ui::TwipsToPixels(twips); }

void GreyEdge(ui::Form& f) {
    f.SetDrawWidth(1);
    f.Box(0, 0, f.Width() - 15, f.Height() - 15, Grey);
}

}  // namespace

void SetWinFrame(ui::Form& f, int left, int top, int width, int height) {
    f.Move(left, top, width, height);
    f.SetAutoRedraw(true);
    // What the two-pixel pen of the frame shows: a black outline with a two-pixel white edge
    // inside it at the top and left and a two-pixel grey edge inside it along the bottom (from
    // x = 45) and the right (from y = 30). The window layer centres a wide pen on its line,
    // which would put the white under the black outline, so the edges are drawn inside.
    const double W = width, H = height;
    f.SetDrawWidth(3);
    f.SetDrawStyle(ui::DrawStyle::InsideSolid);
    f.Box(0, 0, W - 15, H - 15, White);
    f.SetDrawStyle(ui::DrawStyle::Solid);
    f.SetDrawWidth(1);
    f.FilledBox(45, H - 45, W - 15, H - 30, Grey);
    f.FilledBox(W - 45, 30, W - 30, H - 30, Grey);
    // Drawn after the edges, because it covers the outer pixel of the three-pixel white box and so
    // leaves two white pixels at the top and left.
    f.Box(0, 0, W - 15, H - 15, Black);
    f.PSet(15, H - 15, Grey);
    f.PSet(W - 15, 15, Grey);
}

bool MovWinByKey(ui::Form& f, int keyCode, int shift) {
    int step = 0;
    if (shift == ui::kAltMask) step = 60;
    else if (shift == (ui::kAltMask | ui::kShiftMask)) step = 240;
    else return false;
    const QPoint at = ui::GetCursorPos();
    if (keyCode == ui::key::Alt) {
        const double x = at.x() * 15.0, y = at.y() * 15.0;
        if (x < f.Left() || y < f.Top() || x >= f.Left() + f.Width() || y >= f.Top() + f.Height())
            ui::SetCursorPos(Px(f.Left() + 450), Px(f.Top() + 390));
        return false;
    }
    if (keyCode == ui::key::F4) {
        f.Unload();
        return true;
    }
    const int sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    int left = f.Left(), top = f.Top();
    switch (keyCode) {
    case ui::key::Left: left = std::max(0, left - step); break;
    case ui::key::Up: top = std::max(0, top - step); break;
    // The outer max keeps a window that already stands past the limit where it is. With a screen
    // of 15360 and a width of 8160 the limit is 7200: 7180 goes to 7200, while 7500 stays.
    case ui::key::Right: left = std::max(left, std::min(left + step, sw - f.Width())); break;
    case ui::key::Down: top = std::max(top, std::min(top + step, sh - f.Height())); break;
    default: return true;  // Alt with any other key is the window's and does nothing
    }
    if (left != f.Left() || top != f.Top()) {
        // Taken before Move changes Left and Top; a full step of 60 twips carries the pointer 4
        // pixels.
        const int dx = left - f.Left(), dy = top - f.Top();
        f.Move(left, top);
        ui::SetCursorPos(at.x() + dx / 15, at.y() + dy / 15);
    }
    return true;
}

void ZomWinFrame(ui::Form& f, int left, int top, int width, int height, int steps, int mode) {
    if (steps <= 0) steps = 44;
    const bool redraw = f.AutoRedraw();
    f.SetAutoRedraw(false);
    if (mode == 1) {
        const QPoint at = ui::GetCursorPos();
        const double x0 = at.x() * 15.0, y0 = at.y() * 15.0;
        f.Move(x0, y0, 15, 15);
        f.Show();
        for (int i = 1; i <= steps; ++i) {
            const double t = double(i) / steps;
            f.Move(RoundHalfEven(x0 + (left - x0) * t), RoundHalfEven(y0 + (top - y0) * t),
                   std::max(15.0, RoundHalfEven(width * t)),
                   std::max(15.0, RoundHalfEven(height * t)));
            GreyEdge(f);
            ui::DoEvents();
        }
        f.Move(left, top, width, height);
    } else {
        // Each pass takes step off both sides and shifts the corner by half of it, so the centre
        // stays. The main window, 8160 by 5850 in 33 steps, loses about 247 a pass and is hidden
        // after 23 passes, when its height is below one step.
        const double step = std::max(f.Width(), f.Height()) / double(steps);
        double l = f.Left(), t = f.Top(), w = f.Width(), h = f.Height();
        while (std::min(w, h) > step && step > 0) {
            l += step / 2;
            t += step / 2;
            w -= step;
            h -= step;
            f.Move(l, t, w, h);
            GreyEdge(f);
            ui::DoEvents();
        }
        f.Hide();
    }
    f.SetAutoRedraw(redraw);
    if (f.Visible()) f.SetFocus();
}

// The handlers hold references to this object and to the header, and the move handler to the form,
// so all three must stay at their place for as long as the handlers can run.
void HeaderDrag::Attach(ui::Form& f, ui::Image& header, std::function<void()> beforeMove) {
    header.onMouseDown = [this, &header](int button, int, double x, double y) {
        if (button != ui::kLeftButton) return;
        gx = x;
        gy = y;
        down = true;
        header.SetMousePointer(ui::MousePointer::SizeAll);
    };
    header.onMouseMove = [this, &f, beforeMove](int button, int, double x, double y) {
        if (!down || !(button & ui::kLeftButton)) return;
        if (beforeMove) beforeMove();
        // x and y count from the header, which travels with the window, so the grab point stays
        // valid after each move.
        f.Move(f.Left() + x - gx, f.Top() + y - gy);
    };
    header.onMouseUp = [this, &header](int, int, double, double) {
        down = false;
        header.SetMousePointer(ui::MousePointer::Default);
    };
}

}  // namespace kvr::hr
