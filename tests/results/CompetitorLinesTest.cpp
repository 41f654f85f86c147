/*
 * Checks the competitor lines as text and the arrays beside them, without drawing. Rows go into a
 * temporary database, CmpCtrLodList turns those of contest IdxCnt into lines ordered by start
 * number, and the CmpCtrSet functions later rewrite single fields from the arrays. Each competitor
 * thus exists twice, as a line in TxtRec and as array elements under the same line number, and
 * both must be moved together. The remaining tests cover how the top line follows the selection.
 */
#include "common/TempDatabase.h"
#include "core/Globals.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"

#include <gtest/gtest.h>

using namespace kvr;
using kvr::db::Value;

namespace {

// A competitor line from its 14 field texts.
QString line(const QStringList& fields) {
    // Field k ends with the character of code k, and fields left out become empty ones with their
    // closer in place.
    QString s;
    for (int k = 1; k <= 14; ++k) s += fields.value(k - 1) + QChar(char16_t(k));
    return s;
}

// A default Value stores a null, which loading has to turn into an empty field or 0.
void competitor(int cnt, int cmp, const Value& name, const Value& add, const Value& result,
                const Value& place) {
    test::TempDatabase::insert(QStringLiteral("kvr_cmp"), {{"cnt_index", cnt},
                                                           {"cmp_index", cmp},
                                                           {"name", name},
                                                           {"name_add", add},
                                                           {"result", result},
                                                           {"place", place}});
}

// Flights are tied to a competitor by contest and start number, not by line number.
void flight(int cnt, int cmp, int fly, const Value& hgh, const Value& err, const Value& sts) {
    test::TempDatabase::insert(QStringLiteral("kvr_fly"), {{"cnt_index", cnt},
                                                           {"cmp_index", cmp},
                                                           {"fly_index", fly},
                                                           {"hgh", hgh},
                                                           {"err", err},
                                                           {"sts", sts}});
}

// A new database and reset arrays for each test, so no line or flight of an earlier one can show
// up.
class CompetitorLines : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ResetCompetitorArrays();
        db_ = std::make_unique<test::TempDatabase>();
    }
    void TearDown() override { db_.reset(); }
    std::unique_ptr<test::TempDatabase> db_;
};

}  // namespace

TEST_F(CompetitorLines, LoadedFromTheTables) {
    const Value null;
    // Inserted out of order; another contest's row and a freed row must not show.
    competitor(4, 12, "Bob Brown", null, null, null);
    competitor(4, 7, "Anna Berg", "GER Club", 250, 1);
    competitor(5, 1, "Other Contest", "X", 100, 1);
    competitor(0, 2, "Freed Row", "X", 100, 1);
    competitor(4, 3, "Carl Ceder", "CZE", 0, 4);
    flight(4, 7, 3, 300, 5, "DQ");
    flight(4, 7, 1, 250, 0, "OK");
    flight(4, 7, 2, 0, 0, "TL");
    flight(4, 3, 1, 0, 12, "NC");
    flight(4, 3, 2, 180, 3, "NC");
    flight(4, 3, 3, 200, null, null);
    flight(5, 7, 1, 999, 9, "OK");
    flight(0, 7, 2, 999, 9, "OK");

    // IdxFly and IdxTop start away from their defaults so that the checks prove loading sets them
    // back to 1 and 0.
    IdxCnt = 4;
    IdxFly = 3;
    LstCmpCtr.IdxTop = 5;
    CmpCtrLodList();

    ASSERT_EQ(LstCmpCtr.NbrRec, 3);
    EXPECT_EQ(LstCmpCtr.IdxSel, 1);
    EXPECT_EQ(LstCmpCtr.IdxTop, 0);
    EXPECT_EQ(IdxFly, 1);
    EXPECT_FALSE(ObjRst);
    EXPECT_FALSE(ObjRst2);

    // Flight 1 has no altitude, so both fields show dashes and its deviation of 12 is dropped.
    // Flight 3 has a null deviation, shown as 0, and a null status. The result of 0 leaves field
    // 13 empty and hides the place 4 as well.
    EXPECT_EQ(LstCmpCtr.TxtRec[1], line({"003", "Carl Ceder", "CZE", "- - ", "- - ", "NC", "180",
                                         "3", "NC", "200", "0", "", "", ""}));
    // The disqualified flight 3 loses its 300 and 5, in the line as in the arrays. On loading, the
    // dashes of a lost track end with a blank, while CmpCtrSetFlight puts the blank in front.
    EXPECT_EQ(LstCmpCtr.TxtRec[2], line({"007", "Anna Berg", "GER Club", "250", "0", "OK", "- - ",
                                         "- - ", "TL", "", "", "DQ", "250", "1"}));
    EXPECT_EQ(LstCmpCtr.TxtRec[3], line({"012", "Bob Brown", "", "", "", "", "", "", "", "", "",
                                         "", "", ""}));

    struct { int line, f, hgh, err; const char* sts; } flights[] = {
        {1, 1, 0, 0, "NC"}, {1, 2, 180, 3, "NC"}, {1, 3, 200, 0, ""},
        {2, 1, 250, 0, "OK"}, {2, 2, 0, 0, "TL"}, {2, 3, 0, 0, "DQ"},
        {3, 1, 0, 0, ""}, {3, 2, 0, 0, ""}, {3, 3, 0, 0, ""},
    };
    // HghCmp, ErrCmp and StsCmp take the flight first and the line second.
    for (const auto& c : flights) {
        SCOPED_TRACE(testing::Message() << c.line << "/" << c.f);
        EXPECT_EQ(HghCmp(c.f, c.line), c.hgh);
        EXPECT_EQ(ErrCmp(c.f, c.line), c.err);
        EXPECT_EQ(StsCmp(c.f, c.line), QString::fromLatin1(c.sts));
    }
    EXPECT_EQ(ResCmp(1), 0);
    EXPECT_EQ(PlcCmp(1), 4);  // kept, though not shown without a result
    EXPECT_EQ(ResCmp(2), 250);
    EXPECT_EQ(PlcCmp(2), 1);
    EXPECT_EQ(ResCmp(3), 0);
    EXPECT_EQ(PlcCmp(3), 0);

    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[2], 1), "007");
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[2], 2), "Anna Berg");
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[2], 9), "TL");
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[2], 14), "1");
    // There is no field 15; asking for it gives an empty text.
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[2], 15), QString());
}

TEST_F(CompetitorLines, ContestWithoutCompetitors) {
    competitor(5, 1, "Other Contest", "X", 100, 1);
    IdxCnt = 4;
    IdxFly = 2;
    LstCmpCtr.NbrRec = 9;
    LstCmpCtr.IdxSel = 3;
    LstCmpCtr.IdxTop = 2;
    CmpCtrLodList();
    // With no competitors the count and the selection drop to 0, but IdxTop and IdxFly keep the
    // values they had.
    EXPECT_EQ(LstCmpCtr.NbrRec, 0);
    EXPECT_EQ(LstCmpCtr.IdxSel, 0);
    EXPECT_EQ(LstCmpCtr.IdxTop, 2);
    EXPECT_EQ(IdxFly, 2);
    EXPECT_FALSE(ObjRst);
}

// Start numbers run from 0 to 999 and lines from 1, so with none missing, number n stands on line
// n + 1 and the arrays must reach element 1000. The rows are inserted from the highest number
// down, so the order has to come from the loading.
TEST_F(CompetitorLines, AThousandStartNumbers) {
    ObjDbs->BeginTrans();
    for (int i = 0; i <= 999; ++i)
        competitor(1, 999 - i, QStringLiteral("N%1").arg(i), Value(), Value(), Value());
    flight(1, 0, 1, 321, 2, "OK");
    flight(1, 999, 3, 123, 4, "NC");
    ObjDbs->CommitTrans();
    IdxCnt = 1;
    CmpCtrLodList();
    ASSERT_EQ(LstCmpCtr.NbrRec, 1000);
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[1], 1), "000");
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[1000], 1), "999");
    EXPECT_EQ(HghCmp(1, 1), 321);
    EXPECT_EQ(HghCmp(3, 1000), 123);
    EXPECT_EQ(StsCmp(3, 1000), "NC");
}

// CmpCtrSetFlight rewrites three fields of a line from the arrays and must leave the other eleven
// alone. The status decides first: TL always gives dashes, DQ and an empty status give empty
// fields. With OK or NC, an altitude of 0 or less gives dashes and a greater one is written with
// its deviation, which may be negative.
TEST_F(CompetitorLines, FlightResultAndPlaceRewrites) {
    const QStringList base = {"007", "Anna", "GER", "250", "0", "OK", "", "", "", "",
                              "",    "",     "250", "1"};
    LstCmpCtr.NbrRec = 2;
    struct { const char* sts; int hgh, err; const char* alt; const char* dev; } cases[] = {
        {"TL", 0, 0, " - -", " - -"},   {"TL", 300, 5, " - -", " - -"},
        {"DQ", 300, 5, "", ""},         {"", 300, 5, "", ""},
        {"OK", 0, 0, "- - ", "- - "},   {"NC", -3, 0, "- - ", "- - "},
        {"OK", 312, 0, "312", "0"},     {"NC", 1234, -7, "1234", "-7"},
    };
    for (int f = 1; f <= 3; ++f) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << f << " " << c.sts << " " << c.hgh);
            // Starts from the same line each time, so nothing of the case before can make this one
            // pass.
            LstCmpCtr.TxtRec[2] = line(base);
            HghCmp(f, 2) = int16_t(c.hgh);
            ErrCmp(f, 2) = int16_t(c.err);
            StsCmp(f, 2) = QString::fromLatin1(c.sts);
            CmpCtrSetFlight(2, f);
            QStringList want = base;
            // The list counts from 0: flight 1 fills entries 3 to 5, which are fields 4 to 6, and
            // flight 3 fills entries 9 to 11.
            want[3 * f] = QString::fromLatin1(c.alt);
            want[3 * f + 1] = QString::fromLatin1(c.dev);
            want[3 * f + 2] = QString::fromLatin1(c.sts);
            EXPECT_EQ(LstCmpCtr.TxtRec[2], line(want));
        }
    }

    LstCmpCtr.TxtRec[1] = line(base);
    // Without a result the place is cleared too, although PlcCmp holds 3. The array keeps it, so
    // it returns below once the result is 1234.
    ResCmp(1) = 0;
    PlcCmp(1) = 3;
    CmpCtrSetResult(1);
    CmpCtrSetPlace(1);
    QStringList want = base;
    want[12] = want[13] = QString();
    EXPECT_EQ(LstCmpCtr.TxtRec[1], line(want));
    ResCmp(1) = 1234;
    CmpCtrSetResult(1);
    CmpCtrSetPlace(1);
    want[12] = QStringLiteral("1234");
    want[13] = QStringLiteral("3");
    EXPECT_EQ(LstCmpCtr.TxtRec[1], line(want));
    // A name holding a closer code of a later field does not move the rewrite.
    LstCmpCtr.TxtRec[1] = line({"001", QStringLiteral("A") + QChar(char16_t(13)) + "B"});
    // The name contains the character of code 13, which also closes the result field. Field 13
    // must be found behind the closers before it; taking the first code 13 in the line would write
    // the 77 into the name.
    ResCmp(1) = 77;
    CmpCtrSetResult(1);
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[1], 13), "77");
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[1], 2), QStringLiteral("A") + QChar(char16_t(13)) + "B");
    // Lines that do not exist are left alone.
    CmpCtrSetFlight(3, 1);
    CmpCtrSetResult(0);
    EXPECT_EQ(LstCmpCtr.TxtRec[3], QString());
}

TEST_F(CompetitorLines, FollowingTheCurrentCompetitorWithTheWindowClosed) {
    LstCmpCtr.NbrRec = 40;
    LstCmpCtr.NrwLst = 10;
    struct { int top, sel, newTop; } cases[] = {
        {0, 1, 0}, {0, 10, 0}, {0, 11, 1}, {5, 5, 4}, {5, 6, 5}, {5, 15, 5}, {5, 16, 6},
        {30, 40, 30}, {30, 1, 0}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        LstCmpCtr.IdxTop = c.top;
        LstCmpCtr.IdxSel = c.sel;
        CmpCtrShwCurrent(1);
        EXPECT_EQ(LstCmpCtr.IdxTop, c.newTop) << c.top << " " << c.sel;
    }
}

// No fixture here, so the test clears the global lines and arrays itself, before and after.
TEST(CompetitorArrays, ElementsMoveWithTheirLines) {
    ResetCompetitorArrays();
    LstCmpCtr.TxtRec.clear();
    for (int i = 1; i <= 3; ++i) {
        LstCmpCtr.TxtRec[i] = QString::number(i);
        HghCmp(2, i) = int16_t(100 * i);
        ErrCmp(3, i) = int16_t(i);
        StsCmp(1, i) = QString::number(i);
        ResCmp(i) = int16_t(10 * i);
        PlcCmp(i) = int16_t(i);
    }
    // A competitor inserted as line 2: the old lines 2 and 3 keep their elements as 3 and 4.
    LstCmpCtr.TxtRec.insertAt(2);
    // The lines and the arrays are moved by separate calls. Both need the same position, otherwise
    // a name would stand beside another competitor's flights.
    InsertCompetitorAt(2);
    EXPECT_EQ(LstCmpCtr.TxtRec[2], "");
    EXPECT_EQ(HghCmp(2, 2), 0);
    EXPECT_EQ(StsCmp(1, 2), "");
    EXPECT_EQ(PlcCmp(2), 0);
    for (int i = 1; i <= 3; ++i) {
        const int at = i == 1 ? 1 : i + 1;
        EXPECT_EQ(LstCmpCtr.TxtRec[at], QString::number(i));
        EXPECT_EQ(HghCmp(2, at), 100 * i);
        EXPECT_EQ(ErrCmp(3, at), i);
        EXPECT_EQ(StsCmp(1, at), QString::number(i));
        EXPECT_EQ(ResCmp(at), 10 * i);
        EXPECT_EQ(PlcCmp(at), i);
    }
    // Removing line 1 moves every line up; a line past the end or before the start is harmless.
    LstCmpCtr.TxtRec.removeAt(1);
    RemoveCompetitorAt(1);
    EXPECT_EQ(LstCmpCtr.TxtRec[1], "");
    EXPECT_EQ(ResCmp(2), 20);
    EXPECT_EQ(HghCmp(2, 3), 300);
    RemoveCompetitorAt(50);
    InsertCompetitorAt(-1);
    EXPECT_EQ(ResCmp(3), 20);
    ResetCompetitorArrays();
    LstCmpCtr.TxtRec.clear();
}
