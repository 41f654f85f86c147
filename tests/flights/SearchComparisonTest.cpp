// The fast pair search against the stepwise one: over many random flights, including far
// stations, nearly parallel and parting lines, wild readings and both units, every pair must
// end on the same grid point with the same midpoint and status.
#include "core/Globals.h"
#include "flights/AltitudeCalc.h"
#include "flights/FlightReadings.h"
#include "stations/StationArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace kvr::test {
namespace {

struct FlightCopy {
    std::vector<double> x, z, h, hrz, vtc;
    std::vector<QString> sts;
    FlightOutcome out;
};

FlightCopy Compute(bool stepwise) {
    FlyStepwiseSearch = stepwise;
    FlightCopy c;
    c.out = FlyClcCompute();
    FlyStepwiseSearch = false;
    c.x = XxxDuo;
    c.z = ZzzDuo;
    c.h = HghDuo;
    c.hrz = HrzDuo;
    c.vtc = VtcDuo;
    c.sts = StsDuo;
    return c;
}

// A random flight: stations around the site, readings aimed at an apogee with a scatter that
// runs from none to wild, now and then readings of no sense at all, and bearings so nearly
// parallel that the rounding of the distance decides where the search ends.
void RandomFlight(std::mt19937_64& rng) {
    std::uniform_real_distribution<double> u(0, 1);
    const int n = 2 + int(rng() % 6);
    const int mode = int(rng() % 7);
    LstStcCtr.NbrRec = n;
    NbrDuo = int16_t(n * (n - 1) / 2);
    const double ax = (u(rng) - .5) * 400, az = (u(rng) - .5) * 400;
    const double ah = mode == 5 ? u(rng) * 60000 : u(rng) * 1500 - 100;
    for (int k = 1; k <= n; ++k) {
        HrzRct[k] = int16_t(rng() % 2 ? 90 : 100);
        VtcRct[k] = int16_t(rng() % 2 ? 90 : 100);
        AzmStc[k] = u(rng) * PiTwo * (mode == 4 ? 20 : 1);
        const double d = 10 + u(rng) * (mode == 3 ? 30000 : 2000);
        XxxStc[k] = d * std::sin(AzmStc[k]);
        ZzzStc[k] = d * std::cos(AzmStc[k]);
        YyyStc[k] = (u(rng) - .5) * (mode == 3 ? 4000 : 300);
        const double dx = ax - XxxStc[k], dz = az - ZzzStc[k], dy = ah - YyyStc[k];
        const double hz = std::atan2(dx, dz) - (AzmStc[k] + Pi);
        const double vt = std::atan2(dy, std::hypot(dx, dz));
        const double noise = mode == 0 ? 0 : (u(rng) - .5) * (mode == 1 ? .2 : mode == 2 ? 20 : 2);
        HrzAng[k] = float(std::round((hz / PiHalf * HrzRct[k] + noise) * 100) / 100);
        VtcAng[k] = float(std::round((vt / PiHalf * VtcRct[k] + noise) * 100) / 100);
        if (mode == 2 && rng() % 4 == 0) VtcAng[k] = float(u(rng) * VtcRct[k] * 2.2 - 10);
        if (mode == 2 && rng() % 4 == 0) HrzAng[k] = float((u(rng) - .5) * 1999.98);
    }
    if (mode == 6) {
        // One direction for every bearing, up to a few units in the last places.
        const double phi = u(rng) * PiTwo, jitter = std::ldexp(1.0, -40 - int(rng() % 12));
        const float vtc = float(5 + u(rng) * 80);
        for (int k = 1; k <= n; ++k) {
            VtcAng[k] = vtc;
            VtcRct[k] = HrzRct[k] = 90;
            AzmStc[k] = phi - PiHalf * double(HrzAng[k]) / 90 - Pi + jitter * double(rng() % 5);
        }
    }
}

// The pair searches themselves, height for height (the heights before they are cut).
long ComparePairs() {
    long differ = 0;
    for (int l = 1; l < LstStcCtr.NbrRec; ++l)
        for (int m = l + 1; m <= LstStcCtr.NbrRec; ++m) {
            if (VtcAngRad[size_t(l)] == 0 || VtcAngRad[size_t(m)] == 0) continue;
            const PairSearch a = FlySrcPairStepwise(l, m), b = FlySrcPair(l, m);
            if (a.accepted != b.accepted || a.w != b.w || a.xxx != b.xxx || a.zzz != b.zzz)
                ++differ;
        }
    return differ;
}

TEST(PairSearch, FastSearchFindsTheSameGridPointAsTheStepwiseOne) {
    ResetGlobals();
    ResetStationArrays();
    ResetFlightReadings();
    HrzErr = VtcErr = 3;
    MinDuo = 2;
    NbrIgn = 4;
    HghErr = 5;
    std::mt19937_64 rng(20240601);
    long pairs = 0, accepted = 0, mismatches = 0;
    while (pairs < 110000) {
        RandomFlight(rng);
        const FlightCopy a = Compute(true), b = Compute(false);
        for (size_t p = 1; p < a.sts.size(); ++p) {
            if (a.sts[p] == "TL") continue;
            ++pairs;
            if (a.h[p] != 0) ++accepted;
        }
        const bool same = ComparePairs() == 0 && a.x == b.x && a.z == b.z && a.h == b.h &&
                          a.hrz == b.hrz && a.vtc == b.vtc && a.sts == b.sts &&
                          a.out.sts == b.out.sts &&
                          a.out.hgh == b.out.hgh && a.out.xxx == b.out.xxx &&
                          a.out.zzz == b.out.zzz && a.out.err == b.out.err;
        if (!same && ++mismatches <= 5) ADD_FAILURE() << "flight differs after " << pairs;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(accepted, pairs / 3);  // the comparison is not won on rejected pairs alone
}

// The starting heights of real stations are anything but round: the grid must follow the
// additions one by one across every power of two, below the launch point too.
TEST(PairSearch, FastSearchFromOddStartHeights) {
    ResetGlobals();
    ResetStationArrays();
    ResetFlightReadings();
    LstStcCtr.NbrRec = 2;
    NbrDuo = 1;
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 2000; ++i) {
        AzmStc[1] = 0;
        AzmStc[2] = PiHalf * 2;
        XxxStc[1] = XxxStc[2] = 0;
        ZzzStc[1] = 100;
        ZzzStc[2] = -100;
        YyyStc[1] = YyyStc[2] = (u(rng) - .5) * 4000 * u(rng);
        HrzRct[1] = HrzRct[2] = VtcRct[1] = VtcRct[2] = 90;
        const double meet = YyyStc[1] + std::ldexp(1.0, int(rng() % 15)) * (1 + u(rng) * .01);
        VtcAng[1] = VtcAng[2] = float(std::atan((meet - YyyStc[1]) / 100) * 90 / PiHalf);
        HrzAng[1] = HrzAng[2] = 0;
        const FlightCopy a = Compute(true), b = Compute(false);
        ASSERT_EQ(a.h, b.h) << i;
        ASSERT_EQ(a.sts, b.sts) << i;
        ASSERT_EQ(a.z, b.z) << i;
        ASSERT_EQ(ComparePairs(), 0) << i;
    }
}

}  // namespace
}  // namespace kvr::test
