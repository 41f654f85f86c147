// Recalculation of a whole contest from its stored readings: flights, results, places, what the
// windows are asked to do, and a run whose database write fails half-way.
#include "FlightFixture.h"

#include "core/Globals.h"
#include "flights/AltitudeCalc.h"
#include "flights/FlightReadings.h"
#include "flights/Recalc.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"

namespace kvr::test {
namespace {

class Recalc : public FlightDb {
protected:
    // Readings aimed at a point straight above the launch point (or at x = far), stored with a
    // stale flight row; returns the altitude the readings give.
    int Flight(int cmp, int flight, double h, const char* staleSts, int staleHgh, double x = 0) {
        ResetFlightReadings();
        AimAll(x, h, 0);
        const int hgh = int(FlyClcCompute().hgh);
        StoreReadings(cmp, flight);
        InsertRow("kvr_fly", {{"cnt_index", 1}, {"cmp_index", cmp}, {"fly_index", flight},
                              {"xxx", 0}, {"zzz", 0}, {"hgh", staleHgh}, {"err", 0},
                              {"sts", staleSts}});
        return hgh;
    }

    // Five competitors: 1 two good flights, 2 disqualified / track lost / looking away,
    // 3 one flight with odd reading rows, 10 nothing flown, 11 ties with 1.
    void Contest() {
        PlaceRing();
        for (int n : {1, 2, 3, 10, 11})
            InsertRow("kvr_cmp", {{"cnt_index", 1}, {"cmp_index", n},
                                  {"name", QStringLiteral("Name %1").arg(n)}, {"name_add", "GER"},
                                  {"result", 123}, {"place", 4}});
        h300 = Flight(1, 1, 300, "OK", 290);
        h350 = Flight(1, 2, 350, "OK", 340);

        InsertRow("kvr_fly", {{"cnt_index", 1}, {"cmp_index", 2}, {"fly_index", 1}, {"sts", "DQ"}});
        for (int k = 1; k <= 4; ++k)
            InsertRow("kvr_msr", {{"cnt_index", 1}, {"cmp_index", 2}, {"fly_index", 2},
                                  {"stc_index", k}});
        InsertRow("kvr_fly", {{"cnt_index", 1}, {"cmp_index", 2}, {"fly_index", 2}, {"sts", "TL"}});
        ResetFlightReadings();
        AimAll(0, 300, 0);
        for (int k = 1; k <= 4; ++k) HrzAng[k] = 180;
        StoreReadings(2, 3);
        InsertRow("kvr_fly", {{"cnt_index", 1}, {"cmp_index", 2}, {"fly_index", 3},
                              {"hgh", 280}, {"sts", "OK"}});

        // Station 4's row has no horizontal reading; rows of stations 0 and 7 do not exist.
        ResetFlightReadings();
        AimAll(0, 300, 0);
        for (int k = 1; k <= 3; ++k)
            InsertRow("kvr_msr", {{"cnt_index", 1}, {"cmp_index", 3}, {"fly_index", 1},
                                  {"stc_index", k}, {"hrz_angle", HrzAng[k]},
                                  {"vtc_angle", VtcAng[k]}});
        for (int k : {4, 0, 7})
            InsertRow("kvr_msr", {{"cnt_index", 1}, {"cmp_index", 3}, {"fly_index", 1},
                                  {"stc_index", k}, {"vtc_angle", 80.0f}});
        InsertRow("kvr_fly", {{"cnt_index", 1}, {"cmp_index", 3}, {"fly_index", 1}, {"sts", "TL"}});

        Flight(11, 1, 350, "NC", 0);
        CmpCtrLodList();
        ASSERT_EQ(LstCmpCtr.NbrRec, 5);
        LstCmpCtr.NrwLst = 3;
        IdxFly = 2;
        LstCmpCtr.IdxSel = 4;
    }

    int h300 = 0, h350 = 0;
};

TEST_F(Recalc, EveryFlightResultAndPlaceIsRewritten) {
    Contest();
    services.calls.clear();
    CntClcFlights();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();

    EXPECT_EQ(FlyRow(1, 1)["hgh"], db::Value(h300));
    EXPECT_EQ(FlyRow(1, 2)["hgh"], db::Value(h350));
    EXPECT_EQ(FlyRow(1, 2)["sts"], db::Value("OK"));
    EXPECT_EQ(FlyRow(2, 1)["sts"], db::Value("DQ"));
    EXPECT_TRUE(ClcRows(2, 1).empty());
    EXPECT_EQ(FlyRow(2, 2)["sts"], db::Value("TL"));
    EXPECT_TRUE(FlyRow(2, 2)["hgh"].isNull());
    EXPECT_EQ(FlyRow(2, 3)["sts"], db::Value("NC"));
    EXPECT_EQ(FlyRow(2, 3)["hgh"], db::Value(0));
    EXPECT_EQ(FlyRow(3, 1)["sts"], db::Value("OK"));
    EXPECT_EQ(FlyRow(3, 1)["hgh"], db::Value(h300));
    EXPECT_EQ(FlyRow(11, 1)["hgh"], db::Value(h350));
    EXPECT_EQ(ClcRows(3, 1).size(), 6u);
    EXPECT_EQ(ClcRows(3, 1)[2]["sts"], db::Value("TL"));  // pair (1,4)

    const int result[] = {h350, 0, h300, 0, h350};
    const int place[] = {1, 0, 3, 0, 1};
    const int numbers[] = {1, 2, 3, 10, 11};
    for (int j = 1; j <= 5; ++j) {
        auto rows = Rows(QStringLiteral("SELECT result, place FROM kvr_cmp WHERE cmp_index = %1")
                             .arg(numbers[j - 1]));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["result"], db::Value(result[j - 1])) << j;
        EXPECT_EQ(rows[0]["place"], db::Value(place[j - 1])) << j;
        EXPECT_EQ(ResCmp(j), result[j - 1]) << j;
        EXPECT_EQ(PlcCmp(j), place[j - 1]) << j;
    }

    const QString c1 = LstCmpCtr.TxtRec[1], c2 = LstCmpCtr.TxtRec[2], c4 = LstCmpCtr.TxtRec[4];
    EXPECT_EQ(Field(c1, 4), QString::number(h300));
    EXPECT_EQ(Field(c1, 6), "OK");
    EXPECT_EQ(Field(c1, 12), "");
    EXPECT_EQ(Field(c1, 13), QString::number(h350));
    EXPECT_EQ(Field(c1, 14), "1");
    EXPECT_EQ(Field(c2, 6), "DQ");
    EXPECT_EQ(Field(c2, 7), " - -");
    EXPECT_EQ(Field(c2, 9), "TL");
    EXPECT_EQ(Field(c2, 12), "NC");
    EXPECT_EQ(Field(c2, 13), "");
    EXPECT_EQ(Field(c2, 14), "");
    EXPECT_EQ(Field(c4, 2), "Name 10");
    EXPECT_EQ(Field(c4, 13), "");
    EXPECT_EQ(StsCmp(1, 2), "DQ");
    EXPECT_EQ(HghCmp(1, 2), 0);

    EXPECT_EQ(IdxFly, 1);
    EXPECT_EQ(LstCmpCtr.IdxSel, 1);
    EXPECT_EQ(LstCmpCtr.IdxTop, 0);
    EXPECT_FALSE(ObjDbs->InTransaction());

    // Closed windows: the results window is shown, then locked with the bar; rows below the
    // page of three scroll into view; at the end the first competitor is marked.
    const QStringList& c = services.calls;
    ASSERT_GE(c.size(), 3);
    EXPECT_EQ(c.mid(0, 3), QStringList({"ResultsShow", "MainBar-", "Results-"}));
    EXPECT_TRUE(c.contains("ScrPointer(1)"));
    EXPECT_TRUE(c.contains("ScrPointer(2)"));
    for (int j = 1; j <= 5; ++j) {
        const qsizetype on = c.indexOf(QStringLiteral("Frame(%1,2)").arg(j));
        const qsizetype off = c.indexOf(QStringLiteral("Frame(%1,0)").arg(j));
        EXPECT_GE(on, 0) << j;
        EXPECT_GT(off, on) << j;
    }
    EXPECT_EQ(c.mid(c.size() - 6), QStringList({"ShwRecList", "ResultsScrBar", "ResultsList",
                                                 "Frame(1,1)", "MainBar+", "Results+"}));
    EXPECT_FALSE(c.contains("CalculationsClose"));
    EXPECT_FALSE(c.join(" ").contains("Fly"));
}

TEST_F(Recalc, OpenWindowsFollowTheRun) {
    Contest();
    OpnWrk = "**** ";
    services.calls.clear();
    CntClcFlights();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(OpnWrk, "***  ");  // the calculations window stays closed

    const QStringList& c = services.calls;
    EXPECT_EQ(c.mid(0, 8), QStringList({"ShwRecList", "ResultsScrBar", "ResultsFocus", "MainBar-",
                                         "CalculationsClose", "Stations-", "Flights-",
                                         "Results-"}));
    // Competitor 2: shown in the flights window, each flight pressed, loaded and released.
    const qsizetype at = c.indexOf("ShwCompetitor(2)");
    ASSERT_GE(at, 0);
    EXPECT_EQ(c.mid(at, 4), QStringList({"ShwCompetitor(2)", "FlyButton(1,-600)", "LodFlight(2,1)",
                                          "FlyButton(1,0)"}));
    EXPECT_EQ(c.mid(c.size() - 11),
              QStringList({"ShwRecList", "ResultsScrBar", "ResultsList", "Frame(1,1)",
                           "LodFlight(1,1)", "ShwCompetitor(1)", "FlyButtons(1)", "MainBar+",
                           "Stations+", "Results+", "Flights+"}));
    EXPECT_EQ(IdxFly, 1);
    EXPECT_EQ(FlyRow(3, 1)["hgh"], db::Value(h300));
    EXPECT_GT(services.events, 20);
}

// The flights window cannot read the first competitor's flight after the run: one report, and
// nothing stays locked.
TEST_F(Recalc, AFailingReloadAtTheEndStillUnlocksTheWindows) {
    Contest();
    OpnWrk = " ** ";
    services.calls.clear();
    services.failLoadsFrom = 16;  // competitors 1..5 load 3 flights each; the 16th is the last
    CntClcFlights();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("- The DataBase is not open -")) << messages[0].toStdString();
    const QStringList& c = services.calls;
    EXPECT_EQ(c.mid(c.size() - 4), QStringList({"LodFlight(1,1)", "MainBar+", "Results+",
                                                 "Flights+"}));
    EXPECT_EQ(FlyRow(3, 1)["hgh"], db::Value(h300));  // the run itself was stored

    // A failure during the run is the only report, though the last load fails too.
    messages.clear();
    services.calls.clear();
    services.loads = 0;
    services.failLoadsFrom = 1;
    CntClcFlights();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(c.mid(c.size() - 3), QStringList({"MainBar+", "Results+", "Flights+"}));
}

// After a first run, station 1 moves a little (every pair of competitors 1 and 2 changes) and
// competitor 3's readings now point at an apogee 40 km away, beyond what kvr_fly can hold: the
// run stops there with one message, undoes everything it wrote (competitors 1 and 2 too) and
// loads the competitor list from the tables again; the windows are unlocked.
TEST_F(Recalc, DatabaseFailureHalfWayUndoesTheRun) {
    Contest();
    CntClcFlights();
    ASSERT_TRUE(messages.isEmpty());
    ASSERT_EQ(ClcRows(1, 1).size(), 6u);
    XxxStc[1] += 3;
    ObjDbs->Execute("UPDATE kvr_msr SET cnt_index = 0 WHERE cmp_index = 3");
    ResetFlightReadings();
    AimAll(40000, 300, 0);
    StoreReadings(3, 1);
    CmpCtrLodList();
    LstCmpCtr.NrwLst = 3;

    const auto fly = Rows("SELECT * FROM kvr_fly");
    const auto clc = Rows("SELECT * FROM kvr_clc");
    const auto cmp = Rows("SELECT * FROM kvr_cmp");
    std::vector<QString> lines;
    for (int j = 1; j <= 5; ++j) lines.push_back(LstCmpCtr.TxtRec[j]);
    OpnWrk = " ** ";
    services.calls.clear();

    CntClcFlights();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("Overflow")) << messages[0].toStdString();
    EXPECT_TRUE(Rows("SELECT * FROM kvr_fly") == fly);
    EXPECT_TRUE(Rows("SELECT * FROM kvr_clc") == clc);
    EXPECT_TRUE(Rows("SELECT * FROM kvr_cmp") == cmp);
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(LstCmpCtr.TxtRec[j], lines[size_t(j - 1)]) << j;
    EXPECT_EQ(ResCmp(1), h350);
    EXPECT_EQ(StsCmp(1, 3), "OK");
    EXPECT_FALSE(ObjDbs->InTransaction());

    const QStringList& c = services.calls;
    EXPECT_FALSE(c.contains("Frame(4,2)"));  // stopped at competitor 3
    EXPECT_EQ(c.mid(c.size() - 3), QStringList({"MainBar+", "Results+", "Flights+"}));
    EXPECT_EQ(IdxFly, 1);
    EXPECT_EQ(LstCmpCtr.IdxSel, 1);

    // The data are intact: the next run, with the readings mended, goes through.
    ObjDbs->Execute("UPDATE kvr_msr SET cnt_index = 0 WHERE cmp_index = 3");
    ResetFlightReadings();
    AimAll(0, 300, 0);
    StoreReadings(3, 1);
    CntClcFlights();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(FlyRow(3, 1)["sts"], db::Value("OK"));
    EXPECT_FALSE(Rows("SELECT * FROM kvr_clc") == clc);
}

}  // namespace
}  // namespace kvr::test
