// The view engine: projection figures, the pixels of each scene element, the horizon's scroll.
#include "views3d/engine/Projection.h"
#include "views3d/engine/Scene.h"

#include "common/UiTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kvr::view3d {
namespace {

constexpr ui::Color Black = 0, Cyan = 0xFFFF00, Red = 0x0000FF, Yellow = 0x00FFFF;

Projection OurCamera() {
    Projection p;
    p.camera = {0, 500, -2000, 12000, 9000, 7000};
    p.direction = ClcObsDirection(p.camera, {0, 0, 0});
    p.krkFoc = 1000;
    return p;
}

TEST(ViewProjection, OurCameraGivesTheWorkedFigures) {
    const Projection p = OurCamera();
    EXPECT_EQ(p.direction.dstObs, 2062);
    EXPECT_EQ(p.direction.dstHrz, 2000);
    EXPECT_DOUBLE_EQ(p.direction.azmObs, kPiHalf);
    struct Case {
        Point3 at;
        int32_t lft, top;
        int prl;
    };
    for (const Case& c : {Case{{0, 0, 0}, 9000, 7000, 1000}, Case{{100, 0, 0}, 8418, 7000, 1000},
                          Case{{0, 0, 300}, 9000, 6629, 1059}}) {
        int32_t l = 0, t = 0;
        int prl = -7;
        ASSERT_TRUE(ClcDrwPosition(p, c.at, l, t, prl));
        EXPECT_EQ(l, c.lft) << c.at.x << "," << c.at.z;
        EXPECT_EQ(t, c.top) << c.at.x << "," << c.at.z;
        EXPECT_EQ(prl, c.prl) << c.at.x << "," << c.at.z;
    }
    EXPECT_EQ(HorizonTop(p, 3000), 6027);
    Projection down = p;
    down.direction.elvObs = -1.5;  // looking steeply down: the horizon lies above the screen
    EXPECT_LT(HorizonTop(down, 3000), -60);
    ui::Form f;
    SceneState st;
    DrwFocus(f, Look{}, st, 1000, 12000, 3000, p.direction.dstObs, true);
    EXPECT_EQ(st.sizFoc, 30);
}

TEST(ViewProjection, AngleRulesAndDegenerateCases) {
    EXPECT_EQ(DirectionAngle(0, 0), 0);
    EXPECT_DOUBLE_EQ(DirectionAngle(0, -1), kPi);
    EXPECT_DOUBLE_EQ(DirectionAngle(-1, -1), std::atan(1.0) - kPi);
    EXPECT_NEAR(WrapAngle(6.2), 6.2 - kPiTwo, 1e-12);
    EXPECT_EQ(WrapAngle(3.0), 3.0);
    EXPECT_EQ(Nearest(2.5), 2);
    EXPECT_EQ(Nearest(3.5), 4);
    // Observer and focus on one vertical line.
    Camera cam{0, 100, 0, 9000, 0, 0};
    Direction d = ClcObsDirection(cam, {0, 0, 0});
    EXPECT_EQ(d.dstHrz, 0);
    EXPECT_EQ(d.azmObs, 0);
    EXPECT_DOUBLE_EQ(d.elvObs, -kPiHalf);
    // Observer on the focus: the parallax keeps its entry value.
    Projection p{Camera{0, 0, 0, 9000, 100, 200}, {}, 1500};
    p.direction = ClcObsDirection(p.camera, {0, 0, 0});
    int32_t l = 0, t = 0;
    int prl = 77;
    ASSERT_TRUE(ClcDrwPosition(p, {100, 0, 10}, l, t, prl));
    EXPECT_EQ(prl, 77);
    EXPECT_EQ(l, Nearest(100 + 9000 * std::atan(0.1)));
    // A point that is not finite or far beyond the screen is not converted.
    l = t = 5;
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(ClcDrwPosition(OurCamera(), {inf, 0, 0}, l, t, prl));
    EXPECT_FALSE(ClcDrwPosition(OurCamera(), {std::nan(""), 0, 0}, l, t, prl));
    Projection huge = OurCamera();
    huge.camera.focalWidth = 2000000000;  // a point straight beside lands 3.1e9 twips away
    EXPECT_FALSE(ClcDrwPosition(huge, {-1000, 500, -2000}, l, t, prl));
    EXPECT_EQ(l, 5);
    EXPECT_EQ(t, 5);
}

// A black form of 1024 x 768 drawing into its persistent image.
class ViewPixels : public ::testing::Test {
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
    }
    ui::Color At(double x, double y) { return uitest::PixelAt(f.PersistentImage(), x, y); }
    ui::Form f;
    Look look;
};

TEST_F(ViewPixels, StationBarFollowsTheLaunchPointsSide) {
    const int32_t x0 = 6000, y = 6000;
    struct Case {
        int32_t x;
        int from, to;  // bar ends relative to x
    };
    for (const Case& c : {Case{x0 - 1600, -15, 45}, Case{x0 + 1600, -30, 30},
                          Case{x0 + 1500, -15, 30}}) {
        f.Cls();
        DrwStation(f, look, c.x, y, 0, x0, true);
        EXPECT_EQ(At(c.x + c.from, y - 75), Cyan) << c.x;
        EXPECT_EQ(At(c.x + c.from - 15, y - 75), Black) << c.x;
        EXPECT_EQ(At(c.x + c.to - 15, y - 75), Cyan) << c.x;
        EXPECT_EQ(At(c.x + c.to, y - 75), Black) << c.x;  // a line leaves its end point
        EXPECT_EQ(At(c.x - 30, y), Cyan);                 // the legs
        EXPECT_EQ(At(c.x + 30, y), Cyan);
        DrwStation(f, look, c.x, y, 0, x0, false);
        EXPECT_EQ(At(c.x - 30, y), Black);
        EXPECT_EQ(At(c.x, y - 60), Black);
    }
}

TEST_F(ViewPixels, EachDigitShowsItsGlyphWithItsBlackPixels) {
    const char* glyphs[10] = {"XXX X.X X.X X.X XXX", "..X .XX ..X ..X ..X",
                              "XXX ..X XXX X.. XXX", "XXX ..X .XX ..X XXX",
                              "X.. X.X XXX ..X ..X", "XXX X.. XXX ..X XXX",
                              "XXX X.. XXX X.X XXX", "XXX ..X .X. .X. ...",
                              "XXX X.X XXX X.X XXX", "XXX X.X XXX ..X XXX"};
    for (int d = 0; d <= 9; ++d) {
        // A white field shows which dark pixels the glyph blackens itself.
        f.FilledBox(3000, 3000, 3300, 3300, 0xFFFFFF);
        int32_t y = 3010;  // snapped to 3000
        WrtNumber(f, 3014, y, d, Cyan);
        EXPECT_EQ(y, 3000);
        const QString g = QString::fromLatin1(glyphs[d]).remove(' ');
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 3; ++col) {
                const ui::Color px = At(3000 + 15 * col, 3000 + 15 * r);
                if (g[r * 3 + col] == 'X') EXPECT_EQ(px, Cyan) << d << " " << r << col;
                else EXPECT_NE(px, Cyan) << d << " " << r << col;
            }
        EXPECT_EQ(At(3045, 3000), 0xFFFFFF) << d;  // nothing right of the glyph
        EXPECT_EQ(At(3000, 3075), 0xFFFFFF) << d;  // nor below it
    }
    // The explicit black pixels: 2's upper left, 3's left column, 9's lower left.
    f.FilledBox(3000, 3000, 3300, 3300, 0xFFFFFF);
    int32_t y = 3000;
    WrtNumber(f, 3000, y, 3, Cyan);
    EXPECT_EQ(At(3000, 3015), Black);
    EXPECT_EQ(At(3000, 3045), Black);
    EXPECT_EQ(At(3015, 3015), 0xFFFFFF);  // not part of any stroke: left alone
    // Station 12 and any other value draw nothing.
    f.Cls();
    WrtNumber(f, 3000, y, 12, Cyan);
    EXPECT_FALSE(uitest::PixelAt(f.PersistentImage(), 3000, 3000) == Cyan);
}

TEST_F(ViewPixels, StereoRightImageCoversTheLeftAtParallaxZero) {
    look.modD3d = 1;
    DrwStation(f, look, 6000, 6000, 0, 6000, true);
    EXPECT_EQ(At(6000 - 30, 6000), 0x0000FF);  // the right glass colour only
    EXPECT_EQ(At(6000 + 30, 6000), 0x0000FF);
    DrwStation(f, look, 9000, 6000, 300, 6000, true);
    EXPECT_EQ(At(8700 - 30, 6000), 0x00FFFF);  // left image at x - p in the left colour
    EXPECT_EQ(At(9300 - 30, 6000), 0x0000FF);
    // Launcher and focus marker follow the same convention; the focus's left image is higher.
    SceneState st;
    st.lftFoc = 3000;
    st.topFoc = 3000;
    DrwFocus(f, look, st, 450, 12000, 3000, 2062, true);
    EXPECT_EQ(At(3000 - 450, 3000 - 15), 0x00FFFF);
    EXPECT_EQ(At(3000 + 450, 3000), 0x0000FF);
    DrwFocus(f, look, st, 450, 12000, 3000, 2062, false);
    EXPECT_EQ(At(3000 - 450, 3000 - 15), Black);
    EXPECT_EQ(At(3000 + 450, 3000), Black);
}

// Three stations in a ring 500 m out; station 3 doubtful.
Scene Ring() {
    Scene sc;
    sc.n = 3;
    sc.pos = {{0, 0, 0}, {500, 0, 0}, {-250, 0, 433}, {-250, 0, -433}};
    sc.chk = sc.pos;
    sc.chk[3] = {-300, 0, -400};
    sc.dstLnc = {0, 500, 500, 500};
    sc.dstNbr[1] = {0, 866, 866, 866};
    sc.dstNbr[2] = {0, 866, 866, 866};
    sc.dbtStc = QStringLiteral(" 3,");
    return sc;
}

TEST_F(ViewPixels, DoubtfulCrossesOnlyInFlatModeAndBadPiecesSkipped) {
    Projection p;
    p.camera = {1500, 1077, 1400, 23040, 8448, 7488};
    p.direction = ClcObsDirection(p.camera, {0, 0, 0});
    p.krkFoc = 1500;
    Scene sc = Ring();
    SceneState st;
    st.Size(sc);
    for (int i = 0; i <= 3; ++i)
        ClcDrwPosition(p, sc.pos[i], st.pos[i].lft, st.pos[i].top, st.pos[i].prl);
    ScreenPoint cross;
    ClcDrwPosition(p, {-300, 0, -400}, cross.lft, cross.top, cross.prl);
    auto hasRed = [&](const QImage& img) {
        for (int y = (cross.top - 400) / 15; y < (cross.top + 200) / 15; ++y)
            for (int x = (cross.lft - 300) / 15; x < (cross.lft + 300) / 15; ++x)
                if (ui::ColorAt(img, x * 15, y * 15) == Red) return true;
        return false;
    };
    int yields = 0;
    DrwVisLines(f, look, p, sc, st, [&] { ++yields; });
    EXPECT_TRUE(hasRed(f.PersistentImage()));
    EXPECT_GT(yields, 0);
    // Dashes exist: yellow pixels on the screen.
    f.Cls();
    look.modD3d = 1;
    DrwVisLines(f, look, p, sc, st, {});
    EXPECT_FALSE(hasRed(f.PersistentImage()));
    // An empty trailing piece or a number outside 1..n marks nothing (not the launch point).
    look.modD3d = 0;
    sc.dbtStc = QStringLiteral(" 0, 7, x,");
    f.Cls();
    DrwVisLines(f, look, p, sc, st, {});
    EXPECT_FALSE(hasRed(f.PersistentImage()));
    ScreenPoint lp = st.pos[0];
    bool redAtLaunch = false;
    for (int dy = -200; dy <= 0 && !redAtLaunch; dy += 15)
        for (int dx = -300; dx <= 300; dx += 15)
            if (At(lp.lft + dx, lp.top + dy) == Red) redAtLaunch = true;
    EXPECT_FALSE(redAtLaunch);
    // A check position that is not finite draws no line and no cross.
    sc.chk[2] = {std::numeric_limits<double>::infinity(), 0, 0};
    sc.dbtStc = QStringLiteral(" 2,");
    f.Cls();
    DrwVisLines(f, look, p, sc, st, {});
    EXPECT_EQ(st.vis[1][2].size(), 1u);
    EXPECT_EQ(st.vis[3][1].size(), 1u);
    EXPECT_GT(st.vis[1][1].size(), 2u);
    // Nor one beyond the Long range (a bearing's tangent near 90 degrees): finite, but no place.
    for (const Point3 far : {Point3{3e9, 0, 0}, Point3{0, 0, -1e17}, Point3{0, 5e9, 0}}) {
        sc.chk[2] = far;
        f.Cls();
        DrwVisLines(f, look, p, sc, st, {});
        EXPECT_EQ(st.vis[1][2].size(), 1u) << far.x << " " << far.y << " " << far.z;
        EXPECT_EQ(st.vis[3][1].size(), 1u);
        const QImage img = f.PersistentImage();
        bool red = false;
        for (int y = 0; y < img.height() && !red; ++y)
            for (int x = 0; x < img.width() && !red; ++x)
                red = ui::ColorAt(img, x * 15, y * 15) == Red;
        EXPECT_FALSE(red);  // no cross for doubtful station 2
    }
}

TEST_F(ViewPixels, TheFlightRingDashesStartWithAGapAtTheirStartingStation) {
    Projection p;
    p.camera = {1500, 1077, 1400, 23040, 8448, 7488};
    p.direction = ClcObsDirection(p.camera, {0, 0, 0});
    Scene sc = Ring();
    SceneState st;
    st.Size(sc);
    for (int i = 0; i <= 3; ++i)
        ClcDrwPosition(p, sc.pos[i], st.pos[i].lft, st.pos[i].top, st.pos[i].prl);
    DrwRing(f, look, p, sc, st);
    ASSERT_EQ(st.stpRng[1], 86);
    auto greenNear = [&](const ScreenPoint& a, const ScreenPoint& b) {
        const double x = (a.lft + b.lft) / 2.0, y = (a.top + b.top) / 2.0;
        for (int dx = -15; dx <= 15; dx += 15)
            for (int dy = -15; dy <= 15; dy += 15)
                if (At(x + dx, y + dy) == flat::GroundFlight) return true;
        return false;
    };
    // Segment 1 is laid from station 2 toward station 1: dash 1-2, gap 2-3, dash 3-4.
    const auto& r = st.rng[1];
    EXPECT_TRUE(greenNear(r[1], r[2]));
    EXPECT_FALSE(greenNear(r[2], r[3]));
    EXPECT_TRUE(greenNear(r[3], r[4]));
    int32_t x2 = 0, y2 = 0;
    int prl = 0;
    ClcDrwPosition(p, Point3{sc.pos[2].x + (sc.pos[1].x - sc.pos[2].x) / 86,
                             0, sc.pos[2].z + (sc.pos[1].z - sc.pos[2].z) / 86},
                   x2, y2, prl);
    EXPECT_NEAR(r[1].lft, x2, 1);
    EXPECT_NEAR(r[1].top, y2, 1);
}

TEST(ViewHorizon, ScrollWrapsAtBothEndsAndThePictureJoins) {
    const int strip = 14610, width = HorizonPictureWidth(strip), range = width - strip;
    EXPECT_EQ(width, 24000);
    EXPECT_EQ(HorizonPictureWidth(28000), 28000 + kHorizonPeriod);
    double lft = -range + 10;
    int left = ScrollHorizon(lft, -20, -range + 15, range);
    EXPECT_EQ(left, 0);  // past the far end: from the start
    EXPECT_EQ(lft, 0);
    left = ScrollHorizon(lft, 20, 0, range);
    EXPECT_EQ(left, -range);  // past 0: the far end
    lft = -100;
    EXPECT_EQ(ScrollHorizon(lft, -8, -90, range), -120);
    EXPECT_EQ(ScrollHorizon(lft, 0, -90, range), -90);
    // What the strip shows at 0 and at -range is the same.
    const QImage pic = HorizonPicture(width, range);
    ASSERT_EQ(pic.width(), width / 15);
    for (int x = 0; x < strip / 15; ++x)
        for (int y = 0; y < 4; ++y) ASSERT_EQ(pic.pixel(x, y), pic.pixel(x + range / 15, y)) << x;
    bool lit = false;
    for (int x = 0; x < pic.width(); ++x) lit = lit || pic.pixel(x, 2) != qRgb(0, 0, 0);
    EXPECT_TRUE(lit);
}

}  // namespace
}  // namespace kvr::view3d
