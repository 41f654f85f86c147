// KHR_CTR driven by real keys and mouse events on both builds: the bearings typed, the results
// and status icons drawn, the editor's moves, the icons' keys and the end of the program.
#include "calculator/Calculator.h"
#include "calculator/HrPlans.h"
#include "calculator/HrState.h"
#include "calculator/StcCtr.h"
#include "calculator/KhrCtr.h"
#include "calculator/KhrStp.h"
#include "common/ProgramTesting.h"
#include "common/WindowTesting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::hr;
using namespace kvr::uitest;

namespace {

// The temporary folder belongs to the test, but the window behind KHR_CTR() is shared, so a test
// that opens it twice has to unload it in between.
struct MainWindow : ::testing::Test {
    QTemporaryDir home;
    // Build and folder are set before the form loads, because loading reads KVR_HR.INI. With no
    // ini text nothing is written, and whatever a test has already put in the folder stays.
    void Open(Build b, const QByteArray& ini = {}) {
        wintest::FreshScreen();
        test::SteppingClock(0.02);
        // The end of the program becomes a ProgramEnded exception, which a test can catch to check
        // the exit code.
        test::ThrowOnProgramEnd();
        Hr().build = b;
        Hr().DirHom = home.path();
        if (!ini.isEmpty()) {
            // The inner block closes the file, and so flushes it, before the form reads it.
            QFile f(home.filePath(QStringLiteral("KVR_HR.INI")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        KHR_CTR().HrkCtrLodForm();
        Settle();
    }
    KhrCtr& W() { return KHR_CTR(); }
    // Types a bearing into the cell under the editor (Space clears it first) and moves on.
    void Enter(const QString& text) {
        Key(W(), ui::key::Space);
        Type(W(), text);
        // Leaving the cell is what takes the typed text over into its label.
        Key(W(), ui::key::Tab);
    }
    // The colour of the status icon of the rating (0) or pair k, in the window's picture.
    ui::Color Status(int k) {
        // The window is grabbed anew on each call, so the colour is that of the latest drawing;
        // call Settle first.
        const ui::PictureBox& p = W().DuoStsPct[k];
        return PixelAt(W().Grab(), p.Left() + 112, p.Top() + 67);
    }
    // Limits instead of an exact colour allow for shading. Green needs a green part above 128 and
    // Red one below 64, so no colour passes both, and a mixed one passes neither.
    static bool Green(ui::Color c) { return ui::GreenOf(c) > 0x80 && ui::RedOf(c) < 0x40; }
    static bool Red(ui::Color c) { return ui::RedOf(c) > 0xB0 && ui::GreenOf(c) < 0x40; }
};

TEST_F(MainWindow, TypedBearingsAreCalculatedAndShownOnBothBuilds) {
    for (Build b : {Build::German, Build::English}) {
        SCOPED_TRACE(b == Build::German ? "German" : "English");
        Open(b, "[STATION 1]\r\nDST_LNC = 250\r\n[STATION 2]\r\nDST_LNC = 250\r\n"
                "[STATION 3]\r\nDST_LNC = 250\r\n");
        // Six entries follow the Tab order, horizontal then vertical for stations 1 to 3. The last
        // is typed as "50,0" to show that the label is formatted to "50".
        for (const char* v : {"0", "50", "0", "50", "0", "50,0"}) Enter(QString::fromLatin1(v));
        Key(W(), ui::key::Return);
        Settle();
        const QString h = b == Build::German ? QStringLiteral("250 m") : QStringLiteral("249 m");
        for (int k = 1; k <= 3; ++k) {
            // The tens digit of the index is the pair and the units digit the column, so 21 is the
            // height of pair 2; indexes below 10 are the rating's row.
            EXPECT_EQ(W().DuoValLbl[10 * k + 1].Caption(), h);
            EXPECT_EQ(W().DuoValLbl[10 * k + 2].Caption(), QStringLiteral("0°"));
            EXPECT_TRUE(Green(Status(k))) << k;
        }
        EXPECT_EQ(W().DuoValLbl[1].Caption(), h);
        EXPECT_EQ(W().DuoValLbl[4].Caption(), QStringLiteral("0 m"));
        EXPECT_EQ(W().DuoValLbl[5].Caption(), QStringLiteral("0%"));
        EXPECT_TRUE(Green(Status(0)));
        EXPECT_EQ(W().ValLbl[32].Caption(), QStringLiteral("50"));
        // The editor is back over station 1, horizontal.
        EXPECT_EQ(W().IdxStc * 10 + W().IdxVal, 11);
        // Control positions are in twips but the grabbed picture is in pixels, hence the
        // conversion. White at this spot shows that the editor is really drawn there.
        EXPECT_EQ(ui::FromQRgb(W().Grab().pixel(ui::TwipsToPixels(W().ValFrmPct.Left() + 120),
                                                ui::TwipsToPixels(W().ValFrmPct.Top() + 112))),
                  ui::Rgb(255, 255, 255));

        // Station 3 without its vertical bearing: its two pairs "- -", the rating from 1/2.
        for (int i = 0; i < 5; ++i) Key(W(), ui::key::Tab);
        Enter(QStringLiteral("0"));
        Key(W(), ui::key::Return);
        Settle();
        EXPECT_EQ(W().DuoValLbl[21].Caption(), QStringLiteral("- -"));
        EXPECT_EQ(W().DuoValLbl[33].Caption(), QStringLiteral("- -"));
        EXPECT_TRUE(Red(Status(2)));
        EXPECT_TRUE(Green(Status(1)));
        EXPECT_TRUE(Green(Status(0)));

        // No vertical bearing: everything "- -", the rating not OK.
        for (int cell : {12, 22}) {
            // Station 3 is already at 0, so emptying the other two vertical cells leaves no
            // bearing at all. An empty cell counts as 0.
            Press(W().ValLbl[cell].Widget(), 60, 60);
            Key(W(), ui::key::Space);
        }
        Key(W(), ui::key::Return);
        Settle();
        EXPECT_EQ(W().DuoValLbl[11].Caption(), QStringLiteral("- -"));
        EXPECT_EQ(W().DuoValLbl[1].Caption(), QStringLiteral("- -"));
        EXPECT_EQ(W().DuoValLbl[5].Caption(), QStringLiteral("- -"));
        EXPECT_TRUE(Red(Status(0)));
        // Without this the second build would meet the window of the first still loaded.
        W().Unload();
    }
}

TEST_F(MainWindow, TheEditorMovesAndWrapsAndFormatsWhatWasTyped) {
    Open(Build::German);
    const auto at = [this] { return W().IdxStc * 10 + W().IdxVal; };
    Key(W(), ui::key::Up);  // station 1 to station 3
    EXPECT_EQ(at(), 31);
    Key(W(), ui::key::Tab);
    EXPECT_EQ(at(), 32);
    Key(W(), ui::key::Space);
    Type(W(), QStringLiteral("12.5"));
    Key(W(), ui::key::Tab);  // the last cell wraps to the first
    EXPECT_EQ(at(), 11);
    // Typed with a point, shown with the German comma.
    EXPECT_EQ(W().ValLbl[32].Caption(), QStringLiteral("12,5"));
    // Shift+Tab wraps backwards, from the first cell to the last.
    Key(W(), ui::key::Tab, ui::kShiftMask);
    EXPECT_EQ(at(), 32);
    // The editor's text carries a leading blank in the place of the sign; the label does not.
    EXPECT_EQ(W().ValInpTxt.Text(), QStringLiteral(" 12,5"));
    // Down keeps the column and wraps from station 3 to station 1, so 32 becomes 12.
    Key(W(), ui::key::Down);
    EXPECT_EQ(at(), 12);
    Key(W(), ui::key::Left, ui::kCtrlMask);
    EXPECT_EQ(at(), 11);
    Key(W(), ui::key::Space);
    Type(W(), QStringLiteral(",5"));
    Key(W(), ui::key::Right, ui::kCtrlMask);
    // Ctrl+Right takes the entry over just as Tab does, and adds the missing zero before the
    // comma.
    EXPECT_EQ(W().ValLbl[11].Caption(), QStringLiteral("0,5"));
    // A click on a cell takes the editor there.
    Press(W().ValLbl[22].Widget(), 60, 60);
    Settle();
    EXPECT_EQ(at(), 22);
    // The frame begins 15 twips to the left of its cell.
    EXPECT_EQ(W().ValFrmPct.Left(), W().ValLbl[22].Left() - 15);
}

TEST_F(MainWindow, CtrlTabWalksTheIconsAndCtrlEnterWithoutOneBeeps) {
    Open(Build::English);
    // The counter runs on across tests, so the difference is what is checked.
    const int beeps = ui::BeepCount();
    Key(W(), ui::key::Return, ui::kCtrlMask);
    EXPECT_EQ(ui::BeepCount(), beeps + 1);
    // The closing 1 shows that the walk starts over after the last icon.
    for (int n : {1, 2, 41, 91, 99, 1}) {
        Key(W(), ui::key::Tab, ui::kCtrlMask);
        Settle();
        EXPECT_EQ(W().IdxHot, n);
        // A lit icon is its image moved up by 360 twips; at rest its Top is 0.
        EXPECT_EQ(W().CtrImg[n].Top(), -360);
    }
    // The form under the pointer resets the hover.
    Move(W().Widget(), 4000, 1000);
    Settle();
    EXPECT_EQ(W().IdxHot, 0);
    EXPECT_EQ(W().CtrImg[1].Top(), 0);
}

TEST_F(MainWindow, StatusIconsLightUnderThePointerAndTheHeaderDragsTheWindow) {
    Open(Build::German);
    Move(W().DuoStsImg(21).Widget(), 120, 120);
    Settle();
    EXPECT_EQ(W().IdxHot, 21);
    // The status icons work the other way round: 0 when lit and -255 at rest.
    EXPECT_EQ(W().DuoStsImg(21).Top(), 0);
    Move(W().CtrImg[2].Widget(), 120, 120);
    Settle();
    EXPECT_EQ(W().DuoStsImg(21).Top(), -255);
    EXPECT_EQ(W().CtrImg[2].Top(), -360);
    // Dragging the header logo by 300 x 150 twips moves the window so, and resets the hover.
    const int left = W().Left(), top = W().Top();
    QWidget* hdr = W().HdrImg.Widget();
    Press(hdr, 300, 300);
    // The button has to be given with the move, since a move without it is plain hovering.
    Move(hdr, 600, 450, ui::kLeftButton);
    Release(hdr, 600, 450);
    Settle();
    EXPECT_EQ(W().Left(), left + 300);
    EXPECT_EQ(W().Top(), top + 150);
    EXPECT_EQ(W().IdxHot, 0);
}

TEST_F(MainWindow, AltArrowsMoveTheWindowWithinTheScreen) {
    Open(Build::German);
    const int left = W().Left();
    Key(W(), ui::key::Left, ui::kAltMask);
    EXPECT_EQ(W().Left(), left - 60);
    Key(W(), ui::key::Left, ui::kAltMask | ui::kShiftMask);
    // Measured from the start: 60 from the first key and 240 from this one with Shift.
    EXPECT_EQ(W().Left(), left - 300);
    W().Move(wintest::ScreenW - W().Width(), W().Top());
    Key(W(), ui::key::Right, ui::kAltMask);
    // The window already touches the right edge, so the step is dropped.
    EXPECT_EQ(W().Left(), wintest::ScreenW - W().Width());
    W().Move(100, W().Top());
    Key(W(), ui::key::Left, ui::kAltMask | ui::kShiftMask);
    // A full step of 240 from 100 would end at -140; the window stops at the edge.
    EXPECT_EQ(W().Left(), 0);
}

TEST_F(MainWindow, EscEndsTheProgramAndWritesTheBearingsAndThePosition) {
    Open(Build::German);
    Key(W(), ui::key::Space);
    Type(W(), QStringLiteral("33,25"));
    Key(W(), ui::key::Return);
    Settle();
    W().Move(1200, 900);
    // The -1 stays if no ProgramEnded is thrown, so a final 0 proves both that the program ended
    // and that it ended normally.
    int code = -1;
    try {
        Key(W(), ui::key::Escape);
    } catch (const test::ProgramEnded& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 0);
    QFile f(home.filePath(QStringLiteral("KVR_HR.INI")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("LFT_CTR = 1200 \r\nTOP_CTR = 900 \r\n")) << text.constData();
    // The bearing was typed with a comma, but the file holds a point on either build.
    EXPECT_TRUE(text.contains("ALP_APG = 33.25\r\n"));
}

TEST_F(MainWindow, AnUnwritableSettingsFileIsToldBeforeTheEnd) {
    Open(Build::English);
    // The folder is changed after the window has loaded, so the start goes well and the save is
    // what fails.
    Hr().DirHom = home.filePath(QStringLiteral("gone"));
    QString told;
    int code = -1;
    // The message comes half-way through the end: answer it when it stands.
    QTimer poll;
    // Key does not return while the message stands, so the answer comes from a timer that runs
    // inside the message's own event loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!KHR_STP().IsShownModal()) return;
        told = KHR_STP().Lines().lines.join(QLatin1Char(' '));
        Key(KHR_STP(), ui::key::Return);
    });
    poll.start(5);
    try {
        Key(W(), ui::key::F4, ui::kAltMask);
    } catch (const test::ProgramEnded& e) {
        code = e.code;
    }
    EXPECT_TRUE(told.startsWith(QStringLiteral("The settings could not be written to")))
        << qPrintable(told);
    // A failed save is told but does not change the exit code.
    EXPECT_EQ(code, 0);
}

// Answers every message window with a key as soon as it stands, keeping its text.
struct Answers {
    // Has to exist before the action that raises the message, because that action blocks until the
    // message is answered. The lambda holds this, which is sound because the timer is a member and
    // its connection ends with it.
    QStringList told;
    QTimer poll;
    Answers() {
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (!KHR_STP().IsShownModal()) return;
            QStringList lines;
            // The message is wrapped into lines; trimming and joining them restores running text
            // that can be compared.
            for (const QString& l : KHR_STP().Lines().lines) lines << l.trimmed();
            told << lines.join(QLatin1Char(' '));
            Key(KHR_STP(), ui::key::Space);
        });
        poll.start(5);
    }
};

TEST_F(MainWindow, TheIconsOpenTheStationsAndThePlanAndCalculate) {
    Open(Build::German, "[STATION 1]\r\nDST_LNC = 250\r\nGMA_APG = 50\r\n"
                        "[STATION 2]\r\nDST_LNC = 250\r\nGMA_APG = 50\r\n"
                        "[STATION 3]\r\nDST_LNC = 250\r\nGMA_APG = 50\r\n");
    InstallCalculatorServices();
    // Stations: the distances become 240 m there; closing recalculates.
    wintest::WhileModal(
        STC_CTR(), [this] { Press(W().CtrImg[41].Widget(), 120, 120); },
        [] {
            for (int s = 1; s <= 3; ++s) {
                // Value 6 of each station is its distance, as the check of DstLnc below shows.
                Press(STC_CTR().ValLbl[10 * s + 6].Widget(), 60, 60);
                Key(STC_CTR(), ui::key::Space);
                Type(STC_CTR(), QStringLiteral("240"));
            }
            Key(STC_CTR(), ui::key::Return);
        });
    Settle();
    // Closing unloads the window and does not merely hide it.
    EXPECT_FALSE(STC_CTR().IsLoaded());
    EXPECT_EQ(Hr().DstLnc[3], 240);
    // 240 m away at 50 gon: 240 m high.
    EXPECT_EQ(W().DuoValLbl[1].Caption(), QStringLiteral("240 m"));
    EXPECT_EQ(W().CtrImg[41].Top(), 0);

    // View: calculated, the plan shown, the editor back over station 1, horizontal.
    Press(W().ValLbl[22].Widget(), 60, 60);
    // The plan comes after the calculation's pause: closed by a key once it stands.
    bool shown = false;
    QTimer poll;
    // Ticks before the plan stands do nothing; the first one after that notes it and closes it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!MSR_SHW().IsShownModal()) return;
        shown = true;
        Key(MSR_SHW(), ui::key::Escape);
    });
    poll.start(5);
    Press(W().CtrImg[2].Widget(), 120, 120);
    Settle();
    EXPECT_TRUE(shown);
    EXPECT_EQ(W().IdxStc * 10 + W().IdxVal, 11);
    EXPECT_TRUE(W().ValFrmPct.Visible());
}

TEST_F(MainWindow, AProtocolThatCannotBeWrittenIsToldAndTheResultsStay) {
    Open(Build::English);
    Hr().DirHom = home.filePath(QStringLiteral("gone"));
    for (int cell : {12, 22, 32}) {
        Press(W().ValLbl[cell].Widget(), 60, 60);
        Key(W(), ui::key::Space);
        // The last cell is not left by a key, so the click on the icon has to take its text over.
        Type(W(), QStringLiteral("50"));
    }
    Answers a;
    Press(W().CtrImg[1].Widget(), 120, 120);
    Settle();
    ASSERT_EQ(a.told.size(), 1);
    EXPECT_TRUE(a.told[0].startsWith(QStringLiteral("The protocol "))) << qPrintable(a.told[0]);
    EXPECT_EQ(W().DuoValLbl[1].Caption(), QStringLiteral("300 m"));
    // The icon is back at rest although the protocol failed.
    EXPECT_EQ(W().CtrImg[1].Top(), 0);
}

TEST_F(MainWindow, TheMinimiseIconMinimisesAndTheEndIconEndsByTheMouse) {
    Open(Build::German);
    Press(W().CtrImg[91].Widget(), 120, 120);
    // The minimise icon is pressed and released, whereas the end icon below already ends the
    // program on the press.
    Release(W().CtrImg[91].Widget(), 120, 120);
    EXPECT_EQ(W().GetWindowState(), ui::WindowState::Minimized);
    EXPECT_EQ(W().CtrImg[91].Top(), 0);
    W().SetWindowState(ui::WindowState::Normal);
    int code = -1;
    try {
        Press(W().CtrImg[99].Widget(), 120, 120);
    } catch (const test::ProgramEnded& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("KVR_HR.INI"))));
}

TEST_F(MainWindow, AltF4OnAMessageEndsTheProgramWithoutTheSettings) {
    Open(Build::German);
    int code = -1;
    wintest::WhileModal(
        KHR_STP(), [] { ShowKhrStp(QStringLiteral("x")); },
        [&] {
            // The exception is caught inside the callback because Qt does not support exceptions
            // passing through its event loop.
            try {
                Key(KHR_STP(), ui::key::F4, ui::kAltMask);
            } catch (const test::ProgramEnded& e) {
                code = e.code;
            }
            // The end was only simulated, so the message still stands and has to be unloaded for
            // the modal wait to return.
            KHR_STP().Unload();
        });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("KVR_HR.INI"))));
}

TEST_F(MainWindow, AnUnreadableSettingsFileIsToldAtTheStartAndKept) {
    ASSERT_TRUE(QDir().mkdir(home.filePath(QStringLiteral("KVR_HR.INI"))));
    // The message appears while the form loads, so the answering timer has to be running before
    // Open.
    Answers a;
    Open(Build::German);
    ASSERT_EQ(a.told.size(), 1);
    EXPECT_TRUE(a.told[0].startsWith(QStringLiteral("Die Datei "))) << qPrintable(a.told[0]);
    EXPECT_TRUE(W().Visible());
    EXPECT_EQ(W().ValLbl[11].Caption(), QStringLiteral("0"));
    // The exit code does not matter here; what counts is that ending brings no second message and
    // leaves the directory in place.
    try {
        Key(W(), ui::key::Escape);
    } catch (const test::ProgramEnded&) {
    }
    EXPECT_EQ(a.told.size(), 1);
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("KVR_HR.INI"))).isDir());
}

TEST(MessageWindow, WrapsTheTextSizesItselfAndClosesOnAKey) {
    wintest::FreshScreen();
    // With no text set, ShowKhrStp falls back to its default message.
    Hr().TxtMsg.clear();
    int lines = 0;
    double height = 0;
    wintest::WhileModal(
        KHR_STP(), [] { ShowKhrStp(); },
        [&] {
            // Lines and height are read while the window stands, because it is unloaded once it
            // closes.
            lines = KHR_STP().Lines().lines.size();
            height = KHR_STP().Height();
            for (double w : KHR_STP().Lines().widths) EXPECT_LE(w, 6000);
            EXPECT_FALSE(KHR_STP().GetFont().bold);  // exactly 15360 twips wide
            Key(KHR_STP(), ui::key::Home, ui::kAltMask);
            EXPECT_EQ(KHR_STP().Left(), 90);
            EXPECT_EQ(KHR_STP().Top(), 90);
            Key(KHR_STP(), ui::key::Right, ui::kAltMask);
            // This window moves by 50 per key, not by the main window's 60. Keys with Alt move it
            // and leave it open; the plain A below closes it.
            EXPECT_EQ(KHR_STP().Left(), 140);
            EXPECT_TRUE(KHR_STP().IsLoaded());
            Key(KHR_STP(), ui::key::A);
        });
    EXPECT_GE(lines, 2);  // the default text is longer than a line
    // 270 twips per line plus fixed margins: two lines give 600 + 540 + 300 = 1440.
    EXPECT_EQ(height, 600 + 270 * lines + 300);
    EXPECT_FALSE(KHR_STP().IsLoaded());
    EXPECT_TRUE(Hr().TxtMsg.isEmpty());
}

}  // namespace
