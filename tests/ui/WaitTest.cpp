// Waits on the layer's clock: on the real clock they sleep (WaitYielding wakes for each event
// and runs it, WaitBusy runs none) and end once the deadline passed; on a replaced clock source
// they only loop on it.
#include "common/UiTesting.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QTimer>
#include <ctime>
#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::ui;

namespace {

// Processor time of this thread in seconds: a wait that sleeps uses almost none of it.
double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// A posted event that counts its deliveries.
struct Counter : QObject {
    int seen = 0;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++seen;
        return true;
    }
};

class Waits : public ::testing::Test {
protected:
    void SetUp() override { ResetClockSource(); }
    void TearDown() override { ResetClockSource(); }
};

// Both waits on the real clock: the deadline has passed on return and the thread slept through
// most of the wait (a wait that spins uses the processor all along, one that polls wakes the
// event loop again and again).
TEST_F(Waits, OnTheRealClockTheyEndPastTheirDeadlineAndSleepMeanwhile) {
    struct Case {
        const char* name;
        void (*wait)(double);
        bool runsEvents;
    };
    for (const Case& c : {Case{"yielding", WaitYielding, true}, Case{"busy", WaitBusy, false}}) {
        Counter posted;
        int timerRuns = 0;
        QTimer::singleShot(20, [&] { ++timerRuns; });
        QCoreApplication::postEvent(&posted, new QEvent(QEvent::User));
        int wakes = 0;
        const QMetaObject::Connection counting =
            QObject::connect(QAbstractEventDispatcher::instance(),
                             &QAbstractEventDispatcher::awake, [&] { ++wakes; });
        const double cpu = ThreadCpu();
        const double start = Clock();
        c.wait(0.15);
        const double took = Clock() - start;
        const double used = ThreadCpu() - cpu;
        QObject::disconnect(counting);
        EXPECT_GT(took, 0.15) << c.name;
        EXPECT_LT(used, 0.3 * took) << c.name << ": processor time of the wait";
        // The event loop wakes for the two events and the deadline, not on a beat.
        EXPECT_LE(wakes, 20) << c.name;
        EXPECT_EQ(posted.seen, c.runsEvents ? 1 : 0) << c.name;
        EXPECT_EQ(timerRuns, c.runsEvents ? 1 : 0) << c.name << ": a timer due in the wait";
        ui::DoEvents();
        EXPECT_EQ(posted.seen, 1) << c.name;
        QTest::qWait(30);  // the timer a busy wait held back
        EXPECT_EQ(timerRuns, 1) << c.name;
    }
}

// A replaced source: the waits read it until it passed the deadline and never sleep for real
// (one real sleep of a wait would outlast the whole check by far).
TEST_F(Waits, OnAReplacedClockTheyLoopOnItWithoutSleeping) {
    double now = 0;
    int reads = 0;
    SetClockSource([&] {
        ++reads;
        return now += 1.0;
    });
    QElapsedTimer real;
    real.start();
    for (void (*wait)(double) : {WaitYielding, WaitBusy}) {
        reads = 0;
        wait(100.0);
        // The start, then 101 looks until one is more than 100 seconds later.
        EXPECT_EQ(reads, 102);
    }
    EXPECT_LT(real.elapsed(), 10000);
    // A wait that is no number, or negative, ends at its first look.
    for (double s : {-1.0, std::nan("")}) {
        reads = 0;
        WaitYielding(s);
        WaitBusy(s);
        EXPECT_EQ(reads, 4) << s;
    }
}

}  // namespace

namespace {
// A form that counts its repaints and its keys.
struct PaintCounter : Form {
    int paints = 0, keys = 0;
    void OnPaint() override { ++paints; }
    void OnKeyDown(int&, int) override { ++keys; }
};
}  // namespace

// The paint-only flush: a form waiting for its repaint is painted, a posted key, a posted event
// and a due timer stay waiting.
TEST_F(Waits, FlushPaintPaintsAndRunsNothingElse) {
    PaintCounter f;
    f.Move(0, 0, 3000, 3000);
    f.Show();
    uitest::Settle();
    f.Widget()->update();
    Counter posted;
    QCoreApplication::postEvent(&posted, new QEvent(QEvent::User));
    int timerRuns = 0;
    QTimer::singleShot(0, [&] { ++timerRuns; });
    const QtKeyStroke k = QtKeyFor(key::Left);
    QCoreApplication::postEvent(f.Widget(), new QKeyEvent(QEvent::KeyPress, k.key, k.modifiers));
    const int before = f.paints;
    FlushPaint();
    EXPECT_GT(f.paints, before);
    EXPECT_EQ(f.keys, 0);
    EXPECT_EQ(posted.seen, 0);
    EXPECT_EQ(timerRuns, 0);
    uitest::Settle();
    EXPECT_EQ(posted.seen, 1);
    EXPECT_EQ(timerRuns, 1);
    EXPECT_EQ(f.keys, 1);
    f.Unload();
}
