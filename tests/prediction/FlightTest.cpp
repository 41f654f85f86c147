// The flight simulation: the tables of a known one-stage flight, the phases of a two-stage
// flight, the flights that end early, and the launch check that keeps input inside its bounds.
#include "prediction/AscFlight.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace kvr;

namespace {

QString Samples(int n, int mN) {
    QString t;
    for (int i = 0; i < n; ++i) t += QStringLiteral(" %1 ").arg(mN);
    return t + QStringLiteral(" [mN per 0.01 sec]");
}

// One stage of 40 g without drag; 50 samples of 5000 mN, delay 2 s, 20/10/8 g.
AscStages OwnCase() {
    AscStages m;
    m.NbrStg = 1;
    m.WgtStg[1] = 40;
    m.CwwStg[1] = 0;
    m.EngStg[1] = QStringLiteral("T5-2");
    m.TimWrkStg[1] = 0.5f;
    m.DiaImpStg[1] = 2.5f;
    m.TimDlyStg[1] = 2;
    m.EngWgtStg[1] = 20;
    m.PrpWgtStg[1] = 10;
    m.EmtWgtStg[1] = 8;
    m.PwrDiaStg[1] = Samples(50, 5000);
    return m;
}

}  // namespace

TEST(Flight, TheOwnCaseRowByRow) {
    AscFlight f;
    f.AscMdlClcFlight(OwnCase(), 0.01);
    EXPECT_EQ(f.PreRoll, 2);
    EXPECT_EQ(f.NbrWrk[1], 50);
    EXPECT_EQ(f.NbrDly[1], 200);
    EXPECT_EQ(f.NbrFir[1], 0);
    EXPECT_EQ(f.Rows(), 349);
    // The pre-roll stores nothing; row 3 is the first step from 25 m/s at height 0.
    EXPECT_EQ(f.HghFly(2, 1), 0);
    EXPECT_NEAR(f.HghFly(3, 1), 0.25370, 5e-6);
    EXPECT_NEAR(f.VelFly(3, 1), 25.74083, 5e-6);
    EXPECT_EQ(std::floor(f.HghFly(250, 1)), 129);  // the ejection row
    EXPECT_EQ(f.StgApg, 0);
    EXPECT_EQ(f.NbrCst, 454);
    EXPECT_NEAR(f.HghCst[454], 230.62, 0.005);
    EXPECT_LE(f.VelCst[454], 0);
    EXPECT_GT(f.VelCst[453], 0);
    EXPECT_FALSE(f.BelowGround);
}

TEST(Flight, MassAfterTheBurnAndAfterTheDelay) {
    // The mass shows in the first step of the next phase: a = -9.81 - D/m with drag 1.
    AscStages m = OwnCase();
    m.CwwStg[1] = 1;
    AscFlight f;
    f.AscMdlClcFlight(m, 0.01);
    const auto accel = [&](int r, int s) {
        const double v0 = f.VelFly(r - 1, s), v1 = f.VelFly(r, s);
        return std::pair{(v1 - v0) / 0.01, v0};
    };
    auto [a1, v1] = accel(51, 1);
    EXPECT_NEAR(a1, -9.81 - v1 * std::fabs(v1) / 50.0, 1e-6);  // 60 - 10 g propellant
    // The delay charge burns away 2 g over the delay; the coast goes on with 48 g.
    ASSERT_GT(f.NbrCst, 1);
    const double v0 = f.VelFly(250, 1), vc = f.VelCst[1];
    EXPECT_NEAR((vc - v0) / 0.01, -9.81 - v0 * v0 / 48.0, 1e-6);
}

TEST(Flight, TwoStagesWithFireDelayAndTheApogeeInAPhase) {
    AscStages m = OwnCase();
    m.NbrStg = 2;
    m.WgtStg[2] = 20;
    m.CwwStg[2] = 0.01f;
    m.TimWrkStg[2] = 0.3f;
    m.DiaImpStg[2] = 1.5f;
    m.TimDlyStg[2] = 9;
    m.EngWgtStg[2] = 20;
    m.PrpWgtStg[2] = 10;
    m.EmtWgtStg[2] = 8;
    m.PwrDiaStg[2] = Samples(30, 5000);
    m.TimDlyStg[1] = 0.2f;
    m.DlyStg[2] = 0.3f;
    m.DlyStg[3] = 5;  // a third stage the model no longer has: no effect
    AscFlight f;
    f.AscMdlClcFlight(m, 0.01);
    EXPECT_EQ(f.NbrWrk[1], 50);
    EXPECT_EQ(f.NbrDly[1], 20);
    EXPECT_EQ(f.NbrFir[1], 30);
    EXPECT_EQ(f.NbrFir[2], 0);
    EXPECT_EQ(f.Rows(), 99 + 930);
    // Stage 2 starts at the height and speed where stage 1's fire delay ended.
    const double h0 = f.HghFly(100, 1), v0 = f.VelFly(100, 1);
    const double a = (5000 - 9.81 * 40 - 0.01 * v0 * v0) / 40;
    EXPECT_NEAR(f.HghFly(1, 2), h0 + (v0 + a * 0.005) * 0.01, 1e-9);
    // The long delay of the top stage holds the apogee; no final coast then.
    EXPECT_EQ(f.StgApg, 2);
    EXPECT_GT(f.RowApg, 30);
    EXPECT_LE(f.VelFly(f.RowApg, 2), 0);
    EXPECT_GT(f.VelFly(f.RowApg - 1, 2), 0);
    EXPECT_LT(f.VelFly(f.RowApg + 1, 2), f.VelFly(f.RowApg, 2));
    EXPECT_EQ(f.NbrCst, 0);
}

TEST(Flight, EndsBelowGroundAndKeepsWhatWasStored) {
    // One strong sample, then nothing for 11 s: the model rises from 25 m/s and falls back.
    AscStages m = OwnCase();
    m.TimWrkStg[1] = 11;
    m.PwrDiaStg[1] = QStringLiteral(" 10000 ") + Samples(1099, 0);
    AscFlight f;
    f.AscMdlClcFlight(m, 0.01);
    EXPECT_EQ(f.PreRoll, 1);  // 10000 mN ends the pre-roll after one sample
    EXPECT_TRUE(f.BelowGround);
    EXPECT_GT(f.HghFly(255, 1), 25);
    EXPECT_GT(f.HghFly(505, 1), 0);
    EXPECT_EQ(f.HghFly(520, 1), 0);
    EXPECT_EQ(f.HghFly(1101, 1), 0);  // the delay never ran
    EXPECT_EQ(f.NbrCst, 0);
}

TEST(Flight, ReadsThrustSamplesTokenByTokenUpToTheFirstNonNumber) {
    struct Case {
        const char* text;
        std::vector<int32_t> samples;
    };
    const Case cases[] = {
        {" 120  450  [mN per 0.01 sec]", {120, 450}},
        {"-5  7  ", {-5, 7}},
        {" 1 2 3x 4", {1, 2}},
        {" 1 2 99999999999 4", {1, 2}},  // beyond 32 bits
        {" 1.5 2", {}},
        {" +3 -0 2147483647 -2147483648 2147483648", {3, 0, 2147483647, -2147483648}},
        {"  7", {7}},
        {"-", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadPwrDia(QString::fromLatin1(c.text)), c.samples) << c.text;
}

TEST(Flight, TheLaunchCheckRefusesWhatCannotBeFlown) {
    struct Case {
        const char* what;
        void (*change)(AscStages&);
        int refused;
    };
    const Case cases[] = {
        {"sound", [](AscStages&) {}, 0},
        {"no impulse", [](AscStages& m) { m.DiaImpStg[1] = 0; }, 1},
        {"short curve", [](AscStages& m) { m.PwrDiaStg[1] = Samples(49, 5000); }, 1},
        {"below 100 mN s", [](AscStages& m) { m.PwrDiaStg[1] = Samples(50, 150); }, 1},
        {"no mass after burnout",
         [](AscStages& m) { m.WgtStg[1] = -10; }, 1},
        {"delay over 16-bit steps", [](AscStages& m) { m.TimDlyStg[1] = 400; }, 1},
        {"second stage without samples",
         [](AscStages& m) {
             m.NbrStg = 2;
             m.WgtStg[2] = 10;
             m.TimWrkStg[2] = 0.1f;
             m.DiaImpStg[2] = 1;
             m.EngWgtStg[2] = 5;
             m.PrpWgtStg[2] = 2;
             m.EmtWgtStg[2] = 2;
         },
         2},
    };
    for (const Case& c : cases) {
        AscStages m = OwnCase();
        c.change(m);
        EXPECT_EQ(AscLaunchRefusal(m, 0.01), c.refused) << c.what;
    }
}

TEST(Flight, ANonFiniteStepEndsTheFlight) {
    AscStages m = OwnCase();
    m.CwwStg[1] = std::numeric_limits<float>::infinity();
    AscFlight f;
    f.AscMdlClcFlight(m, 0.01);
    EXPECT_TRUE(f.BelowGround);
    EXPECT_EQ(f.NbrCst, 0);
}
