// The altitude of one flight: pair search, pair check, highest and lowest pair, flight status,
// and what is stored in kvr_fly, kvr_clc and the competitor arrays.
#include "FlightFixture.h"

#include "core/Globals.h"
#include "flights/AltitudeCalc.h"
#include "flights/FlightReadings.h"
#include "results/CompetitorArrays.h"
#include "stations/StationArrays.h"

#include <cmath>

namespace kvr::test {
namespace {

class Altitude : public FlightDb {};

QStringList PairStatuses() {
    QStringList s;
    for (int p = 1; p < int(StsDuo.size()); ++p) s << StsDuo[size_t(p)];
    return s;
}

TEST_F(Altitude, RingOfFourWithTheApogeeStraightAbove) {
    PlaceRing();
    AimAll(0, 300, 0);
    SetCompetitors({7});
    FlyClcAltitude(1, 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();

    for (int p = 1; p <= 6; ++p) {
        EXPECT_EQ(HghDuo[size_t(p)], 300) << p;
        EXPECT_EQ(XxxDuo[size_t(p)], 0) << p;
        EXPECT_EQ(ZzzDuo[size_t(p)], 0) << p;
    }
    EXPECT_EQ(PairStatuses(), QStringList({"MX", "MN", "OK", "OK", "OK", "OK"}));

    Row fly = FlyRow(7, 2);
    EXPECT_EQ(fly["xxx"], db::Value(0));
    EXPECT_EQ(fly["zzz"], db::Value(0));
    EXPECT_EQ(fly["hgh"], db::Value(300));
    EXPECT_EQ(fly["err"], db::Value(0));
    EXPECT_EQ(fly["sts"], db::Value("OK"));
    EXPECT_TRUE(fly["xxx_obs"].isNull());

    auto clc = ClcRows(7, 2);
    ASSERT_EQ(clc.size(), 6u);
    const int pairs[6][2] = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
    const char* sts[6] = {"MX", "MN", "OK", "OK", "OK", "OK"};
    for (int p = 0; p < 6; ++p) {
        EXPECT_EQ(clc[size_t(p)]["st1_index"], db::Value(pairs[p][0]));
        EXPECT_EQ(clc[size_t(p)]["st2_index"], db::Value(pairs[p][1]));
        EXPECT_EQ(clc[size_t(p)]["hgh"], db::Value(300));
        EXPECT_EQ(clc[size_t(p)]["hrz_err"], db::Value(0));
        EXPECT_EQ(clc[size_t(p)]["vtc_err"], db::Value(0));
        EXPECT_EQ(clc[size_t(p)]["sts"], db::Value(sts[p]));
    }
    EXPECT_EQ(HghCmp(2, 1), 300);
    EXPECT_EQ(ErrCmp(2, 1), 0);
    EXPECT_EQ(StsCmp(2, 1), "OK");
}

TEST_F(Altitude, MixedDegreeAndGonStationsGiveTheSameRing) {
    PlaceRing(100, 100);
    AimAll(0, 300, 0);
    EXPECT_GT(VtcAng[2], 79.5f);  // gon
    FlightOutcome out = FlyClcCompute();
    EXPECT_EQ(out.sts, "OK");
    EXPECT_EQ(out.hgh, 300);
    EXPECT_EQ(PairStatuses(), QStringList({"MX", "MN", "OK", "OK", "OK", "OK"}));
}

// Two stations opposite each other, both turned 3 degrees (3.33 gon) the same way: the pair
// point stays above the launch point and each station's horizontal error is that angle. The
// pair's error is their mean in the units of the second station. Turned 3.5 degrees the other
// way, station 2's bearing lies at 356.5 degrees and the point due north of it at 0: its error
// is 3.5 degrees across north, not 356.5.
TEST_F(Altitude, PairErrorsAreInTheUnitsOfTheSecondStation) {
    struct Case {
        int rct1, rct2;
        float hrz1, hrz2;
        int hrzDuo;
    } cases[] = {{90, 100, 3.0f, 3.33f, 3}, {100, 90, 3.33f, 3.0f, 2}, {90, 90, -3.5f, -3.5f, 3}};
    HrzErr = VtcErr = 100;
    MinDuo = 1;
    for (const Case& c : cases) {
        PlaceStation(1, 0, 100, 0, c.rct1, c.rct1);
        PlaceStation(2, 180, 100, 0, c.rct2, c.rct2);
        AimAt(1, 0, 300.3, 0);
        AimAt(2, 0, 300.3, 0);
        HrzAng[1] = c.hrz1;
        HrzAng[2] = c.hrz2;
        FlightOutcome out = FlyClcCompute();
        EXPECT_EQ(StsDuo[1], "OK");
        EXPECT_EQ(XxxDuo[1], 0);
        EXPECT_EQ(ZzzDuo[1], 0);
        EXPECT_EQ(HrzDuo[1], c.hrzDuo) << c.rct2 << " " << c.hrz2;
        EXPECT_EQ(out.sts, "OK");
    }
}

// Three stations at uneven heights, worked by hand: the search of each pair starts at its
// higher station's height, which decides the pair points and heights below (from the lower
// station they would be (21, -32), (23, -36), (24, -35); from 0 pair (1,3) would be 259 m).
// The heights are what the station geometry makes of the readings toward the launch point,
// typed with two decimals: 2.30, -2.98 and 5.11 m. Station 2 reads in gon.
TEST_F(Altitude, StationsAtUnevenHeightsWorkedByHand) {
    auto height = [](int dst, float vtcLnc, int rct) {
        return dst * std::sin(-PiHalf * double(vtcLnc) / rct);
    };
    PlaceStation(1, 0, 150, height(150, -0.88f, 90));
    PlaceStation(2, 120, 200, height(200, 0.95f, 100), 100, 100);
    PlaceStation(3, 240, 120, height(120, -2.44f, 90));
    const float readings[3][2] = {{-6.34f, 54.20f}, {-6.05f, 64.00f}, {19.90f, 62.51f}};
    for (int k = 1; k <= 3; ++k) {
        HrzAng[k] = readings[k - 1][0];
        VtcAng[k] = readings[k - 1][1];
    }
    const int hgh[3] = {257, 258, 254}, xxx[3] = {22, 23, 24}, zzz[3] = {-32, -35, -35};
    const int hrz[3] = {0, 0, 1};

    struct Case {
        const char* name;
        int nbrIgn, hrzErr;
        QStringList pairs;
        int xxx, zzz, hgh;
    } cases[] = {
        {"all pairs in the mean", 5, 2, {"OK", "OK", "OK"}, 23, -34, 256},
        {"highest and lowest left out", 3, 2, {"OK", "MX", "MN"}, 22, -32, 257},
        // Means of 22.5 and -33.5 are cut toward zero.
        {"pair (2,3) off by one unit", 5, 0, {"OK", "OK", "NC"}, 22, -33, 257},
    };
    MinDuo = 2;
    SetCompetitors({17});
    for (bool stepwise : {false, true}) {
        FlyStepwiseSearch = stepwise;
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (stepwise ? ", stepwise" : "");
            NbrIgn = c.nbrIgn;
            HrzErr = c.hrzErr;
            FlyClcAltitude(1, 1);
            EXPECT_EQ(PairStatuses(), c.pairs) << name;
            for (int p = 1; p <= 3; ++p) {
                EXPECT_EQ(HghDuo[size_t(p)], hgh[p - 1]) << name << " pair " << p;
                EXPECT_EQ(XxxDuo[size_t(p)], xxx[p - 1]) << name << " pair " << p;
                EXPECT_EQ(ZzzDuo[size_t(p)], zzz[p - 1]) << name << " pair " << p;
                EXPECT_EQ(HrzDuo[size_t(p)], hrz[p - 1]) << name << " pair " << p;
                EXPECT_EQ(VtcDuo[size_t(p)], 0) << name << " pair " << p;
            }
            auto clc = ClcRows(17, 1);
            ASSERT_EQ(clc.size(), 3u) << name;
            for (int p = 1; p <= 3; ++p) {
                EXPECT_EQ(clc[size_t(p - 1)]["hgh"], db::Value(hgh[p - 1])) << name;
                EXPECT_EQ(clc[size_t(p - 1)]["hrz_err"], db::Value(hrz[p - 1])) << name;
                EXPECT_EQ(clc[size_t(p - 1)]["sts"], db::Value(c.pairs[p - 1])) << name;
            }
            Row fly = FlyRow(17, 1);
            EXPECT_EQ(fly["xxx"], db::Value(c.xxx)) << name;
            EXPECT_EQ(fly["zzz"], db::Value(c.zzz)) << name;
            EXPECT_EQ(fly["hgh"], db::Value(c.hgh)) << name;
            EXPECT_EQ(fly["err"], db::Value(0)) << name;
            EXPECT_EQ(fly["sts"], db::Value("OK")) << name;
            EXPECT_EQ(HghCmp(1, 1), c.hgh) << name;
        }
    }
    FlyStepwiseSearch = false;
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// Both stations of a pair opposite each other aim at the point `meet` m straight above the
// launch point, so the bearing lines cross there.
TEST_F(Altitude, SearchOfOnePair) {
    struct Case {
        const char* name;
        double meet;     // where the lines cross
        float hrz;       // both horizontal readings
        const char* sts;
        double hgh;
    } cases[] = {
        {"ends between grid points: height cut", 312.6, 0, "OK", 312},
        {"ends at 313.5: cut, not rounded to even", 313.6, 0, "OK", 313},
        {"minimum within a metre of the station", 0.7, 0, "NC", 0},
        {"minimum just over a metre up", 1.2, 0, "OK", 1},
        {"lines part at once", 300, 180, "NC", 0},
        {"nearly parallel lines meet too high", 60000, 0, "NC", 0},
    };
    MinDuo = 1;
    PlaceStation(1, 0, 100);
    PlaceStation(2, 180, 100);
    for (const Case& c : cases) {
        const float vtc = float(std::atan(c.meet / 100) * 90 / PiHalf);
        HrzAng[1] = HrzAng[2] = c.hrz;
        VtcAng[1] = VtcAng[2] = vtc;
        FlyClcCompute();
        EXPECT_EQ(StsDuo[1], c.sts) << c.name;
        EXPECT_EQ(HghDuo[1], c.hgh) << c.name;
        if (QString(c.sts) == "NC") {
            EXPECT_EQ(XxxDuo[1], 0) << c.name;
            EXPECT_EQ(HrzDuo[1], 0) << c.name;
            EXPECT_EQ(VtcDuo[1], 0) << c.name;
        }
    }
    // The climb of nearly parallel lines ends at the highest storable height.
    const float vtc = float(std::atan(60000.0 / 100) * 90 / PiHalf);
    VtcAng[1] = VtcAng[2] = vtc;
    HrzAng[1] = HrzAng[2] = 0;
    FlyClcCompute();
    const PairSearch s = FlySrcPair(1, 2);
    EXPECT_FALSE(s.accepted);
    EXPECT_LE(s.steps, 65535);
}

// Two stations 1 km west of the launch point see the apogee low over the horizon: along their
// bearing lines half a step of height moves the pair point by 1.7 m. The lines meet at 300.2 m,
// so the search ends at 300 and the point is the one at 300.5.
TEST_F(Altitude, PairPointIsTakenAtTheStepThatEndedTheSearch) {
    for (int k : {1, 2}) {
        XxxStc[k] = -1000;
        ZzzStc[k] = k == 1 ? 100 : -100;
        AzmStc[k] = std::atan2(XxxStc[k], ZzzStc[k]);
        HrzRct[k] = VtcRct[k] = 90;
        const double dx = 0 - XxxStc[k], dz = 0 - ZzzStc[k];
        HrzAng[k] = float((std::atan2(dx, dz) - AzmStc[k] - Pi) * 90 / PiHalf);
        VtcAng[k] = float(std::atan2(300.2, std::hypot(dx, dz)) * 90 / PiHalf);
    }
    LstStcCtr.NbrRec = 2;
    NbrDuo = 1;
    MinDuo = 1;
    const FlightOutcome out = FlyClcCompute();
    EXPECT_EQ(HghDuo[1], 300);
    EXPECT_EQ(XxxDuo[1], 1);  // -1 at 300 m
    EXPECT_EQ(ZzzDuo[1], 0);
    EXPECT_EQ(out.xxx, 1);
    EXPECT_EQ(out.hgh, 300);
}

// Two stations south of the launch point look due north (bearing exactly 0), so each line
// keeps its x exactly and the pair point's x is the midpoint of the two stations' x, a half.
TEST_F(Altitude, PairPointsAreRoundedHalfToEven) {
    struct Case {
        double x1, x2, xxx;
    } cases[] = {{2, 3, 2}, {3, 4, 4}, {-4, -3, -4}};
    LstStcCtr.NbrRec = 2;
    NbrDuo = 1;
    MinDuo = 1;
    for (const Case& c : cases) {
        for (int k : {1, 2}) {
            XxxStc[k] = k == 1 ? c.x1 : c.x2;
            ZzzStc[k] = -100.0 * k;
            AzmStc[k] = -Pi;
            HrzRct[k] = VtcRct[k] = 90;
            HrzAng[k] = 0;
            VtcAng[k] = float(std::atan2(300, 100.0 * k) * 90 / PiHalf);
        }
        const FlightOutcome out = FlyClcCompute();
        EXPECT_EQ(StsDuo[1], "OK") << c.x1;
        EXPECT_EQ(HghDuo[1], 300) << c.x1;
        EXPECT_EQ(XxxDuo[1], c.xxx) << c.x1;
        EXPECT_EQ(out.xxx, c.xxx) << c.x1;
    }
}

TEST_F(Altitude, ReadingsBeyondTheZenithAreFolded) {
    PlaceRing(100, 100);
    for (int k : {1, 3}) HrzRct[k] = VtcRct[k] = 100;
    AimAll(0, 300, 0);
    FlyClcCompute();
    const auto heights = HghDuo;
    const QStringList sts = PairStatuses();

    // Station 1 read over the top: 200 - v with the horizontal reading turned by 200 gon.
    VtcAng[1] = 200 - VtcAng[1];
    HrzAng[1] = HrzAng[1] + 200;
    FlyClcCompute();
    EXPECT_EQ(HghDuo, heights);
    EXPECT_EQ(PairStatuses(), sts);

    // Exactly two right angles is no reading.
    VtcAng[1] = 200;
    FlyClcCompute();
    EXPECT_EQ(PairStatuses(), QStringList({"TL", "TL", "TL", "OK", "OK", "OK"}));
}

// Horizontal readings are reduced to one turn however far they lie: a station that is 30
// degrees off makes its pairs "NC" whether its reading is 30, 750 (two turns on) or -690, and
// exact readings with two turns added give the same flight.
TEST_F(Altitude, HorizontalReadingsAnyTurnsAway) {
    PlaceRing();
    AimAll(0, 300, 0);
    FlyClcCompute();
    const auto heights = HghDuo;

    for (int k = 1; k <= 4; ++k) AimAt(k, 0, 300, 0, 2);
    EXPECT_GT(HrzAng[4], 700.f);
    FlightOutcome out = FlyClcCompute();
    EXPECT_EQ(HghDuo, heights);
    EXPECT_EQ(out.hgh, 300);

    AimAll(0, 300, 0);
    HrzAng[4] += 30;
    FlyClcCompute();
    const QStringList off = PairStatuses();
    for (int p : {3, 5, 6}) EXPECT_EQ(off[p - 1], "NC") << p;  // the pairs of station 4
    const auto offHeights = HghDuo;
    for (float turns : {720.f, -720.f}) {
        AimAll(0, 300, 0);
        HrzAng[4] += 30 + turns;
        FlyClcCompute();
        EXPECT_EQ(PairStatuses(), off) << turns;
        EXPECT_EQ(HghDuo, offHeights) << turns;
    }
}

TEST_F(Altitude, ValidPairsAgainstMinDuoAndNbrIgn) {
    struct Case {
        const char* name;
        int stations;  // stations 1..stations have readings, the others none
        int minDuo, nbrIgn;
        const char* sts;
        QStringList pairs;
        float off3 = 0;  // station 3 turned that far: its pair with station 1 is "NC"
    } cases[] = {
        {"six pairs, MinDuo reached", 4, 6, 5, "OK", {"MX", "MN", "OK", "OK", "OK", "OK"}},
        {"six pairs, MinDuo missed", 4, 7, 5, "TL", {"OK", "OK", "OK", "OK", "OK", "OK"}},
        {"six pairs, NbrIgn reached", 4, 3, 6, "OK", {"MX", "MN", "OK", "OK", "OK", "OK"}},
        {"six pairs, NbrIgn missed", 4, 3, 7, "OK", {"OK", "OK", "OK", "OK", "OK", "OK"}},
        {"one pair, NbrIgn 1", 2, 1, 1, "OK", {"OK", "TL", "TL", "TL", "TL", "TL"}},
        {"three pairs, NbrIgn 2", 3, 1, 2, "OK", {"MX", "MN", "TL", "OK", "TL", "TL"}},
        {"two pairs, NbrIgn 2", 3, 1, 2, "OK", {"OK", "NC", "TL", "OK", "TL", "TL"}, 7},
        {"two pairs, NbrIgn 1", 3, 2, 1, "OK", {"OK", "NC", "TL", "OK", "TL", "TL"}, 7},
    };
    PlaceRing();
    SetCompetitors({1});
    for (const Case& c : cases) {
        MinDuo = c.minDuo;
        NbrIgn = c.nbrIgn;
        ResetFlightReadings();
        for (int k = 1; k <= c.stations; ++k) AimAt(k, 0, 300, 0);
        HrzAng[3] += c.off3;
        FlyClcAltitude(1, 1);
        EXPECT_EQ(PairStatuses(), c.pairs) << c.name;
        EXPECT_EQ(StsCmp(1, 1), c.sts) << c.name;
        Row fly = FlyRow(1, 1);
        if (QString(c.sts) == "TL") {
            EXPECT_TRUE(fly["hgh"].isNull()) << c.name;
            EXPECT_EQ(HghCmp(1, 1), 0) << c.name;
        } else {
            // The mean of the pairs still "OK": with two valid pairs both of them.
            double sum = 0;
            int q = 0;
            for (int p = 1; p <= 6; ++p)
                if (StsDuo[size_t(p)] == "OK") sum += HghDuo[size_t(p)], ++q;
            const int hgh = int(sum / q);
            EXPECT_EQ(hgh, c.off3 ? 291 : 300) << c.name;
            EXPECT_EQ(fly["hgh"], db::Value(hgh)) << c.name;
            EXPECT_EQ(HghCmp(1, 1), hgh) << c.name;
        }
        // The stored pairs follow every calculation of the same flight.
        QStringList stored;
        for (Row& r : ClcRows(1, 1)) stored << r["sts"].toString();
        EXPECT_EQ(stored, c.pairs) << c.name;
    }
    EXPECT_TRUE(messages.isEmpty());
}

// Station 1 aims higher than the others: its pairs disagree, the mean leaves out the highest
// and the lowest pair, and the deviation decides between "OK" and "NC" at HghErr.
TEST_F(Altitude, DeviationAgainstHghErr) {
    PlaceRing();
    AimAll(0, 300, 0);
    AimAt(1, 0, 330, 0);
    HrzErr = VtcErr = 50;
    HghErr = 1000;
    FlightOutcome out = FlyClcCompute();
    ASSERT_EQ(out.sts, "OK");
    double sum = 0, dev = 0;
    int q = 0;
    for (int p = 1; p <= 6; ++p)
        if (StsDuo[size_t(p)] == "OK") sum += HghDuo[size_t(p)], ++q;
    ASSERT_EQ(q, 4);
    EXPECT_EQ(out.hgh, std::trunc(sum / q));
    for (int p = 1; p <= 6; ++p)
        if (StsDuo[size_t(p)] == "OK") dev += std::fabs(out.hgh - HghDuo[size_t(p)]);
    EXPECT_EQ(out.err, std::trunc(100 * (dev / q) / out.hgh));
    ASSERT_GT(out.err, 0);

    HghErr = int(out.err);
    EXPECT_EQ(FlyClcCompute().sts, "OK");
    HghErr = int(out.err) - 1;
    EXPECT_EQ(FlyClcCompute().sts, "NC");

    SetCompetitors({3});
    FlyClcAltitude(1, 1);
    Row fly = FlyRow(3, 1);
    EXPECT_EQ(fly["sts"], db::Value("NC"));
    EXPECT_EQ(fly["hgh"], db::Value(int(out.hgh)));
    EXPECT_EQ(fly["err"], db::Value(int(out.err)));
    EXPECT_EQ(HghCmp(1, 1), out.hgh);
    EXPECT_EQ(StsCmp(1, 1), "NC");
}

// Stations 50 m below the launch point see an apogee at its level: the mean height is 0 while
// the pairs scatter, and a deviation in per cent of 0 m is taken as 0.
TEST_F(Altitude, MeanHeightOfZeroHasNoDeviation) {
    for (int k = 1; k <= 4; ++k) PlaceStation(k, 90.0 * (k - 1), 100, -50);
    AimAll(0, 0.2, 0);
    AimAt(1, 0, 2.5, 0);
    HrzErr = VtcErr = 50;
    MinDuo = 3;
    NbrIgn = 7;
    const FlightOutcome out = FlyClcCompute();
    bool scatter = false;
    for (int p = 1; p <= 6; ++p) scatter = scatter || HghDuo[size_t(p)] != 0;
    EXPECT_TRUE(scatter);
    EXPECT_EQ(out.hgh, 0);
    EXPECT_EQ(out.err, 0);
    EXPECT_EQ(out.sts, "OK");
    SetCompetitors({2});
    FlyClcAltitude(1, 1);
    EXPECT_EQ(FlyRow(2, 1)["err"], db::Value(0));
    EXPECT_TRUE(messages.isEmpty());
}

// Two stations at the launch point's level see the apogee 400 m up, two stations 500 m below
// it see one 398 m down, and no pair across the groups is accepted: the mean is 1 m, the
// deviation 39900 % is held at 32767 and stored.
TEST_F(Altitude, DeviationBeyondSixteenBitsIsHeldAtTheEdge) {
    PlaceStation(1, 0, 100);
    PlaceStation(2, 90, 100);
    PlaceStation(3, 225, 1000, -500);
    PlaceStation(4, 315, 1000, -500);
    for (int k : {1, 2}) AimAt(k, 0, 400, 0);
    for (int k : {3, 4}) AimAt(k, 0, -398, 0);
    MinDuo = 2;
    NbrIgn = 7;
    const FlightOutcome out = FlyClcCompute();
    EXPECT_EQ(PairStatuses(), QStringList({"OK", "NC", "NC", "NC", "NC", "OK"}));
    EXPECT_EQ(HghDuo[1], 400);
    EXPECT_EQ(HghDuo[6], -398);
    EXPECT_EQ(out.hgh, 1);
    EXPECT_EQ(out.err, 32767);
    EXPECT_EQ(out.sts, "NC");

    SetCompetitors({8});
    FlyClcAltitude(1, 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(FlyRow(8, 2)["err"], db::Value(32767));
    EXPECT_EQ(ErrCmp(2, 1), 32767);
    EXPECT_EQ(StsCmp(2, 1), "NC");
}

TEST_F(Altitude, TrackLostAndNotConformingFlights) {
    PlaceRing();
    SetCompetitors({5});

    // One station with a vertical reading: every pair and the flight track lost, Null stored.
    AimAt(1, 0, 300, 0);
    FlyClcAltitude(1, 1);
    Row fly = FlyRow(5, 1);
    EXPECT_EQ(fly["sts"], db::Value("TL"));
    for (const char* c : {"xxx", "zzz", "hgh", "err"}) EXPECT_TRUE(fly[c].isNull()) << c;
    for (Row& r : ClcRows(5, 1)) {
        EXPECT_EQ(r["sts"], db::Value("TL"));
        EXPECT_TRUE(r["hgh"].isNull());
        EXPECT_TRUE(r["hrz_err"].isNull());
        EXPECT_TRUE(r["vtc_err"].isNull());
    }
    EXPECT_EQ(StsCmp(1, 1), "TL");

    // Every bearing looks away from the launch point: no pair is accepted, the flight is "NC"
    // with zeros, and so is every pair.
    AimAll(0, 300, 0);
    for (int k = 1; k <= 4; ++k) HrzAng[k] = 180;
    FlyClcAltitude(1, 2);
    fly = FlyRow(5, 2);
    EXPECT_EQ(fly["sts"], db::Value("NC"));
    for (const char* c : {"xxx", "zzz", "hgh", "err"}) EXPECT_EQ(fly[c], db::Value(0)) << c;
    auto clc = ClcRows(5, 2);
    ASSERT_EQ(clc.size(), 6u);
    for (Row& r : clc) {
        EXPECT_EQ(r["sts"], db::Value("NC"));
        EXPECT_EQ(r["hgh"], db::Value(0));
        EXPECT_EQ(r["hrz_err"], db::Value(0));
    }
    EXPECT_EQ(StsCmp(2, 1), "NC");
    EXPECT_EQ(HghCmp(2, 1), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Altitude, FlightRowByKeyFreeRowOrAppended) {
    PlaceRing();
    AimAll(0, 300, 0);
    SetCompetitors({4, 9});
    // An existing row keeps its saved camera.
    InsertRow("kvr_fly", {{"cnt_index", 1}, {"cmp_index", 4}, {"fly_index", 1}, {"hgh", 17},
                          {"sts", "OK"}, {"xxx_obs", 1500}, {"wdt_foc", 0.5f}});
    // A free row of another contest's flight gives up its camera.
    InsertRow("kvr_fly", {{"cnt_index", 0}, {"cmp_index", 2}, {"fly_index", 3}, {"hgh", 99},
                          {"sts", "NC"}, {"xxx_obs", 777}, {"top_scc", 0.25f}});
    FlyClcAltitude(1, 1);
    FlyClcAltitude(2, 1);
    FlyClcAltitude(2, 2);  // appended: no free row left
    EXPECT_EQ(TableRows("kvr_fly"), 3);

    Row a = FlyRow(4, 1);
    EXPECT_EQ(a["hgh"], db::Value(300));
    EXPECT_EQ(a["xxx_obs"], db::Value(1500));
    EXPECT_EQ(a["wdt_foc"], db::Value(0.5f));
    Row b = FlyRow(9, 1);
    EXPECT_EQ(b["hgh"], db::Value(300));
    EXPECT_TRUE(b["xxx_obs"].isNull());
    EXPECT_TRUE(b["top_scc"].isNull());
    Row c = FlyRow(9, 2);
    EXPECT_EQ(c["sts"], db::Value("OK"));
    EXPECT_TRUE(c["xxx_obs"].isNull());
}

// Pair rows are rewritten at every calculation; every free row is reused before the table
// grows, however many pairs a flight has.
TEST_F(Altitude, PairRowsReuseEveryFreeRow) {
    for (int k = 1; k <= 20; ++k) PlaceStation(k, 18.0 * (k - 1), 100);
    AimAll(10, 300, -20);
    SetCompetitors({1, 2});
    FlyClcAltitude(1, 1);
    EXPECT_EQ(TableRows("kvr_clc"), 190);
    FlyClcAltitude(1, 1);
    FlyClcAltitude(1, 1);
    EXPECT_EQ(TableRows("kvr_clc"), 190);
    EXPECT_EQ(ClcRows(1, 1).size(), 190u);

    // Fewer stations: the rows of pairs that are gone are freed, and taken again later.
    LstStcCtr.NbrRec = 10;
    FlyClcAltitude(1, 1);
    auto rows = ClcRows(1, 1);
    ASSERT_EQ(rows.size(), 45u);
    EXPECT_EQ(rows.back()["st1_index"], db::Value(9));
    EXPECT_EQ(rows.back()["st2_index"], db::Value(10));
    EXPECT_EQ(Rows("SELECT * FROM kvr_clc WHERE cnt_index = 0").size(), 145u);
    LstStcCtr.NbrRec = 20;
    FlyClcAltitude(1, 1);
    EXPECT_EQ(ClcRows(1, 1).size(), 190u);
    EXPECT_EQ(TableRows("kvr_clc"), 190);

    // A second flight after the first one's rows were freed (as removing it does) takes them.
    ObjDbs->Execute("UPDATE kvr_clc SET cnt_index = 0 WHERE cmp_index = 1");
    FlyClcAltitude(2, 3);
    EXPECT_EQ(TableRows("kvr_clc"), 190);
    EXPECT_EQ(ClcRows(2, 3).size(), 190u);
    EXPECT_TRUE(ClcRows(1, 1).empty());
    EXPECT_TRUE(messages.isEmpty());
}

// A flight whose apogee lies beyond what the Integer columns hold is refused as a database
// error: nothing of it is stored and the arrays keep their old values.
TEST_F(Altitude, ValueOutOfRangeStoresNothing) {
    PlaceStation(1, 0, 100);
    PlaceStation(2, 180, 100);
    XxxStc[1] = XxxStc[2] = 32000;
    AimAt(1, 32800, 300, 0);
    AimAt(2, 32800, 300, 0);
    MinDuo = 1;
    SetCompetitors({6});
    InsertRow("kvr_fly", {{"cnt_index", 1}, {"cmp_index", 6}, {"fly_index", 1}, {"xxx", 5},
                          {"hgh", 111}, {"err", 1}, {"sts", "OK"}});
    InsertRow("kvr_clc", {{"cnt_index", 1}, {"cmp_index", 6}, {"fly_index", 1},
                          {"st1_index", 1}, {"st2_index", 2}, {"hgh", 111}, {"sts", "OK"}});
    HghCmp(1, 1) = 111;
    StsCmp(1, 1) = "OK";

    EXPECT_GT(FlyClcCompute().xxx, 32767);
    FlyClcAltitude(1, 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Overflow: the value ")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(" does not fit the column xxx of kvr_fly (competitor 006, "
                                     "flight 1)."))
        << messages[0].toStdString();
    EXPECT_EQ(FlyRow(6, 1)["hgh"], db::Value(111));
    auto clc = ClcRows(6, 1);
    ASSERT_EQ(clc.size(), 1u);
    EXPECT_EQ(clc[0]["hgh"], db::Value(111));
    EXPECT_EQ(HghCmp(1, 1), 111);
    EXPECT_EQ(StsCmp(1, 1), "OK");
    EXPECT_FALSE(ObjDbs->InTransaction());
}

// A pair value that its row cannot hold fails the write of that row, the first one too:
// appended to an empty pair table, it is a failed insert. Only stations far deeper than the
// geometry can place them give such a pair; its flight is track lost and stores no number.
TEST_F(Altitude, ValueOutOfRangeAtTheFirstPairFailsItsWrite) {
    PlaceStation(1, 0, 100, -40000);
    PlaceStation(2, 180, 100, -40000);
    AimAll(0, -39700, 0);
    MinDuo = 2;
    SetCompetitors({12});
    const auto fail = FlyClcAltitudeStore(1, 3);
    ASSERT_TRUE(fail);
    EXPECT_EQ(fail->kind, 3);
    EXPECT_EQ(fail->text, "Overflow: the value -39700 does not fit the column hgh of kvr_clc "
                          "(competitor 012, flight 3).");
}

// The pair table is gone: the flight row, already written when the pairs fail, is undone.
TEST_F(Altitude, FailureAtThePairsUndoesTheFlightRow) {
    PlaceRing();
    AimAll(0, 300, 0);
    SetCompetitors({6});
    InsertRow("kvr_fly", {{"cnt_index", 1}, {"cmp_index", 6}, {"fly_index", 2}, {"hgh", 111},
                          {"sts", "NC"}});
    StsCmp(2, 1) = "NC";
    ObjDbs->DropTable("kvr_clc");
    FlyClcAltitude(1, 2);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(FlyRow(6, 2)["hgh"], db::Value(111));
    EXPECT_EQ(FlyRow(6, 2)["sts"], db::Value("NC"));
    EXPECT_EQ(StsCmp(2, 1), "NC");
    EXPECT_FALSE(ObjDbs->InTransaction());
}

}  // namespace
}  // namespace kvr::test
