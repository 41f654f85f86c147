// The one reset of the screen and the environment: what a test (or an earlier run) left behind
// goes without running program code, and the forms load again from their design state.
#include "common/UiTesting.h"
#include "platform/base/ProgramState.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::ui;
using namespace kvr::uitest;

namespace {

struct Watched : Form {
    std::vector<std::string> log;
    int loads = 0;
    void OnLoad() override { ++loads; }
    void OnUnload(bool&) override { log.push_back("unload"); }
    void OnActivate() override { log.push_back("activate"); }
    void OnDeactivate() override { log.push_back("deactivate"); }
    void OnKeyDown(int& k, int) override { log.push_back("down " + std::to_string(k)); }
};

// The screen's size at the start: KVR_SCREEN, else the primary screen.
QSize StartScreen() {
    const QStringList wh = qEnvironmentVariable("KVR_SCREEN").split(QLatin1Char('x'));
    if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0)
        return QSize(wh[0].toInt(), wh[1].toInt());
    return QGuiApplication::primaryScreen()->geometry().size();
}

TEST(Reset, ALeftOverFormGoesQuietlyAndTheScreenReturnsToItsStart) {
    constexpr Color kRed = Rgb(255, 0, 0);
    Host& h = Host::Get();
    h.SetScreenSize(640, 480);
    Watched f, other;
    f.Move(300, 300, 3000, 3000);
    f.SetBackColor(kRed);
    f.SetKeyPreview(true);
    TextBox box(f);
    box.Move(150, 150, 1500, 300);
    box.SetText(QStringLiteral("design"));
    std::vector<std::string> focus;
    box.onLostFocus = [&] { focus.push_back("lost"); };
    box.onGotFocus = [&] { focus.push_back("got"); };
    Timer tick(f);
    int ticks = 0;
    tick.onTimer = [&] { ++ticks; };
    other.Show();
    f.Show();
    // What a test leaves behind: changed values, a running timer, the focus in a field, a hold.
    box.SetText(QStringLiteral("typed"));
    f.SetCaption(QStringLiteral("changed"));
    tick.SetInterval(1);
    h.SetTitle(QStringLiteral("title"));
    h.SetBackColor(Rgb(0, 0, 255));
    SetClockSource([] { return 5.0; });
    Beep();
    SetCursorPos(30, 40);
    SetScreenMousePointer(MousePointer::Hourglass);
    auto* hold = new InputHold;  // never ended by its owner
    Settle();
    ASSERT_TRUE(box.HasFocus());
    f.log.clear();
    other.log.clear();
    focus.clear();

    ResetProgramState();

    EXPECT_TRUE(f.log.empty()) << f.log.front();
    EXPECT_TRUE(other.log.empty()) << other.log.front();
    EXPECT_TRUE(focus.empty()) << focus.front();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(f.Visible());
    EXPECT_FALSE(f.Widget()->isVisible());
    EXPECT_TRUE(h.Forms().empty());
    EXPECT_TRUE(h.ModalForms().empty());
    EXPECT_EQ(h.ActiveForm(), nullptr);
    EXPECT_EQ(h.Title(), "");
    EXPECT_EQ(h.BackColor(), 0);
    EXPECT_EQ(QSize(ScreenWidth(), ScreenHeight()), StartScreen() * kTwipsPerPixel);
    EXPECT_NE(Clock(), 5.0);
    EXPECT_EQ(BeepCount(), 0);
    EXPECT_EQ(GetCursorPos(), QPoint(0, 0));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Where the form was the screen shows its own colour; the stopped timer stays quiet.
    h.SetScreenSize(640, 480);
    Settle();
    EXPECT_EQ(PixelAt(h.Grab(), 1500, 1500), 0);
    const int ticked = ticks;
    Settle();
    EXPECT_EQ(ticks, ticked);

    // The next load starts from the design state, with the timer as designed, and the form
    // takes keys: the hold is gone.
    f.Show();
    EXPECT_EQ(f.loads, 2);
    EXPECT_EQ(box.Text(), "design");
    EXPECT_EQ(f.Caption(), "");
    EXPECT_EQ(tick.Interval(), 0);
    EXPECT_TRUE(f.IsActive());
    f.log.clear();
    QCoreApplication::postEvent(KeyTarget(f),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
    Settle();
    EXPECT_EQ(f.log, std::vector<std::string>{"down 113"});
    EXPECT_EQ(PixelAt(h.Grab(), 1500, 1500), kRed);
    delete hold;  // ending a hold after the reset changes nothing
    f.Unload();
    other.Unload();
}

}  // namespace
