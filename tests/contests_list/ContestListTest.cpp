// The contest list on real table files, driven by real keys and mouse: its lines by date with
// the current contest selected, its layout and rows read from the rendered window, loading,
// deleting (the current contest, the last one, a statement failing half-way), export and the
// import outcomes through its seams, help, hover texts, hot spots, row count and place.
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/TestUtil.h"
#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "contests/CntLst.h"
#include "core/Globals.h"
#include "core/HoverCodes.h"
#include "core/KitSlots.h"
#include "core/KvrInf.h"
#include "core/WorkWindows.h"

#include "platform/ui/Keys.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <ostream>

// gtest finds PrintTo through argument-dependent lookup, so both overloads stand in the global
// namespace, outside the anonymous one below. A failed comparison then shows readable text in
// quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Each element gets its own quotes, so an empty string in the list stays visible: two elements
// print as { "C1" "" }, an empty list as { }.
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (const QString& s : l) *os << " \"" << s.toStdString() << '"';
    *os << " }";
}

using namespace kvr;
using namespace kvr::uitest;
namespace key = kvr::ui::key;
using db::Value;

namespace {

// A list line is index, C20, date, Tab, description. Tests build expected lines from these two
// separators and cut real ones at Tab to reach the description.
const QString C20(QChar(char16_t(20)));
const QString Tab(QChar(char16_t(9)));
// The tables that hold rows of a contest, with the contest row itself first and the five that
// ContestData fills after it. The delete tests count rows in each of them.
const char* const kTables[] = {"kvr_cnt", "kvr_stc", "kvr_cmp", "kvr_fly", "kvr_msr", "kvr_clc"};
// Expected value of TtlCnt once no contest is current; the program's bar shows the same text
// behind "KVR - ".
const char* const kNoContest = "No Contest Loaded - Use List of Contests to Load ContestData";

// The text must have two-digit day and month and a four-digit year; anything else gives an invalid
// QDate instead of an error.
QDate Day(const char* text) { return QDate::fromString(QString::fromLatin1(text), "dd.MM.yyyy"); }

// A contest row; Null for a value left out.
void Contest(int idx, const char* date, const Value& titel = "Cup", const Value& category = "S6A",
             const Value& location = Value()) {
    // Index 0 makes a free row, which the list leaves out. With the defaults the line's
    // description reads "Cup - S6A"; a Null category drops the " - " part and a Null location the
    // part after the three spaces.
    test::TempDatabase::insert(QStringLiteral("kvr_cnt"),
                               {{"cnt_index", idx}, {"titel", titel}, {"location", location},
                                {"date", Day(date)}, {"category", category}});
}

// A row in each of the five other tables for contest idx.
void ContestData(int idx) {
    using test::TempDatabase;
    // Exactly one row per table and contest, so that counts after a delete are plain: a freed
    // contest has 0 rows in each table and index 0 has gained 1.
    TempDatabase::insert("kvr_stc", {{"cnt_index", idx}, {"stc_index", 1}, {"stc_typ", "T"}});
    TempDatabase::insert("kvr_cmp", {{"cnt_index", idx}, {"cmp_index", 1}, {"name", "N"}});
    TempDatabase::insert("kvr_fly", {{"cnt_index", idx}, {"cmp_index", 1}, {"fly_index", 1}});
    TempDatabase::insert("kvr_msr", {{"cnt_index", idx}, {"cmp_index", 1}, {"fly_index", 1},
                                     {"stc_index", 1}});
    TempDatabase::insert("kvr_clc", {{"cnt_index", idx}, {"cmp_index", 1}, {"fly_index", 1},
                                     {"st1_index", 1}, {"st2_index", 2}});
}

// Counts the rows of one contest; with cnt 0 it counts the freed ones. COUNT(*) yields a row even
// when nothing matches, so Field(0) can be read without testing for an empty result.
int Count(const char* table, int cnt) {
    auto r = ObjDbs->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE cnt_index = %2")
                                       .arg(QLatin1String(table))
                                       .arg(cnt));
    return int(r->Field(0).toInt());
}

// Leftmost and rightmost x (twips, a pixel's steps) of the pixels in the band of the image whose
// colour differs from `back`; INT_MAX / INT_MIN when none.
std::pair<int, int> InkSpan(const QImage& img, double x1, double x2, double y1, double y2,
                            ui::Color back) {
    // The bounds start reversed, so a band without ink comes back with first still at INT_MAX,
    // which callers use as the test for an empty row.
    int lo = INT_MAX, hi = INT_MIN;
    // The band is given in twips and includes both end pixels. Pixels outside the image are
    // skipped, so a band reaching past the window's edge does no harm.
    for (int py = ui::TwipsToPixels(y1); py <= ui::TwipsToPixels(y2); ++py)
        for (int px = ui::TwipsToPixels(x1); px <= ui::TwipsToPixels(x2); ++px)
            if (px >= 0 && py >= 0 && px < img.width() && py < img.height() &&
                ui::FromQRgb(img.pixel(px, py)) != back) {
                // A pixel is 15 twips, so the result can be compared directly with control
                // positions: ink at pixel 50 is returned as 750.
                lo = std::min(lo, px * 15);
                hi = std::max(hi, px * 15);
            }
    return {lo, hi};
}

// Each test gets an empty database, a fresh screen and a recorder that collects messages and
// answers questions. Tests fill the tables and set IdxCnt first, then act through InList, because
// the list reads both when it opens. Rows written later do not appear by themselves.
class ContestList : public ::testing::Test {
protected:
    // Runs once per test, not once per table case. Tests that loop over cases therefore call
    // FreshDatabase themselves and set again whatever the previous case changed.
    void SetUp() override {
        wintest::FreshScreen();
        LngKvr = QStringLiteral("ENG");
        FreshDatabase();
        test::SteppingClock(0.05);
        // 2 is the state with contests stored: it stays while any are left, and deleting the last
        // one is expected to turn it into 1.
        StsDbs = 2;
        // Reads answer_ at the moment of the question, so a test may set it at any time before the
        // delete key is pressed.
        rec_.answer = [this] { return answer_; };
        KitCalls().setBarInfoInk = [this](ui::Color c) { inks_.push_back(c); };
    }
    // A failed assertion can leave the list or a work window loaded, and CNT_LST() outlives the
    // test. The windows are unloaded while the database is still there, then the tables go.
    void TearDown() override {
        if (CNT_LST().IsLoaded()) CNT_LST().Unload();
        for (auto& w : windows_)
            if (w->IsLoaded()) w->Unload();
        db_.reset();
    }

    // Empty tables again (the old ones closed first: closing them lets ObjDbs go).
    void FreshDatabase() {
        // A plain assignment would build the new database before destroying the old one, and the
        // old one's end would then take away the ObjDbs just opened.
        db_.reset();
        db_ = std::make_unique<test::TempDatabase>();
    }
    // Shows the list as the bar does and acts inside it while it is up; false when it did not
    // come up.
    bool InList(const std::function<void(CntLst&)>& inside) {
        // Set only from inside the window, so it stays false when the list gives up before
        // showing. Callers wrap the result in ASSERT_TRUE, since otherwise none of the checks in
        // their lambda would have run.
        bool ran = false;
        wintest::WhileModal(CNT_LST(), ShowCntLst, [&] {
            ran = true;
            inside(CNT_LST());
            // Many tests close the list themselves, by loading a contest for instance. Escape is
            // sent only when it is still up, so that the modal call can return.
            if (CNT_LST().IsLoaded()) Key(CNT_LST(), key::Escape);
        });
        Settle();
        return ran;
    }
    // Entries of TxtRec count from 1 to NbrRec. Call it while the window is up, as the lines are
    // cleared when the list closes.
    QStringList Lines(CntLst& l) {
        QStringList out;
        for (int i = 1; i <= l.lst.NbrRec; ++i) out << l.lst.TxtRec[i];
        return out;
    }
    // Contests 1..n on successive days from 01.03.2004, titled "C<i>".
    void Contests(int n) {
        // Contest 1 falls on 02.03.2004 and contest 12 on 13.03.2004. As the dates rise with the
        // index, contest i is also line i, which lets tests use one number for index, line and
        // title.
        for (int i = 1; i <= n; ++i)
            Contest(i, Day("01.03.2004").addDays(i).toString("dd.MM.yyyy").toLatin1(),
                    Value(QStringLiteral("C%1").arg(i)));
    }
    // The four work windows as plain forms, open, with lines in their list records.
    void OpenWorkWindows() {
        // Work windows are numbered from 1, so slot 0 is a filler and k indexes the array
        // directly.
        WrkLst* records[] = {nullptr, &LstStcCtr, &LstCmpCtr, &LstMsrCtr, &LstClcCtr};
        for (int k = 1; k <= 4; ++k) {
            // The forms are held by pointer, so the address registered for window k stays valid
            // while the vector grows. TearDown unloads those still open.
            windows_.push_back(std::make_unique<ui::Form>());
            test::RegisterPlainWorkWindow(k, windows_.back().get());
            ShowWorkWindow(k);
            // Any values other than 0 would do: they make it visible whether a delete cleared the
            // records or left them alone.
            records[k]->NbrRec = 3;
            records[k]->IdxSel = 2;
        }
        Settle();
    }
    // Closes the info window as soon as it shows, noting the tag it was asked for.
    void CloseInfoSoon() {
        // Has to be called before the action that opens the info window. That action blocks in the
        // window's own event loop, and the zero timer fires there, reads the tag and sends Escape.
        QTimer::singleShot(0, [this] {
            tags_ << TagInf;
            KVR_INF().SendKey(key::Escape, 0);
        });
    }

    std::unique_ptr<test::TempDatabase> db_;
    test::Recorder rec_;
    // "-" declines a question and "+" accepts it, so a test that forgets to set it deletes
    // nothing.
    QString answer_ = QStringLiteral("-");
    QStringList tags_;
    std::vector<ui::Color> inks_;
    std::vector<std::unique_ptr<ui::Form>> windows_;
};

// ---- the lines ------------------------------------------------------------------------------

TEST_F(ContestList, LiveContestsByDateWithTheCurrentOneSelected) {
    struct Case {
        const char* name;
        int current;
        int selected;
    };
    const Case cases[] = {
        {"the current contest", 7, 1},
        {"the current contest further down", 9, 3},
        {"no current contest: the last line", 0, 4},
        {"an index no live contest has: the last line", 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        // The rows go in out of date order, with contests 3 and 9 sharing a day, so the expected
        // order can only come from sorting. The Null values check how the description is put
        // together when a part is missing.
        Contest(3, "14.05.2005", "Spring Cup", "S6A", "Field");
        Contest(0, "01.01.2001", "Freed");  // a free row: not listed
        Contest(7, "11.11.1999", "Autumn", Value(), "Hill");
        Contest(2, "20.06.2006", Value(), "S1B");
        Contest(9, "14.05.2005", "Second of the day");
        IdxCnt = c.current;
        QStringList lines;
        // Starts at -1 so that the expected 0 must have been read from the list.
        int sel = 0, top = -1;
        ASSERT_TRUE(InList([&](CntLst& l) {
            lines = Lines(l);
            sel = l.lst.IdxSel;
            top = l.lst.IdxTop;
        }));
        // Two contests of one day in the order the table holds them.
        EXPECT_EQ(lines, QStringList({" 7" + C20 + "11.11.1999" + Tab + "Autumn   Hill",
                                      " 3" + C20 + "14.05.2005" + Tab + "Spring Cup - S6A   Field",
                                      " 9" + C20 + "14.05.2005" + Tab + "Second of the day - S6A",
                                      " 2" + C20 + "20.06.2006" + Tab + " - S1B"}));
        EXPECT_EQ(sel, c.selected);
        // Four lines fit on the page, so it starts at the first line whatever is selected.
        EXPECT_EQ(top, 0);
        // The lines go with the window.
        EXPECT_EQ(CNT_LST().lst.NbrRec, 0);
    }
}

TEST_F(ContestList, AnUnreadableTableShowsNoWindow) {
    Contest(1, "14.05.2005");
    // The recordset is dropped before the table file is overwritten, so that nothing keeps the old
    // table in use.
    ObjRst.reset();
    {
        // The inner block closes the file, and so writes it out, before the list tries to read it.
        // Seven bytes are too short for a table header.
        QFile f(db_->path() + QStringLiteral("/KVR_CNT.DBF"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("damaged");
    }
    IdxCnt = 1;
    EXPECT_FALSE(InList([](CntLst&) {}));
    EXPECT_FALSE(CNT_LST().IsLoaded());
    // The failure is reported once and the current contest is left as it was.
    ASSERT_EQ(rec_.messages.size(), 1);
    EXPECT_FALSE(rec_.messages[0].isEmpty());
    EXPECT_EQ(IdxCnt, 1);
}

// ---- layout ---------------------------------------------------------------------------------

TEST_F(ContestList, LayoutFollowsTheDatesAndTheWidestDescription) {
    // For the wide case description stays nullptr and is never read, because the flag picks the
    // string of 60 letters instead.
    struct Case {
        const char* name;
        const char* description;  // of the one contest, "" none
        bool wide;
    };
    const Case cases[] = {
        {"an empty table", "", false},
        {"a short description", "Cup", false},
        {"a description wider than the header", nullptr, true},
    };
    const QString wide = QString(60, QLatin1Char('W'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        const QString description = c.wide ? wide : QString::fromLatin1(c.description);
        if (!description.isEmpty()) {
            // With a Null category and location the line's text is the description alone, so its
            // width depends on nothing else.
            Contest(4, "14.05.2005", Value(description), Value());
            Contest(6, "15.05.2005", "Second", Value());
        }
        IdxCnt = 6;
        ASSERT_TRUE(InList([&](CntLst& l) {
            const ui::PictureBox& pic = l.list.RecLstPct;
            // Height of the picture for nine rows; the positions below the list are measured from
            // it.
            const int L = 9 * HghRec + MrgLst + 60;
            EXPECT_EQ(l.lst.NrwLst, 9);
            EXPECT_EQ(pic.Left(), 600);
            EXPECT_EQ(pic.Top(), 900);
            EXPECT_EQ(pic.Height(), L);
            // The 735 are 600 to the left of the picture and 135 to its right.
            EXPECT_EQ(pic.Width(), l.Width() - 735);
            EXPECT_EQ(l.Height(), L + 1500);
            EXPECT_EQ(l.Left(), LftCntLst);
            EXPECT_EQ(l.Top(), TopCntLst);
            if (description.isEmpty()) {
                EXPECT_EQ(l.LftTxt, 0);
                // The narrowest window: less the 735 beside the picture, 7125 leaves a list of
                // 6390, the same 6210 + 180 that CntLstListWidth gives before any list is shown.
                EXPECT_EQ(l.Width(), 6210 + 915);
            } else if (!c.wide) {
                EXPECT_EQ(l.Width(), l.LftTxt + 6210 + 915);
            } else {
                EXPECT_GT(l.Width(), l.LftTxt + 6210 + 915);
            }
            // Header, close box, the strip 300 left of it with its icons, panel and grip.
            EXPECT_EQ(l.HdrImg().Left(), 210);
            EXPECT_EQ(l.HdrImg().Top(), 120);
            EXPECT_EQ(l.HdrImg().Width(), 2400);
            EXPECT_EQ(l.HdrImg().Height(), 480);
            EXPECT_EQ(l.WinCtrPct().Left(), l.Width() - 390);
            EXPECT_EQ(l.WinCtrPct().Top(), 120);
            EXPECT_EQ(l.icons.WrkCtrPct.Width(), 3300);
            EXPECT_EQ(l.icons.WrkCtrPct.Top(), 180);
            EXPECT_EQ(l.icons.WrkCtrPct.Left() + 3300, l.WinCtrPct().Left() - 300);
            // Pairs of icon number and left edge within the 3300 wide strip.
            const int lefts[][2] = {{1, 0}, {2, 570}, {11, 1350}, {12, 2070}, {48, 2850}};
            for (const auto& [n, x] : lefts) EXPECT_EQ(l.icons.WrkCtrImg[n].Left(), x) << n;
            EXPECT_EQ(l.InfPnlPct().Top(), 900 + L + 210);
            EXPECT_EQ(l.list.SizImg.Top(), 900 + L + 510);
            EXPECT_EQ(l.list.SizImg.Width(), l.Width());
            EXPECT_EQ(l.TagFrm, "0111");
            // Leaves only the lambda; InList still closes the window. Without lines there is no
            // ink to measure below.
            if (description.isEmpty()) return;

            // Line 2 (not framed): the date from x 150, the description from LftTxt, 390 past
            // the date's own width; the widest description fits into the picture.
            const QImage img = l.Grab();
            const double y = 900 + MrgLst + HghRec;
            // The band begins at 120 inside the picture to stay clear of the frame, which is
            // probed at 90 further down. ColLst is the list's background, so whatever differs from
            // it counts as text.
            const auto date = InkSpan(img, 600 + 120, 600 + l.LftTxt - 60, y, y + 180, ColLst);
            const auto text =
                InkSpan(img, 600 + l.LftTxt - 60, 600 + pic.Width() - 150, y, y + 180, ColLst);
            // 45 twips are three pixels of tolerance, as glyphs rarely begin exactly at their
            // origin. The width check on the next line gets six pixels, for both ends of the date.
            EXPECT_NEAR(date.first, 600 + 150, 45);
            EXPECT_NEAR(l.LftTxt - 390, date.second - date.first, 90);
            EXPECT_NEAR(text.first, 600 + l.LftTxt, 45);
            // Line 1 is the widest one when it is wide.
            const double y1 = 900 + MrgLst;
            const auto first =
                InkSpan(img, 600 + l.LftTxt - 60, 600 + pic.Width() - 135, y1, y1 + 180, ColLst);
            if (c.wide) {
                // The widest text must end 180 or more before the picture's right edge, yet no
                // more than 150 short of that mark. Together the two checks show that the window
                // grew to fit the text and not beyond it.
                EXPECT_LE(first.second, 600 + pic.Width() - 180);
                EXPECT_GE(first.second, 600 + pic.Width() - 180 - 150);
            }
            // The frame around the current contest's line 2, none around line 1.
            EXPECT_EQ(PixelAt(img, 600 + 90, y + 100), ColFrm);
            EXPECT_EQ(PixelAt(img, 600 + 90, y1 + 100), ColLst);
        }));
    }
}

TEST_F(ContestList, PlacedOnTheScreenAndOnThePageOfTheSelection) {
    struct Case {
        int contests, current, top;
        bool bar;
    };
    const Case cases[] = {{9, 9, 0, false}, {12, 8, 0, true}, {12, 9, 1, true}, {12, 12, 4, true}};
    // Far enough right and down that the window would stick out; it is expected to be moved back
    // until its edges meet the screen's.
    LftCntLst = 15000;
    TopCntLst = 11000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        FreshDatabase();
        Contests(c.contests);
        IdxCnt = c.current;
        ASSERT_TRUE(InList([&](CntLst& l) {
            EXPECT_EQ(l.Left() + l.Width(), wintest::ScreenW);
            EXPECT_EQ(l.Top() + l.Height(), wintest::ScreenH);
            EXPECT_EQ(l.lst.IdxSel, c.current);
            EXPECT_EQ(l.lst.IdxTop, c.top);
            EXPECT_EQ(l.list.ScrBarPct.Visible(), c.bar);
            // The frame on the screen row of the selection.
            const double y = 900 + MrgLst + (c.current - c.top - 1) * HghRec;
            EXPECT_EQ(PixelAt(l.Grab(), 600 + 90, y + 100), ColFrm);
        }));
        // Closing the list stores its place in these two, so the next case needs the outlying
        // place set again.
        LftCntLst = 15000;
        TopCntLst = 11000;
    }
}

// ---- load -----------------------------------------------------------------------------------

TEST_F(ContestList, LoadSetsTheChosenContestAndCloses) {
    // Contest 20 is on the selected line and contest 30 is current. Commands that load must leave
    // 20, and those that only close must leave 30.
    struct Case {
        const char* name;
        std::function<void(CntLst&)> act;  // with line 2 selected
        int loaded;                        // IdxCnt afterwards
    };
    // The mouse first goes to bare window, so that the cycle starts from no hot spot. One step
    // then reaches the load icon and four the close box.
    const auto ctrlTabs = [](CntLst& l, int n) {
        Move(l.Widget(), 3000, 700);
        for (int i = 0; i < n; ++i) {
            Key(l, key::Tab, ui::kCtrlMask);
            Settle();
        }
    };
    const Case cases[] = {
        {"Enter", [](CntLst& l) { Key(l, key::Return); }, 20},
        {"a double click",
         [](CntLst& l) { DoubleClick(l.list.RecLstPct.Widget(), 900, MrgLst + HghRec + 100); },
         20},
        {"the load icon", [](CntLst& l) { Click(l.icons.WrkCtrImg[1].Widget(), 150, 150); }, 20},
        {"Ctrl+Enter on the load icon",
         [&](CntLst& l) {
             ctrlTabs(l, 1);
             // Makes sure the pointer arrived, since Ctrl+Enter acts on whatever hot spot is
             // current and could pass for the wrong reason.
             ASSERT_EQ(l.IdxHov, 201);
             Key(l, key::Return, ui::kCtrlMask);
         },
         20},
        {"Esc", [](CntLst& l) { Key(l, key::Escape); }, 30},
        {"the close box",
         [](CntLst& l) {
             Press(l.WinCtrImg().Widget(), 120, 120);
             Release(l.WinCtrImg().Widget(), 120, 120);
         },
         30},
        {"Ctrl+Enter on the close box",
         [&](CntLst& l) {
             ctrlTabs(l, 4);
             ASSERT_EQ(l.IdxHov, 300);
             Key(l, key::Return, ui::kCtrlMask);
         },
         30},
        {"Alt+F4", [](CntLst& l) { Key(l, key::F4, ui::kAltMask); }, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        Contest(10, "01.01.2005");
        Contest(20, "02.01.2005");
        Contest(30, "03.01.2005");
        IdxCnt = 30;
        ASSERT_TRUE(InList([&](CntLst& l) {
            Key(l, key::Up);
            ASSERT_EQ(l.lst.IdxSel, 2);
            c.act(l);
            Settle();
            // Checked inside the lambda, before InList could send its own Escape to a list that
            // stayed open.
            EXPECT_FALSE(l.IsLoaded());
        }));
        EXPECT_EQ(IdxCnt, c.loaded);
    }
}

TEST_F(ContestList, CommandsOnAnEmptyListOnlyBeep) {
    int exports = 0;
    // Stands in for the real export and counts its calls, so the test can show that the export
    // icon stops before reaching it.
    CntLstCalls().exportFile = [&](ChromeForm&, int) { ++exports; };
    IdxCnt = 0;
    ASSERT_TRUE(InList([&](CntLst& l) {
        EXPECT_EQ(l.lst.NbrRec, 0);
        // The beep count runs on across tests, so only the difference counts: one beep each for
        // Enter, the delete icon, the export icon and Down.
        const int beeps = ui::BeepCount();
        Key(l, key::Return);
        Click(l.icons.WrkCtrImg[2].Widget(), 150, 150);
        Click(l.icons.WrkCtrImg[11].Widget(), 150, 150);
        Key(l, key::Down);
        Settle();
        EXPECT_EQ(ui::BeepCount() - beeps, 4);
        EXPECT_TRUE(l.IsLoaded());
    }));
    EXPECT_EQ(exports, 0);
    EXPECT_TRUE(rec_.questions.isEmpty());
    EXPECT_EQ(IdxCnt, 0);
}

// ---- delete ---------------------------------------------------------------------------------

TEST_F(ContestList, DeleteAsksAndFreesTheContestsRowsOfTheSixTables) {
    // Contest 1 is current and never the one deleted, so these cases show the list's own handling;
    // the tests further down cover the current contest.
    struct Case {
        const char* name;
        int select;      // line to delete
        bool german;
        const char* answer;
        QStringList after;  // titles of the lines afterwards
        int selected;
    };
    const Case cases[] = {
        {"declined", 2, false, "-", {"C1", "C2", "C3", "C4"}, 2},
        {"a line in the middle: the next takes its place", 2, false, "+", {"C1", "C3", "C4"}, 2},
        {"the last line: the new last line", 4, true, "+", {"C1", "C2", "C3"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        rec_.questions.clear();
        LngKvr = c.german ? QStringLiteral("GER") : QStringLiteral("ENG");
        answer_ = QString::fromLatin1(c.answer);
        Contests(4);
        for (int i = 1; i <= 4; ++i) ContestData(i);
        IdxCnt = 1;
        QStringList titles;
        int sel = 0;
        ASSERT_TRUE(InList([&](CntLst& l) {
            for (int i = 1; i < c.select; ++i) Key(l, key::Down);
            Key(l, key::Delete);
            Settle();
            for (int i = 1; i <= l.lst.NbrRec; ++i)
                titles << l.lst.TxtRec[i].section(Tab, 1).section(" - ", 0, 0);
            sel = l.lst.IdxSel;
            // A lit or pressed icon has its picture shifted to -300. Back at 0, with the strip
            // enabled, the window takes commands again after the question.
            EXPECT_EQ(l.icons.WrkCtrImg[2].Top(), 0);
            EXPECT_TRUE(l.icons.WrkCtrPct.Enabled());
            // The frame on the selected line.
            const double y = 900 + MrgLst + (sel - 1) * HghRec;
            EXPECT_EQ(PixelAt(l.Grab(), 600 + 90, y + 100), ColFrm);
        }));
        const QString described = QStringLiteral("C%1 - S6A").arg(c.select);
        // Comparing the whole list of questions also proves that the user was asked just once.
        EXPECT_EQ(rec_.questions,
                  QStringList{c.german
                                  ? "Sind Sie ganz sicher, daß Sie alle Daten für den Wettbewerb »" +
                                        described + "« LÖSCHEN möchten?"
                                  : "Are You shure that You want to REMOVE all data of Contest »" +
                                        described + "« ?"});
        EXPECT_EQ(titles, c.after);
        EXPECT_EQ(sel, c.selected);
        const bool freed = *c.answer == '+';
        for (const char* t : kTables) {
            // A delete keeps the rows and sets their index to 0, so one row per table moves from
            // the contest's count to that of index 0. When declined, both counts stay as they
            // were.
            EXPECT_EQ(Count(t, c.select), freed ? 0 : 1) << t;
            EXPECT_EQ(Count(t, 0), freed ? 1 : 0) << t;
        }
        EXPECT_EQ(IdxCnt, 1);
        // Holds for the declined case as well as for a finished delete.
        EXPECT_FALSE(ObjDbs->InTransaction());
    }
}

TEST_F(ContestList, DeleteLeavingNoMoreLinesThanRowsHidesTheScrollBar) {
    Contests(10);
    IdxCnt = 10;
    answer_ = "+";
    ASSERT_TRUE(InList([&](CntLst& l) {
        // Ten lines on nine rows with the last one selected: 10 - 8 = 2. After the delete the nine
        // left fit, so the top must return to 0 or the first two would be out of reach without a
        // bar.
        ASSERT_EQ(l.lst.IdxTop, 2);
        ASSERT_TRUE(l.list.ScrBarPct.Visible());
        Key(l, key::Delete);
        Settle();
        EXPECT_EQ(l.lst.NbrRec, 9);
        EXPECT_EQ(l.lst.IdxSel, 9);
        EXPECT_EQ(l.lst.IdxTop, 0);
        EXPECT_FALSE(l.list.ScrBarPct.Visible());
        // The page starts at line 1 again.
        const QImage img = l.Grab();
        // Looks for the date's ink on the first screen row. A top corrected in the record but not
        // on the screen would pass the numbers above and could still leave the row blank.
        const auto row1 = InkSpan(img, 720, 600 + l.LftTxt - 60, 900 + MrgLst,
                                  900 + MrgLst + 180, ColLst);
        EXPECT_NE(row1.first, INT_MAX);
        EXPECT_EQ(l.lst.TxtRec[1].section(Tab, 1).section(" - ", 0, 0), "C1");
    }));
}

TEST_F(ContestList, DeletingTheLastLineAtTheEndOfTheScrollRangeKeepsThePageFull) {
    Contests(12);
    IdxCnt = 12;
    answer_ = "+";
    ASSERT_TRUE(InList([&](CntLst& l) {
        // The range ends at lines minus eight: 12 gives 4, and 11 after the delete gives 3. A top
        // left at 4 would show one line fewer and put the selection on the seventh row.
        ASSERT_EQ(l.lst.IdxTop, 4);
        Key(l, key::Delete);
        Settle();
        EXPECT_EQ(l.lst.NbrRec, 11);
        EXPECT_EQ(l.lst.IdxSel, 11);
        EXPECT_EQ(l.lst.IdxTop, 3) << "the end of the scroll range of eleven lines";
        EXPECT_TRUE(l.list.ScrBarPct.Visible());
        // Lines 4 to 11 on the first eight rows, the frame on the eighth, the ninth empty.
        const QImage img = l.Grab();
        const double row8 = 900 + MrgLst + 7 * HghRec, row9 = row8 + HghRec;
        EXPECT_EQ(PixelAt(img, 600 + 90, row8 + 100), ColFrm);
        EXPECT_NE(InkSpan(img, 720, 600 + l.LftTxt - 60, row8, row8 + 180, ColLst).first, INT_MAX);
        EXPECT_EQ(InkSpan(img, 720, 600 + l.LftTxt - 60, row9, row9 + 180, ColLst).first, INT_MAX);
        EXPECT_EQ(l.lst.TxtRec[4].section(Tab, 1).section(" - ", 0, 0), "C4");
    }));
}

TEST_F(ContestList, DeletingTheCurrentContestLeavesNoContest) {
    Contests(3);
    for (int i = 1; i <= 3; ++i) ContestData(i);
    IdxCnt = 2;
    TtlCnt = "C2 - S6A";
    // Gives the delete something to clear: four open windows and records with three lines each.
    OpenWorkWindows();
    answer_ = "+";
    ASSERT_TRUE(InList([&](CntLst& l) {
        ASSERT_EQ(l.lst.IdxSel, 2);
        Key(l, key::Delete);
        Settle();
        // Two contests remain, so the list stays up to let the user pick another one.
        EXPECT_TRUE(l.IsLoaded());
        EXPECT_EQ(l.lst.NbrRec, 2);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_FALSE(IsWorkWindowOpen(k)) << k;
            EXPECT_FALSE(windows_[size_t(k - 1)]->IsLoaded()) << k;
        }
        for (WrkLst* r : {&LstStcCtr, &LstCmpCtr, &LstMsrCtr, &LstClcCtr}) {
            EXPECT_EQ(r->NbrRec, 0);
            EXPECT_EQ(r->IdxSel, 0);
        }
        EXPECT_EQ(IdxCnt, 0);
        EXPECT_EQ(TtlCnt, kNoContest);
        // The bar is written once for the whole delete, not once per window closed.
        EXPECT_EQ(rec_.barTexts, QStringList{QStringLiteral("KVR - ") + kNoContest});
    }));
    // Closing the list afterwards loads nothing.
    EXPECT_EQ(IdxCnt, 0);
    // Still 2, because contests are left in the tables although none is current.
    EXPECT_EQ(StsDbs, 2);
    for (const char* t : kTables) EXPECT_EQ(Count(t, 2), 0) << t;
}

TEST_F(ContestList, DeletingTheLastContestEmptiesTheDatabase) {
    Contest(5, "14.05.2005");
    ContestData(5);
    IdxCnt = 5;
    answer_ = "+";
    // With no line left the list closes by itself, unlike after a delete that leaves others.
    ASSERT_TRUE(InList([&](CntLst& l) {
        Key(l, key::Delete);
        Settle();
        EXPECT_FALSE(l.IsLoaded());
    }));
    EXPECT_EQ(StsDbs, 1);
    EXPECT_EQ(IdxCnt, 0);
    EXPECT_EQ(TtlCnt, kNoContest);
    // The database counts as empty although the files still hold one freed row in each table.
    for (const char* t : kTables) EXPECT_EQ(Count(t, 0), 1) << t;
}

TEST_F(ContestList, AFailingDeleteLeavesNoContestHalfFreed) {
    Contests(3);
    for (int i = 1; i <= 3; ++i) ContestData(i);
    IdxCnt = 2;
    OpenWorkWindows();
    // The sixth table is damaged: the five statements before it are undone.
    ObjRst.reset();
    const QDir dir(db_->path());
    {
        QFile f(dir.filePath(QStringLiteral("KVR_CLC.DBF")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("damaged");
    }
    // The files' bytes are compared, not only row counts, so a change that a count would miss
    // shows up too. The damaged table is left out here and in the counts below.
    std::vector<QByteArray> before;
    for (const char* t : {"KVR_CNT", "KVR_STC", "KVR_CMP", "KVR_FLY", "KVR_MSR"})
        before.push_back(test::readBytes(dir.filePath(QString::fromLatin1(t) + ".DBF")));
    answer_ = "+";
    ASSERT_TRUE(InList([&](CntLst& l) {
        const QStringList lines = Lines(l);
        Key(l, key::Delete);
        Settle();
        EXPECT_TRUE(l.IsLoaded());
        // The lines, selection and icons must look as if the key had not been pressed, with the
        // database's message as the only trace.
        EXPECT_EQ(Lines(l), lines);
        EXPECT_EQ(l.lst.IdxSel, 2);
        EXPECT_EQ(l.icons.WrkCtrImg[2].Top(), 0);
        EXPECT_TRUE(l.icons.WrkCtrPct.Enabled());
    }));
    ASSERT_EQ(rec_.messages.size(), 1) << "the database's report";
    EXPECT_FALSE(rec_.messages[0].isEmpty());
    // Steps along with the table names, so both loops must name the tables in the same order.
    size_t i = 0;
    for (const char* t : {"KVR_CNT", "KVR_STC", "KVR_CMP", "KVR_FLY", "KVR_MSR"})
        EXPECT_TRUE(test::readBytes(dir.filePath(QString::fromLatin1(t) + ".DBF")) == before[i++])
            << t << " changed";
    for (const char* t : {"kvr_cnt", "kvr_stc", "kvr_cmp", "kvr_fly", "kvr_msr"})
        EXPECT_EQ(Count(t, 2), 1) << t;
    EXPECT_FALSE(ObjDbs->InTransaction());
    // The current contest, its windows and their records are untouched: they may be cleared only
    // once all six tables are done.
    EXPECT_EQ(IdxCnt, 2);
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(IsWorkWindowOpen(k)) << k;
    EXPECT_EQ(LstCmpCtr.NbrRec, 3);
    EXPECT_TRUE(rec_.barTexts.isEmpty());
}

TEST_F(ContestList, DeleteWorksOnTheLineItBeganWith) {
    Contests(3);
    IdxCnt = 1;
    // While the question is up, a click on line 3 and a Down key wait for the list.
    rec_.answer = [] {
        // Runs while the question is being asked, and sends the list input that would move the
        // selection if it were taken at once.
        CntLst& l = CNT_LST();
        Click(l.list.RecLstPct.Widget(), 900, MrgLst + 2 * HghRec + 100);
        Key(l, key::Down);
        return QStringLiteral("+");
    };
    ASSERT_TRUE(InList([&](CntLst& l) {
        Key(l, key::Up);
        Key(l, key::Up);
        ASSERT_EQ(l.lst.IdxSel, 1);
        Key(l, key::Delete);
        Settle();
        EXPECT_EQ(l.lst.NbrRec, 2);
        EXPECT_EQ(l.lst.IdxSel, 1);
    }));
    // Contest 1 was selected when the delete began and is the one freed; contest 3, clicked during
    // the question, keeps its row.
    EXPECT_EQ(Count("kvr_cnt", 1), 0);
    EXPECT_EQ(Count("kvr_cnt", 3), 1);
    EXPECT_EQ(Count("kvr_cnt", 2), 1);
}

// ---- export and import ----------------------------------------------------------------------

TEST_F(ContestList, ExportGetsTheSelectedContest) {
    Contest(4, "01.01.2005");
    Contest(8, "02.01.2005");
    IdxCnt = 8;
    std::vector<std::pair<ui::Form*, int>> calls;
    std::vector<int> selections;
    // Notes which form and contest the list hands over, in place of writing a file.
    CntLstCalls().exportFile = [&](ChromeForm& f, int cnt) {
        calls.push_back({&f, cnt});
        // The list takes no key while the export runs.
        CntLst& l = CNT_LST();
        Key(l, key::Up);
        selections.push_back(l.lst.IdxSel);
    };
    ASSERT_TRUE(InList([&](CntLst& l) {
        Click(l.icons.WrkCtrImg[11].Widget(), 150, 150);
        Settle();
        Key(l, key::Up);
        Click(l.icons.WrkCtrImg[11].Widget(), 150, 150);
        Settle();
        EXPECT_TRUE(l.IsLoaded());
        EXPECT_EQ(l.lst.IdxSel, 1);
    }));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(static_cast<ui::Form*>(&CNT_LST()), 8));
    EXPECT_EQ(calls[1].second, 4);
    EXPECT_EQ(selections, (std::vector<int>{2, 1}));
    // Exporting reads a contest without making it the current one.
    EXPECT_EQ(IdxCnt, 8);
}

TEST_F(ContestList, ImportOutcomes) {
    struct Case {
        const char* name;
        int imported;  // IdxImp the import window leaves; 0 nothing
        bool newRow;   // the import stored a new contest of that index
        bool open;     // the list stays open
        int selected;  // then the line selected
        int top;
    };
    const Case cases[] = {
        {"nothing imported", 0, false, true, 10, 2},
        {"a new contest", 13, true, true, 13, 5},
        {"a new contest of an early date", 14, true, true, 1, 0},
        {"the current contest replaced", 10, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        Contests(12);
        IdxCnt = 10;
        int loads = 0;
        // Starts as true, so the check below also fails if the contest was never loaded.
        bool shownWhileLoading = true;
        CntLstCalls().loadContest = [&] {
            ++loads;
            shownWhileLoading = CNT_LST().IsLoaded();
        };
        bool searching = false, pressed = false, shown = false;
        // Plays the import window: it looks at the list as that window would find it, stores a row
        // if the case asks for one, and leaves its result in IdxImp.
        CntLstCalls().importWindow = [&] {
            CntLst& l = CNT_LST();
            shown = CntLstIsShown();
            pressed = l.icons.WrkCtrImg[12].Top() == -300;
            // The red search text in the panel.
            const QImage img = l.Grab();
            // Colours hold red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
            searching = wintest::HasColour(img, 240, l.InfPnlPct().Top() + 30, 4000,
                                           l.InfPnlPct().Top() + 270, 0x0000FF);
            // The list clears the result before the call, so a window closed without importing
            // reads as nothing imported.
            EXPECT_EQ(IdxImp, 0);
            if (c.newRow)
                Contest(c.imported, c.imported == 14 ? "01.01.2000" : "01.01.2010", "New");
            IdxImp = c.imported;
        };
        int sel = -1, top = -1, width = 0;
        bool bar = false, blue = false;
        ASSERT_TRUE(InList([&](CntLst& l) {
            width = l.Width();
            Click(l.icons.WrkCtrImg[12].Widget(), 150, 150);
            Settle();
            // In the replaced case the list is gone by now, and the rest needs a window to look
            // at.
            if (!l.IsLoaded()) return;
            sel = l.lst.IdxSel;
            top = l.lst.IdxTop;
            bar = l.list.ScrBarPct.Visible();
            EXPECT_EQ(l.Width(), width);
            EXPECT_EQ(l.icons.WrkCtrImg[12].Top(), 0);
            EXPECT_EQ(l.IdxHov, 0);
            const QImage img = l.Grab();
            // Blue must be present and red gone, which shows that the search text was replaced and
            // not just written over.
            blue = wintest::HasColour(img, 240, l.InfPnlPct().Top() + 30, 4000,
                                      l.InfPnlPct().Top() + 270, 0xFF0000) &&
                   !wintest::HasColour(img, 240, l.InfPnlPct().Top() + 30, 4000,
                                       l.InfPnlPct().Top() + 270, 0x0000FF);
            const double y = 900 + MrgLst + (sel - top - 1) * HghRec;
            EXPECT_EQ(PixelAt(img, 600 + 90, y + 100), ColFrm);
        }));
        EXPECT_TRUE(shown);
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(searching);
        if (c.open) {
            EXPECT_EQ(sel, c.selected);
            EXPECT_EQ(top, c.top);
            EXPECT_TRUE(bar);
            EXPECT_TRUE(blue) << "the idle text in blue";
            EXPECT_EQ(loads, 0);
        } else {
            EXPECT_EQ(loads, 1);
            EXPECT_FALSE(shownWhileLoading) << "the contest loads once the list is gone";
        }
        // Importing a new contest selects its line but does not load it.
        EXPECT_EQ(IdxCnt, 10);
    }
}

TEST_F(ContestList, TheImportWindowFindsTheListsWidthAndPanel) {
    EXPECT_FALSE(CntLstIsShown());
    // Without a shown list the function falls back to the narrowest width, so the import window
    // can size itself either way.
    EXPECT_EQ(CntLstListWidth(), 6210 + 180);
    Contest(1, "14.05.2005", Value(QString(60, QLatin1Char('W'))));
    IdxCnt = 1;
    // The checks run at the moment the import window would be open, with the list still up beneath
    // it.
    CntLstCalls().importWindow = [] {
        CntLst& l = CNT_LST();
        EXPECT_EQ(CntLstListWidth(), l.list.RecLstPct.Width());
        EXPECT_GT(CntLstListWidth(), 6210 + 180);
        CntLstInfo("Select DataFile for Import ...", 0xFF0000);
        EXPECT_TRUE(wintest::HasColour(l.Grab(), 240, l.InfPnlPct().Top() + 30, 4000,
                                       l.InfPnlPct().Top() + 270, 0xFF0000));
    };
    ASSERT_TRUE(InList([](CntLst& l) { Click(l.icons.WrkCtrImg[12].Widget(), 150, 150); }));
}

// ---- help, hover texts, hot spots -----------------------------------------------------------

TEST_F(ContestList, HelpKeys) {
    Contest(1, "14.05.2005");
    IdxCnt = 1;
    ASSERT_TRUE(InList([&](CntLst& l) {
        // Armed anew before each action, as one call closes a single info window.
        CloseInfoSoon();
        Key(l, key::F1);
        Settle();
        CloseInfoSoon();
        Click(l.icons.WrkCtrImg[48].Widget(), 150, 150);
        Settle();
        CloseInfoSoon();
        Press(l.HdrImg().Widget(), 300, 200, ui::kRightButton);
        Settle();
        CloseInfoSoon();
        // Ctrl+Enter acts on the hot spot under the pointer, so the pointer goes to the help icon
        // first.
        Move(l.icons.WrkCtrImg[48].Widget(), 150, 150);
        Key(l, key::Return, ui::kCtrlMask);
        Settle();
    }));
    // A tag is the window's TagFrm "0111" followed by the hover code in four digits: 248, the help
    // icon, gives "01110248" and 101, the header, gives "01110101". F1 asks for the same page as
    // the help icon.
    EXPECT_EQ(tags_, QStringList({"01110248", "01110248", "01110101", "01110248"}));
}

TEST_F(ContestList, HoverTextsAndHotSpots) {
    Contests(12);
    IdxCnt = 1;
    ASSERT_TRUE(InList([&](CntLst& l) {
        QStringList texts;
        // The original is still called, so the panel shows each text while the test notes it.
        const auto write = l.hover.write;
        l.hover.write = [&](const QString& t) {
            texts << t;
            write(t);
        };
        struct Case {
            std::function<void()> move;
            int code;
            const char* text;
            int icon;  // lit icon, 0 none
        };
        // Returns the move instead of making it, so that building the table does not yet touch the
        // pointer.
        const auto over = [](ui::Control& c, double x, double y) {
            return [&c, x, y] { Move(c.Widget(), x, y); };
        };
        // An icon's code is 200 plus its number. The last two list codes need the scroll bar,
        // which is there because twelve lines do not fit on nine rows.
        const Case cases[] = {
            {over(l.icons.WrkCtrImg[1], 150, 150), 201, "Load Contest  [ Enter ]", 1},
            {over(l.icons.WrkCtrImg[2], 150, 150), 202, "Delete Contest  [ Delete ]", 2},
            {over(l.icons.WrkCtrImg[11], 150, 150), 211, "Export Contest as DataFile on Disk A:",
             11},
            {over(l.icons.WrkCtrImg[12], 150, 150), 212, "Select DataFile for Import ...", 12},
            {over(l.icons.WrkCtrImg[48], 150, 150), 248, "Info about List of Contests  [ F1 ]",
             48},
            {over(l.WinCtrImg(), 120, 120), 300, "Cancel Action  [ Esc ]", 0},
            {over(l.HdrImg(), 300, 200), 101, "Move Window  [ Alt + <- | -> ]", 0},
            {over(l.list.RecLstPct, 900, 200), 501,
             "Click on Contest wich you want to Load, Delete or Export", 0},
            {over(l.list.SizImg, 900, 30), 111, "Change Size of the DataWindow  [ Alt +/- ]", 0},
            {over(l.list.ScrPntPct, 60, 60), 902, "Press left MouseButton to Scroll", 0},
            {over(l.list.ScrBarPct, 60, l.list.ScrBarPct.Height() - 30), 904, "Click to Jump", 0},
            {[&] { Move(l.Widget(), 3000, 700); }, 0, "List of stored Contests ...", 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            texts.clear();
            c.move();
            Settle();
            EXPECT_EQ(l.IdxHov, c.code);
            // One entry exactly: a text written twice, or an idle text in between, would fail
            // here.
            EXPECT_EQ(texts, QStringList{QString::fromUtf8(c.text)});
            // All five icons are checked on every move, so one left lit by the previous case is
            // noticed.
            for (int n : {1, 2, 11, 12, 48})
                EXPECT_EQ(l.icons.WrkCtrImg[n].Top(), n == c.icon ? -300 : 0) << n;
            EXPECT_EQ(l.WinCtrImg().Top(), c.code == 300 ? -240 : 0);
            EXPECT_EQ(l.InfPnlPct().ForeColor(), 0xFF0000u);
        }
        // Ctrl+Tab: load, delete, help, close box, load; the export and import icons are not
        // on the cycle.
        QList<int> codes;
        // Five steps for a cycle of four, so the return to the load icon is covered.
        for (int i = 0; i < 5; ++i) {
            Key(l, key::Tab, ui::kCtrlMask);
            Settle();
            codes << l.IdxHov;
        }
        EXPECT_EQ(codes, QList<int>({201, 202, 248, 300, 201}));
        // From an icon outside the cycle the next step goes to its start, the load icon.
        for (int n : {11, 12}) {
            Move(l.icons.WrkCtrImg[n].Widget(), 150, 150);
            Settle();
            Key(l, key::Tab, ui::kCtrlMask);
            Settle();
            EXPECT_EQ(l.IdxHov, 201) << n;
        }
        // Ctrl+Enter over the bare window shows the keyboard hint.
        Move(l.Widget(), 3000, 700);
        Settle();
        Key(l, key::Return, ui::kCtrlMask);
        Settle();
        EXPECT_EQ(rec_.messages.size(), 1);
        // value(0) gives an empty string when no message came, so the test reports a failure
        // instead of reading past the end.
        EXPECT_TRUE(rec_.messages.value(0).startsWith("MousePointer is not placed on a HotSpot."));
        // The replacement refers to variables of this lambda, so the original goes back before
        // they end.
        l.hover.write = write;
    }));
}

// ---- row count and place --------------------------------------------------------------------

TEST_F(ContestList, RowCountKeysAndThePlaceKeptOnClosing) {
    Contests(12);
    IdxCnt = 12;
    // 3937 / 15 is about 262.5 pixels. The stored place must come back in twips without being
    // rounded to a pixel.
    LftCntLst = 3937;  // not a whole pixel
    TopCntLst = 2461;
    ASSERT_TRUE(InList([&](CntLst& l) {
        EXPECT_EQ(l.Left(), 3937);
        // The keypad key and the main plus key each add a row, so nine become eleven.
        Key(l, key::Add, ui::kAltMask);
        Key(l, key::Plus, ui::kAltMask);
        const int L = 11 * HghRec + MrgLst + 60;
        EXPECT_EQ(l.list.RecLstPct.Height(), L);
        // From the panel's top to the window's lower edge it is 750 - 360 = 390, the same as the
        // 600 - 210 in the layout test.
        EXPECT_EQ(l.Height(), 900 + L + 750);
        EXPECT_EQ(l.InfPnlPct().Top(), 900 + L + 360);
        EXPECT_EQ(l.lst.IdxSel, 1);
        Key(l, key::Subtract, ui::kAltMask);
        EXPECT_EQ(l.lst.NrwLst, 10);
        // Alt with the arrows moves the window.
        Key(l, key::Right, ui::kAltMask);
        Key(l, key::Down, ui::kAltMask | ui::kShiftMask);
        // And a drag of the header by 7 pixels.
        QWidget* h = l.HdrImg().Widget();
        Press(h, 300, 200);
        // From 300 to 405 are 105 twips, or 7 pixels. With the 60 of the arrow key, the left edge
        // ends at 3937 + 60 + 105.
        Move(h, 405, 200, ui::kLeftButton);
        Release(h, 405, 200);
        Settle();
        Key(l, key::Escape);
    }));
    // Row count and place are read after the list has closed, since closing is what stores them.
    EXPECT_EQ(NrwCntLst, 10);
    EXPECT_EQ(LftCntLst, 3937 + 60 + 105);
    EXPECT_EQ(TopCntLst, 2461 + 240);
    // At the limits the keys change nothing.
    for (const int rows : {3, 99}) {
        // The stored count is what the list opens with, so 3 and 99 put it straight at the lower
        // and upper limit.
        NrwCntLst = rows;
        ASSERT_TRUE(InList([&](CntLst& l) {
            // Tries to go one row past the limit: fewer than 3 or more than 99.
            Key(l, rows == 3 ? key::Minus : key::Add, ui::kAltMask);
            EXPECT_EQ(l.lst.NrwLst, rows);
        }));
        EXPECT_EQ(NrwCntLst, rows);
    }
}

}  // namespace
