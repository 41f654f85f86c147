// What the top-flight show gathers for its picture from real table files: the leader's best
// flight, its readings and pair heights, the stations, the track and the sight lines; when it
// plays at all, and that its flight takes its 51 paced sub-steps.
#include "monitor/MonitorFixture.h"
#include "monitor/MntShow.h"
#include "platform/files/FileSys.h"

#include <cmath>

using namespace kvr;
using namespace kvr::test;

namespace {

class Show : public MonitorHome {
protected:
    void TearDown() override {
        mnt::MNT_CTR().ResetWindow();
        MonitorHome::TearDown();
    }
};

// Contest 1: stations 1..4 of the kit's square, competitor 5 first with flights OK 431, NC 455,
// OK 431; readings of flight 1 at stations 1, 2 and 4, pairs (1,2) 430 m and (1,4) 433 m.
void LeaderContest() {
    InsertContest(1);
    InsertStations(1, 4, true);
    InsertCompetitor(1, 5, "Anna", "Club", 431, 1);
    InsertCompetitor(1, 6, "Bert", "", 200, 2);
    InsertFlight(1, 5, 1, "OK", 431, 3, 120, -80);
    InsertFlight(1, 5, 2, "NC", 455, 12, 10, 10);
    InsertFlight(1, 5, 3, "OK", 431, 4, 30, 30);
    const auto reading = [](int stc, float h, float v) {
        TempDatabase::insert(QStringLiteral("kvr_msr"),
                             {{"cnt_index", 1}, {"cmp_index", 5}, {"fly_index", 1},
                              {"stc_index", stc}, {"hrz_angle", h}, {"vtc_angle", v}});
    };
    reading(1, 10, 70);
    reading(2, -5, 65);
    reading(4, 3, 0);
    const auto pair = [](int a, int b, const db::Value& hgh) {
        TempDatabase::insert(QStringLiteral("kvr_clc"),
                             {{"cnt_index", 1}, {"cmp_index", 5}, {"fly_index", 1},
                              {"st1_index", a}, {"st2_index", b}, {"hgh", hgh}, {"sts", "OK"}});
    };
    pair(1, 2, 430);
    pair(1, 4, 433);
    pair(2, 3, db::Value());  // a lost pair
}

TEST_F(Show, GathersTheLeadersBestFlightForThePicture) {
    Tables(LeaderContest);
    Mnt("1");
    Start();
    ASSERT_EQ(Load(), QString());
    ASSERT_EQ(mnt::IdxFlyWin, QStringLiteral("1"));
    const std::optional<mnt::TopFlightScene> s = mnt::MntGetTopFlight();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->start, 5);
    EXPECT_EQ(s->flight, 1);
    EXPECT_EQ(s->XxxFly, 120);
    EXPECT_EQ(s->ZzzFly, -80);
    EXPECT_EQ(s->HghFly, 431);
    EXPECT_EQ(s->altitude, QStringLiteral("431 m"));
    EXPECT_EQ(s->title, QStringLiteral("+ TopFlight of Contest +"));
    EXPECT_EQ(s->NamWin, QStringLiteral("Anna - Club"));
    // The fixed camera and the screen centre before the fit.
    EXPECT_EQ(s->XxxObsMnt, 1500);
    EXPECT_EQ(s->YyyObsMnt, 1077);
    EXPECT_EQ(s->ZzzObsMnt, 1400);
    EXPECT_EQ(s->WdtFocMnt, wintest::ScreenH);
    EXPECT_EQ(s->LftSccMnt, 9216);
    EXPECT_EQ(s->TopSccMnt, 9216);
    EXPECT_EQ(s->DstHrn, 3000);
    // The stations as the board loaded them, with their steps.
    ASSERT_EQ(s->NbrStc, 4);
    EXPECT_EQ(s->stc.ZzzStc[1], 100);
    EXPECT_EQ(s->StpLnc[1], 10);
    EXPECT_EQ(s->StpRng[1], int(s->stc.DstNbr[2][1] / 10));
    EXPECT_EQ(s->StpLnc[0], 0);
    // The track: 17 points, a quarter sine, the last at A = 1.52.
    ASSERT_EQ(s->NbrTrk, 17);
    EXPECT_EQ(s->HghTrk[0], 0);
    EXPECT_EQ(s->XxxTrk[1], std::round(120 * 0.08 / PiHalf));
    EXPECT_EQ(s->HghTrk[1], std::round(431 * std::sin(0.08)));
    EXPECT_EQ(s->HghTrk[17], std::round(431 * std::sin(1.52)));
    EXPECT_EQ(s->ZzzTrk[17], std::round(-80 * 1.52 / PiHalf));
    // Readings and pair heights: station 3 has no reading; the lost pair gives nothing.
    EXPECT_EQ(s->HrzAng[1], 10);
    EXPECT_EQ(s->VtcAng[2], 65);
    EXPECT_EQ(s->VtcAng[3], 0);
    EXPECT_EQ(s->HghVis[1], 433);
    EXPECT_EQ(s->HghVis[2], 430);
    EXPECT_EQ(s->HghVis[3], 0);
    EXPECT_EQ(s->HghVis[4], 433);
    // Station 1's sight line reaches 433 m at 433 / tan 70 degrees, turned by its 10 degrees.
    const double d1 = 433 / std::tan(PiHalf * 70 / 90);
    const double a1 = Pi + s->stc.AzmStc[1] + PiHalf * 10 / 90;
    EXPECT_NEAR(s->XxxVis[1], s->stc.XxxStc[1] + d1 * std::sin(a1), 1e-9);
    EXPECT_NEAR(s->ZzzVis[1], s->stc.ZzzStc[1] + d1 * std::cos(a1), 1e-9);
    EXPECT_EQ(s->StpVis[3], 0);
    // Station 4's elevation is 0: its distance is that of station 2, the previous line.
    const double d2 = 430 / std::tan(PiHalf * 65 / 90);
    const double a4 = Pi + s->stc.AzmStc[4] + PiHalf * 3 / 90;
    EXPECT_NEAR(s->XxxVis[4], s->stc.XxxStc[4] + d2 * std::sin(a4), 1e-9);
    EXPECT_GE(s->StpVis[4], 9);
    EXPECT_EQ(s->StpVisMax, *std::max_element(s->StpVis.begin(), s->StpVis.end()));
}

TEST_F(Show, SightLinesOfAStationWithoutUnitsKeepThePreviousValues) {
    mnt::TopFlightScene s;
    s.NbrStc = 2;
    for (int i = 1; i <= 2; ++i) {
        s.stc.HrzRct[size_t(i)] = 90;
        s.stc.VtcRct[size_t(i)] = 90;
        s.stc.ZzzStc[size_t(i)] = 100.0 * i;
        s.HghVis[size_t(i)] = 300;
    }
    s.VtcAng[1] = 45;
    s.HrzAng[1] = 0;
    s.stc.VtcRct[2] = 0;  // keeps station 1's elevation
    s.stc.HrzRct[2] = 0;  // and its turn
    s.VtcAng[2] = 10;
    mnt::MntClcVisLines(s);
    EXPECT_NEAR(s.ZzzVis[1], 100 - 300, 1e-9);  // 300 m back toward the launch point
    EXPECT_NEAR(s.ZzzVis[2], 200 - 300, 1e-9);
}

TEST_F(Show, NoSceneWithoutAFlightToShowOrWhenTheReadingFails) {
    Tables(LeaderContest);
    Mnt("1");
    Start();
    ASSERT_EQ(Load(), QString());
    // The leader's row is gone (a writer freed it after the load).
    Write(QStringLiteral("UPDATE kvr_fly SET cnt_index = 0 WHERE cmp_index = 5 AND fly_index = 1"));
    EXPECT_FALSE(mnt::MntGetTopFlight());
    Write(QStringLiteral("UPDATE kvr_fly SET cnt_index = 1, hgh = 0 WHERE cmp_index = 5 AND "
                         "fly_index = 1 AND cnt_index = 0"));
    EXPECT_FALSE(mnt::MntGetTopFlight());
    Write(QStringLiteral("UPDATE kvr_fly SET hgh = 431 WHERE cmp_index = 5 AND fly_index = 1"));
    EXPECT_TRUE(mnt::MntGetTopFlight());
    // A damaged table: no show and no message.
    const QString msr = FindFile(Data(), QStringLiteral("KVR_MSR.DBF"));
    writeBytes(msr, readBytes(msr).left(20));
    EXPECT_FALSE(mnt::MntGetTopFlight());
    EXPECT_TRUE(messages.messages.isEmpty());
    // No leader: nothing.
    mnt::SetLeader({});
    EXPECT_FALSE(mnt::MntGetTopFlight());
}

TEST_F(Show, AContestWithoutStationsStillHasItsShow) {
    Tables([] {
        InsertContest(1);
        InsertCompetitor(1, 1, "Solo", "", 250, 1);
        InsertFlight(1, 1, 2, "OK", 250);
    });
    Mnt("1");
    Start();
    ASSERT_EQ(Load(), QString());
    const auto s = mnt::MntGetTopFlight();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->NbrStc, 0);
    EXPECT_EQ(s->flight, 2);
    EXPECT_EQ(s->NbrTrk, 17);
}

TEST_F(Show, TheFlightTakesItsFiftyOneSubSteps) {
    Tables(LeaderContest);
    Mnt("1");
    mnt::MntCtr& w = mnt::MNT_CTR();
    w.MntCtrLodForm();
    w.MntTmr.SetEnabled(false);
    double now = 0;
    ui::SetClockSource([&now] { return now += 0.01; });
    const double start = ui::Clock();
    w.MntTmrTimer();  // the end of the first pass plays the show
    const double took = ui::Clock() - start;
    // The first sub-step begins at once, each of the other 50 more than 0.07 s after the last.
    EXPECT_GT(took, (mnt::ShowSubSteps - 1) * mnt::ShowSubStepTime);
    EXPECT_LT(took, mnt::ShowSubSteps * (mnt::ShowSubStepTime + 0.03) + 0.5);
    EXPECT_EQ(w.MntTmr.Interval(), 7000);
    EXPECT_FALSE(w.ClmNamPct.Visible());
    EXPECT_FALSE(w.RecLstPct.Visible());
    // The panel on black: title, leader and altitude.
    EXPECT_TRUE(w.InfPnlPct.Visible());
    EXPECT_EQ(w.InfPnlPct.BackColor(), ui::Color(0));
}

}  // namespace
