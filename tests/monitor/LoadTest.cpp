// Loading the monitored contest from real table files: the rows as the board shows them, the
// leader and his best flight, the stations in any order, KVR.MNT and every failure, after which
// the board keeps the last complete contest.
#include "monitor/MonitorFixture.h"
#include "platform/files/FileSys.h"

#include <QFile>

#include <cmath>

using namespace kvr;
using namespace kvr::test;

namespace {

// Drives a load from table files to globals: a test fills DATA through Tables, names a contest
// with Mnt, takes over the settings with Start, and checks the text Load returns beside the
// globals in mnt. Failures of a contest or a reading come back as that text, while connection
// trouble and the demo notice go to the recorded message window and leave the text empty. The
// database stays open between loads, so a test that remakes the tables either closes it first or
// expects one failed reading. Leader, stations and contest index are globals too, and cases that
// share a test reset what would carry over.
class MonitorLoad : public MonitorHome {};

// Field k, counted from 1, is closed by the character with code k, so a missing or shifted field
// changes every closing character after it and the comparison fails.
QString Row(const QStringList& fields) {
    QString s;
    for (int k = 0; k < fields.size(); ++k) s += fields[k] + Fc(k + 1);
    return s;
}

// The 14 fields are start number, name, addition, three flights of height, error and status, then
// result and place. A TL flight without height and a valid height of 0 show "- - ", whereas a DQ
// flight shows blanks. Berta's place 2 stays blank because her result is 0.
TEST_F(MonitorLoad, BuildsOneLinePerCompetitorInStartNumberOrder) {
    Tables([] {
        InsertContest(3);
        InsertCompetitor(3, 7, "Berta", nullptr, 0, 2);  // result 0: no result, no place
        InsertCompetitor(3, 2, "Anna", "Club", 431, 1);
        InsertCompetitor(3, 9, nullptr, nullptr, 0, 0);  // no flight rows, no name
        InsertFlight(3, 2, 1, "OK", 431, 3);
        InsertFlight(3, 2, 2, "DQ", -1);
        InsertFlight(3, 2, 3, "TL", -1);
        InsertFlight(3, 7, 1, "OK", 0, 0);
        InsertFlight(3, 7, 2, "NC", 212, 14);
        // Competitor 7 has no third flight in contest 3, so a reader that ignored the contest
        // index would show this 300 in her empty fields.
        InsertFlight(4, 7, 3, "OK", 300);  // another contest's row
    });
    Mnt(" 3 \r\n");
    Start();
    EXPECT_EQ(Load(), QString());
    EXPECT_EQ(IdxCnt, 3);
    EXPECT_EQ(TtlMnt, QStringLiteral("Spring Cup - S6A"));
    // Stops the test on a wrong count, as the lines below index TxtRec, whose records start at 1.
    ASSERT_EQ(mnt::NbrRec, 3);
    EXPECT_EQ(mnt::TxtRec[1], Row({"002", "Anna", "Club", "431", "3", "OK", "", "", "DQ", "- - ",
                                   "- - ", "TL", "431", "1"}));
    EXPECT_EQ(mnt::TxtRec[2], Row({"007", "Berta", "", "- - ", "- - ", "OK", "212", "14", "NC",
                                   "", "", "", "", ""}));
    EXPECT_EQ(mnt::TxtRec[3], Row({"009", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(mnt::IdxCmpWin, QStringLiteral("2"));
    EXPECT_EQ(mnt::NamWin, QStringLiteral("Anna - Club"));
    EXPECT_EQ(mnt::IdxFlyWin, QStringLiteral("1"));
    EXPECT_EQ(mnt::NamMax, QStringLiteral("Anna") + QString(11, QLatin1Char(' ')) +
                               QStringLiteral("Club"));
    EXPECT_GT(mnt::WdtMax, 0);
}

// Competitors 4, 9 and 12 all hold place 1. Twelve drops out for his result of 0, and of the two
// left the later one, 9, leads. His best flight is the first OK flight with the greatest height
// above 0: heights 512, 530, 530 give flight 2.
TEST_F(MonitorLoad, TheLeaderIsTheLastPlacedFirstAndHisBestFlightHisHighestValidOne) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> flights;  // status, height
        const char* best;
    };
    const Case cases[] = {
        {"a not conforming flight above his result is no top flight",
         {{"OK", 431}, {"NC", 455}, {"OK", 431}}, "1"},
        {"of equal flights the first", {{"OK", 512}, {"OK", 530}, {"OK", 530}}, "2"},
        {"no valid flight above 0", {{"NC", 300}, {"OK", 0}, {"TL", -1}}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tables([&c] {
            InsertContest(1);
            InsertCompetitor(1, 4, "Four", "A", 431, 1);
            InsertCompetitor(1, 9, "Nine", "B", 431, 1);
            InsertCompetitor(1, 12, "Twelve", "C", 0, 1);  // placed first without a result
            for (int f = 1; f <= 3; ++f)
                InsertFlight(1, 9, f, c.flights[size_t(f - 1)].first, c.flights[size_t(f - 1)].second);
        });
        Mnt("1");
        Start();
        ASSERT_EQ(Load(), QString());
        EXPECT_EQ(mnt::IdxCmpWin, QStringLiteral("9"));
        EXPECT_EQ(mnt::NamWin, QStringLiteral("Nine - B"));
        EXPECT_EQ(mnt::IdxFlyWin, QString::fromLatin1(c.best));
        // The next round remakes the tables, which an open reader would answer with a failed
        // reading. Contest index and leader are cleared because a leader outlasts a load of the
        // same contest and could hide a wrong choice in the next case.
        mnt::MntClsDataBase();
        IdxCnt = 0;
        mnt::SetLeader({});
    }
}

// Both contests load through one open connection; only KVR.MNT and a row change between the loads.
// What drops the old leader is the change of contest, not the lack of a first place.
TEST_F(MonitorLoad, ALeaderStaysForHisContestAndGoesWithIt) {
    Tables([] {
        InsertContest(1);
        InsertContest(2, "Autumn Cup", "");
        InsertCompetitor(1, 5, "Five", "", 300, 1);
        InsertFlight(1, 5, 1, "OK", 300);
        InsertCompetitor(2, 6, "Six", "", 0, 0);
    });
    Mnt("1");
    Start();
    ASSERT_EQ(Load(), QString());
    EXPECT_EQ(mnt::IdxCmpWin, QStringLiteral("5"));
    // Nobody first any more in the same contest: the leader stays.
    Write(QStringLiteral("UPDATE kvr_cmp SET place = 0, result = 0 WHERE cmp_index = 5"));
    ASSERT_EQ(Load(), QString());
    EXPECT_EQ(mnt::IdxCmpWin, QStringLiteral("5"));
    // Another contest without a leader: none.
    Mnt("2");
    ASSERT_EQ(Load(), QString());
    EXPECT_EQ(IdxCnt, 2);
    // The second contest is stored with an empty addition, so the title ends after the name,
    // without the " - " seen in "Spring Cup - S6A".
    EXPECT_EQ(TtlMnt, QStringLiteral("Autumn Cup"));
    EXPECT_EQ(mnt::IdxCmpWin, QStringLiteral("0"));
    EXPECT_EQ(mnt::IdxFlyWin, QStringLiteral("0"));
}

TEST_F(MonitorLoad, KvrMntNamesTheContest) {
    Tables([] {
        InsertContest(41, "Forty-one");
        InsertCompetitors(41, 2);
        InsertContest(3, "Three");
        InsertCompetitors(3, 1);
    });
    Start();
    struct Case {
        const char* text;
        int index;  // 0: not found
    };
    // Blanks and line end around the number do not matter, and 2.6 is rounded to 3, not cut to 2.
    // The numbers 70000 and -32769 lie outside the 16-bit range of -32768 to 32767 and count as
    // not found, as does 0.
    const Case cases[] = {{" 41 \r\n", 41}, {"3", 3}, {"letters", 0}, {"", 0},
                          {"0", 0},         {"70000", 0}, {"2.6", 3}, {"-32769", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Mnt(c.text);
        const int before = IdxCnt;
        const QString text = Load();
        if (c.index) {
            // From the second case on the board already holds contest 3, so for "2.6" the index
            // alone proves nothing; the empty text shows that the number was accepted.
            EXPECT_EQ(text, QString());
            EXPECT_EQ(IdxCnt, c.index);
        } else {
            EXPECT_EQ(text, QStringLiteral("- Current Index in KVR.MNT not found -"));
            EXPECT_EQ(IdxCnt, before);  // the board keeps its contest
        }
    }
    // An unusable number is reported only through the returned text. A KVR.MNT that exists but is
    // empty does not bring up the demo notice either.
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(MonitorLoad, WithoutKvrMntTheDemoNoticeComesAtEveryLoadAndTheLastContestShows) {
    Tables([] {
        InsertContest(2);
        InsertCompetitors(2, 1);
        InsertContest(5, "Latest");
        InsertCompetitors(5, 3);
    });
    Start();
    const QString demo =
        QStringLiteral("No information about monitoring - will try a Demo of last stored contest");
    EXPECT_EQ(Load(), QString());
    EXPECT_EQ(Load(), QString());
    EXPECT_EQ(messages.messages, QStringList({demo, demo}));
    EXPECT_EQ(IdxCnt, 5);
    EXPECT_EQ(mnt::NbrRec, 3);
    // The tables made afresh under the reader: one failed reading, then it reconnects.
    Tables({});
    EXPECT_EQ(Load(), QStringLiteral("- Can not read ContestData - Access denied -"));
    // The failed reading closed the database, so this load opens the new, empty tables and gives a
    // different text; contest 5 still stays on the board.
    EXPECT_EQ(Load(), QStringLiteral("- No Contests stored -"));
    EXPECT_EQ(IdxCnt, 5);
}

TEST_F(MonitorLoad, StationsTakeTheirOwnNumbersWhateverTheirOrder) {
    // Returns a fill function for Tables. The order is captured by value because the parameter is
    // gone by the time the function runs.
    const auto stations = [](std::vector<int> order) {
        return [order] {
            InsertContest(1);
            InsertCompetitors(1, 1);
            // Angles and distances depend on the station number, so a station stored under a wrong
            // index gives different geometry. Station 1 is at 250 m, 2 at 200 m and 3 at 300 m.
            for (int i : order)
                TempDatabase::insert(QStringLiteral("kvr_stc"),
                                     {{"cnt_index", 1}, {"stc_index", i}, {"hrz_rct", 90},
                                      {"vtc_rct", 90}, {"lft_stc", 40.0f + i},
                                      {"rgt_stc", -30.0f - i}, {"vtc_lnc", i == 1 ? -3.0f : 0.0f},
                                      {"dst_lnc", i == 1 ? 250 : 100 * i}});
            // Station numbers the arrays do not hold.
            for (int bad : {0, 100})
                TempDatabase::insert(QStringLiteral("kvr_stc"),
                                     {{"cnt_index", 1}, {"stc_index", bad}, {"hrz_rct", 90},
                                      {"dst_lnc", 999}});
        };
    };
    Mnt("1");
    Start();
    Tables(stations({1, 2, 3}));
    ASSERT_EQ(Load(), QString());
    const mnt::StationArrays sorted = mnt::Stc;
    // Five rows were stored, but numbers 0 and 100 are left out of the count.
    ASSERT_EQ(mnt::NbrStc, 3);
    mnt::MntClsDataBase();
    // Emptied so that values left from the first load cannot satisfy the comparisons below.
    mnt::Stc = {};
    Tables(stations({3, 1, 2}));
    ASSERT_EQ(Load(), QString());
    for (int i = 1; i <= 3; ++i) {
        EXPECT_DOUBLE_EQ(mnt::Stc.XxxStc[size_t(i)], sorted.XxxStc[size_t(i)]) << i;
        EXPECT_DOUBLE_EQ(mnt::Stc.ZzzStc[size_t(i)], sorted.ZzzStc[size_t(i)]) << i;
        EXPECT_EQ(mnt::Stc.DstNbr[2][size_t(i)], sorted.DstNbr[2][size_t(i)]) << i;
    }
    // Units 90, elevation -3 degrees to the launch point at 250 m.
    EXPECT_EQ(mnt::Stc.HrzDst[1], 250);
    // With 90 units to a quarter turn, -3 units are 3 degrees, and 250 * sin(3 degrees) = 13.084.
    // The tolerance is tight enough to rule out the tangent, which would give 13.102.
    EXPECT_NEAR(mnt::Stc.YyyStc[1], 13.08, 0.005);
    EXPECT_EQ(mnt::Stc.ZzzStc[1], 250);
    // Station 2 stands at pi - its left angle + station 1's right angle from station 1.
    const double azm2 = Pi - PiHalf * 42 / 90 + PiHalf * -31 / 90;
    // In degrees: 180 - 42 - 31 = 107, which puts station 2 at an x of about 191.3 m.
    EXPECT_NEAR(mnt::Stc.AzmStc[2], azm2, 1e-12);
    EXPECT_NEAR(mnt::Stc.XxxStc[2], 200 * std::sin(azm2), 1e-9);
    // The neighbours form a ring: row 1 holds the distance to the station before, row 2 to the one
    // after, so the first and the last station share one distance.
    EXPECT_EQ(mnt::Stc.DstNbr[1][1], mnt::Stc.DstNbr[2][3]);  // station 1 to the last one
}

// Calls the geometry directly, without tables, twice on the same arrays, because the second call
// has to find the angles of the first.
TEST_F(MonitorLoad, GeometryOfStationsWithoutUnitsKeepsTheirEarlierAngles) {
    mnt::StationArrays s;
    s.HrzRct[1] = 100;
    s.VtcRct[1] = 100;
    s.VtcLnc[1] = -2;
    s.DstLnc[1] = 300;
    mnt::MntClcGeometry(s, 1);
    // 2 of 100 units are 1.8 degrees, and 300 * sin(1.8 degrees) = 9.42.
    EXPECT_NEAR(s.YyyStc[1], 300 * std::sin(PiHalf * 2 / 100), 0.01);  // about 9.4 m
    EXPECT_NEAR(s.YyyStc[1], 9.4, 0.05);
    s.HrzRct[1] = s.VtcRct[1] = 0;
    // With the units at 0 there is nothing to divide by, so this new reading must have no effect.
    // At 100 units it would mean 45 degrees and a height of about 212 m.
    s.VtcLnc[1] = -50;
    mnt::MntClcGeometry(s, 1);
    EXPECT_NEAR(s.YyyStc[1], 9.4, 0.05);
}

TEST_F(MonitorLoad, FailuresSayWhyAndKeepTheBoard) {
    Tables([] {
        InsertContest(1, "Kept");
        InsertCompetitors(1, 2);
        InsertContest(2);
    });
    Mnt("1");
    Start();
    ASSERT_EQ(Load(), QString());
    Mnt("7");
    EXPECT_EQ(Load(), QStringLiteral("- Contest 7 not found -"));
    Mnt("2");
    EXPECT_EQ(Load(), QStringLiteral("- No Comptitors stored for requested contest -"));
    EXPECT_EQ(IdxCnt, 1);
    EXPECT_EQ(TtlMnt, QStringLiteral("Kept - S6A"));
    EXPECT_EQ(mnt::NbrRec, 2);
    // A contest that is absent or has no competitors is no reading error, so the connection stays
    // open.
    EXPECT_EQ(mnt::OpnDbs, 1);

    // A damaged table: the reading fails, the database is closed and the next load reconnects.
    Mnt("1");
    const QString cmp = FindFile(Data(), QStringLiteral("KVR_CMP.DBF"));
    const QByteArray good = readBytes(cmp);
    // A dBase header has 32 bytes before its field descriptors of 32 bytes each, so 40 bytes end
    // inside the first descriptor.
    writeBytes(cmp, good.left(40));
    EXPECT_EQ(Load(), QStringLiteral("- Can not read ContestData - Access denied -"));
    EXPECT_EQ(mnt::OpnDbs, 0);
    EXPECT_FALSE(ObjDbs);
    EXPECT_EQ(mnt::NbrRec, 2);
    writeBytes(cmp, good);
    EXPECT_EQ(Load(), QString());
    EXPECT_EQ(mnt::OpnDbs, 1);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(MonitorLoad, TheDatabaseMessagesLeaveTheMonitorUnconnected) {
    struct Case {
        QByteArray ini;
        const char* missing;  // table file removed
        const char* message;
    };
    const Case cases[] = {
        {"DBS_KVR=", nullptr, "Path for KVR-DataBase in KVR.INI not set."},
        {"DBS_KVR=NODATA\\", nullptr, "Path for KVR-DataBase [NODATA] not found."},
        {"DBS_KVR=DATA", "KVR_FLY.DBF",
         "KVR-DataBase in [DATA] is corrupt.  DataBase-Table KVR_FLY.DBF not found."},
        {"DBS_KVR=DATA\\", "KVR_CNT.DBF",
         "KVR-DataBase in [DATA] is corrupt.  DataBase-Table KVR_CNT.DBF not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Made anew for each case, which also brings back the table file the case before removed.
        Tables([] {
            InsertContest(1);
            InsertCompetitors(1, 1);
        });
        if (c.missing) QFile::remove(FindFile(Data(), QString::fromLatin1(c.missing)));
        home_->WriteIni(c.ini);
        Mnt("1");
        // Has to come after WriteIni, since the database path is taken from KVR.INI here.
        Start();
        messages.messages.clear();
        // The text is empty although nothing was loaded, so an empty text alone does not prove a
        // load; the message, OpnDbs and IdxCnt show the failure.
        EXPECT_EQ(Load(), QString());
        EXPECT_EQ(messages.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(mnt::OpnDbs, 0);
        EXPECT_EQ(IdxCnt, 0);
        mnt::MntClsDataBase();
    }
    // One trailing backslash goes; a second one stays a separator and the path still works.
    home_->WriteIni("DBS_KVR=DATA\\\\");
    Tables([] {
        InsertContest(1);
        InsertCompetitors(1, 1);
    });
    Start();
    EXPECT_EQ(Load(), QString());
    // KVR.INI holds two backslashes here, as the literal escapes each one, and DbsKvr keeps one of
    // them.
    EXPECT_EQ(DbsKvr, QStringLiteral("DATA\\"));
    EXPECT_EQ(IdxCnt, 1);
    // Connecting again after a lost reading takes the same one off, not the next.
    mnt::MntClsDataBase();
    EXPECT_EQ(Load(), QString());
    EXPECT_EQ(DbsKvr, QStringLiteral("DATA\\"));
}

}  // namespace
