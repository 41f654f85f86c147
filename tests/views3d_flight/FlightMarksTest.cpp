// The flight's marks in the view engine: the synthetic track, the sight lines' ends, the paced
// flight of the point with its trail, the printed page's fit and digits.
#include "views3d/ViewPrint.h"
#include "views3d/engine/Flight.h"

#include "common/UiTesting.h"
#include "platform/ui/Form.h"
#include "platform/ui/Host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kvr::view3d {
namespace {

constexpr ui::Color Black = 0, Red = 0x0000FF, White = 0xFFFFFF;

TEST(FlightTrack, ArcsOfTheWorkedPointsAndTheOddOnes) {
    struct Case {
        double x, z, h, q, a, angleDeg;
        std::vector<int> heights;
    };
    const Case cases[] = {
        {300, 400, 300, 352, 379.88, 59.46,
         {42, 84, 125, 164, 201, 236, 267, 296, 320, 341, 358, 370, 377, 380, 378, 371, 360, 344,
          324, 300}},
        {0, 100, 300, 100, 300, 78.02,
         {24, 47, 70, 93, 115, 136, 157, 176, 195, 212, 228, 243, 256, 267, 277, 285, 292, 296,
          299, 300}},
        {0, -200, 150, 155, 167.07, 59.43,
         {17, 34, 50, 66, 81, 95, 109, 121, 132, 142, 150, 157, 162, 165, 167, 167, 165, 162,
          157, 150}},
        // Low and far: the search stops with the arc's top above half the distance.
        {0, 100, 1, 51, 16.24, 26.58,
         {2, 5, 7, 9, 11, 13, 14, 15, 16, 16, 16, 16, 15, 14, 12, 10, 8, 6, 3, 1}},
    };
    for (const Case& c : cases) {
        const Track t = SyntheticTrack(c.x, c.z, c.h);
        ASSERT_EQ(t.pts.size(), 21u);
        EXPECT_EQ(t.q, c.q) << c.z;
        EXPECT_NEAR(t.a, c.a, 0.01) << c.z;
        EXPECT_NEAR(t.launchAngle * 180 / kPi, c.angleDeg, 0.01) << c.z;
        std::vector<int> h;
        for (int j = 1; j <= 20; ++j) h.push_back(int(t.pts[size_t(j)].y));
        EXPECT_EQ(h, c.heights) << c.z;
        EXPECT_EQ(t.pts[0].y, 0);
        EXPECT_EQ(t.pts[20].x, c.x);
        EXPECT_EQ(t.pts[20].z, c.z);
        EXPECT_EQ(t.pts[10].z, Nearest(c.z / 2));
    }
    // Straight above the launch point: straight up on a quarter sine.
    const Track up = SyntheticTrack(0, 0, 200);
    ASSERT_EQ(up.pts.size(), 21u);
    EXPECT_EQ(up.pts[20].y, 200);
    EXPECT_EQ(up.pts[10].y, Nearest(200 * std::sin(kPiHalf / 2)));
    EXPECT_EQ(up.pts[10].x, 0);
    // A height of 0 or less: a straight line, whole metres.
    const Track flat = SyntheticTrack(100, 0, -40);
    ASSERT_EQ(flat.pts.size(), 21u);
    EXPECT_EQ(flat.pts[10].y, -20);
    EXPECT_EQ(flat.pts[20].y, -40);
    EXPECT_EQ(flat.pts[5].x, 25);
    // Nothing at all, or a value that is not a number: 21 points on the launch point.
    for (const Track& t : {SyntheticTrack(0, 0, 0), SyntheticTrack(NAN, 0, INFINITY)}) {
        ASSERT_EQ(t.pts.size(), 21u);
        for (const Point3& p : t.pts) EXPECT_TRUE(p.x == 0 && p.y == 0 && p.z == 0);
    }
}

TEST(FlightTrack, FarPointsEndTheSearchAtOnceWithTheOneMetreStepsResult) {
    // The 1-m search as written out: the same Q for points near and far.
    const auto stepped = [](double x, double z, double h) {
        const double R = std::sqrt(x * x + z * z);
        double Q = R, A = h, g = std::atan(kPiHalf * A / Q);
        while (g < 0.66 * kPiHalf && Q - 1 > R / 2) {
            Q -= 1;
            A = h / std::sin(kPiHalf * R / Q);
            g = std::atan(kPiHalf * A / Q);
        }
        return Q;
    };
    for (double z : {1.0, 2.0, 3.0, 7.5, 100.0, 1234.0, 25000.0, 600000.0})
        for (double h : {0.5, 1.0, 40.0, 300.0, 5000.0})
            EXPECT_EQ(SyntheticTrack(0, z, h).q, stepped(0, z, h)) << z << " " << h;
    // A point a billion kilometres out, or beyond a Double's metre: the track is there, its top
    // above half the distance, ending on the point.
    for (double x : {1e12, 1e20, 1e300}) {
        const Track t = SyntheticTrack(x, 0, 100);
        ASSERT_EQ(t.pts.size(), 21u);
        EXPECT_GE(t.q, x / 2) << x;
        EXPECT_EQ(t.pts[20].x, x);
        EXPECT_NEAR(t.pts[20].y, 100, 1) << x;
        for (const Point3& p : t.pts) EXPECT_TRUE(std::isfinite(p.y)) << x;
    }
}

TEST(FlightSightLine, EndsWhereTheReadingsPointAndOddReadingsGiveNone) {
    SightInput in;
    in.stc = {0, 0, 300};
    in.azm = 0;
    in.hrzRct = in.vtcRct = 90;
    in.hrzAng = 0;
    in.vtcAng = 45;
    in.hgh = 200;
    Point3 end;
    int steps = 0;
    ASSERT_TRUE(SightLineEnd(in, end, steps));
    EXPECT_NEAR(end.x, 0, 1e-9);
    EXPECT_EQ(end.y, 200);
    EXPECT_NEAR(end.z, 100, 1e-9);
    EXPECT_EQ(steps, 16);  // 282.8 m: floor(14.1) + 2
    // A horizontal reading turns the line; an elevation of 0 stands straight above.
    in.hrzAng = 90;
    ASSERT_TRUE(SightLineEnd(in, end, steps));
    EXPECT_NEAR(end.x, -200, 1e-9);
    EXPECT_NEAR(end.z, 300, 1e-9);
    in.vtcAng = 0;
    in.hgh = 100;
    ASSERT_TRUE(SightLineEnd(in, end, steps));
    EXPECT_NEAR(end.x, 0, 1e-9);
    EXPECT_NEAR(end.z, 300, 1e-9);
    EXPECT_EQ(steps, 9);  // a line under 140 m still has 9 steps
    // A near-flat reading reaches its height far away: at most 1000 steps.
    in.vtcAng = 1e-6f;
    ASSERT_TRUE(SightLineEnd(in, end, steps));
    EXPECT_EQ(steps, kMaxSightSteps);
    // No height, units of 0: no sight line.
    in.vtcAng = 45;
    in.hgh = 0;
    EXPECT_FALSE(SightLineEnd(in, end, steps));
    in.hgh = 100;
    in.vtcRct = 0;
    EXPECT_FALSE(SightLineEnd(in, end, steps));
    // With a carry (the monitor's rule) a zero divisor keeps the previous station's distance.
    in.hrzAng = 0;
    SightCarry carry{50, kPi};
    ASSERT_TRUE(SightLineEnd(in, end, steps, &carry));
    EXPECT_NEAR(end.z, 250, 1e-9);
}

// A black form of 1024 x 768 drawing into its persistent image.
class FlightPixels : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Host::Get().SetScreenSize(1024, 768);
        f.Move(0, 0, 15360, 11520);
        f.SetBackColor(Black);
        f.Show();
        f.SetAutoRedraw(true);
        f.Cls();
        look.colD3d[2][1] = 0x00FFFF;
        look.colD3d[2][2] = 0x0000FF;
        look.colD3d[1][1] = 0x00B3B3;
        look.colD3d[1][2] = 0x0000B3;
        pr.camera = {0, 500, -2000, 12000, 9000, 7000};
        pr.direction = ClcObsDirection(pr.camera, {0, 0, 0});
        pr.krkFoc = 300;
        track = SyntheticTrack(0, -200, 150).pts;
    }
    ui::Color At(double x, double y) { return uitest::PixelAt(f.PersistentImage(), x, y); }
    // Plays the flight on a clock that the test advances by `step` at every read; returns the
    // sub-steps' clock marks.
    std::vector<double> Fly(double step) {
        double now = 0;
        std::vector<double> marks;
        FlightPacing pc;
        pc.clock = [&] { return now += step; };
        pc.wait = [&](double s) {
            const double end = now + s;
            while (now <= end) now += step;
        };
        pc.yield = [] {};
        pc.stop = [] { return false; };
        pc.subStep = [&](int, double t) { marks.push_back(t); };
        ShwRctFlight(f, look, pr, track, screen, p0, pc);
        return marks;
    }
    ui::Form f;
    Look look;
    Projection pr;
    std::vector<Point3> track;
    std::vector<ScreenPoint> screen;
    ScreenPoint p0{9007, 7000, 300};
};

TEST_F(FlightPixels, TheFlightTakesSixtyPacedSubStepsAndLeavesItsTrail) {
    const std::vector<double> marks = Fly(0.01);
    ASSERT_EQ(marks.size(), 60u);
    for (size_t i = 1; i < marks.size(); ++i) EXPECT_GT(marks[i] - marks[i - 1], 0.07) << i;
    EXPECT_LT(marks[0], 0.05);  // the first does not wait
    // Point 0 on whole pixels; the rest as projected.
    EXPECT_EQ(screen[0].lft, 9000);
    int32_t l = 0, t = 0;
    int p = 0;
    ASSERT_TRUE(ClcDrwPosition(pr, track[7], l, t, p));
    EXPECT_EQ(screen[7].lft, l);
    EXPECT_EQ(screen[7].top, t);
    // Flat: red trail dots at segment starts, no head left, the computed point's red cross.
    EXPECT_EQ(At(screen[5].lft, screen[5].top), Red);
    const ScreenPoint e = screen[20];
    EXPECT_EQ(At(e.lft + 45, e.top), Red);
    EXPECT_EQ(At(e.lft, e.top - 45), Red);
    bool white = false;
    const QImage img = f.PersistentImage();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == qRgb(255, 255, 255)) white = true;
    EXPECT_FALSE(white);
}

TEST_F(FlightPixels, StereoTrailInDrawingColoursAndTheStaticTrackErasesToBlack) {
    look.modD3d = 1;
    Fly(0.05);
    // The trail pair of a segment start: parallax p0 + c.
    const ScreenPoint a = screen[4], b = screen[5];
    const double c = (b.prl - a.prl) / 3.0;
    EXPECT_EQ(At(a.lft - (a.prl + c), a.top), look.colD3d[1][1]);
    EXPECT_EQ(At(a.lft + (a.prl + c), a.top), look.colD3d[1][2]);
    // The mark of the computed point in the glass colours.
    const ScreenPoint e = screen[20];
    EXPECT_EQ(At(e.lft + e.prl + 45, e.top), look.colD3d[2][2]);
    // The static track draws its segment starts in the glass colours and erases them.
    f.Cls();
    std::vector<ScreenPoint> st;
    DrwTrackDots(f, look, pr, track, st, {9007, 7000, 300}, true);
    EXPECT_EQ(st[0].lft, 9007);  // not on whole pixels
    const double c5 = (st[6].prl - st[5].prl) / 3.0;
    EXPECT_EQ(At(st[5].lft + st[5].prl + c5, st[5].top), look.colD3d[2][2]);
    DrwTrackDots(f, look, pr, track, st, {}, false);
    EXPECT_EQ(At(st[5].lft + st[5].prl + c5, st[5].top), Black);
    // A camera step moves the dots and, asked to, the mark.
    DrwGeoPoint(f, look, st[20], true);
    Projection moved = pr;
    moved.camera.lftScc += 600;
    const ScreenPoint old = st[20];
    StepTrackDots(f, look, moved, track, st, 0, true);
    EXPECT_EQ(st[20].lft, old.lft + 600);
    EXPECT_EQ(At(old.lft + old.prl, old.top + 45), Black);
    EXPECT_EQ(At(st[20].lft + st[20].prl, st[20].top + 45), look.colD3d[2][2]);
}

TEST(ViewPrintPage, BoxesFitTheSheetBySideAndView) {
    // A wide site box on A4 landscape: the width fills the page.
    PrintPage p = kvr::FitPage(false, 9000, 4000, 16838, 11906);
    EXPECT_FALSE(p.portrait);
    EXPECT_NEAR(p.k, 1.53756, 1e-5);
    EXPECT_EQ(p.pw, 13838);
    EXPECT_EQ(p.ph, 6150);
    EXPECT_EQ(p.L, 1500);
    EXPECT_EQ(p.T, 3879);
    // A taller box: portrait, the height fills the page.
    p = kvr::FitPage(false, 3000, 6000, 11906, 16838);
    EXPECT_TRUE(p.portrait);
    EXPECT_EQ(p.ph, 16838 - 4500);
    EXPECT_EQ(p.pw, 6169);
    EXPECT_EQ(p.T, 3000);
    EXPECT_EQ(p.L, int(Nearest(1200 + 0.7 * (11906 - 6169 - 2700))));
    // Portrait limited by the width; the flight view's landscape limited by the height.
    p = kvr::FitPage(true, 6000, 6001, 11906, 16838);
    EXPECT_EQ(p.pw, 11906 - 2400);
    EXPECT_EQ(p.T, int(Nearest(3000 + 0.7 * (16838 - p.ph - 4500))));
    p = kvr::FitPage(true, 9000, 8000, 16838, 11906);
    EXPECT_EQ(p.ph, 11906 - 3000);
    EXPECT_EQ(p.pw, int(Nearest(p.k * 9000)));
    EXPECT_EQ(p.L, int(Nearest(450 + 0.7 * (16838 - p.pw - 1500))));
    EXPECT_EQ(p.T, int(Nearest(900 + 0.7 * (11906 - p.ph - 2100))));
    // A box of no height still prints.
    p = kvr::FitPage(true, 9000, 0, 16838, 11906);
    EXPECT_TRUE(std::isfinite(p.k));
    EXPECT_EQ(p.pw, 16838 - 900);
}

TEST_F(FlightPixels, PrintedDigitsAreTheirStrokes) {
    // Each digit at grid unit 60 twips (4 pixels): a point on one of its strokes is inked, the
    // middle of an open side is not.
    struct Case {
        int d;
        double onX, onY, offX, offY;  // grid units
    };
    const Case cases[] = {{0, 0, 4, 2, 4},  {1, 3, 6, 0, 6},  {2, 2, 5, 0, 5},
                          {3, 4, 6, 0, 4},  {4, 1, 4, 2, 8},  {5, 0, 2, 4, 2},
                          {6, 0, 4, 4, 2},  {7, 4, 1, 0, 6},  {8, 0, 6, 2, 6},
                          {9, 4, 4, 0, 6}};
    for (const Case& c : cases) {
        f.Cls();
        kvr::PrnNumber(f, 3000, 3000, 60, c.d, White);
        EXPECT_EQ(At(3000 + c.onX * 60, 3000 + c.onY * 60), White) << c.d;
        EXPECT_EQ(At(3000 + c.offX * 60, 3000 + c.offY * 60), Black) << c.d;
    }
    f.Cls();
    kvr::PrnNumber(f, 3000, 3000, 60, 10, White);
    EXPECT_EQ(At(3000 + 60, 3000), Black);
}

}  // namespace
}  // namespace kvr::view3d
