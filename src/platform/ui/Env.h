#pragma once
// The environment of the windows: letting events run, beeps, the clock, random numbers, the
// mouse pointer, pictures and the end of the program.
#include "Types.h"

#include <QDateTime>
#include <QImage>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>

namespace kvr::ui {

// Lets pending events run (input, timers, repaints) and returns.
void DoEvents();
// Paints what waits to be painted, and nothing else: no input, timer or other event runs (a
// step loop that must keep keys out still shows each step).
void FlushPaint();

// Keeps the keyboard and the mouse away from the forms already shown while a command lets
// events run half-way (DoEvents, WaitYielding), so that no key or click starts something else
// or moves a selection meanwhile. Paint and timers go on, and a form shown after the hold began
// (a message window the command opens, modal or not) takes input as usual. Held input is
// dropped, not kept for later: also the release of a key or button pressed meanwhile. The
// layer's own pointer moves (SetCursorPos) still arrive. Holds nest.
class InputHold {
public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

private:
    int id_;
};
// Runs a command under an InputHold.
void RunHoldingInput(const std::function<void()>& command);

// A beep; BeepCount tells tests how many there were.
void Beep();
int BeepCount();

// A monotonic clock in seconds: every animation, wait and speed measurement uses it. Tests may
// replace its source (e.g. a counter that advances on every read); Reset restores the real one.
double Clock();
void SetClockSource(std::function<double()> source);
void ResetClockSource();
// The date and time of day (the footers of printouts); tests may fix it. The one reset
// restores the system's.
QDateTime Now();
void SetNowSource(std::function<QDateTime()> source);
// Lets events run until the clock has advanced by more than the given seconds: each event runs
// as it arrives, and the program sleeps in between.
void WaitYielding(double seconds);
// Sleeps until the clock has advanced by more than the given seconds, without letting events
// run. With a replaced clock source both waits loop on it and never sleep for real.
void WaitBusy(double seconds);

// Uniform random numbers in [0, 1); Randomize makes the sequence repeatable.
double Rnd();
void Randomize(uint32_t seed);

// The mouse pointer in screen pixels. The layer keeps its own position: setting it moves the
// real pointer where the platform allows (X11) and always sends a mouse move to the form or
// control under the new position (to the one holding the mouse while a button is down); the
// move arrives when events run next.
QPoint GetCursorPos();
void SetCursorPos(int x, int y);
// A pointer shape over every window (Default returns to the windows' own pointers).
void SetScreenMousePointer(MousePointer p);

// A picture from a BMP or PNG file, or a Qt resource (":/..."); a null image when unreadable.
QImage LoadPicture(const QString& path);

// Ends the program at once with the exit code; it does not return. Tests may set a handler
// that is called instead (it must not return into code that expects the program gone).
[[noreturn]] void EndProgram(int exitCode = 0);
void SetEndHandler(std::function<void(int)> handler);

}  // namespace kvr::ui
