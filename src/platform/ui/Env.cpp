#include "Env.h"

#include "Guard_p.h"
#include "Widgets_p.h"
#include "platform/base/ProgramState.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

namespace kvr::ui {

namespace {

struct EnvState {
    std::function<double()> clock;  // a test's clock source; empty: the real clock
    std::function<QDateTime()> now; // a test's date and time; empty: the system's
    std::function<void(int)> end;   // a test's end handler
    int beeps = 0;
    bool overridePointer = false;   // a screen pointer shape is set
};
EnvState g;

const StateReset kReset{[] {
    if (g.overridePointer) SetScreenMousePointer(MousePointer::Default);
    g = EnvState{};
}, -10};

std::mt19937& Random() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}

double RealClock() {
    static QElapsedTimer t;
    if (!t.isValid()) t.start();
    return t.nsecsElapsed() / 1e9;
}

// One sleep of a wait on the real clock, at most a second so that a wait of any length (even
// an endless one) is a loop of plain sleeps. With events it blocks in the event loop instead,
// and an event that arrives ends the sleep after it ran.
void SleepTowards(double deadline, bool events) {
    const double left = std::min(deadline - RealClock(), 1.0);
    if (!(left > 0)) return;
    if (!events) {
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
        return;
    }
    // The timer only wakes the loop at the deadline; it needs no handler.
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    wake.start(int(std::ceil(left * 1000)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

namespace detail {
Qt::CursorShape CursorShape(MousePointer p);
}

void DoEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void FlushPaint() {
    // Widgets ask for their repaint with a posted update request; only those are delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void Beep() {
    ++g.beeps;
    QApplication::beep();
}

int BeepCount() { return g.beeps; }

QDateTime Now() { return g.now ? g.now() : QDateTime::currentDateTime(); }
void SetNowSource(std::function<QDateTime()> source) { g.now = std::move(source); }

double Clock() { return g.clock ? g.clock() : RealClock(); }
void SetClockSource(std::function<double()> source) { g.clock = std::move(source); }
void ResetClockSource() { g.clock = nullptr; }

// A replaced clock source runs no real time: the waits then only loop on it.
void WaitYielding(double seconds) {
    const double start = Clock();
    while (Clock() - start <= seconds) {
        DoEvents();
        if (!g.clock) SleepTowards(start + seconds, true);
    }
}

void WaitBusy(double seconds) {
    const double start = Clock();
    while (Clock() - start <= seconds)
        if (!g.clock) SleepTowards(start + seconds, false);
}

double Rnd() { return std::uniform_real_distribution<double>(0.0, 1.0)(Random()); }
void Randomize(uint32_t seed) { Random().seed(seed); }

void SetScreenMousePointer(MousePointer p) {
    if (g.overridePointer) QGuiApplication::restoreOverrideCursor();
    g.overridePointer = p != MousePointer::Default;
    if (g.overridePointer) QGuiApplication::setOverrideCursor(QCursor(detail::CursorShape(p)));
}

QImage LoadPicture(const QString& path) {
    QImageReader r(path);
    r.setDecideFormatFromContent(true);
    QImage img = r.read();
    if (img.isNull()) return {};
    return img.hasAlphaChannel() ? img.convertToFormat(QImage::Format_ARGB32)
                                 : img.convertToFormat(QImage::Format_RGB32);
}

void SetEndHandler(std::function<void(int)> handler) { g.end = std::move(handler); }

void EndProgram(int exitCode) {
    if (g.end) {
        try {
            g.end(exitCode);
        } catch (...) {
            // A test's handler throws to get back its code: that is no error of a handler.
            detail::PassOnEnd(std::current_exception());
            throw;
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(exitCode);
}

}  // namespace kvr::ui
