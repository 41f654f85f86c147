// The calculator's engine on both builds: station geometry, the pair search, the pair check,
// the rating and the position check of the stations.
#include "calculator/HrEngine.h"
#include "calculator/HrState.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>

using namespace kvr::hr;

namespace {

// The default set-up of a fresh settings file, with every station at the given distance; the
// protocol goes into a temporary home.
struct Layout {
    QTemporaryDir home;
    explicit Layout(Build b, double distance = 300) {
        HrState& h = Hr();
        h = HrState{};
        h.build = b;
        h.DirHom = home.path();
        h.FlnPrt = QStringLiteral("20260101.dat");
        for (int i = 1; i <= 3; ++i) h.DstLnc[i] = distance;
        SetAngleConstants();
        ClcStcGeometry();
    }
    void Bearings(std::array<double, 3> alp, std::array<double, 3> gma) {
        for (int i = 1; i <= 3; ++i) {
            Hr().AlpApg[i] = alp[i - 1];
            Hr().GmaApg[i] = gma[i - 1];
        }
        EXPECT_EQ(ClcDuoAltitudes(), QString());
    }
};

struct FlightCase {
    const char* name;
    Build build;
    double distance;
    std::array<double, 3> alp, gma;
    int rctHrz1;                  // units of station 1's horizontal readings
    std::array<int, 3> heights;   // DuoHgh per pair
    std::array<int, 3> status;    // DuoSts per pair
    std::array<bool, 3> computed;
    int resHgh, resVtcDev, resVtcPct, resSts;
};

void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }

class Flights : public ::testing::TestWithParam<FlightCase> {};

TEST_P(Flights, PairsAndRating) {
    const FlightCase& c = GetParam();
    Layout l(c.build, c.distance);
    Hr().RctHrz[1] = c.rctHrz1;
    ClcStcGeometry();
    l.Bearings(c.alp, c.gma);
    const HrState& h = Hr();
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(h.DuoCalc[k], c.computed[k - 1]);
        EXPECT_EQ(h.DuoHgh[k], c.heights[k - 1]);
        EXPECT_EQ(h.DuoSts[k], c.status[k - 1]);
    }
    EXPECT_EQ(h.ResSts, c.resSts);
    if (c.resSts == 1) {
        EXPECT_EQ(h.ResHgh, c.resHgh);
        EXPECT_EQ(h.ResVtcDev, c.resVtcDev);
        EXPECT_EQ(h.ResVtcPct, c.resVtcPct);
    }
}

constexpr std::array<bool, 3> All{true, true, true};
constexpr std::array<int, 3> Ok{1, 1, 1};

INSTANTIATE_TEST_SUITE_P(
    Both, Flights,
    ::testing::Values(
        // Straight above the launch point, an exact whole metre on the German 0.1 grid.
        FlightCase{"German250", Build::German, 250, {0, 0, 0}, {50, 50, 50}, 90,
                   {250, 250, 250}, Ok, All, 250, 0, 0, 1},
        // The English 0.3 grid has no point at 250: 249.9.
        FlightCase{"English250", Build::English, 250, {0, 0, 0}, {50, 50, 50}, 90,
                   {249, 249, 249}, Ok, All, 249, 0, 0, 1},
        FlightCase{"German240", Build::German, 240, {0, 0, 0}, {50, 50, 50}, 90,
                   {240, 240, 240}, Ok, All, 240, 0, 0, 1},
        FlightCase{"English240", Build::English, 240, {0, 0, 0}, {50, 50, 50}, 90,
                   {240, 240, 240}, Ok, All, 240, 0, 0, 1},
        // The apogee straight behind station 1: no half-circle error for the pair 1/2.
        FlightCase{"GermanBehindStation1", Build::German, 250, {180, 36.79, -36.79},
                   {71.43, 29.08, 29.08}, 90, {270, 270, 270}, Ok, All, 270, 0, 0, 1},
        // Station 3 without a vertical bearing: the pair 1/2 alone decides.
        FlightCase{"GermanOneVerticalZero", Build::German, 250, {0, 0, 0}, {50, 50, 0}, 90,
                   {250, 0, 0}, {1, 0, 0}, {true, false, false}, 250, 0, 0, 1},
        FlightCase{"EnglishOneVerticalZero", Build::English, 250, {0, 0, 0}, {50, 50, 0}, 90,
                   {249, 0, 0}, {1, 0, 0}, {true, false, false}, 249, 0, 0, 1},
        FlightCase{"GermanNoVertical", Build::German, 250, {0, 0, 0}, {0, 0, 0}, 90,
                   {0, 0, 0}, {0, 0, 0}, {false, false, false}, 0, 0, 0, 0},
        // Every station looking away from the site: the lines part at once.
        FlightCase{"GermanDiverging", Build::German, 300, {180, 180, 180}, {50, 50, 50}, 90,
                   {0, 0, 0}, {0, 0, 0}, All, 0, 0, 0, 0},
        FlightCase{"EnglishDiverging", Build::English, 300, {180, 180, 180}, {50, 50, 50}, 90,
                   {0, 0, 0}, {0, 0, 0}, All, 0, 0, 0, 0},
        // Stations 1 and 2 looking steeply at each other: still approaching at the top.
        FlightCase{"GermanNearParallel", Build::German, 300, {-30, 30, 0}, {99.9, 99.9, 0}, 90,
                   {0, 0, 0}, {0, 0, 0}, {true, false, false}, 0, 0, 0, 0},
        FlightCase{"EnglishNearParallel", Build::English, 300, {-30, 30, 0}, {99.9, 99.9, 0},
                   90, {0, 0, 0}, {0, 0, 0}, {true, false, false}, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Engine, AnUnevenLayoutWorkedByHand) {
    // Stations at 280, 310 and 295 m with angles that leave the circle 1 off; the bearings of
    // a point near (60, 187, -25) with station 3's vertical one read 2 gon low. Worked apart
    // from this code: pairs at 187.2, 178.2 and 178.9 m, the mean 181.43, the deviation 3.7.
    Layout l(Build::German);
    HrState& h = Hr();
    const double dst[] = {280, 310, 295};
    const float lft[] = {31, 29.5f, 30}, rgt[] = {-29, -30.5f, -31};
    for (int i = 1; i <= 3; ++i) {
        h.DstLnc[i] = dst[i - 1];
        h.LftHrz[i] = lft[i - 1];
        h.RgtHrz[i] = rgt[i - 1];
    }
    ClcStcGeometry();
    EXPECT_EQ(h.DifCrc, 1);
    l.Bearings({-11.1, 2.3, 8.6}, {34.5, 41.4, 30.0});
    const int heights[] = {187, 178, 178}, hrz[] = {0, 1, 1};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(h.DuoHgh[k], heights[k - 1]);
        EXPECT_EQ(h.DuoHrzErr[k], hrz[k - 1]);
        EXPECT_EQ(h.DuoVtcErr[k], 0);
        EXPECT_EQ(h.DuoSts[k], 1);
    }
    EXPECT_EQ(h.ResHgh, 181);
    EXPECT_EQ(h.ResVtcDev, 3);
    EXPECT_EQ(h.ResVtcPct, 1);
    EXPECT_EQ(h.ResSts, 1);
}

TEST(Engine, AtTheTopOfTheSearchThePairIsZeroAndNotOk) {
    Layout l(Build::German);
    l.Bearings({-30, 30, 0}, {99.9, 99.9, 0});
    const HrState& h = Hr();
    EXPECT_EQ(h.DuoXxx[1], 0);
    EXPECT_EQ(h.DuoZzz[1], 0);
    EXPECT_EQ(h.DuoHrzErr[1], 0);
    EXPECT_EQ(h.DuoVtcErr[1], 0);
}

TEST(Engine, TheRatingAllowsTenPerCentAndNotEleven) {
    struct Case {
        std::array<double, 3> heights;
        int pct, sts;
    };
    for (const Case& c : {Case{{100, 100, 125}, 10, 1}, Case{{100, 100, 130}, 11, 0},
                          Case{{0.4, 0.5, 0.6}, 0, 1}}) {
        Layout l(Build::German);
        HrState& h = Hr();
        for (int k = 1; k <= 3; ++k) {
            h.DuoHgh[k] = c.heights[k - 1];
            h.DuoSts[k] = 1;
        }
        RateFlight();
        EXPECT_EQ(h.ResVtcPct, c.pct) << c.heights[2];
        EXPECT_EQ(h.ResSts, c.sts) << c.heights[2];
    }
}

TEST(Engine, TheCircleDifferenceIsBroughtIntoOneTurn) {
    // The change of station 1's left angle (degrees) and the difference it leaves.
    for (auto [delta, dif] : std::initializer_list<std::pair<float, int>>{
             {0, 0}, {2.7f, 3}, {-2.7f, -3}, {720, 0}, {-720 + 2.7f, 3}, {180.36f, 200},
             {-180, 200}, {180.9f, -199}}) {
        Layout l(Build::German);
        Hr().LftHrz[1] = 30 + delta;
        ClcStcGeometry();
        EXPECT_EQ(Hr().DifCrc, dif) << delta;
    }
}

TEST(Engine, DefaultGeometryClosesTheCircle) {
    Layout l(Build::English);
    const HrState& h = Hr();
    EXPECT_EQ(h.DifCrc, 0);
    EXPECT_EQ(h.HrzDst[2], 300);
    EXPECT_NEAR(h.StcXxx[2], 259.8, 0.1);
    EXPECT_NEAR(h.StcZzz[2], -150, 1e-9);
    EXPECT_NEAR(h.StcXxx[3], -259.8, 0.1);
}

TEST(Engine, PositionCheckOfTheStations) {
    {
        Layout l(Build::German);
        EXPECT_EQ(CheckStations(), QString());
    }
    {
        Layout l(Build::German);
        Hr().DstLnc[3] = 400;  // station 3 further out than its neighbours' bearings say
        ClcStcGeometry();
        EXPECT_TRUE(CheckStations().startsWith(
            QString::fromUtf8("Die Peilungen für die MeßStation 3 ergeben eine unzulässige")))
            << qPrintable(CheckStations());
    }
    {
        Layout l(Build::German);
        Hr().LftHrz[1] = 40;  // the circle no longer closes
        ClcStcGeometry();
        EXPECT_TRUE(CheckStations().startsWith(
            QString::fromUtf8("Die Werte der PositionsWinkel der MeßStationen weichen um mehr 5")));
    }
    {
        // All stations on one spot: no tolerance, a clear refusal and no division.
        Layout l(Build::English, 0.4);
        EXPECT_EQ(CheckStations(),
                  QStringLiteral("Data for Station 3 are critical. Please verify data and repeat "
                                 "measures if nessesary."));
    }
}

TEST(Engine, TypedNumbersAreNormalisedToADecimalComma) {
    for (auto [in, out] : std::initializer_list<std::pair<const char*, const char*>>{
             {"12,5", "12,5"}, {"12.5", "12,5"}, {",5", "0,5"}, {" 30", "30"}, {"-,5", "-,5"},
             {"abc", "0"}, {"", "0"}, {"90,0", "90"}, {"1,2,3", "1,2"}}) {
        EXPECT_EQ(FmtDecComma(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    }
    EXPECT_EQ(ReadTyped(QStringLiteral("12,5")), 12.5);
    EXPECT_EQ(ReadTyped(QStringLiteral("- -")), 0);
}

}  // namespace
