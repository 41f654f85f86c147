/*
 * Checks the station geometry, which reads its input from global arrays and leaves its results
 * there. A helper writes the stations' readings from index 1 on, StcCtrClcGeometry derives
 * azimuths, positions, check positions and neighbour distances, and its findings end up in the
 * texts NeaStc and DbtStc. StcCtrVerGeometry turns these two texts into one warning in TxtMsg.
 * Because the state is global, it is reset before a test and again between set-ups that must not
 * mix. The readings are either chosen by hand or derived from ground points.
 */
#include "core/Globals.h"
#include "stations/StationArrays.h"
#include "stations/StationList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace kvr;

namespace {

constexpr double Deg = 3.14159265358979 / 180;

// hrzRct and vtcRct say what a right angle is on the station's scale: 90 for degrees, 100 for gon.
// lft and rgt have no default and must be given; otherwise the sight is level and 100 m long.
struct Station {
    float lft, rgt, vtc = 0;
    int32_t dst = 100;
    int16_t hrzRct = 90, vtcRct = 90;
};

void setStations(const std::vector<Station>& st) {
    LstStcCtr.NbrRec = int(st.size());
    for (size_t k = 0; k < st.size(); ++k) {
        const int i = int(k) + 1;
        LftStc[i] = st[k].lft;
        RgtStc[i] = st[k].rgt;
        VtcLnc[i] = st[k].vtc;
        DstLnc[i] = st[k].dst;
        HrzRct[i] = st[k].hrzRct;
        VtcRct[i] = st[k].vtcRct;
    }
}

// A surveyed site: stations at these ground points (x, z), around the launch point in
// ascending azimuth; the readings (degrees) are what a correct survey gives, the distances
// the rounded true ones.
void setSurveyedSite(const std::vector<std::pair<double, double>>& xz) {
    const int n = int(xz.size());
    std::vector<Station> st;
    // The azimuth runs from the z axis towards x, hence the order of the arguments: (0, 100) lies
    // at 0°, (100, 0) at 90°.
    auto dir = [](double dx, double dz) { return std::atan2(dx, dz); };
    auto reading = [](double a) {
        while (a > 3.14159265358979) a -= 2 * 3.14159265358979;
        while (a <= -3.14159265358979) a += 2 * 3.14159265358979;
        return float(a / Deg);
    };
    for (int k = 0; k < n; ++k) {
        const auto [x, z] = xz[size_t(k)];
        // Adding n keeps the index from going negative at k = 0, where the last station is the
        // left neighbour. With two stations, left and right are the same one.
        const auto [xl, zl] = xz[size_t((k + n - 1) % n)];
        const auto [xr, zr] = xz[size_t((k + 1) % n)];
        const double toLaunch = dir(-x, -z);
        Station s;
        // Readings count from the direction to the launch point. For (0, 100) with its left
        // neighbour at (-100, 0) the result is 45, whichever sign atan2 gives the half turn,
        // because reading() brings it between -180 and 180.
        s.lft = reading(dir(xl - x, zl - z) - toLaunch);
        s.rgt = reading(dir(xr - x, zr - z) - toLaunch);
        s.dst = int32_t(std::lround(std::hypot(x, z)));
        st.push_back(s);
    }
    setStations(st);
}

// A square around the launch point: each step round adds 180 - 45 - 45 = 90°, at the default 100
// m.
std::vector<Station> ring() {
    return std::vector<Station>(4, Station{45, -45});
}

class Geometry : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ResetStationArrays();
    }
};

}  // namespace

TEST_F(Geometry, RingOfFourStationsAtRightAngles) {
    setStations(ring());
    // A leftover error class, which a sound calculation must set back to 0.
    ErrCls = 7;
    StcCtrClcGeometry();
    EXPECT_EQ(NbrDuo, 6);
    const double x[] = {0, 100, 0, -100}, z[] = {100, 0, -100, 0};
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(AzmStc[i], (i - 1) * 90 * Deg, 1e-12);
        EXPECT_EQ(HrzDst[i], 100);
        EXPECT_NEAR(XxxStc[i], x[i - 1], 1e-9);
        EXPECT_NEAR(ZzzStc[i], z[i - 1], 1e-9);
        EXPECT_EQ(YyyStc[i], 0);
        // 100 * sqrt(2) = 141.4, kept in whole metres. The first index is 1 for the left neighbour
        // and 2 for the right one.
        EXPECT_EQ(DstNbr[1][i], 141);
        EXPECT_EQ(DstNbr[2][i], 141);
        EXPECT_NEAR(XxxChk[i], XxxStc[i], 1e-9);
        EXPECT_NEAR(ZzzChk[i], ZzzStc[i], 1e-9);
        EXPECT_EQ(YyyChk[i], YyyStc[i]);
        EXPECT_NEAR(LftStcRad[i], 45 * Deg, 1e-12);
        EXPECT_NEAR(RgtStcRad[i], -45 * Deg, 1e-12);
    }
    EXPECT_EQ(ErrCls, 0);
    EXPECT_EQ(NeaStc, QString());
    EXPECT_EQ(DbtStc, QString());
    // Position 0 stays the launch point.
    EXPECT_EQ(XxxStc[0], 0);
    EXPECT_EQ(YyyStc[0], 0);
    EXPECT_EQ(ZzzStc[0], 0);
}

TEST_F(Geometry, MisreadBearingMovesOnlyTheCheckPosition) {
    // Station 4 aims at station 1 with an error of 5° or 15°. The check position of station 1 is
    // where the bearings of its neighbours 4 and 2 cross, so it slides along the line from station
    // 2: 12.4 m off is still accepted, 37.9 m is listed as doubtful. The position of station 4
    // does not depend on this reading.
    struct { float rgt4; double cx, cz, off; const char* dbt; } cases[] = {
        {-50, -8.75, 108.75, 12.4, ""},
        {-60, -26.8, 126.8, 37.9, " 1,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rgt4);
        ResetStationArrays();
        auto st = ring();
        st[3].rgt = c.rgt4;
        setStations(st);
        StcCtrClcGeometry();
        EXPECT_NEAR(XxxStc[4], -100, 1e-9);
        EXPECT_NEAR(ZzzStc[4], 0, 1e-9);
        EXPECT_NEAR(XxxChk[1], c.cx, 0.05);
        EXPECT_NEAR(ZzzChk[1], c.cz, 0.05);
        EXPECT_NEAR(std::hypot(XxxChk[1] - XxxStc[1], ZzzChk[1] - ZzzStc[1]), c.off, 0.05);
        EXPECT_EQ(DbtStc, QString::fromLatin1(c.dbt));
        EXPECT_EQ(ErrCls, 0);
    }
}

TEST_F(Geometry, BearingsAlongTheXAxisKeepTheirPrecision) {
    // Station 1 sees station 2 exactly across (a bearing of 90°), and station 2 sees station 1
    // so: the check positions must still meet the positions.
    setSurveyedSite({{0, 100}, {75, 100}, {0, -100}, {-60, 80}});
    // The reading must be exactly -90, or the case would not be met at all. The site's distances,
    // 100 and 125 m, are whole numbers, so rounding adds no error and 0.01 is a fair limit.
    ASSERT_EQ(RgtStc[1], -90.0f);
    StcCtrClcGeometry();
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(XxxChk[i], XxxStc[i], 0.01);
        EXPECT_NEAR(ZzzChk[i], ZzzStc[i], 0.01);
    }
    EXPECT_NEAR(XxxStc[2], 75, 1e-3);
    EXPECT_NEAR(ZzzStc[2], 100, 1e-3);
    EXPECT_EQ(DbtStc, QString());
}

TEST_F(Geometry, IrregularSurveyedSiteChecksClean) {
    setSurveyedSite({{0, 120}, {95, 60}, {130, -40}, {20, -150}, {-80, -90}, {-110, 30}});
    StcCtrClcGeometry();
    EXPECT_EQ(NbrDuo, 15);
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        // Distances are rounded to whole metres, 112.36 to 112 for station 2, so the check
        // positions cannot meet the positions exactly.
        EXPECT_NEAR(XxxChk[i], XxxStc[i], 0.6);
        EXPECT_NEAR(ZzzChk[i], ZzzStc[i], 0.6);
    }
    EXPECT_EQ(DbtStc, QString());
    EXPECT_EQ(NeaStc, QString());
}

TEST_F(Geometry, ParallelBearingsAreNotTested) {
    // Stations 1, 2 and 3 stand on one line: for station 2 both bearings are that line.
    setSurveyedSite({{0, 100}, {50, 50}, {100, 0}, {0, -100}});
    StcCtrClcGeometry();
    // Two bearings on one line have no single crossing, so the midpoint between the neighbours
    // stands in, here about (50, 50).
    EXPECT_DOUBLE_EQ(XxxChk[2], 0.5 * (XxxStc[1] + XxxStc[3]));
    EXPECT_DOUBLE_EQ(ZzzChk[2], 0.5 * (ZzzStc[1] + ZzzStc[3]));
    EXPECT_EQ(DbtStc, QString());

    // Stations 4, 1 and 2 on one line: station 1 keeps its own position as check position.
    ResetStationArrays();
    setSurveyedSite({{0, 100}, {50, 150}, {0, -100}, {-50, 50}});
    StcCtrClcGeometry();
    EXPECT_EQ(XxxChk[1], XxxStc[1]);
    EXPECT_EQ(ZzzChk[1], ZzzStc[1]);
}

TEST_F(Geometry, StationAboveOrBelowTheLaunchPoint) {
    auto st = ring();
    st[0].vtc = -5;  // launch point below the horizontal: station above it
    st[0].dst = 200;
    st[2].vtc = -5;
    st[2].dst = 200;
    st[1].vtc = 5;
    st[1].dst = 200;
    setStations(st);
    StcCtrClcGeometry();
    for (int i : {1, 3}) {
        // 200 * cos(5°) = 199.2 is rounded to 199 first, and the height is then taken from this
        // rounded distance. A negative reading puts the station above the launch point.
        EXPECT_EQ(HrzDst[i], 199);
        EXPECT_NEAR(YyyStc[i], 199 * std::sin(5 * Deg), 1e-9);
        EXPECT_NEAR(YyyStc[i], 17.34, 0.005);
        EXPECT_EQ(YyyChk[i], YyyStc[i]);
    }
    EXPECT_NEAR(YyyStc[2], -17.34, 0.005);
    EXPECT_NEAR(ZzzStc[1], 199, 1e-9);
    EXPECT_NEAR(VtcLncRad[1], -5 * Deg, 1e-12);
}

TEST_F(Geometry, GonScales) {
    // On this scale 50 gon are 45° and 5 gon are 4.5°, or pi / 40.
    auto st = std::vector<Station>(4, Station{50, -50, -5, 100, 100, 100});
    setStations(st);
    StcCtrClcGeometry();
    EXPECT_NEAR(LftStcRad[1], 3.14159265358979 / 4, 1e-12);
    EXPECT_NEAR(VtcLncRad[1], -3.14159265358979 / 40, 1e-12);
    EXPECT_NEAR(AzmStc[3], 3.14159265358979, 1e-12);
    EXPECT_NEAR(XxxStc[2], HrzDst[2], 1e-9);
    EXPECT_EQ(HrzDst[2], 100);  // 100 * cos(4.5°) = 99.69
    EXPECT_NEAR(YyyStc[2], 100 * std::sin(4.5 * Deg), 1e-9);
    EXPECT_EQ(DbtStc, QString());
}

TEST_F(Geometry, AzimuthIsNotReducedToOneTurn) {
    setStations(ring());
    StcCtrClcGeometry();
    EXPECT_NEAR(AzmStc[4], 270 * Deg, 1e-12);
    // Readings that walk past a full turn keep adding up.
    ResetStationArrays();
    setStations(std::vector<Station>(4, Station{-45, 45}));
    StcCtrClcGeometry();
    EXPECT_NEAR(AzmStc[2], 270 * Deg, 1e-12);
    // Each step adds 180 + 45 + 45 = 270°, so the fourth station stands at 3 * 270 = 810° and not
    // at 90°.
    EXPECT_NEAR(AzmStc[4], 810 * Deg, 1e-12);
}

TEST_F(Geometry, NeighboursCloserThanTenMetres) {
    // Station 3 stands 5 m beside station 1.
    setSurveyedSite({{0, 100}, {100, 0}, {-5.23, 99.86}});
    StcCtrClcGeometry();
    EXPECT_EQ(DstNbr[1][1], 5);
    EXPECT_EQ(DstNbr[2][3], 5);
    EXPECT_EQ(NeaStc, " 1&3,");

    // Two stations close together: the pair is listed twice.
    ResetStationArrays();
    setStations({Station{45, -88}, Station{88, -45}});  // 4° apart, 7 m
    StcCtrClcGeometry();
    EXPECT_EQ(DstNbr[1][2], 7);
    // Going round, each of the two is the other's neighbour, so the pair is met twice, while
    // NbrDuo counts it once.
    EXPECT_EQ(NeaStc, " 1&2, 1&2,");
    EXPECT_EQ(NbrDuo, 1);
}

TEST_F(Geometry, TwoStations) {
    // The first two stations of the ring.
    setStations({Station{45, -45}, Station{45, -45}});
    StcCtrClcGeometry();
    EXPECT_NEAR(XxxChk[1], 0, 1e-9);
    EXPECT_NEAR(ZzzChk[1], 100, 1e-9);
    EXPECT_NEAR(XxxChk[2], 100, 1e-9);
    EXPECT_NEAR(ZzzChk[2], 0, 1e-9);
    EXPECT_EQ(DbtStc, QString());
    EXPECT_EQ(NbrDuo, 1);
    EXPECT_EQ(DstNbr[1][1], 141);
    EXPECT_EQ(DstNbr[2][2], 141);

    // Correct surveys at 60° and 120° around the launch point are sound set-ups.
    for (double azm : {60.0, 120.0, 30.0, 150.0}) {
        SCOPED_TRACE(azm);
        ResetStationArrays();
        setSurveyedSite({{0, 100}, {100 * std::sin(azm * Deg), 100 * std::cos(azm * Deg)}});
        StcCtrClcGeometry();
        EXPECT_NEAR(AzmStc[2], azm * Deg, 1e-6);
        EXPECT_NEAR(ZzzChk[1], 100, 0.01);
        EXPECT_NEAR(XxxChk[2], XxxStc[2], 0.01);
        EXPECT_NEAR(ZzzChk[2], ZzzStc[2], 0.01);
        EXPECT_EQ(DbtStc, QString());
    }

    // Station 1's bearing to station 2 read 20° wrong: both stations are doubtful.
    ResetStationArrays();
    setStations({Station{45, -65}, Station{45, -45}});
    StcCtrClcGeometry();
    EXPECT_EQ(DbtStc, " 1, 2,");
}

TEST_F(Geometry, OneStationComputesNothing) {
    setStations(ring());
    StcCtrClcGeometry();
    const double x2 = XxxStc[2];
    LstStcCtr.NbrRec = 1;
    // A new distance that would show if the calculation ran: HrzDst keeps the 100 of the ring.
    DstLnc[1] = 500;
    StcCtrClcGeometry();
    EXPECT_EQ(HrzDst[1], 100);
    EXPECT_EQ(XxxStc[2], x2);
    EXPECT_EQ(NbrDuo, 6);
}

TEST(SetUpCheck, WarningTexts) {
    // The texts come as the calculation leaves them, with a blank before and a comma after each
    // entry: " 2, 5, 7," becomes "2, 5 und 7". A single doubtful station takes the singular
    // wording, and when both texts are filled only the distances are reported.
    struct {
        int n;
        const char *nea, *dbt, *lng, *text;
    } cases[] = {
        {4, " 1&3,", "", "ENG",
         "Distance between MeasuringStations  1&3  are less then 10 m. Calculations for this "
         "StationPairs will be extremly inaccurate."},
        {4, " 1&2, 2&3,", "", "ENG",
         "Distance between MeasuringStations  1&2 and 2&3  are less then 10 m. Calculations for "
         "this StationPairs will be extremly inaccurate."},
        {4, " 1&3,", "", "GER",
         "Die Abstände zwischen den MeßStationen  1&3  sind geringer als 10 m. Die Berechnungen "
         "für diese StationsPaare werden dadurch ungenau."},
        {4, "", " 1, 4,", "ENG",
         "DirectionAngles for MeasuringStations  1 and 4  have Trouble with the Calculated "
         "Positions."},
        {4, "", " 3,", "ENG",
         "DirectionAngles for MeasuringStation  3  have Trouble with the Calculated Position."},
        {4, "", " 3,", "GER",
         "Für die MeßStation  3  ist die Abweichung zwischen der angepeilten und der berechneten "
         "Position nicht akzeptabel."},
        {7, "", " 2, 5, 7,", "GER",
         "Für die MeßStationen  2, 5 und 7  ist die Abweichung zwischen der angepeilten und der "
         "berechneten Position nicht akzeptabel."},
        {4, " 1&3,", " 1, 4,", "ENG",
         "Distance between MeasuringStations  1&3  are less then 10 m. Calculations for this "
         "StationPairs will be extremly inaccurate."},
        {2, " 1&2, 1&2,", "", "ENG",
         "Distance between MeasuringStations  1&2 and 1&2  are less then 10 m. Calculations for "
         "this StationPairs will be extremly inaccurate."},
    };
    for (const auto& c : cases) {
        ResetGlobals();
        LngKvr = QString::fromLatin1(c.lng);
        LstStcCtr.NbrRec = c.n;
        NeaStc = QString::fromUtf8(c.nea);
        DbtStc = QString::fromUtf8(c.dbt);
        StcCtrVerGeometry();
        EXPECT_EQ(TxtMsg, QString::fromUtf8(c.text));
    }
}

TEST(SetUpCheck, NothingFoundOrTooFewStationsLeavesTheMessage) {
    ResetGlobals();
    // Both texts are filled, but fewer than two stations form no pair to warn about; "before"
    // shows that the message is not even emptied.
    for (int n : {0, 1}) {
        LstStcCtr.NbrRec = n;
        NeaStc = QStringLiteral(" 1&2,");
        DbtStc = QStringLiteral(" 1,");
        TxtMsg = QStringLiteral("before");
        StcCtrVerGeometry();
        EXPECT_EQ(TxtMsg, "before");
    }
    LstStcCtr.NbrRec = 5;
    NeaStc.clear();
    DbtStc.clear();
    TxtMsg.clear();
    StcCtrVerGeometry();
    EXPECT_EQ(TxtMsg, QString());
}
