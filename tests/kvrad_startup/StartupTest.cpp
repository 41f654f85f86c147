// Kvr_ad's start-up up to the main bar and its shutdown, in-process on real table files in a
// temporary home: the bar's place and layout, the texts of its info panel, the work windows
// opened through their table, the terminate animation, the settings file written at the end.
#include "common/ProgramTesting.h"
#include "common/ContestRows.h"
#include "common/TempDatabase.h"
#include "common/TestUtil.h"
#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/KitSlots.h"
#include "core/Messages.h"
#include "core/WorkWindows.h"
#include "kvrad/KvrAd.h"
#include "kvrad/KvrCtr.h"
#include "kvrad/KvrLod.h"
#include "kvrad/KvrScr.h"
#include "platform/files/Numbers.h"
#include "results/CompetitorArrays.h"
#include "stations/StationArrays.h"
#include "common/UiTesting.h"

#include <utility>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvr;

namespace {

// Screen size in twips, 15 to a pixel: 1024 x 768 pixels.
constexpr int ScreenW = 15360, ScreenH = 11520;

using test::ProgramEnded;

// A stand-in work window: it marks itself open, and records what start-up and shutdown do.
class FakeWorkWindow : public ui::Form {
public:
    // The four windows differ only in their left edge, 600 to 2400; the marking and recording
    // happen in the slots that RegisterFakes fills.
    explicit FakeWorkWindow(int k) : k_(k) { Move(600 * k, 3000, 3000, 1500); }
    int k_;
};

// Runs the bar on process-wide forms and globals, so SetUp resets what an earlier test left and
// TearDown unloads the forms again. A test writes KVR.INI, and the tables where it needs them,
// before it calls KvrCtrLodForm, because start-up reads both. The work windows are fakes behind
// the KitCalls slots; texts, messages and window events collect in lists.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Host::Get().SetScreenSize(1024, 768);
        ResetGlobals(ScreenW, ScreenH);
        rec_.barTexts.clear();
        rec_.messages.clear();
        events_.clear();
        windows_.clear();
        InstallKvrAdServices();
        rec_.Install();
        // Passes the bar texts on to the real panel, whose pixels are checked as well.
        rec_.panel = [](const QString& t) { WrtInfText(KVR_CTR(), t); };
        ui::SetCursorPos(400, 300);
        // Time passes by 10 ms at every look at the clock: the waits end, the zooms are short.
        ui::SetClockSource([this] {
            // Notes the position of the terminate strip at each look; 1, which is none of the
            // strip positions expected below, is noted while the bar is not loaded.
            clockReads_.push_back(KVR_CTR().IsLoaded() ? KVR_CTR().CtrImg[99].Top() : 1);
            // The callback is emptied before it runs, since it can itself lead to another look at
            // the clock.
            if (onClock_) std::exchange(onClock_, nullptr)();
            return now_ += 0.01;
        });
        // Ending the program throws ProgramEnded instead of leaving the test process.
        test::ThrowOnProgramEnd();
    }
    void TearDown() override {
        // The slots hold bare pointers to the fake windows, so they are withdrawn before the
        // windows go.
        for (int k = 1; k <= 4; ++k) test::WithdrawWorkWindow(k);
        for (auto& w : windows_)
            if (w->IsLoaded()) w->Unload();
        KVR_CTR().Unload();
        KVR_SCR().Unload();
        KVR_LOD().Unload();
        ObjRst.reset();
        ObjRst2.reset();
        ObjDbs.reset();
    }

    QString homeFile(const char* name) const { return home_.file(QString::fromLatin1(name)); }
    void WriteIni(const QByteArray& kvrKeys) { home_.WriteIni(kvrKeys); }
    // The seven tables in <home>/DATA; the database is closed again for the program to open.
    void MakeTables(const std::function<void()>& fill = {}) {
        test::TempDatabase::MakeTables(homeFile("DATA"), fill);
    }
    void RegisterFakes() {
        for (int k = 1; k <= 4; ++k) {
            windows_.push_back(std::make_unique<FakeWorkWindow>(k));
            // The pointer stays good when windows_ grows, as the vector moves the owners and not
            // the windows.
            FakeWorkWindow* w = windows_.back().get();
            WorkWindowSlots& e = KitCalls().work[size_t(k)];
            e.form = [w] { return w; };
            e.show = [this, w, k] {
                w->Show();
                // The work slots are indexed from 1 but OpnWrk from 0, so window 1 marks the first
                // character.
                OpnWrk[k - 1] = QLatin1Char('*');
                events_ << QStringLiteral("show %1").arg(k);
            };
            e.unload = [this, w, k] {
                OpnWrk[k - 1] = QLatin1Char(' ');
                w->Unload();
                events_ << QStringLiteral("unload %1").arg(k);
            };
            e.refresh = [this, k] { events_ << QStringLiteral("refresh %1").arg(k); };
        }
    }
    // Returns the exit code carried by the exception, or -1 when the shutdown came back without
    // ending the program.
    int Terminate() {
        try {
            KVR_CTR().KvrCtrWrkTerminate();
        } catch (const ProgramEnded& e) {
            return e.code;
        }
        return -1;
    }

    // The program file makes this directory a home, and the English info file keeps the message
    // about a missing one out of messages_.
    test::ProgramHome home_{{QStringLiteral("KVR_AD.EXE"), QStringLiteral("kvr_info.eng")}};
    test::Recorder rec_;
    // These references bind to members of rec_, which must be declared before them.
    QStringList& texts_ = rec_.barTexts;
    QStringList& messages_ = rec_.messages;
    QStringList events_;
    std::vector<std::unique_ptr<FakeWorkWindow>> windows_;
    std::vector<int> clockReads_;
    std::function<void()> onClock_;  // runs once at the next look at the clock
    // In seconds; SetUp leaves it alone, so time runs on when a test calls SetUp again.
    double now_ = 0;
};

const char* const EmptyTitle = "DataBase is empty - Start with Open New Contest";

TEST_F(Startup, UpToTheBarWithAnEmptyDatabase) {
    // The left edge lies beyond the screen: 20000 is pulled back to 15360 - 9000 = 6360. The zoom
    // budget is a value that start-up must replace.
    WriteIni("LFT_KVR = 20000 \r\nTOP_KVR = -300 \r\nLNG_KVR = ENG\r\nZOM_STP = 1000000\r\n");
    MakeTables();
    RegisterFakes();
    KvrCtr& bar = KVR_CTR();
    bar.KvrCtrLodForm();

    EXPECT_TRUE(messages_.isEmpty()) << qPrintable(messages_.join("\n"));
    // StsDbs is 1 for a database without contests, 2 with a contest and 0 when none could be used.
    EXPECT_EQ(StsDbs, 1);
    EXPECT_EQ(BsyCtr, 0);
    EXPECT_EQ(TtlCnt, QString::fromLatin1(EmptyTitle));
    ASSERT_GE(texts_.size(), 2);
    EXPECT_EQ(texts_.front(), QStringLiteral("Connecting DataBase ..."));
    EXPECT_EQ(texts_.back(), QStringLiteral("KVR - ") + EmptyTitle);
    EXPECT_EQ(bar.InfPnlPct().ForeColor(), 0xFF0000) << "blue ink";
    EXPECT_TRUE(events_.isEmpty()) << "no work window opens";
    EXPECT_EQ(OpnWrk, QStringLiteral("     "));

    // Clamped on the right only; a place above the screen is kept.
    EXPECT_EQ(LftKvr, ScreenW - 9000);
    EXPECT_EQ(TopKvr, -300);
    EXPECT_EQ(bar.Left(), ScreenW - 9000);
    EXPECT_EQ(bar.Top(), -300);
    EXPECT_EQ(bar.Width(), 9000);
    EXPECT_EQ(bar.Height(), 1200);
    EXPECT_TRUE(bar.Visible());
    EXPECT_EQ(bar.Caption(), QStringLiteral("KVR-Altitude"));
    EXPECT_EQ(bar.TagFrm, QStringLiteral("0101"));
    EXPECT_EQ(bar.GetMousePointer(), ui::MousePointer::Default);
    EXPECT_NE(ZomStp, 1000000.0) << "the opening recalibrates the zoom budget";
    // The pointer is moved onto the bar: (6360 + 1800) / 15 = 544 across and (-300 + 750) / 15 =
    // 30 down.
    EXPECT_EQ(ui::GetCursorPos(),
              QPoint(int(RoundHalfEven((ScreenW - 9000 + 1800) / 15.0)), (-300 + 750) / 15));
    // The pointer's place before that move, in twips: 6000 and 4500.
    EXPECT_EQ(bar.LftOrg, 400 * 15);
    EXPECT_EQ(bar.TopOrg, 300 * 15);

    KvrScr& scr = KVR_SCR();
    EXPECT_TRUE(scr.Visible());
    EXPECT_FALSE(scr.Enabled());
    EXPECT_EQ(scr.Width(), ScreenW);
    EXPECT_EQ(scr.Height(), ScreenH);
    EXPECT_EQ(scr.BackColor(), 0x100000);
    EXPECT_EQ(scr.Picture().size(), QSize(1024, 768));

    // The layout of step 8: strip, panel with its sunken frame, header.
    EXPECT_EQ(bar.CtrPct.Left(), 1740);
    EXPECT_EQ(bar.CtrPct.Width(), 7140);
    EXPECT_TRUE(bar.CtrPct.Visible());
    EXPECT_TRUE(bar.HdrPct()->Visible());
    ui::PictureBox& panel = bar.InfPnlPct();
    EXPECT_EQ(panel.Left(), 2400);
    EXPECT_EQ(panel.Top(), 810);
    EXPECT_EQ(panel.Width(), 6480);
    EXPECT_EQ(panel.BackColor(), 0xC0C0C0);
    const QImage p = panel.PersistentImage();
    // Light on the right and bottom with dark on the left and top makes the panel look sunken;
    // 6465 is its last pixel column.
    EXPECT_EQ(uitest::PixelAt(p, 6465, 150), 0xFFFFFF);
    EXPECT_EQ(uitest::PixelAt(p, 3000, 270), 0xFFFFFF);
    EXPECT_EQ(uitest::PixelAt(p, 0, 150), 0x808080);
    EXPECT_EQ(uitest::PixelAt(p, 3000, 0), 0x808080);
    // Counting the pixels, whatever their place, keeps the check independent of exact letter
    // shapes.
    int blue = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) blue += ui::FromQRgb(p.pixel(x, y)) == 0xFF0000;
    EXPECT_GT(blue, 50) << "the title is written in blue";
    for (int code : KvrCtr::IconCodes()) EXPECT_EQ(bar.CtrImg[code].Top(), 0) << code;
    EXPECT_EQ(bar.CtrImg[99].Left(), 6660);
    EXPECT_EQ(bar.CtrImg[99].Height(), 3840);
    // The bar's raised frame.
    const QImage frame = bar.PersistentImage();
    EXPECT_EQ(uitest::PixelAt(frame, 0, 600), 0);
    EXPECT_EQ(uitest::PixelAt(frame, 15, 600), 0xFFFFFF);
    EXPECT_EQ(uitest::PixelAt(frame, 8970, 600), 0x808080);
}

TEST_F(Startup, AContestOpensTheWorkWindowsByItsCounts) {
    struct Case {
        int stations, competitors;
        QStringList events;
        int focus;  // the window that has the focus at the end
        std::vector<int> pressed;
    };
    // Windows 3 and 4 open with two stations and three competitors, but not with one station or
    // without competitors. In the first case window 4 is shown last and window 2 still ends up
    // with the focus, so the focus does not simply follow the order of showing. Without
    // competitors window 1 comes after window 2 and has the focus.
    const Case cases[] = {
        {2, 3, {"show 1", "show 2", "show 3", "refresh 3", "show 4", "refresh 4"}, 2,
         {1, 2, 3, 4}},
        {1, 5, {"show 1", "show 2"}, 2, {1, 2}},
        {2, 0, {"show 2", "show 1"}, 1, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stations << " stations " << c.competitors);
        // The forms and globals survive a round, so each case starts from a fresh set-up; the home
        // directory is kept.
        TearDown();
        SetUp();
        WriteIni("LNG_KVR = ENG\r\nIDX_CNT = 4 \r\nZOM_STP = 1000000\r\n");
        MakeTables([&] {
            test::InsertContest(4);
            test::InsertStations(4, c.stations);
            test::InsertCompetitors(4, c.competitors);
        });
        RegisterFakes();
        KvrCtr& bar = KVR_CTR();
        bar.KvrCtrLodForm();
        EXPECT_EQ(StsDbs, 2);
        EXPECT_EQ(TtlCnt, QStringLiteral("Spring Cup - S6A"));
        EXPECT_EQ(texts_.back(), QStringLiteral("KVR - Spring Cup - S6A"));
        EXPECT_EQ(events_, c.events);
        EXPECT_TRUE(windows_[size_t(c.focus - 1)]->IsActive());
        for (int k = 1; k <= 4; ++k) {
            const bool pressed = std::count(c.pressed.begin(), c.pressed.end(), k) != 0;
            EXPECT_EQ(bar.IconPressed(k), pressed) << k;
        }
        EXPECT_FALSE(KVR_LOD().IsLoaded()) << "the load message came and went";
        // The contest index goes to KVR.MNT, the file from which the result monitor takes its
        // contest.
        EXPECT_EQ(test::readBytes(homeFile("KVR.MNT")), QByteArray(" 4 \r\n"));
        EXPECT_TRUE(messages_.isEmpty()) << qPrintable(messages_.join("\n"));
    }
}

TEST_F(Startup, AStaleContestIndexOpensNoWorkWindowAndTheBarStaysBusyWhileItLoads) {
    // Index 9 has no contest in the tables, which hold only index 4; the index falls back to 0
    // although the database counts as usable.
    WriteIni("LNG_KVR = ENG\r\nIDX_CNT = 9 \r\nZOM_STP = 1000000\r\n");
    MakeTables([&] {
        test::InsertContest(4);
        test::InsertStations(4, 2);
        test::InsertCompetitors(4, 3);
    });
    RegisterFakes();
    std::vector<int> busy;
    QPoint mouse;
    // Replaces the whole slot, so it has to note and draw the text itself. The connecting text
    // comes in the middle of start-up, which is when BsyCtr and the pointer's place are caught.
    KitCalls().writeBarInfo = [&](const QString& t) {
        if (t == QLatin1String("Connecting DataBase ...")) {
            busy.push_back(BsyCtr);
            mouse = QPoint(PntMou.x, PntMou.y);
        }
        texts_ << t;
        WrtInfText(KVR_CTR(), t);
    };
    KVR_CTR().KvrCtrLodForm();
    EXPECT_EQ(busy, std::vector<int>{1}) << "hover texts are held back while the bar starts";
    EXPECT_EQ(mouse, QPoint(400, 300));
    EXPECT_EQ(BsyCtr, 0);
    EXPECT_EQ(StsDbs, 2);
    EXPECT_EQ(IdxCnt, 0);
    EXPECT_TRUE(events_.isEmpty()) << qPrintable(events_.join(", "));
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(KVR_CTR().IconPressed(k)) << k;
}

TEST_F(Startup, WithoutAUsableDatabaseTheProgramEndsAtOnceAndSavesNothing) {
    WriteIni("LNG_KVR = ENG\r\nDBS_KVR = A:\\DATA\r\n");
    // Kept from before the start: an end without a database must leave the file the same byte for
    // byte.
    const QByteArray ini = test::readBytes(homeFile("KVR.INI"));
    int code = -1;
    try {
        KVR_CTR().KvrCtrLodForm();
    } catch (const ProgramEnded& e) {
        code = e.code;
    }
    EXPECT_NE(code, -1) << "the program ended";
    EXPECT_EQ(StsDbs, 0);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("Can not work with DataBase on temporary")));
    EXPECT_EQ(test::readBytes(homeFile("KVR.INI")), ini);
}

// A complete settings file as the program writes it, with the bar's place, the database
// directory and the zoom budget of the test.
QByteArray FullIni(int lft, int top, const QString& dbs, const char* zoom) {
    QByteArray b;
    // The result is compared byte for byte, so the blanks matter: numbers have one behind them
    // except in ZOM_STP and MOD_D3D, and the language and directory have none. Key names such as
    // LFT_CTR recur, so a key has its meaning only within its section.
    auto line = [&b](const QString& s) { b += s.toUtf8() + "\r\n"; };
    line("[KVR]");
    line(QStringLiteral("LFT_KVR = %1 ").arg(lft));
    line(QStringLiteral("TOP_KVR = %1 ").arg(top));
    for (const char* l : {"LFT_SET = 4140 ", "TOP_SET = 4650 ", "COL_REC = 16776960 ",
                          "BLD_REC = 0 ", "COL_FRM = 65535 ", "BLD_FRM = 0 ", "COL_LST = 0 ",
                          "LFT_STP = 5745 ", "TOP_STP = 4410 ", "LFT_ASK = 4095 ",
                          "TOP_ASK = 4545 ", "LFT_INF = 2460 ", "TOP_INF = 3945 ",
                          "LNG_KVR = ENG"})
        line(QString::fromLatin1(l));
    line(QStringLiteral("DBS_KVR = ") + dbs);
    line("IDX_CNT = 0 ");
    line(QStringLiteral("ZOM_STP = ") + QString::fromLatin1(zoom));
    line("MOD_D3D = 0");
    line("");
    for (const char* l :
         {"[CONTEST]", "LFT_LST = 3930 ", "TOP_LST = 2460 ", "NRW_LST = 9 ", "NRW_IMP = 10 ",
          "LFT_EDT = 5205 ", "TOP_EDT = 2985 ", "", "[STATIONS]", "LFT_CTR = 1740 ",
          "TOP_CTR = 3000 ", "NRW_CTR = 5 ", "LFT_EDT = 6000 ", "TOP_EDT = 3825 ",
          "LFT_LST = 7695 ", "TOP_LST = 2475 ", "NRW_LST = 5 ", "LFT_ERR = 4440 ",
          "TOP_ERR = 3195 ", "", "[RESULTS]", "LFT_CTR = 6690 ", "TOP_CTR = 1635 ",
          "NRW_CTR = 12 ", "LFT_EDT = 4455 ", "TOP_EDT = 5955 ", "LFT_LOD = 3150 ",
          "TOP_LOD = 2445 ", "NRW_LOD = 7 ", "", "[FLIGHTS]", "LFT_CTR = 180 ",
          "TOP_CTR = 6645 ", "", "[CALCULATIONS]", "LFT_CTR = 8145 ", "TOP_CTR = 5910 ", "",
          "[VIEWS]", "STP_IST = 142 ", "KRK_FOC = 1500 ", "COL_LFT = 65535 ",
          "COL_RGT = 255 ", ""})
        line(QString::fromLatin1(l));
    return b;
}

TEST_F(Startup, ShutdownAnimatesClosesTheWorkWindowsInOrderAndWritesTheSettings) {
    // With the directory left empty, start-up uses DATA in the home, and that full path is what
    // shutdown writes.
    test::writeBytes(homeFile("KVR.INI"), FullIni(3000, 600, QString(), "1000000"));
    MakeTables();
    RegisterFakes();
    KvrCtr& bar = KVR_CTR();
    bar.KvrCtrLodForm();
    // The bar moved by Alt+Right; all four work windows are open.
    uitest::Key(bar, ui::key::Right, ui::kAltMask);
    // One step is 60 twips or 4 pixels, from 3000 to 3060.
    EXPECT_EQ(bar.Left(), 3060);
    for (int k = 1; k <= 4; ++k) ShowWorkWindow(k);
    events_.clear();
    texts_.clear();
    clockReads_.clear();
    // Start-up has measured its own budget; a fixed one makes the written file predictable.
    ZomStp = 123456789;
    // The release of the button that started the command was lost: no button is held.
    bar.FlgBtn = 1;
    // A second Alt+F4 while the strip plays starts no second shutdown.
    onClock_ = [&bar] {
        int key = ui::key::F4;
        bar.SendKey(key, ui::kAltMask);
    };

    EXPECT_EQ(Terminate(), 0);

    EXPECT_EQ(BsyCtr, 1);
    EXPECT_EQ(texts_, QStringList({"Terminating Session ...", "Disconnecting DataBase ..."}));
    EXPECT_EQ(events_, QStringList({"unload 4", "unload 3", "unload 2", "unload 1"}));
    // The terminate strip played forward and back, one frame per wait.
    std::vector<int> tops;
    // Several looks can fall on one frame. Only equal neighbours merge, so positions passed again
    // on the way back stay in.
    for (int t : clockReads_)
        if (tops.empty() || tops.back() != t) tops.push_back(t);
    const std::vector<int> expected = {-1410, -1755, -2100, -2445, -2790, -3135, -3480, -3135,
                                       -2790, -2445, -2100, -1755, -1410, -1065, -720};
    // Steps of 345: seven positions down to -3480, where 360 of the picture's 3840 remain, then
    // back past the first one to -720.
    EXPECT_EQ(tops, expected);
    // The pointer drifted 17 pixels right and 8.5 up from the terminate icon.
    const int x0 = int(RoundHalfEven((3060 + 1740 + 6660 + 90) / 15.0));
    const int y0 = (600 + 120 + 300) / 15;
    // From (770, 68) the pointer gets to 787 across; 68 - 8.5 = 59.5 rounds to the even 60.
    EXPECT_EQ(ui::GetCursorPos(), QPoint(x0 + 17, int(RoundHalfEven(y0 - 8.5))));
    EXPECT_EQ(bar.GetMousePointer(), ui::MousePointer::Custom);
    EXPECT_FALSE(bar.CtrPct.Enabled());
    EXPECT_FALSE(bar.Visible());
    EXPECT_FALSE(KVR_SCR().Visible());
    // The settings come back as they were read, except for the bar's left edge, the directory and
    // the zoom budget.
    EXPECT_EQ(test::readBytes(homeFile("KVR.INI")).toStdString(),
              FullIni(3060, 600, homeFile("DATA"), "123456789").toStdString());
}

TEST_F(Startup, ShutdownWithoutADatabaseSkipsItsTextButSavesTheSettings) {
    test::writeBytes(homeFile("KVR.INI"), FullIni(0, 0, QString(), "1000000"));
    MakeTables();
    KvrCtr& bar = KVR_CTR();
    bar.KvrCtrLodForm();
    StsDbs = 0;
    texts_.clear();
    ZomStp = 5e8;
    // With the old file gone, the one compared below can only come from the shutdown. The budget
    // of 5e8 must appear there in plain digits.
    QFile::remove(homeFile("KVR.INI"));
    EXPECT_EQ(Terminate(), 0);
    EXPECT_EQ(texts_, QStringList({"Terminating Session ..."}));
    EXPECT_EQ(test::readBytes(homeFile("KVR.INI")).toStdString(),
              FullIni(0, 0, homeFile("DATA"), "500000000").toStdString());
}

TEST_F(Startup, AltF4OnTheBarEndsTheProgram) {
    WriteIni("LNG_KVR = ENG\r\nIDX_CNT = 0 \r\n");
    MakeTables();
    KvrCtr& bar = KVR_CTR();
    bar.KvrCtrLodForm();
    ZomStp = 5e8;
    // Stays -1 if the key does not end the program.
    int code = -1;
    // The key goes through the bar's own key handler; the end handler brings it back here.
    try {
        int key = ui::key::F4;
        bar.SendKey(key, ui::kAltMask);
    } catch (const ProgramEnded& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(QFile::exists(homeFile("KVR.INI")));
}

}  // namespace
