// The monitor's message window MNT_STP on a screen of 1024 x 768 pixels: its size and place
// from the text, its own frame, the lines, the keys and clicks that close or move it, Alt+F4
// that ends the program, and texts that do not fit.
#include "common/ProgramTesting.h"
#include "common/WindowTesting.h"
#include "core/Colours.h"
#include "core/Globals.h"
#include "monitor/MntStp.h"
#include "platform/files/Numbers.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace kvr;
using mnt::MNT_STP;

namespace {

class MessageWindow : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        test::ThrowOnProgramEnd();
    }
    // Shows the text and runs `inside` while the window is up; whether it closed by itself.
    void Show(const QString& text, const std::function<void(mnt::MntStp&)>& inside) {
        TxtMsg = text;
        wintest::WhileModal(MNT_STP(), mnt::ShowMntStp, [&] { inside(MNT_STP()); });
        EXPECT_TRUE(TxtMsg.isEmpty());
    }
};

TEST_F(MessageWindow, AOneLineMessageStandsCentredInItsFrame) {
    const QString text = QStringLiteral("Path for KVR-DataBase in KVR.INI not set.");
    Show(text, [&](mnt::MntStp& w) {
        ASSERT_EQ(w.Lines().lines.size(), 1);
        const double a = w.Lines().widest;
        EXPECT_EQ(w.Height(), 1200);
        EXPECT_EQ(w.Width(), RoundHalfEven(a + 2850));
        EXPECT_EQ(w.Left(), RoundHalfEven(0.5 * (wintest::ScreenW - w.Width())));
        EXPECT_EQ(w.Top(), RoundHalfEven(0.4 * (wintest::ScreenH - w.Height())));
        EXPECT_EQ(w.HdrImg().Left(), w.Width() - 1350 - 90);
        const QImage img = w.Grab();
        const double W = w.Width(), H = w.Height();
        const auto at = [&img](double x, double y) { return uitest::PixelAt(img, x, y); };
        // The outer black lines stop short of the corners, where the grey shows.
        EXPECT_EQ(at(W - 15, 0), colour::Grey);
        EXPECT_EQ(at(W - 15, 15), colour::Grey);
        EXPECT_EQ(at(W - 15, H / 2), colour::Black);
        EXPECT_EQ(at(15, H - 15), colour::Grey);
        EXPECT_EQ(at(W / 2, H - 15), colour::Black);
        EXPECT_EQ(at(W - 30, H / 2), colour::Black);
        EXPECT_EQ(at(W / 2, H - 30), colour::Black);
        EXPECT_EQ(at(15, H / 2), colour::LightGrey);
        EXPECT_EQ(at(W / 2, 15), colour::LightGrey);
        EXPECT_EQ(at(0, H / 2), colour::Grey);
        // The line in white with its black shadows, in the text column.
        EXPECT_TRUE(wintest::HasColour(img, 1200, 600, 1200 + a, 900, colour::White));
        EXPECT_TRUE(wintest::HasColour(img, 1200, 600, 1260 + a, 945, colour::Black));
        uitest::Key(w, ui::key::Escape, ui::kShiftMask);
    });
    EXPECT_FALSE(MNT_STP().IsLoaded());
}

TEST_F(MessageWindow, KeysCloseItOrMoveIt) {
    struct Case {
        int key, shift;
        bool closes;
        double dx, dy;
    };
    const Case cases[] = {
        {ui::key::Escape, ui::kShiftMask, true, 0, 0},
        {'C', ui::kCtrlMask, true, 0, 0},
        {ui::key::Return, 0, true, 0, 0},
        {ui::key::Left, ui::kAltMask | ui::kShiftMask, true, 0, 0},
        {ui::key::Left, ui::kAltMask, false, -50, 0},
        {ui::key::Down, ui::kAltMask, false, 0, 50},
        {'X', ui::kAltMask, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Show(QStringLiteral("- Contest 7 not found -"), [&](mnt::MntStp& w) {
            const int left = w.Left(), top = w.Top();
            uitest::Key(w, c.key, c.shift);
            uitest::Settle();
            EXPECT_EQ(w.IsLoaded(), !c.closes);
            if (!c.closes) {
                EXPECT_EQ(w.Left(), left + c.dx);
                EXPECT_EQ(w.Top(), top + c.dy);
                uitest::Key(w, ui::key::Home, ui::kAltMask);
                EXPECT_EQ(w.Left(), 90);
                EXPECT_EQ(w.Top(), 90);
                uitest::Key(w, ui::key::End, ui::kAltMask);
                EXPECT_EQ(w.Left(), wintest::ScreenW - w.Width() - 90);
                w.Unload();
            }
        });
    }
}

TEST_F(MessageWindow, AClickClosesItButNotAClickOnTheHeaderPicture) {
    Show(QStringLiteral("- No Contests stored -"), [](mnt::MntStp& w) {
        const int left = w.Left();
        QWidget* hdr = w.HdrImg().Widget();
        uitest::Click(hdr, 300, 300);
        uitest::Settle();
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(w.Left(), left);
        uitest::Click(w.Widget(), 600, 150);
        uitest::Settle();
        EXPECT_FALSE(w.IsLoaded());
    });
    // On the sign: a press stops its blinking, a right button lets it go on, the left closes.
    Show(QStringLiteral("- No Contests stored -"), [](mnt::MntStp& w) {
        QWidget* sign = w.StpImg[0].Widget();
        uitest::Press(sign, 100, 100, ui::kRightButton);
        EXPECT_FALSE(w.StpTmr.Enabled());
        uitest::Release(sign, 100, 100, ui::kRightButton);
        uitest::Settle();
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_TRUE(w.StpTmr.Enabled());
        uitest::Click(sign, 100, 100);
        uitest::Settle();
        EXPECT_FALSE(w.IsLoaded());
    });
}

TEST_F(MessageWindow, AltF4EndsTheProgram) {
    TxtMsg = QStringLiteral("- So Sorry! - File KVR.INI not found -");
    QTimer::singleShot(0, [] {
        QCoreApplication::postEvent(uitest::KeyTarget(MNT_STP()),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier));
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { MNT_STP().Unload(); });
    guard.start(10000);
    try {
        mnt::ShowMntStp();
        FAIL() << "the program went on";
    } catch (const test::ProgramEnded& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_FALSE(MNT_STP().IsLoaded());
}

TEST_F(MessageWindow, TextsThatDoNotFitStillOpenIt) {
    // An empty text: the fixed German text.
    Show(QString(), [](mnt::MntStp& w) {
        EXPECT_TRUE(w.Lines().lines.join(QLatin1Char(' ')).contains(
            QStringLiteral("Absolut total unvorhersehbarer Fehler")));
        w.Unload();
    });
    // A path without blanks wider than a line, and more lines than the window holds.
    Show(QStringLiteral("Path for KVR-DataBase [") + QString(300, QLatin1Char('x')) +
             QStringLiteral("] not found."),
         [](mnt::MntStp& w) {
             EXPECT_GT(w.Lines().lines.size(), 1);
             EXPECT_LE(w.Width(), wintest::ScreenW);
             w.Unload();
         });
    QStringList words;
    for (int i = 0; i < 400; ++i) words << QStringLiteral("word");
    Show(words.join(QLatin1Char(' ')), [](mnt::MntStp& w) {
        EXPECT_EQ(w.Lines().lines.size(), mnt::MntStpMaxLines);
        EXPECT_EQ(w.Height(), 600 + 300 * 22 + 300);
        w.Unload();
    });
    // A second message while one is open is dropped: never two windows.
    Show(QStringLiteral("first"), [](mnt::MntStp& w) {
        TxtMsg = QStringLiteral("second");
        mnt::ShowMntStp();
        EXPECT_TRUE(TxtMsg.isEmpty());
        EXPECT_EQ(w.Lines().lines, QStringList{QStringLiteral("first")});
        w.Unload();
    });
}

}  // namespace
