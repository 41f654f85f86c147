// The board on a screen of 1024 x 768 pixels: the start-up and its failures, the layout with its
// stops, the pages turned by the timer (driven tick by tick on a clock that jumps), the reload at
// the end of every pass and when the top-flight show comes; checked by the rendered pixels.
#include "monitor/MonitorFixture.h"
#include "monitor/MntShow.h"
#include "platform/files/FileSys.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>

using namespace kvr;
using namespace kvr::test;
using mnt::MNT_CTR;

namespace {

constexpr ui::Color kCyan = ui::Rgb(0, 255, 255), kYellow = ui::Rgb(255, 255, 0),
                    kRed = ui::Rgb(255, 0, 0), kWhite = ui::Rgb(255, 255, 255);

bool Holds(const QImage& img, double x1, double y1, double x2, double y2, ui::Color c) {
    return wintest::HasColour(img, x1, y1, x2, y2, c);
}
// Whether all of the rectangle that lies on the image is black.
bool Blank(const QImage& img, double x1, double y1, double x2, double y2) {
    for (double y = y1; y < y2; y += 15)
        for (double x = x1; x < x2; x += 15)
            if (const ui::Color c = uitest::PixelAt(img, x, y); c != 0 && c != ui::kNoColor)
                return false;
    return true;
}

// n competitors; with a leader, start number 1 is first with flights OK 431, NC 455, OK 431.
void Contest(int n, bool leader) {
    InsertContest(1, "Spring Cup", "S6A");
    for (int i = 1; i <= n; ++i) {
        const bool first = leader && i == 1;
        InsertCompetitor(1, i, "Name", "Club", first ? 431 : 0, first ? 1 : 0);
    }
    if (leader) {
        InsertFlight(1, 1, 1, "OK", 431, 3, 120, -80);
        InsertFlight(1, 1, 2, "NC", 455, 12);
        InsertFlight(1, 1, 3, "OK", 431, 4);
    }
}

class Board : public MonitorHome {
protected:
    void TearDown() override {
        MNT_CTR().ResetWindow();
        MonitorHome::TearDown();
    }
    // The start-up with the page timer stopped afterwards: the test turns the pages.
    mnt::MntCtr& StartBoard() {
        mnt::MntCtr& w = MNT_CTR();
        w.MntCtrLodForm();
        w.MntTmr.SetEnabled(false);
        return w;
    }
    // A tick of the page timer; the display time it leaves.
    int Tick(mnt::MntCtr& w) {
        w.MntTmrTimer();
        return w.MntTmr.Interval();
    }
    static bool ShowOnScreen(mnt::MntCtr& w) {
        return w.InfPnlPct.Visible() && !w.ClmNamPct.Visible();
    }
};

TEST_F(Board, StartsWithTheTitleTheHeadingsAndTheFirstPage) {
    Tables([] {
        Contest(3, true);
        InsertFlight(1, 2, 1, "TL", -1);
    });
    Mnt("1");
    mnt::MntCtr& w = StartBoard();
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(w.Left(), 0);
    EXPECT_EQ(w.Width(), wintest::ScreenW);
    EXPECT_EQ(w.Height(), wintest::ScreenH);
    EXPECT_EQ(w.HdrImg.Left(), wintest::ScreenW - w.HdrImg.Width());
    EXPECT_EQ(w.HdrImg.Top(), 0);
    EXPECT_TRUE(w.ClmNamPct.Visible());
    EXPECT_EQ(mnt::IdxCmpWin, QStringLiteral("0"));  // the first pass ends with the show
    EXPECT_EQ(w.MntTmr.Interval(), 1500);              // three rows of 500 ms
    EXPECT_EQ(w.GetMousePointer(), ui::MousePointer::Custom);

    const QImage screen = w.Grab();
    // The title in red letters outlined in dark red, left of the header picture.
    EXPECT_TRUE(Holds(screen, 0, 0, wintest::ScreenW - 1350, 885, kRed));
    EXPECT_TRUE(Holds(screen, 0, 0, wintest::ScreenW - 1350, 885, ui::Rgb(192, 0, 0)));
    EXPECT_TRUE(Blank(screen, 0, 900, w.LstLft - 30, w.ClmNamPct.Top()));

    // Rows: the start number ends at stop 1 (cyan, bold), the flight's altitude at stop 4
    // (white), the result at stop 13 and the place at stop 14 (yellow).
    const QImage rows = w.RecLstPct.PersistentImage();
    const double h = w.HghRec;
    const auto& T = w.TabStp;
    EXPECT_TRUE(Holds(rows, T[1] - 600, 0, T[1] - 15, h - 15, kCyan));
    EXPECT_TRUE(Holds(rows, T[4] - 600, 0, T[4] - 15, h - 15, kWhite));
    EXPECT_TRUE(Holds(rows, T[13] - 600, 0, T[13] - 15, h - 15, kYellow));
    EXPECT_TRUE(Holds(rows, T[14] - 200, 0, T[14] - 15, h - 15, kYellow));
    EXPECT_TRUE(Blank(rows, T[14] + 60, 0, T[14] + 600, 3 * h));
    // Row 2 has no result: nothing yellow in it; its lost flight shows "- - ".
    EXPECT_FALSE(Holds(rows, T[12], h, T[14], 2 * h - 15, kYellow));
    EXPECT_TRUE(Holds(rows, T[4] - 600, h, T[4] - 15, 2 * h - 15, kWhite));
    // Headings: "Flight 1" in white from stop 4 less "99", "Result" in yellow up to stop 14.
    const QImage heads = w.ClmNamPct.PersistentImage();
    EXPECT_TRUE(Holds(heads, T[4] - 300, 0, T[4] + 300, w.ClmNamPct.Height(), kWhite));
    EXPECT_TRUE(Holds(heads, T[14] - 300, 0, T[14] - 15, w.ClmNamPct.Height(), kYellow));
    EXPECT_TRUE(Holds(heads, T[1] - 300, 0, T[1] + 300, w.ClmNamPct.Height(), kCyan));
}

TEST_F(Board, TheLayoutFitsTheWidestNameAndCentresTheList) {
    Tables([] {
        Contest(2, false);
        InsertCompetitor(1, 3, "Bartholomew-Wolfgang Schwarzenb", "Rocketeers", 0, 0);
    });
    Mnt("1");
    mnt::MntCtr& w = StartBoard();
    const double sw = wintest::ScreenW;
    // The widest possible row fits the screen; the list stands in the middle.
    EXPECT_LT(w.TabStp[14], sw);
    EXPECT_EQ(w.LstLft, int((sw - w.TabStp[14]) / 2));
    EXPECT_GE(w.NrwLst, 1);
    EXPECT_EQ(w.RecLstPct.Top() + 0.0,
              std::round(w.ClmNamPct.Top() + w.ClmNamPct.Height() + w.HghRec));
    const double rowFont = w.RecLstPct.FontSize();

    // The headings are drawn again only when stop 4 moved: a mark on them stays through a
    // layout of the same rows and goes with a longer name.
    w.ClmNamPct.PSet(30, 30, kRed);
    w.MntSetLayout();
    EXPECT_EQ(uitest::PixelAt(w.ClmNamPct.PersistentImage(), 30, 30), kRed);
    Write(QStringLiteral("UPDATE kvr_cmp SET name = 'WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW' "
                         "WHERE cmp_index = 3"));
    w.NrwLst = 1000;  // one pass: the next tick reloads
    Tick(w);
    EXPECT_NE(uitest::PixelAt(w.ClmNamPct.PersistentImage(), 30, 30), kRed);
    EXPECT_LE(w.RecLstPct.FontSize(), rowFont);
}

TEST_F(Board, PagesTurnByTheirRowsAndThePassEndsWithAReload) {
    Tables([] { Contest(22, false); });
    Mnt("1");
    mnt::MntCtr& w = StartBoard();
    // A screen as high as the list's top and nine and a half rows.
    const int px = int((w.RecLstPct.Top() + 9.5 * w.HghRec) / 15);
    ui::Host::Get().SetScreenSize(1024, px);
    w.MntSetLayout();
    ASSERT_EQ(w.NrwLst, 9);
    EXPECT_EQ(w.PageTime(), 4500);
    EXPECT_EQ(Tick(w), 4500);
    EXPECT_EQ(w.IdxTop, 9);
    EXPECT_EQ(Tick(w), 2000);
    EXPECT_EQ(w.IdxTop, 18);
    // Four rows on the last page, the rest of the picture black.
    const QImage last = w.RecLstPct.PersistentImage();
    EXPECT_TRUE(Holds(last, 0, 3 * w.HghRec, w.TabStp[2], 4 * w.HghRec - 15, kCyan));
    EXPECT_TRUE(Blank(last, 0, 4 * w.HghRec, w.TabStp[14], 9 * w.HghRec));
    // The end of the pass reads the contest again: a new competitor is on the next pass.
    Write(QStringLiteral("INSERT INTO kvr_cmp (cnt_index, cmp_index, name, result, place) "
                         "VALUES (1, 23, 'New', 0, 0)"));
    EXPECT_EQ(Tick(w), 4500);
    EXPECT_EQ(w.IdxTop, 0);
    EXPECT_EQ(mnt::NbrRec, 23);
    EXPECT_EQ(w.NbrRot, 1);
    EXPECT_FALSE(ShowOnScreen(w));  // no leader, no show
}

TEST_F(Board, TheShowComesOnALeaderChangeAndAfterTheSixthPass) {
    Tables([] { Contest(3, true); });
    Mnt("1");
    mnt::MntCtr& w = StartBoard();
    // The first pass ends with the show: the leader counts as new.
    EXPECT_EQ(Tick(w), 7000);
    EXPECT_TRUE(ShowOnScreen(w));
    EXPECT_EQ(w.NbrRot, 0);
    EXPECT_EQ(w.InfPnlPct.Left(), 900);
    EXPECT_EQ(w.InfPnlPct.Top(), 900);
    const QImage panel = w.InfPnlPct.PersistentImage();
    EXPECT_TRUE(Holds(panel, 0, 0, w.InfPnlPct.Width(), 400, kRed));     // the title
    EXPECT_TRUE(Holds(panel, 0, 400, w.InfPnlPct.Width(), 900, kCyan));  // the leader
    EXPECT_TRUE(Holds(panel, 0, 900, w.InfPnlPct.Width(), w.InfPnlPct.Height(), kWhite));
    // The next tick brings the list back; five passes without a show, the sixth plays it.
    for (int pass = 1; pass <= 5; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(Tick(w), 1500);
        EXPECT_FALSE(ShowOnScreen(w));
        EXPECT_TRUE(w.RecLstPct.Visible());
        EXPECT_FALSE(w.HrzPct.Visible());
    }
    EXPECT_EQ(Tick(w), 7000);
    EXPECT_TRUE(ShowOnScreen(w));
    EXPECT_EQ(Tick(w), 1500);
    // A new leader plays the show at once.
    Write(QStringLiteral("UPDATE kvr_cmp SET place = 1, result = 500 WHERE cmp_index = 3"));
    Write(QStringLiteral("UPDATE kvr_cmp SET place = 2 WHERE cmp_index = 1"));
    Write(QStringLiteral("INSERT INTO kvr_fly (cnt_index, cmp_index, fly_index, xxx, zzz, hgh, err, "
                         "sts) VALUES (1, 3, 2, 10, 10, 500, 1, 'OK')"));
    EXPECT_EQ(Tick(w), 7000);
    EXPECT_EQ(mnt::IdxCmpWin, QStringLiteral("3"));
    EXPECT_EQ(mnt::IdxFlyWin, QStringLiteral("2"));
    // Enter plays it out of turn while the list is shown, and not while a show is on screen.
    EXPECT_EQ(Tick(w), 1500);
    uitest::Key(w, ui::key::Return);
    EXPECT_TRUE(ShowOnScreen(w));
    EXPECT_EQ(w.MntTmr.Interval(), 7000);
}

TEST_F(Board, WithoutALeaderOrAnAltitudeThereIsNoShow) {
    for (const bool leader : {false, true}) {
        SCOPED_TRACE(leader);
        Tables([leader] { Contest(3, leader); });
        // The leader has no valid flight to show.
        if (leader) Write(QStringLiteral("UPDATE kvr_fly SET sts = 'NC'"));
        Mnt("1");
        mnt::MntCtr& w = StartBoard();
        for (int pass = 1; pass <= 8; ++pass) {
            EXPECT_EQ(Tick(w), 1500);
            EXPECT_FALSE(ShowOnScreen(w));
        }
        uitest::Key(w, ui::key::Return);
        EXPECT_FALSE(ShowOnScreen(w));
        EXPECT_EQ(w.MntTmr.Interval(), 1500);
        w.ResetWindow();
        mnt::MntClsDataBase();
    }
}

TEST_F(Board, ATickDueWhileTheShowRunsIsHeldAndRunsOnceAfterIt) {
    Tables([] { Contest(3, true); });
    Mnt("1");
    mnt::MntCtr& w = StartBoard();
    int during = 0;
    SteppingClock(0.05, [&] {
        // The page timer comes due twice in the middle of the show.
        if (ShowOnScreen(w) && w.Busy() && during < 2) {
            ++during;
            w.MntTmrTimer();
            EXPECT_TRUE(ShowOnScreen(w));
        }
    });
    EXPECT_EQ(Tick(w), 1500);
    EXPECT_EQ(during, 2);
    EXPECT_FALSE(w.Busy());
    // The held tick ran once: the list is back, with the pass it ended counted.
    EXPECT_FALSE(ShowOnScreen(w));
    EXPECT_EQ(w.NbrRot, 1);
}

TEST_F(Board, EscapeEndsTheProgramWithinOneSubStepOfTheShow) {
    Tables([] { Contest(1, true); });
    Mnt("1");
    mnt::MntCtr& w = StartBoard();
    int reads = 0, readsAtKey = -1;
    SteppingClock(0.05, [&] {
        ++reads;
        // Half way through the flight the viewer presses Esc.
        if (readsAtKey < 0 && reads == 40 && ShowOnScreen(w)) {
            readsAtKey = reads;
            QCoreApplication::postEvent(uitest::KeyTarget(w),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        }
    });
    try {
        Tick(w);
        FAIL() << "the show ran to its end";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.code, 0);
    }
    ASSERT_GT(readsAtKey, 0);
    // A sub-step of 0.07 s is two reads of this clock.
    EXPECT_LE(reads - readsAtKey, 3);
}

TEST_F(Board, EscapeAndF4EndTheBoard) {
    Tables([] { Contest(2, false); });
    Mnt("1");
    for (const auto& [key, shift] : {std::pair{ui::key::Escape, 0}, std::pair{ui::key::F4, 0},
                                     std::pair{ui::key::F4, ui::kAltMask},
                                     std::pair{ui::key::Escape, ui::kShiftMask}}) {
        mnt::MntCtr& w = StartBoard();
        EXPECT_THROW(uitest::Key(w, key, shift), ProgramEnded) << key << " " << shift;
        w.ResetWindow();
        mnt::MntClsDataBase();
    }
}

TEST_F(Board, StartUpFailuresAreShownAndEndTheProgram) {
    struct Case {
        const char* name;
        std::function<void(MonitorHome&)> prepare;
        const char* message;
    };
    const Case cases[] = {
        {"no KVR.INI", [](MonitorHome& h) { QFile::remove(h.home_->file("KVR.INI")); },
         "- So Sorry! - File KVR.INI not found -"},
        {"no [KVR]", [](MonitorHome& h) { writeBytes(h.home_->file("KVR.INI"), "[KVX]\r\nA=1\r\n"); },
         "- So Sorry! - File KVR.INI is invalid -"},
        {"no home", [](MonitorHome& h) { QFile::remove(h.home_->file("KVRWATCH.EXE")); },
         "- So Sorry! - KVR-HomeDirectory not found -"},
        {"KVR.MNT without a number", [](MonitorHome& h) { h.Mnt("x"); },
         "- Current Index in KVR.MNT not found -"},
        {"no competitors", [](MonitorHome& h) { h.Write("UPDATE kvr_cmp SET cnt_index = 0"); },
         "- No Comptitors stored for requested contest -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home_->WriteIni("DBS_KVR=DATA\r\nLNG_KVR=ENG");
        writeBytes(home_->file("KVRWATCH.EXE"), {});
        Tables([] { Contest(2, false); });
        Mnt("1");
        messages.messages.clear();
        c.prepare(*this);
        EXPECT_THROW(MNT_CTR().MntCtrLodForm(), ProgramEnded);
        EXPECT_EQ(messages.messages, QStringList{QString::fromUtf8(c.message)});
        MNT_CTR().ResetWindow();
        mnt::MntClsDataBase();
    }
}

TEST_F(Board, AFailedFirstOpenLeavesTheIdleBlackScreen) {
    Tables([] { Contest(2, false); });
    QFile::remove(FindFile(Data(), QStringLiteral("KVR_FLY.DBF")));
    Mnt("1");
    mnt::MntCtr& w = MNT_CTR();
    w.MntCtrLodForm();
    EXPECT_EQ(messages.messages,
              QStringList{QStringLiteral("KVR-DataBase in [DATA] is corrupt.  DataBase-Table "
                                         "KVR_FLY.DBF not found.")});
    EXPECT_EQ(w.MntTmr.Interval(), 0);  // no cycle
    EXPECT_FALSE(w.ClmNamPct.Visible());
    const QImage screen = w.Grab();
    EXPECT_TRUE(Blank(screen, 0, 0, wintest::ScreenW - 1400, wintest::ScreenH));
    EXPECT_FALSE(Blank(screen, wintest::ScreenW - 1350, 0, wintest::ScreenW, 885));
    uitest::Key(w, ui::key::Return);  // nothing to show
    EXPECT_FALSE(w.InfPnlPct.Visible());
    EXPECT_THROW(uitest::Key(w, ui::key::Escape), ProgramEnded);
}

TEST_F(Board, SettingsWithLineFeedsOnlyAndGermanHeadings) {
    writeBytes(home_->file("KVR.INI"), "[KVR]\nDBS_KVR=DATA\\\nLNG_KVR=\n[OTHER]\nX=1\n");
    Tables([] { Contest(2, true); });
    Mnt("1");
    mnt::MntCtr& w = StartBoard();
    EXPECT_EQ(LngKvr, QStringLiteral("GER"));
    EXPECT_EQ(DbsKvr, QStringLiteral("DATA"));
    EXPECT_EQ(mnt::NbrRec, 2);
    // "Wettkämpfer" is wider than "Competitor": the headings reach further right.
    const QImage heads = w.ClmNamPct.PersistentImage();
    EXPECT_TRUE(Holds(heads, w.TabStp[1], 0, w.TabStp[2], w.ClmNamPct.Height(), kCyan));
    EXPECT_EQ(mnt::TopFlightTitle(), QStringLiteral("+ BestWert des Wettbewerbs +"));
    LngKvr = QStringLiteral("ENG");
    EXPECT_EQ(mnt::TopFlightTitle(), QStringLiteral("+ TopFlight of Contest +"));
}

}  // namespace
