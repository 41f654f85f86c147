// A competitor's result from his flights, and the places of all competitors.
#include "FlightFixture.h"

#include "core/Globals.h"
#include "flights/Results.h"
#include "results/CompetitorArrays.h"

namespace kvr::test {
namespace {

// Sets up each competitor twice, as a line of LstCmpCtr with its arrays and as a row of kvr_cmp,
// and lets the two disagree on purpose. CmpClcResult and CmpClcPlaces compare with the arrays, so
// a row that keeps a deliberately different number shows that nothing was written to it. Field 13
// of a list line shows the result and field 14 the place.
class Results : public FlightDb {
protected:
    // Competitors with these start numbers, their kvr_cmp rows holding `stored` results/places.
    void Competitors(const std::vector<int>& numbers, int storedResult = 0, int storedPlace = 0) {
        SetCompetitors(numbers);
        for (int n : numbers)
            InsertRow("kvr_cmp", {{"cnt_index", 1}, {"cmp_index", n}, {"name", "X"},
                                  {"result", storedResult}, {"place", storedPlace}});
    }
    db::Value Stored(int cmp, const char* column) {
        auto rows = Rows(QStringLiteral("SELECT * FROM kvr_cmp WHERE cnt_index = 1 AND "
                                        "cmp_index = %1")
                             .arg(cmp));
        // A missing row, like a column name the row lacks, gives a default Value instead of a
        // crash, so the comparison in the test fails.
        return rows.empty() ? db::Value() : rows.front()[column];
    }
};

// Equal results share a place and use up the ones after it: 500, 400, 400, 300 give 1, 2, 2, 4. A
// result of 0 gets place 0, and the places come back in the order of the results, which need not
// be sorted.
TEST(Ranking, CompetitionRankingSkipsPlacesAfterTies) {
    struct Case {
        std::vector<int> results, places;  // element 0 unused
    } cases[] = {
        {{0, 500, 400, 400, 300, 0}, {0, 1, 2, 2, 4, 0}},
        {{0, 300, 0, 500, 400, 400}, {0, 4, 0, 1, 2, 2}},
        {{0, 250, 250, 250}, {0, 1, 1, 1}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0}, {0}},
    };
    for (const Case& c : cases) EXPECT_EQ(CmpRankPlaces(c.results), c.places);
}

TEST_F(Results, BestValidFlightIsTheResult) {
    struct Case {
        const char* name;
        const char* sts[3];
        int hgh[3];
        int result;
    } cases[] = {
        {"OK beats a higher NC", {"OK", "NC", ""}, {412, 530, 0}, 412},
        {"best of three OK", {"OK", "OK", "OK"}, {300, 451, 450}, 451},
        {"nothing valid", {"TL", "DQ", ""}, {0, 0, 0}, 0},
        {"OK below the launch point", {"OK", "", ""}, {-5, 0, 0}, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const int cmp = ++n;
        Competitors({cmp}, 77);
        ResCmp(1) = 77;
        for (int f = 1; f <= 3; ++f) {
            StsCmp(f, 1) = c.sts[f - 1];
            HghCmp(f, 1) = int16_t(c.hgh[f - 1]);
        }
        CmpClcResult(1);
        EXPECT_EQ(ResCmp(1), c.result) << c.name;
        EXPECT_EQ(Stored(cmp, "result"), db::Value(c.result)) << c.name;
        EXPECT_EQ(Field(LstCmpCtr.TxtRec[1], 13), c.result > 0 ? QString::number(c.result) : "")
            << c.name;
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Results, UnchangedResultWritesNothing) {
    Competitors({8}, 999);
    StsCmp(1, 1) = "OK";
    HghCmp(1, 1) = 412;
    // The array already holds the 412 that the flight gives, so the 999 in the row has to survive.
    ResCmp(1) = 412;
    CmpClcResult(1);
    EXPECT_EQ(Stored(8, "result"), db::Value(999));
    EXPECT_EQ(Field(LstCmpCtr.TxtRec[1], 13), "");  // not redrawn either
}

TEST_F(Results, FailedResultUpdateKeepsTheOldResult) {
    Competitors({8}, 100);
    ResCmp(1) = 100;
    StsCmp(1, 1) = "OK";
    HghCmp(1, 1) = 412;
    // Without the table the update must fail; the array then has to keep 100, in step with what
    // was last stored.
    ObjDbs->DropTable("kvr_cmp");
    CmpClcResult(1);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(ResCmp(1), 100);
    EXPECT_EQ(Field(LstCmpCtr.TxtRec[1], 13), "");
}

TEST_F(Results, PlacesStoreOnlyWhatChanged) {
    Competitors({1, 2, 3, 4, 5});
    const int results[] = {500, 400, 400, 300, 0};
    // Against the new places 1, 2, 2, 4, 0 only competitors 2, 4 and 5 change, so 77 and 66 stay
    // in the rows of 1 and 3.
    const int oldPlaces[] = {1, 3, 2, 9, 5};
    const int stored[] = {77, 3, 66, 9, 5};  // rows whose place stays must keep these
    for (int j = 1; j <= 5; ++j) {
        ResCmp(j) = int16_t(results[j - 1]);
        PlcCmp(j) = int16_t(oldPlaces[j - 1]);
        ObjDbs->Execute(QStringLiteral("UPDATE kvr_cmp SET place = %1 WHERE cmp_index = %2")
                            .arg(stored[j - 1])
                            .arg(j));
    }
    CmpClcPlaces();
    const int places[] = {1, 2, 2, 4, 0};
    const int expectStored[] = {77, 2, 66, 4, 0};
    for (int j = 1; j <= 5; ++j) {
        EXPECT_EQ(PlcCmp(j), places[j - 1]) << j;
        EXPECT_EQ(Stored(j, "place"), db::Value(expectStored[j - 1])) << j;
    }
    EXPECT_TRUE(messages.isEmpty());
    // No redraw of its own: the place fields wait for the caller.
    EXPECT_EQ(Field(LstCmpCtr.TxtRec[2], 14), "");
}

TEST_F(Results, FailedPlaceUpdateEndsTheRanking) {
    Competitors({1, 2});
    ResCmp(1) = 200;
    ResCmp(2) = 100;
    PlcCmp(1) = 2;
    PlcCmp(2) = 1;
    ObjDbs->DropTable("kvr_cmp");
    CmpClcPlaces();
    // Both places would change, yet there is one message: the first failed update stops the run
    // and neither array element moves.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(PlcCmp(1), 2);
    EXPECT_EQ(PlcCmp(2), 1);
}

// A flight that turns "NC" at the same altitude loses the result and the place it gave.
TEST_F(Results, StatusChangeAtTheSameAltitudeMovesResultAndPlaces) {
    Competitors({1, 2});
    StsCmp(1, 1) = "OK";
    HghCmp(1, 1) = 412;
    StsCmp(1, 2) = "OK";
    HghCmp(1, 2) = 300;
    // The line comes first here and the flight second, the reverse of StsCmp and HghCmp.
    CmpUpdResult(1, 1);
    CmpUpdResult(2, 1);
    EXPECT_EQ(PlcCmp(1), 1);
    EXPECT_EQ(PlcCmp(2), 2);

    StsCmp(1, 1) = "NC";
    services.calls.clear();
    CmpUpdResult(1, 1);
    EXPECT_EQ(ResCmp(1), 0);
    EXPECT_EQ(PlcCmp(1), 0);
    EXPECT_EQ(PlcCmp(2), 1);
    EXPECT_EQ(Stored(1, "result"), db::Value(0));
    EXPECT_EQ(Stored(1, "place"), db::Value(0));
    EXPECT_EQ(Stored(2, "place"), db::Value(1));
    EXPECT_EQ(Field(LstCmpCtr.TxtRec[1], 6), "NC");
    EXPECT_EQ(Field(LstCmpCtr.TxtRec[1], 13), "");
    EXPECT_EQ(Field(LstCmpCtr.TxtRec[2], 14), "1");
    EXPECT_EQ(services.calls, QStringList({"Frame(1,2)"}));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Results, EmptyContestHasNoPlaces) {
    SetCompetitors({});
    CmpClcPlaces();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(TableRows("kvr_cmp"), 0);
}

}  // namespace
}  // namespace kvr::test
