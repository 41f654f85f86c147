// STC_CTR by real keys: the checks of the values per row and build, the angle-sum line, cancel
// restoring every value, accept with its checks, Alt+F4 without them.
#include "calculator/Calculator.h"
#include "calculator/HrEngine.h"
#include "calculator/HrPlans.h"
#include "calculator/HrIni.h"
#include "calculator/HrState.h"
#include "calculator/KhrStp.h"
#include "calculator/StcCtr.h"
#include "common/ProgramTesting.h"
#include "common/WindowTesting.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::hr;
using namespace kvr::uitest;

namespace {

// Answers every message window with a key as soon as it stands, keeping its text.
struct Messages {
    QStringList told;
    QTimer poll;
    Messages() {
        // The timer fires inside the event loop of the modal window, so an instance must exist
        // before the step that raises the message. The text is read before Space goes out, and the
        // trimmed lines are joined by a blank so that a wrapped message compares as one string.
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (!KHR_STP().IsShownModal()) return;
            QStringList lines;
            for (const QString& l : KHR_STP().Lines().lines) lines << l.trimmed();
            told << lines.join(QLatin1Char(' '));
            Key(KHR_STP(), ui::key::Space);
        });
        poll.start(5);
    }
};

struct StationWindow : ::testing::Test {
    QTemporaryDir home;
    // Time advances 0.02 s at each look at the clock, so waits end without real time passing. A
    // test may call this repeatedly, as the table of cases does; the directory stays the same
    // within one test.
    void Start(Build b) {
        wintest::FreshScreen();
        test::SteppingClock(0.02);
        Hr().build = b;
        LodIniData(home.path());
    }
    StcCtr& W() { return STC_CTR(); }
    // Runs `inside` while the window is shown modally.
    void WhileOpen(const std::function<void()>& inside) {
        wintest::WhileModal(W(), [this] { W().ShowModal(); }, inside);
    }
    // Moves the editor to station s, row r by clicking the cell, types the text and leaves
    // the cell by Tab.
    void Put(int s, int r, const QString& text) {
        // Cells are numbered 10 * station + row, so station 2, row 5 is ValLbl[25].
        Press(W().ValLbl[10 * s + r].Widget(), 60, 60);
        Settle();
        Key(W(), ui::key::Space);
        Type(W(), text);
        // Tab is what submits the typed text: a refused value keeps the editor in the cell, an
        // accepted one moves it to the next station.
        Key(W(), ui::key::Tab);
        Settle();
    }
};

TEST_F(StationWindow, RowChecksPerBuild) {
    struct Case {
        Build build;
        int row;
        const char* typed;
        bool refused;
        const char* message;
    };
    // The limits are tried from both sides: German refuses 30,5 in row 5 but takes -30, and
    // refuses 99,9 in row 6 but takes 100. English takes 30,5 and 99.9 in the same rows, yet still
    // refuses numbers that are too large.
    const Case cases[] = {
        {Build::German, 1, "95", true, "Als Werte für rechte Winkel sind nur 90° oder 100° zulässig."},
        {Build::German, 2, "-90", true, "Als Werte für rechte Winkel sind nur 90° oder 100° zulässig."},
        {Build::German, 1, "100", false, ""},
        {Build::English, 2, "95", true, "This Programms news only rectangles as 90° or 100°."},
        {Build::German, 5, "30,5", true, "Der HöhenWinkel zur StartStelle darf den Bereich von ±30° nicht verlassen."},
        {Build::German, 5, "-30", false, ""},
        {Build::German, 6, "99,9", true, "Der Abstand zu StartStelle muß wenigstens 100 m betragen."},
        {Build::German, 6, "100", false, ""},
        {Build::English, 5, "30,5", false, ""},
        {Build::English, 6, "99.9", false, ""},
        {Build::English, 6, "40000", true, "The value is out of the allowed range."},
        {Build::German, 3, "1e39", true, "Der Wert liegt außerhalb des zulässigen Bereichs."},
        // Beyond even a Double: refused, not read as 0.
        {Build::English, 4, "1e400", true, "The value is out of the allowed range."},
        {Build::German, 6, "2,5e999", true, "Der Wert liegt außerhalb des zulässigen Bereichs."},
        {Build::English, 6, "-1e400", true, "The value is out of the allowed range."},
        {Build::English, 5, "1e-400", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " row " + std::to_string(c.row));
        Start(c.build);
        const QString before = StcCtr::CellText(2, c.row);
        // A new recorder for each case, so that `told` holds the messages of this case alone.
        Messages m;
        int at = 0;
        WhileOpen([&] {
            Put(2, c.row, QString::fromUtf8(c.typed));
            // Read before Unload, while the editor still stands where Tab left it.
            at = W().IdxStc * 10 + W().IdxVal;
            W().Unload();
        });
        if (c.refused) {
            EXPECT_EQ(m.told.join('|').toStdString(), c.message);
            EXPECT_EQ(at, 20 + c.row);  // the editor stays
            EXPECT_EQ(StcCtr::CellText(2, c.row), before);
        } else {
            EXPECT_TRUE(m.told.isEmpty()) << qPrintable(m.told.join('|'));
            // Accepted at station 2, the editor goes to station 3 of the same row: for row 5 from
            // 25 to 35.
            EXPECT_EQ(at, 30 + c.row);
            // Both sides go through ReadTyped, so the cell may spell the number differently from
            // the typed text.
            EXPECT_EQ(ReadTyped(StcCtr::CellText(2, c.row)), ReadTyped(QString::fromUtf8(c.typed)));
        }
    }
}

TEST_F(StationWindow, TheAngleSumLineFollowsAndCancelRestoresEveryValue) {
    Start(Build::German);
    const HrState before = Hr();
    QString shown, afterCancel;
    WhileOpen([&] {
        EXPECT_EQ(W().ValLbl[0].Caption(), QString::fromUtf8("± 0"));
        // The cell starts at 30, so 32,7 puts the sum 2.7 over, which the line shows rounded as "+
        // 3".
        Put(1, 3, QStringLiteral("32,7"));
        shown = W().ValLbl[0].Caption();
        Put(3, 6, QStringLiteral("412,5"));
        Put(2, 2, QStringLiteral("90"));
        Put(1, 4, QStringLiteral("-27.3"));
        // Each of the four edits has already been left by Tab, so Escape has to take back stored
        // values and not just an open edit.
        Key(W(), ui::key::Escape);
    });
    EXPECT_EQ(shown, QStringLiteral("+ 3"));
    EXPECT_FALSE(W().IsLoaded());
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(Hr().RctHrz[s], before.RctHrz[s]);
        EXPECT_EQ(Hr().RctVtc[s], before.RctVtc[s]);
        EXPECT_EQ(Hr().LftHrz[s], before.LftHrz[s]);
        EXPECT_EQ(Hr().RgtHrz[s], before.RgtHrz[s]);
        EXPECT_EQ(Hr().GmaLnc[s], before.GmaLnc[s]);
        EXPECT_EQ(Hr().DstLnc[s], before.DstLnc[s]);
    }
    EXPECT_EQ(Hr().DifCrc, 0);
    // Opened again, the grid shows the restored values.
    WhileOpen([&] {
        // Cell 13 (station 1, row 3) shows "30" and cell 36 (station 3, row 6) "300", which
        // together give "30300".
        afterCancel = W().ValLbl[13].Caption() + W().ValLbl[36].Caption();
        W().Unload();
    });
    EXPECT_EQ(afterCancel, QStringLiteral("30300"));
}

TEST_F(StationWindow, AcceptChecksTheCircleAndThePositionsThenStoresThePlace) {
    Start(Build::German);
    Messages m;
    bool openAfterCircle = false, openAfterPosition = false;
    WhileOpen([&] {
        Put(1, 3, QStringLiteral("35,4"));  // 6 hundredths off the circle
        Key(W(), ui::key::Return);
        Settle();
        openAfterCircle = W().IsLoaded();
        // Closes the circle again, so that the next Return gets past the first check and reaches
        // the one for the positions.
        Put(1, 3, QStringLiteral("30"));
        Put(3, 6, QStringLiteral("400"));  // station 3 where its neighbours do not see it
        Key(W(), ui::key::Return);
        Settle();
        openAfterPosition = W().IsLoaded();
        // With both values back, the third Return must close the window without a message; that is
        // why exactly two are expected below.
        Put(3, 6, QStringLiteral("300"));
        W().Move(2000, 1500);
        Key(W(), ui::key::Return);
    });
    EXPECT_TRUE(openAfterCircle);
    EXPECT_TRUE(openAfterPosition);
    // ASSERT, because the next lines index into the list.
    ASSERT_EQ(m.told.size(), 2);
    EXPECT_TRUE(m.told[0].startsWith(QString::fromUtf8("Die Werte der PositionsWinkel")));
    EXPECT_TRUE(m.told[1].startsWith(QString::fromUtf8("Die Peilungen für die MeßStation 3 ")));
    EXPECT_FALSE(W().IsLoaded());
    EXPECT_EQ(Hr().LFT_STC, 2000);
    EXPECT_EQ(Hr().TOP_STC, 1500);
}

TEST_F(StationWindow, AltF4ClosesWithoutChecksOrPlaceAndTheEditorWraps) {
    Start(Build::English);
    const int left = Hr().LFT_STC;
    int afterUp = 0, afterTab = 0, afterShiftTab = 0;
    WhileOpen([&] {
        Key(W(), ui::key::Up);  // row 1 to row 6
        afterUp = W().IdxStc * 10 + W().IdxVal;
        Key(W(), ui::key::Tab, ui::kShiftMask);  // before station 1: station 3 of row 5
        afterShiftTab = W().IdxStc * 10 + W().IdxVal;
        // Tab runs through the stations of a row, then to the next row: 35, 16, 26, 36, 11.
        for (int i = 0; i < 4; ++i) Key(W(), ui::key::Tab);  // after 36 comes 11
        afterTab = W().IdxStc * 10 + W().IdxVal;
        Put(1, 3, QStringLiteral("40"));  // the circle no longer closes
        W().Move(600, 600);
        Key(W(), ui::key::F4, ui::kAltMask);
    });
    EXPECT_EQ(afterUp, 16);
    EXPECT_EQ(afterShiftTab, 35);
    EXPECT_EQ(afterTab, 11);
    EXPECT_FALSE(W().IsLoaded());
    // The value left by Tab stays although the circle is open; unlike Escape, Alt+F4 restores
    // nothing. The new place at 600 is not taken over either.
    EXPECT_EQ(Hr().LftHrz[1], 40);
    EXPECT_EQ(Hr().LFT_STC, left);
}

}  // namespace

namespace {

TEST_F(StationWindow, TheLocationButtonStoresTheCellAndShowsThePlan) {
    Start(Build::German);
    InstallCalculatorServices();
    bool planShown = false, editorBack = false;
    double stored = 0;
    WhileOpen([&] {
        // Put is not used here because it would leave the cell by Tab. The 320 must still be in
        // the editor when the picture is pressed, so that the press itself has to store it.
        Press(W().ValLbl[36].Widget(), 60, 60);
        Key(W(), ui::key::Space);
        Type(W(), QStringLiteral("320"));
        // A second modal window inside the first: the press opens the plan, and the inner steps
        // run while it stands. DstLnc is read there, which shows that the value was stored before
        // the plan closed.
        wintest::WhileModal(
            STC_SHW(), [&] { Press(W().MsrLocImg.Widget(), 150, 150); },
            [&] {
                planShown = STC_SHW().IsShownModal();
                stored = Hr().DstLnc[3];
                Key(STC_SHW(), ui::key::Escape);
            });
        Settle();
        // Must be read before Unload, as it tests the state the station window returns to after
        // the plan.
        editorBack = W().ValFrmPct.Visible() && W().MsrLocImg.Top() == 0;
        W().Unload();
    });
    EXPECT_TRUE(planShown);
    EXPECT_EQ(stored, 320);
    EXPECT_TRUE(editorBack);
}

}  // namespace
