// The contest editor on real table files, driven by real keys: its layout and filling by mode,
// an unreadable contest, the contest key (an empty location meeting a stored Null), inserting
// with the next index into a free row or appended, with the tolerances and camera in memory,
// greying an open stations window, updating six columns, the field checks, database failures
// of each kind, hover texts, help and hot spots, and closing.
#include "common/ContestRows.h"
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/TestUtil.h"
#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "contests/CntEdt.h"
#include "core/Globals.h"
#include "core/HoverCodes.h"
#include "core/KitSlots.h"
#include "core/KvrInf.h"
#include "core/ValueFormats.h"
#include "core/WorkWindows.h"
#include "stations/StationArrays.h"
#include "stations/StationList.h"
#include "stations/StcCtr.h"

#include "platform/ui/Keys.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// This overload and the next stand in the global namespace, where QString is declared, so that
// GoogleTest finds them by argument-dependent lookup. Moved into the unnamed namespace below, they
// would no longer be found and a failed comparison would print less readable values.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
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

// Compared with the recorded message as a whole, so the spelling and the spaces at the line joins
// count.
const char* const kInsertKey =
    "In the connected DataBase is already stored Contest with the same KeyData. Please define "
    "other Definitions for Titel, Location, Category ore Date.";
const char* const kUpdateKey =
    "In the connected DataBase is already stored Contest with the same KeyData. Please set "
    "different Definitions for Titel, Location, Category ore Date - or Remove that Contest in "
    "this DataBase.";

// Reads day.month.year with two-digit day and month. A text that does not fit gives an invalid
// QDate, so the rows set up here need real dates in this form.
QDate Day(const char* text) { return QDate::fromString(QString::fromLatin1(text), "dd.MM.yyyy"); }

// A contest row with the key and the rest given; Null for a value left out.
void Contest(int idx, const Value& titel, const Value& location, const char* date,
             const Value& category,
             const std::vector<std::pair<QString, Value>>& more = {}) {
    // The test writes the row straight into the table, past the editor's checks, so it can also
    // set up what the editor would refuse. An index of 0 stands for a deleted contest whose row is
    // free to be used again. A null date pointer is stored as Null, and `more` adds further
    // columns by name.
    std::vector<std::pair<QString, Value>> v{{"cnt_index", idx},
                                             {"titel", titel},
                                             {"location", location},
                                             {"date", date ? Value(Day(date)) : Value()},
                                             {"category", category}};
    v.insert(v.end(), more.begin(), more.end());
    test::TempDatabase::insert(QStringLiteral("kvr_cnt"), v);
}

// The rows of kvr_cnt in file order, each as its values joined by "|".
QStringList ContestRows() {
    // There is no condition and no sort order in the query, so freed rows with index 0 are listed
    // too and the position in the result is the row's place in the file. The insert test relies on
    // this to tell a reused row from an appended one. A Null column leaves nothing between its two
    // bars.
    QStringList rows;
    db::RecordsetPtr r = ObjDbs->OpenRecordset(QStringLiteral("SELECT * FROM kvr_cnt"));
    for (; !r->Eof(); r->MoveNext()) {
        QStringList f;
        for (int i = 0; i < r->FieldCount(); ++i) f << r->Field(i).toString();
        rows << f.join(QLatin1Char('|'));
    }
    return rows;
}

// Fixture for the editor on a temporary database. InEditor opens the window in a mode and runs the
// test's actions inside its modal loop; the typing helpers work on the open window, and messages,
// bar texts and bar colours are gathered for checks after it has closed. Tests that loop over
// cases share one fixture, so they must clear the recorder and rebuild the table themselves where
// a case needs a clean start.
class ContestEditor : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come first: FreshScreen resets the globals and the clock source, which would undo
        // the language, the stepping clock and the database status set below.
        wintest::FreshScreen();
        LngKvr = QStringLiteral("ENG");
        db_ = std::make_unique<test::TempDatabase>();
        test::SteppingClock(0.05);
        // The status an insert leaves behind, here set as if contests were already stored. The
        // insert test sets 1 itself for its empty database.
        StsDbs = 2;
        rec_.answer = [] { return QStringLiteral("-"); };
        // Notes each colour set for the bar's text, so a test can check both the colour and that
        // it was set exactly once.
        KitCalls().setBarInfoInk = [this](ui::Color c) { inks_.push_back(c); };
    }
    void TearDown() override {
        // The windows are unloaded before the database is dropped, so that whatever they do while
        // closing still finds it. InEditor normally has closed the editor already.
        if (CNT_EDT().IsLoaded()) CNT_EDT().Unload();
        BsyCtr = 1;  // no set-up warning of the stations window
        if (STC_CTR().IsLoaded()) STC_CTR().Unload();
        // BsyCtr is a shared global, so it goes back to 0 once the stations window is gone.
        BsyCtr = 0;
        db_.reset();
    }
    void FreshDatabase() {
        // The old database has to go before the new one is made. With the assignment alone the new
        // object would be constructed first and the old destructor would run after it, with two
        // databases alive in between.
        db_.reset();
        db_ = std::make_unique<test::TempDatabase>();
    }

    // Shows the editor as the bar does for the mode and acts inside it while it is up; false
    // when it did not come up.
    bool InEditor(const char* mode, const std::function<void(CntEdt&)>& inside) {
        // The mode is passed through a shared global, so it must be set before ShowCntEdt runs.
        ModEdt = QString::fromLatin1(mode);
        bool ran = false;
        // ShowCntEdt blocks while the editor is up, so the actions run from a zero timer inside
        // its event loop. If the editor refuses to open, the call returns at once, the timer is
        // destroyed with WhileModal's locals, and `ran` stays false.
        wintest::WhileModal(CNT_EDT(), ShowCntEdt, [&] {
            ran = true;
            inside(CNT_EDT());
            // Ends the modal loop when the actions left the editor open. A failed ASSERT leaves
            // just the lambda it stands in, so this line is still reached; without it the test
            // would wait for the ten second guard.
            if (CNT_EDT().IsLoaded()) Key(CNT_EDT(), key::Escape);
        });
        Settle();
        return ran;
    }
    // Gives field i the keyboard focus by a click and types text over what it held.
    void TypeInto(CntEdt& e, int i, const QString& text) {
        // The click moves focus and highlight to the field, and the keys sent to the form then
        // land there. The old text is selected and deleted in a step of its own, because the new
        // text may be empty, as when PasteInto clears a field, and typing nothing would not
        // replace a selection.
        ui::TextBox& box = e.InpTxt[i];
        Click(box.Widget(), 30, 60);
        Settle();
        box.SetSelStart(0);
        box.SetSelLength(int(box.Text().size()));
        if (!box.Text().isEmpty()) Key(e, key::Delete);
        Type(e, text);
    }
    // Types the six fields; the last one typed keeps the highlight.
    void TypeAll(CntEdt& e, const QStringList& f) {
        // The boxes count from 1 and the list from 0: title, location, date, category, director,
        // jury. A list shorter than six leaves the remaining fields empty, since value() returns
        // an empty string beyond the end.
        for (int i = 1; i <= 6; ++i) TypeInto(e, i, f.value(i - 1));
    }
    // Pastes text into field i over what it held (the keys of a text beyond Latin-1).
    void PasteInto(CntEdt& e, int i, const QString& text) {
        // Clears the field and gives it the focus, so the paste starts at the beginning of an
        // empty box.
        TypeInto(e, i, QString());
        QApplication::clipboard()->setText(text);
        // Letter key codes follow one another, so V is reached from A by 'V' - 'A' = 21. With the
        // Ctrl mask this is the paste key.
        Key(e, key::A + 'V' - 'A', ui::kCtrlMask);
    }
    QStringList Fields(CntEdt& e) {
        QStringList f;
        for (int i = 1; i <= 6; ++i) f << e.Text(i);
        return f;
    }
    // Call it before the key or click that opens the help window. The zero timer waits for the
    // next run of the event loop, then notes the topic tag shown and closes the window with Esc,
    // so the test goes on without a user.
    void CloseInfoSoon() {
        QTimer::singleShot(0, [this] {
            tags_ << TagInf;
            KVR_INF().SendKey(key::Escape, 0);
        });
    }

    // Held by pointer so that a test can drop and rebuild the database between its cases.
    std::unique_ptr<test::TempDatabase> db_;
    test::Recorder rec_;
    // The topic tags of the help windows in the order they were opened.
    QStringList tags_;
    std::vector<ui::Color> inks_;
};

// ---- layout and filling ---------------------------------------------------------------------

TEST_F(ContestEditor, LaysOutAndFillsByMode) {
    // The location is Null and the jury is left out, so the test also shows that Null columns
    // appear as empty fields.
    Contest(4, "Spring Cup", Value(), "14.05.2005", "S6A", {{"director", "Ann Lee"}});
    IdxCnt = 4;
    struct Case {
        const char* mode;
        QStringList fields;
        // Top of the header image: 0 when changing a contest, -495 for a new one, so the mode can
        // be read from how far the image is shifted.
        int headerTop;
    };
    // The order of the cases matters. The insert after an update must not show the stored contest
    // or the text typed before, and the second update must read the row again instead of keeping
    // the blank fields of the insert.
    const Case cases[] = {
        {"UPDATE", {"Spring Cup", "", "14.05.2005", "S6A", "Ann Lee", ""}, 0},
        {"INSERT", {"", "", "", "", "", ""}, -495},
        {"UPDATE", {"Spring Cup", "", "14.05.2005", "S6A", "Ann Lee", ""}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(InEditor(c.mode, [&](CntEdt& e) {
            // Something typed is never shown by a later opening.
            EXPECT_EQ(Fields(e), c.fields);
            // Serves two later checks: the text must be gone when the next case opens the editor,
            // and the highlight now stands on field 6, where the pixel checks below expect it.
            TypeInto(e, 6, "Typed");
            EXPECT_EQ(e.HdrImg().Top(), c.headerTop);
            EXPECT_EQ(e.HdrPct()->Left(), 210);
            EXPECT_EQ(e.HdrPct()->Top(), 120);
            // The place comes from shared globals, which the closing test shows being updated when
            // the window is moved.
            EXPECT_EQ(e.Left(), LftCntEdt);
            EXPECT_EQ(e.Top(), TopCntEdt);
            EXPECT_EQ(e.Width(), 6750);
            EXPECT_EQ(e.Height(), 3840);
            EXPECT_EQ(e.WinCtrPct().Left(), 6360);
            EXPECT_EQ(e.WinCtrPct().Top(), 120);
            EXPECT_EQ(e.icons.WrkCtrPct.Left(), 5010);
            EXPECT_EQ(e.icons.WrkCtrPct.Top(), 180);
            EXPECT_EQ(e.icons.WrkCtrPct.Width(), 1050);
            EXPECT_EQ(e.icons.WrkCtrImg[45].Left(), 0);
            EXPECT_EQ(e.icons.WrkCtrImg[48].Left(), 600);
            // Left, top and width of fields 1 to 6 in twips; the height is 240 for all six. The
            // table counts from 0, the boxes from 1.
            const int boxes[6][3] = {{600, 1050, 6000}, {1500, 1650, 5100}, {1020, 2250, 1200},
                                     {2550, 2250, 4050}, {1800, 3000, 2235}, {4365, 3000, 2235}};
            for (int i = 1; i <= 6; ++i) {
                const ui::TextBox& b = e.InpTxt[i];
                EXPECT_EQ(std::vector<int>({b.Left(), b.Top(), b.Width(), b.Height()}),
                          std::vector<int>({boxes[i - 1][0], boxes[i - 1][1], boxes[i - 1][2],
                                            240}))
                    << i;
            }
            // The right edges line up; fields 4 and 6 stand 330 right of their neighbours.
            for (int i : {1, 2, 4, 6}) EXPECT_EQ(e.InpTxt[i].Left() + e.InpTxt[i].Width(), 6600) << i;
            // Field 3 gives 1020 + 1200 + 330 = 2550, the left of field 4; field 5 gives 1800 +
            // 2235 + 330 = 4365, the left of field 6. Moving or resizing a left-hand field
            // therefore means moving its neighbour too.
            for (int i : {3, 5})
                EXPECT_EQ(e.InpTxt[i + 1].Left(), e.InpTxt[i].Left() + e.InpTxt[i].Width() + 330);
            // The same four digits open the help tags checked in the hover test, such as 01210248.
            EXPECT_EQ(e.TagFrm, "0121");
            // The highlight on field 6 now, its mark white; the caption of field 1 embossed.
            const QImage img = e.Grab();
            EXPECT_EQ(e.CurInp, 6);
            // Both probes lie 60 twips left of a box and 60 below its top edge, on the mark beside
            // the field and not in the field itself.
            EXPECT_EQ(PixelAt(img, 4365 - 60, 3000 + 60), ColBckAct);
            EXPECT_EQ(PixelAt(img, 600 - 60, 1050 + 60), ColBckPas);
            // The black and the white search areas differ by 15 twips right and down, which is one
            // pixel on this screen (15360 / 1024 = 15): the caption is drawn dark with a light
            // copy one pixel away.
            EXPECT_TRUE(wintest::HasColour(img, 540, 795, 1500, 1000, 0x000000));
            EXPECT_TRUE(wintest::HasColour(img, 555, 810, 1515, 1015, 0xFFFFFF));
        }));
    }
}

// Nothing is clicked before the key is typed, so the X can reach the title only if the editor
// opens with the keyboard focus there, not merely with the highlight painted.
TEST_F(ContestEditor, AFirstHighlightOnTheTitle) {
    ASSERT_TRUE(InEditor("INSERT", [&](CntEdt& e) {
        EXPECT_EQ(e.CurInp, 1);
        EXPECT_TRUE(e.InpTxt[1].HasFocus());
        EXPECT_EQ(PixelAt(e.Grab(), 600 - 60, 1050 + 60), ColBckAct);
        Type(e, "X");
        EXPECT_EQ(e.Text(1), "X");
    }));
}

TEST_F(ContestEditor, AContestThatCannotBeReadShowsNoEditor) {
    struct Case {
        const char* name;
        int current;
        bool damaged;
        const char* message;  // "" the database's own text
    };
    // The two ways to fail differ in whose text is shown. For a damaged table the wording belongs
    // to the database layer, so the test asks just for some message; for a missing contest the
    // editor's own text is compared exactly.
    const Case cases[] = {
        {"the table is damaged", 4, true, ""},
        {"the current index names no stored contest", 9, false, "- Access Failed -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        rec_.messages.clear();
        Contest(4, "Spring Cup", Value(), "14.05.2005", "S6A");
        IdxCnt = c.current;
        if (c.damaged) {
            // Overwrites the table file directly after the row was stored, so the editor meets
            // content that is no table when it tries to read contest 4.
            QFile f(db_->path() + QStringLiteral("/KVR_CNT.DBF"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("damaged");
        }
        // The actions are empty because they must not run; the result to check is that InEditor
        // reports no window.
        EXPECT_FALSE(InEditor("UPDATE", [](CntEdt&) {}));
        EXPECT_FALSE(CNT_EDT().IsLoaded());
        ASSERT_EQ(rec_.messages.size(), 1);
        if (*c.message)
            EXPECT_EQ(rec_.messages[0], QString::fromLatin1(c.message));
        else
            EXPECT_FALSE(rec_.messages[0].isEmpty());
        // A failed opening must not change which contest is current, even when the index names
        // none.
        EXPECT_EQ(IdxCnt, c.current);
    }
}

// ---- the contest key ------------------------------------------------------------------------

TEST_F(ContestEditor, TheContestKeyRefusesAStoredContestsKey) {
    struct Case {
        const char* name;
        const char* mode;
        QStringList typed;  // title, location, date, category
        const char* message;  // "" saved
        bool german = false;  // the key messages are English in both languages
    };
    // The cases fix what counts as the same key. Title, location, date and category must all
    // agree; dates are compared as dates, so 14.5.05 equals 14.05.2005; case matters in the title;
    // a missing location matches a stored Null but not a given place. Freed rows do not count, and
    // a contest being changed does not collide with itself.
    const Case cases[] = {
        {"a duplicate without location", "INSERT", {"Spring Cup", "", "14.05.2005", "S6A"},
         kInsertKey},
        {"a duplicate with location", "INSERT", {"Summer Cup", "Field", "20.06.2005", "S1B"},
         kInsertKey},
        {"the same date typed otherwise", "INSERT", {"Spring Cup", "", "14.5.05", "S6A"},
         kInsertKey},
        {"a location where the stored contest has none", "INSERT",
         {"Spring Cup", "Town", "14.05.2005", "S6A"}, ""},
        {"another case of the title", "INSERT", {"spring cup", "", "14.05.2005", "S6A"}, ""},
        {"another date", "INSERT", {"Spring Cup", "", "15.05.2005", "S6A"}, ""},
        {"another category", "INSERT", {"Spring Cup", "", "14.05.2005", "S6B"}, ""},
        {"a deleted contest's key", "INSERT", {"Freed", "Hill", "01.07.2005", "S6A"}, ""},
        {"a duplicate, in German", "INSERT", {"Spring Cup", "", "14.05.2005", "S6A"},
         kInsertKey, true},
        {"the current contest to another's key", "UPDATE",
         {"Spring Cup", "", "14.05.2005", "S6A"}, kUpdateKey},
        {"the current contest to another's key, in German", "UPDATE",
         {"Spring Cup", "", "14.05.2005", "S6A"}, kUpdateKey, true},
        {"the current contest with its own key", "UPDATE",
         {"Summer Cup", "Field", "20.06.2005", "S1B"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        rec_.messages.clear();
        LngKvr = c.german ? QStringLiteral("GER") : QStringLiteral("ENG");
        // Contest 1 has a Null location, the freed row still carries a full key, and contest 2 is
        // the one being changed. Between them they serve the cases above.
        Contest(1, "Spring Cup", Value(), "14.05.2005", "S6A");
        Contest(0, "Freed", "Hill", "01.07.2005", "S6A");
        Contest(2, "Summer Cup", "Field", "20.06.2005", "S1B");
        // Contest 2 is current in insert mode as well, so a refused insert can be seen to leave
        // the current index alone.
        IdxCnt = 2;
        const QStringList before = ContestRows();
        bool open = true;
        int focus = 0;
        ASSERT_TRUE(InEditor(c.mode, [&](CntEdt& e) {
            // The cases give the four key fields; director and jury are added to make six.
            TypeAll(e, c.typed + QStringList{"Ann", ""});
            // The highlight on the director when saving begins.
            TypeInto(e, 5, "Ann Lee");
            Key(e, key::Return);
            Settle();
            // State and highlight are read here, inside the modal loop, because InEditor closes
            // the editor as soon as the actions return.
            open = e.IsLoaded();
            focus = e.CurInp;
            if (open) {
                EXPECT_TRUE(e.InpTxt[5].HasFocus());
                EXPECT_TRUE(e.Enabled());
                // The save icon is back in its resting place and the window takes input again, so
                // the user can correct the key and save once more.
                EXPECT_EQ(e.icons.WrkCtrImg[45].Top(), 0);
            }
        }));
        if (*c.message) {
            EXPECT_EQ(rec_.messages, QStringList{QString::fromLatin1(c.message)});
            EXPECT_TRUE(open);
            EXPECT_EQ(focus, 5);
            EXPECT_EQ(ContestRows(), before);
            EXPECT_EQ(IdxCnt, 2);
        } else {
            EXPECT_TRUE(rec_.messages.isEmpty()) << rec_.messages.value(0).toStdString();
            EXPECT_FALSE(open);
        }
    }
}

// ---- insert ---------------------------------------------------------------------------------

TEST_F(ContestEditor, InsertTakesTheNextIndexAndAFreeRowFirst) {
    // Each case gives the rows before, then the index and the row the new contest must get. The
    // index is the largest stored one plus 1; the row is the first with index 0, or a new one at
    // the end.
    struct Case {
        const char* name;
        std::function<void()> rows;
        int index;         // the new contest's
        int row;           // its row in file order (0-based)
        int rowsAfter;
        int statusBefore;  // StsDbs
    };
    // Fills a freed row with values that differ from the new contest's, down to the last column.
    // If an insert skipped a column, the old value would show up in the row compared below.
    const auto freeRow = [](const char* titel) {
        Contest(0, titel, "Old place", "01.01.2001", "Old", {{"director", "Old D"}, {"jury", "Old J"},
                                                              {"hrz_err", 9}, {"xxx_obs", 77},
                                                              {"div_001", true}});
    };
    // With indexes 1, free, 2, free the new contest gets 2 + 1 = 3 and goes into row 1, and the
    // table keeps its 4 rows. With free, 5 it gets 6 in row 0: the free row decides the place, not
    // the number.
    const Case cases[] = {
        {"an empty database", nullptr, 1, 0, 1, 1},
        {"appended after the stored ones",
         [] {
             Contest(1, "A", Value(), "01.01.2004", "S");
             Contest(2, "B", Value(), "01.01.2004", "S");
         },
         3, 2, 3, 2},
        {"the first free row, the other one stays free",
         [&] {
             Contest(1, "A", Value(), "01.01.2004", "S");
             freeRow("F1");
             Contest(2, "B", Value(), "01.01.2004", "S");
             freeRow("F2");
         },
         3, 1, 4, 2},
        {"a deleted largest index comes back",
         [&] {
             Contest(1, "A", Value(), "01.01.2004", "S");
             Contest(2, "B", Value(), "01.01.2004", "S");
             freeRow("was 3");
         },
         3, 2, 3, 2},
        {"freed rows never lower it",
         [&] {
             freeRow("was 1");
             Contest(5, "E", Value(), "01.01.2004", "S");
         },
         6, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        rec_.barTexts.clear();
        inks_.clear();
        if (c.rows) c.rows();
        // The empty database starts with status 1 and no current contest. After the insert the
        // status must be 2 whichever value it had.
        StsDbs = c.statusBefore;
        IdxCnt = c.statusBefore == 1 ? 0 : 1;
        // The tolerances and camera of the contest that was current.
        HrzErr = 3;
        VtcErr = 4;
        MinDuo = 2;
        NbrIgn = 5;
        HghErr = 10;
        // The three camera values have fractions to show that they are cut towards zero and not
        // rounded: 1500.9 is stored as 1500, -1400.7 as -1400 and 1077.2 as 1077.
        XxxObsCnt = 1500.9;
        ZzzObsCnt = -1400.7;
        YyyObsCnt = 1077.2;
        // These sizes are in twips but are stored as parts of the screen: 23040 / 15360 = 1.5 and
        // 8448 / 15360 = .55 of its width, 6336 / 11520 = .55 of its height. The expected row
        // below depends on the screen size set by FreshScreen.
        WdtFocCnt = 23040;
        LftSccCnt = 8448;
        TopSccCnt = 6336;
        // Stands for the loaded stations of the former contest. The insert must clear count,
        // selection and scroll position, as the new contest has no stations yet.
        LstStcCtr.NbrRec = 4;
        LstStcCtr.IdxSel = 2;
        LstStcCtr.IdxTop = 1;
        ErrCls = 5;
        const QStringList before = ContestRows();
        ASSERT_TRUE(InEditor("INSERT", [&](CntEdt& e) {
            TypeAll(e, {"New Cup", "", "14.05.2005", "S6A", "", ""});
            Key(e, key::Return);
            Settle();
            EXPECT_FALSE(e.IsLoaded());
        }));
        EXPECT_TRUE(rec_.messages.isEmpty()) << rec_.messages.value(0).toStdString();
        const QStringList rows = ContestRows();
        ASSERT_EQ(rows.size(), c.rowsAfter);
        // Every column of the row is the new contest's, nothing of a freed one stays.
        EXPECT_EQ(rows[c.row], QString::number(c.index) +
                                   "|New Cup||14.05.2005|S6A|||3|4|2|5|10|1500|-1400|1077|1.5|.55|"
                                   ".55|");
        // The other rows, including a second free one, must still read as they did before the
        // insert.
        for (int i = 0; i < rows.size(); ++i)
            if (i != c.row) {
                EXPECT_TRUE(before.contains(rows[i])) << rows[i].toStdString();
            }
        EXPECT_EQ(IdxCnt, c.index);
        EXPECT_EQ(StsDbs, 2);
        EXPECT_EQ(LstStcCtr.NbrRec, 0);
        EXPECT_EQ(LstStcCtr.IdxSel, 0);
        EXPECT_EQ(LstStcCtr.IdxTop, 0);
        EXPECT_EQ(ErrCls, 0);
        EXPECT_EQ(TtlCnt, "New Cup - S6A");
        // A list with one entry, so a title written twice would fail as well.
        EXPECT_EQ(rec_.barTexts, QStringList{"KVR - New Cup - S6A"});
        EXPECT_EQ(inks_, std::vector<ui::Color>{0xFF0000});
    }
}

TEST_F(ContestEditor, InsertGreysAnOpenStationsWindow) {
    constexpr int Current = 7;
    Contest(Current, "Spring Cup", Value(), "14.05.2005", "S6A");
    test::InsertStations(Current, 6);
    IdxCnt = Current;
    // The list is loaded for the current contest, so IdxCnt and the six stations must be in place
    // before this.
    RegisterStationsWindow();
    StcCtrLodList();
    ShowWorkWindow(wrk::Stations);
    Settle();
    StcCtr& s = STC_CTR();
    // Grabs the window anew at each call, so it can be used before and after the insert. HasColour
    // includes its end pixels, so 15 twips, one pixel, are taken off the right and bottom to stay
    // inside the panel.
    const auto panelHas = [&](ui::Color c) {
        const ui::PictureBox& p = s.ErrOmgPct;
        return wintest::HasColour(s.Grab(), p.Left(), p.Top(), p.Left() + p.Width() - 15,
                                  p.Top() + p.Height() - 15, c);
    };
    // Without this the later check for a hidden scroll bar would prove nothing. The same holds for
    // the green text checked next.
    ASSERT_TRUE(s.list.ScrBarPct.Visible());
    ASSERT_TRUE(panelHas(0x008000)) << "the error of the six stations in green";
    ASSERT_TRUE(InEditor("INSERT", [&](CntEdt& e) {
        // Title, location and category equal those of contest 7; the year 2006 alone keeps the key
        // from being refused.
        TypeAll(e, {"New Cup", "", "14.05.2006", "S6A", "", ""});
        Key(e, key::Return);
        Settle();
    }));
    EXPECT_EQ(IdxCnt, 8);
    // The stations window stays open and is just redrawn without content. The probes run down the
    // middle of the list, near its top, at half height and near its bottom, so a partly grey list
    // would fail.
    ASSERT_TRUE(s.IsLoaded());
    const ui::PictureBox& list = s.list.RecLstPct;
    const QImage img = s.Grab();
    for (double y : {60.0, list.Height() / 2.0, list.Height() - 60.0})
        EXPECT_EQ(PixelAt(img, list.Left() + list.Width() / 2.0, list.Top() + y), 0x808080u);
    EXPECT_FALSE(s.list.ScrBarPct.Visible());
    EXPECT_FALSE(panelHas(0x008000)) << "no error without stations";
    // The panel is still drawn, with black in it, so the missing green does not come from an empty
    // picture.
    EXPECT_TRUE(panelHas(0x000000));
}

// ---- update ---------------------------------------------------------------------------------

TEST_F(ContestEditor, UpdateChangesTheSixColumnsOnly) {
    // A second contest in the row before shows that the update reaches the current contest alone.
    Contest(3, "Other", Value(), "01.01.2004", "S");
    Contest(4, "Spring Cup", "Field", "14.05.2005", "S6A",
            {{"director", "Ann Lee"}, {"jury", "Bo"}, {"hrz_err", 6}, {"vtc_err", 7},
             {"min_duo", 3}, {"nbr_ign", 1}, {"hgh_err", 12}, {"xxx_obs", 1600},
             {"zzz_obs", 1300}, {"yyy_obs", 900}, {"wdt_foc", 1.25f}, {"lft_scc", 0.5f},
             {"top_scc", 0.25f}, {"div_001", true}});
    IdxCnt = 4;
    HrzErr = 1;  // what memory holds is not written
    XxxObsCnt = 1;
    // An update must leave the loaded stations alone, where an insert would set this count to 0.
    LstStcCtr.NbrRec = 3;
    const QString other = ContestRows()[0];
    ASSERT_TRUE(InEditor("UPDATE", [&](CntEdt& e) {
        // Besides new values this clears the location and the director, which must overwrite what
        // was stored. The date typed as 20.6.2006 is stored as a date and reads back as
        // 20.06.2006.
        TypeAll(e, {"Summer Cup", "", "20.6.2006", "S1B", "", "Cy Dee"});
        Key(e, key::Return);
        Settle();
        EXPECT_FALSE(e.IsLoaded());
    }));
    EXPECT_TRUE(rec_.messages.isEmpty()) << rec_.messages.value(0).toStdString();
    EXPECT_EQ(ContestRows(),
              QStringList({other, "4|Summer Cup||20.06.2006|S1B||Cy Dee|6|7|3|1|12|1600|1300|900|"
                                  "1.25|.5|.25|True"}));
    EXPECT_EQ(IdxCnt, 4);
    EXPECT_EQ(StsDbs, 2);
    EXPECT_EQ(LstStcCtr.NbrRec, 3);
    EXPECT_EQ(TtlCnt, "Summer Cup - S1B");
    EXPECT_EQ(rec_.barTexts, QStringList{"KVR - Summer Cup - S1B"});
    EXPECT_EQ(inks_, std::vector<ui::Color>{0xFF0000});
}

// ---- fields ---------------------------------------------------------------------------------

TEST_F(ContestEditor, FieldChecksOnSaving) {
    struct Case {
        const char* name;
        QStringList typed;
        bool german;
        QString message;  // "" saved
        int focus;
    };
    const QString date = QString::fromLatin1(DateErrorText);
    // In the refused cases saving begins with the highlight on field 6, and it must end on the
    // field at fault: 1, 3 or 4. Blanks alone count as an empty title, and 31.02.2005 is refused
    // because there is no such day, though its form is right.
    const Case cases[] = {
        {"no title", {"", "", "14.05.2005", "S6A", "", ""}, false,
         "Field «Titel of Contest» can not be empty.", 1},
        {"no title, in German", {"  ", "", "14.05.2005", "S6A", "", ""}, true,
         "Das Feld «Titel of Contest» darf nicht leer sein.", 1},
        {"no date", {"Cup", "", "", "S6A", "", ""}, false,
         "Field «Date of Contest» can not be empty.", 3},
        {"a date that is none", {"Cup", "", "31.02.2005", "S6A", "", ""}, false,
         date + " in Field «Date of Contest» -", 3},
        {"a date that is none, in German", {"Cup", "", "14-05-2005", "S6A", "", ""}, true,
         date + " im Feld «Date of Contest» -", 3},
        {"no category", {"Cup", "Field", "14.05.2005", "", "Ann", "Bo"}, false,
         "Field «Category of Contest» can not be empty.", 4},
        {"only what is required", {" Cup ", "", "14.05.2005", "S6A", "", ""}, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        rec_.messages.clear();
        LngKvr = c.german ? QStringLiteral("GER") : QStringLiteral("ENG");
        IdxCnt = 0;
        int focus = 0;
        bool open = true;
        ASSERT_TRUE(InEditor("INSERT", [&](CntEdt& e) {
            TypeAll(e, c.typed);
            Key(e, key::Return);
            Settle();
            open = e.IsLoaded();
            focus = e.CurInp;
            if (open) {
                EXPECT_TRUE(e.InpTxt[focus].HasFocus());
            }
        }));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(rec_.messages.isEmpty()) << rec_.messages.value(0).toStdString();
            EXPECT_FALSE(open);
            const QStringList rows = ContestRows();
            ASSERT_EQ(rows.size(), 1);
            // Compares the first seven columns, from the index to the jury. The tolerances and
            // camera values after them come from memory and are the insert test's matter.
            EXPECT_EQ(rows[0].section('|', 0, 6), "1|Cup||14.05.2005|S6A||")
                << "saved, blanks at the ends gone";
        } else {
            EXPECT_EQ(rec_.messages, QStringList{c.message});
            EXPECT_TRUE(open);
            EXPECT_EQ(focus, c.focus);
            EXPECT_TRUE(ContestRows().isEmpty());
        }
    }
}

TEST_F(ContestEditor, WhatTheFieldsTake) {
    IdxCnt = 0;
    ASSERT_TRUE(InEditor("INSERT", [&](CntEdt& e) {
        // The apostrophe of a text field arrives as character 146 of the code page.
        TypeInto(e, 1, "Bob's Cup");
        EXPECT_EQ(e.Text(1), QString::fromUtf8("Bob\u2019s Cup"));
        // A blank in the date empties it; any other character goes in.
        TypeInto(e, 3, "14.05");
        // No new click here: the keys go on to the date field, which still has the focus.
        Type(e, " ");
        EXPECT_EQ(e.Text(3), "");
        Type(e, "14.05.2005");
        // A digit or sign in a name is refused with a beep.
        const int beeps = ui::BeepCount();
        TypeInto(e, 5, "Ann 2(Lee)");
        // Three of the typed characters are refused, the 2 and both brackets, which makes three
        // beeps; letters and the blank pass.
        EXPECT_EQ(e.Text(5), "Ann Lee");
        EXPECT_EQ(ui::BeepCount() - beeps, 3);
        // The category is required, so it is filled before saving.
        TypeInto(e, 4, "S6A");
        Key(e, key::Return);
        Settle();
        EXPECT_FALSE(e.IsLoaded());
    }));
    const QStringList rows = ContestRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].section('|', 0, 6),
              QString::fromUtf8("1|Bob\u2019s Cup||14.05.2005|S6A|Ann Lee|"));
    // Stored in the code page's one byte.
    EXPECT_TRUE(test::readBytes(db_->path() + "/KVR_CNT.DBF").contains("Bob\x92s Cup"));
}

// A paste is typed character by character: through the field's filter, up to its length.
TEST_F(ContestEditor, APasteGoesThroughTheFilterAndTheLength) {
    // Longer than the title takes: 70 characters are cut to 64. The category stops at 32 and the
    // date at 11, so 14.05.2005123 keeps one digit too many for a date. What is cut off for length
    // makes no beep, unlike the refused 2, (, ) and @ of the director.
    const QString title70 = QString(70, QLatin1Char('T'));
    const struct {
        int field;
        QString clipboard, text;
        int beeps;
    } cases[] = {
        {1, "Bob's Cup", QString::fromUtf8("Bob\u2019s Cup"), 0},
        {1, title70, QString(64, QLatin1Char('T')), 0},
        {4, QString(40, QLatin1Char('S')), QString(32, QLatin1Char('S')), 0},
        {5, "Ann 2(Lee)@x", "Ann Leex", 4},
        {6, QString::fromUtf8("Jürgen O'Neil"), QString::fromUtf8("Jürgen O'Neil"), 0},
        {3, "14.05.2005123", "14.05.20051", 0},
    };
    IdxCnt = 0;
    ASSERT_TRUE(InEditor("INSERT", [&](CntEdt& e) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.clipboard.toStdString());
            // The beep counter runs on over the cases, so the difference is compared.
            const int beeps = ui::BeepCount();
            PasteInto(e, c.field, c.clipboard);
            EXPECT_EQ(e.Text(c.field), c.text);
            EXPECT_EQ(ui::BeepCount() - beeps, c.beeps);
        }
    }));
}

// ---- failures -------------------------------------------------------------------------------

TEST_F(ContestEditor, DatabaseFailuresKeepTheEditorOpen) {
    struct Case {
        const char* name;
        const char* mode;
        bool damage;  // the table damaged once the editor is up: the key test fails
        const char* jury;
        const char* message;  // start of the message
    };
    const Case cases[] = {
        {"a jury name the table cannot store, new contest", "INSERT", false, "Ωmega",
         "The text \"Ωmega\" for the column JURY"},
        {"a jury name the table cannot store, a free row", "INSERT", false, "Ωmega",
         "The text \"Ωmega\" for the column JURY"},
        {"a jury name the table cannot store, changed contest", "UPDATE", false, "Ωmega",
         "The text \"Ωmega\" for the column JURY"},
        {"the key test cannot read the table", "INSERT", true, "Bo", ""},
    };
    // Numbers the cases, so that the second one can get a free row. The first then fails while
    // appending and the second while reusing a row.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        rec_.messages.clear();
        rec_.barTexts.clear();
        Contest(4, "Spring Cup", "Field", "14.05.2005", "S6A", {{"jury", "Old"}});
        if (++n == 2) Contest(0, "Freed", Value(), "01.01.2001", "S6A", {{"jury", "Old"}});
        IdxCnt = 4;
        StsDbs = 2;
        // Set by hand so that a title changed too early would be noticed; the update and insert
        // tests show it changing after a successful save.
        TtlCnt = "Spring Cup - S6A";
        const QString file = db_->path() + "/KVR_CNT.DBF";
        QByteArray before;
        bool open = false;
        int focus = 0;
        ASSERT_TRUE(InEditor(c.mode, [&](CntEdt& e) {
            TypeAll(e, {"Autumn Cup", "Hill", "01.10.2005", "S6A", "Ann", ""});
            // Pasted because the omega lies beyond Latin-1 and cannot be typed. The field accepts
            // it, and the refusal comes when the table has to store it in its one-byte code page.
            PasteInto(e, 6, QString::fromUtf8(c.jury));
            EXPECT_EQ(e.Text(6), QString::fromUtf8(c.jury));
            // Puts the highlight on field 2, where it must still be after the failure.
            TypeInto(e, 2, "Hill");
            // Releases the shared recordset before the table file is overwritten and read outside
            // the database.
            ObjRst.reset();
            if (c.damage) {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write("damaged");
            }
            // Read after the damage, so in that case too the later comparison shows that the
            // failed save wrote nothing.
            before = test::readBytes(file);
            Key(e, key::Return);
            Settle();
            open = e.IsLoaded();
            focus = e.CurInp;
            if (open) {
                EXPECT_TRUE(e.Enabled());
                EXPECT_TRUE(e.InpTxt[2].HasFocus());
                EXPECT_EQ(e.icons.WrkCtrImg[45].Top(), 0);
            }
        }));
        ASSERT_EQ(rec_.messages.size(), 1);
        EXPECT_TRUE(rec_.messages[0].startsWith(QString::fromUtf8(c.message)))
            << rec_.messages[0].toStdString();
        EXPECT_TRUE(open);
        EXPECT_EQ(focus, 2);
        EXPECT_TRUE(test::readBytes(file) == before) << "the table unchanged";
        // Current index, status, title and bar text must still be those of the contest before: a
        // failed write may not leave the program pointing at a contest that was not stored.
        EXPECT_EQ(IdxCnt, 4);
        EXPECT_EQ(StsDbs, 2);
        EXPECT_EQ(TtlCnt, "Spring Cup - S6A");
        EXPECT_TRUE(rec_.barTexts.isEmpty());
    }
}

// ---- hover texts, help, hot spots, closing --------------------------------------------------

TEST_F(ContestEditor, HoverTextsHelpAndHotSpots) {
    Contest(4, "Spring Cup", Value(), "14.05.2005", "S6A");
    IdxCnt = 4;
    for (const char* mode : {"UPDATE", "INSERT"}) {
        SCOPED_TRACE(mode);
        tags_.clear();
        const bool update = *mode == 'U';
        ASSERT_TRUE(InEditor(mode, [&](CntEdt& e) {
            QStringList texts;
            // The editor's own writer is kept and called from the wrapper, so the hover texts are
            // recorded and still handled as usual.
            const auto write = e.hover.write;
            e.hover.write = [&](const QString& t) {
                texts << t;
                write(t);
            };
            // Where to point the mouse, a null control meaning the form itself, and the code and
            // text expected there. The two icons' codes are their index plus 200: 45 gives 245 and
            // 48 gives 248.
            struct Case {
                ui::Control* over;
                double x, y;
                int code;
                QString text;
            };
            const Case cases[] = {
                {e.HdrPct(), 300, 200, 101, "Move Window  [ Alt + <- | -> ]"},
                {nullptr, 3000, 600, 0,
                 update ? "Change Contest Data ..." : "Writing Data for New Contest ..."},
                {&e.icons.WrkCtrImg[45], 150, 150, 245, "Save Contest Data  [ Enter ]"},
                {&e.icons.WrkCtrImg[48], 150, 150, 248, "Info about Editor"},
                {&e.CptImg[3], 15, 15, 299, "Click to get Information about DataField"},
                {&e.WinCtrImg(), 120, 120, 300, "Cancel  [ Esc ]"},
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(c.code);
                texts.clear();
                Move(c.over ? c.over->Widget() : e.Widget(), c.x, c.y);
                Settle();
                EXPECT_EQ(e.IdxHov, c.code);
                // One entry per move: the text is written when the hover changes, not repeatedly
                // while the pointer rests.
                EXPECT_EQ(texts, QStringList{c.text});
                // The icon under the pointer is shifted up by 300 and the other rests at 0, so
                // moving on must also put the former one back.
                EXPECT_EQ(e.icons.WrkCtrImg[45].Top(), c.code == 245 ? -300 : 0);
                EXPECT_EQ(e.icons.WrkCtrImg[48].Top(), c.code == 248 ? -300 : 0);
            }
            // Ctrl+Tab: save, info, close box, save.
            QList<int> codes;
            // The last mouse move left the hover on the close box, 300, so the first step wraps
            // round to the save icon.
            for (int i = 0; i < 4; ++i) {
                Key(e, key::Tab, ui::kCtrlMask);
                Settle();
                codes << e.IdxHov;
            }
            EXPECT_EQ(codes, QList<int>({245, 248, 300, 245}));
            // The wrapper refers to locals of this lambda, while the editor lives on until
            // InEditor closes it. It must be replaced before the lambda ends, or a later hover
            // text would use destroyed variables.
            e.hover.write = write;

            // Help: the editor's, a field's, an invalid field's.
            Key(e, key::Tab, ui::kCtrlMask);
            Settle();
            ASSERT_EQ(e.IdxHov, 248);
            CloseInfoSoon();
            // Ctrl+Enter works the hot spot chosen with Ctrl+Tab, here the info icon.
            Key(e, key::Return, ui::kCtrlMask);
            Settle();
            CloseInfoSoon();
            Click(e.CptImg[3].Widget(), 15, 15);
            Settle();
            // The invalid date is flagged once the highlight has left the field, so field 2 is
            // typed into next. That also makes field 2 the one F1 gives help for below.
            TypeInto(e, 3, "31.02.2005");
            TypeInto(e, 2, "Town");
            EXPECT_EQ(e.ErrInp[3], 1);
            CloseInfoSoon();
            Click(e.CptImg[3].Widget(), 15, 15);
            Settle();
            CloseInfoSoon();
            Key(e, key::F1);
            Settle();
            CloseInfoSoon();
            Click(e.icons.WrkCtrImg[48].Widget(), 150, 150);
            Settle();
        }));
        // The tags follow the order of the calls: the info icon by key; the caption of field 3
        // while its date is valid or empty, 603; the same caption with an invalid date, 603 + 20 =
        // 623; F1 on field 2, 602; the info icon by click. Clicking a caption leaves the highlight
        // where it was, otherwise F1 would have named field 3.
        EXPECT_EQ(tags_, QStringList({"01210248", "01210603", "01210623", "01210602", "01210248"}));
    }
}

TEST_F(ContestEditor, ClosingStoresNothingAndKeepsThePlace) {
    Contest(4, "Spring Cup", Value(), "14.05.2005", "S6A");
    IdxCnt = 4;
    const QStringList before = ContestRows();
    struct Case {
        const char* name;
        std::function<void(CntEdt&)> close;
    };
    const Case cases[] = {
        {"Esc", [](CntEdt& e) { Key(e, key::Escape); }},
        {"the close box",
         [](CntEdt& e) {
             Press(e.WinCtrImg().Widget(), 120, 120);
             Release(e.WinCtrImg().Widget(), 120, 120);
         }},
        {"Alt+F4", [](CntEdt& e) { Key(e, key::F4, ui::kAltMask); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, because the place carries over from one opening to the next.
        const int left = LftCntEdt, top = TopCntEdt;
        ASSERT_TRUE(InEditor("UPDATE", [&](CntEdt& e) {
            TypeInto(e, 1, "Changed");
            // Each key moves the window by 60 twips, four pixels on this screen. The text typed
            // before is dropped on closing, but the new place is kept.
            Key(e, key::Right, ui::kAltMask);
            Key(e, key::Up, ui::kAltMask);
            c.close(e);
            Settle();
            EXPECT_FALSE(e.IsLoaded());
        }));
        EXPECT_EQ(LftCntEdt, left + 60);
        EXPECT_EQ(TopCntEdt, top - 60);
        EXPECT_EQ(ContestRows(), before);
        EXPECT_TRUE(rec_.barTexts.isEmpty());
    }
    // A place beyond the screen's edges is moved back onto it.
    LftCntEdt = 15000;
    TopCntEdt = 11000;
    ASSERT_TRUE(InEditor("INSERT", [&](CntEdt& e) {
        // At 15000 the window would reach 15000 + 6750 = 21750, past the width of 15360, so it is
        // set to 15360 - 6750 = 8610. In the same way the top goes from 11000 to 11520 - 3840 =
        // 7680.
        EXPECT_EQ(e.Left(), wintest::ScreenW - 6750);
        EXPECT_EQ(e.Top(), wintest::ScreenH - 3840);
    }));
}

}  // namespace
