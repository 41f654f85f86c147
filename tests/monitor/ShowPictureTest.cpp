// The picture of the top-flight show, read by its pixels on two screen sizes: the scale fitted
// to the flight, the horizon strip, the launch site, the flight's trail in its 51 paced
// sub-steps with the cross at its end, the sight lines and the panel.
#include "monitor/MonitorFixture.h"
#include "monitor/MntShow.h"
#include "views3d/engine/Scene.h"

#include <cmath>

using namespace kvr;
using namespace kvr::test;

namespace {

constexpr ui::Color kRed = 0x0000FF, kWhite = 0xFFFFFF, kCyan = 0xFFFF00, kYellow = 0x00FFFF,
                    kOlive = 0x008080;

struct Case {
    int widthPx, heightPx;
    int hgh, xxx, zzz;
    bool pairs;  // with pair heights: sight lines
};

class ShowPicture : public MonitorHome, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        MonitorHome::SetUp();
        const Case& c = GetParam();
        ui::Host::Get().SetScreenSize(c.widthPx, c.heightPx);
        ResetGlobals(15 * c.widthPx, 15 * c.heightPx);
    }
    void TearDown() override {
        mnt::MNT_CTR().ResetWindow();
        MonitorHome::TearDown();
        ui::Host::Get().SetScreenSize(1024, 768);
    }
    // Four stations 100 m out, the leader's flight and, with `pairs`, his pair heights.
    void Contest() {
        const Case c = GetParam();
        Tables([c] {
            InsertContest(1);
            InsertStations(1, 4, true);
            InsertCompetitor(1, 5, "Anna", "Club", c.hgh, 1);
            InsertFlight(1, 5, 1, "OK", c.hgh, 3, c.xxx, c.zzz);
            if (!c.pairs) return;
            for (int stc = 1; stc <= 4; ++stc)
                TempDatabase::insert(QStringLiteral("kvr_msr"),
                                     {{"cnt_index", 1}, {"cmp_index", 5}, {"fly_index", 1},
                                      {"stc_index", stc}, {"hrz_angle", 2.0f * stc},
                                      {"vtc_angle", 40.0f + stc}});
            for (int a : {1, 2})
                TempDatabase::insert(QStringLiteral("kvr_clc"),
                                     {{"cnt_index", 1}, {"cmp_index", 5}, {"fly_index", 1},
                                      {"st1_index", a}, {"st2_index", a + 1}, {"hgh", c.hgh},
                                      {"sts", "OK"}});
        });
        Mnt("1");
    }
    // The board started, its first pass ended by one tick, which plays the show.
    mnt::MntCtr& PlayShow() {
        mnt::MntCtr& w = mnt::MNT_CTR();
        w.MntCtrLodForm();
        w.MntTmr.SetEnabled(false);
        SteppingClock(0.01);
        w.MntTmrTimer();
        return w;
    }
    static view3d::ScreenPoint At(const view3d::Projection& pr, const view3d::Point3& p) {
        view3d::ScreenPoint s;
        EXPECT_TRUE(view3d::ClcDrwPosition(pr, p, s.lft, s.top, s.prl));
        return s;
    }
    static int Count(const QImage& img, ui::Color c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (ui::ColorAt(img, 15.0 * x, 15.0 * y) == c) ++n;
        return n;
    }
};

TEST_P(ShowPicture, TheScaleFitsTheFlightBetweenTheLowestStationAndAboveTheApogee) {
    Contest();
    mnt::MntCtr& w = PlayShow();
    const auto s = mnt::MntGetTopFlight();
    ASSERT_TRUE(s);
    const double sh = 15.0 * GetParam().heightPx;
    const view3d::Projection pr = mnt::MntFitScale(*s);
    // The lowest station on screen (the nearest one to the camera) and the point 100 m above the
    // apogee span the screen with 300 twips to spare at each edge.
    int low = 1;
    for (int i = 2; i <= 4; ++i)
        if (At(pr, {s->stc.XxxStc[size_t(i)], 0, s->stc.ZzzStc[size_t(i)]}).top >
            At(pr, {s->stc.XxxStc[size_t(low)], 0, s->stc.ZzzStc[size_t(low)]}).top)
            low = i;
    const auto k = size_t(low);
    const view3d::ScreenPoint p = At(pr, {s->stc.XxxStc[k], s->stc.YyyStc[k], s->stc.ZzzStc[k]});
    EXPECT_EQ(p.top, sh - 300);
    // Within a pixel: the span the fit divides by is one of whole twips.
    EXPECT_NEAR(At(pr, {s->XxxFly, s->HghFly + 100, s->ZzzFly}).top, -300, 15);
    EXPECT_NE(pr.camera.focalWidth, s->WdtFocMnt);

    // That station is drawn there in cyan: its bar and a foot.
    const QImage img = w.PersistentImage();
    EXPECT_EQ(uitest::PixelAt(img, p.lft, p.top - 75), kCyan);
    EXPECT_EQ(uitest::PixelAt(img, p.lft - 30, p.top), kCyan);
    // The pad under the launch point in white; the launcher itself is gone.
    const view3d::ScreenPoint p0 = At(pr, {});
    EXPECT_EQ(uitest::PixelAt(img, p0.lft - 30, p0.top + 45), kWhite);
    EXPECT_EQ(uitest::PixelAt(img, p0.lft, p0.top + 30), kWhite);
    EXPECT_EQ(uitest::PixelAt(img, p0.lft, p0.top - 90), ui::Color(0));

    // The horizon strip across the screen, unscrolled, its skyline to the strip's right end.
    const double sw = 15.0 * GetParam().widthPx;
    EXPECT_TRUE(w.HrzPct.Visible());
    EXPECT_EQ(w.HrzPct.Left(), 450);
    EXPECT_EQ(w.HrzPct.Width(), sw - 750);
    EXPECT_EQ(w.HrzPct.Top(), std::max(view3d::HorizonTop(pr, 3000), int32_t(-60)));
    const QImage strip = w.HrzPct.ShownImage();
    EXPECT_EQ(uitest::PixelAt(strip, sw - 750 - 15, 15), ui::Color(0x006000));
    EXPECT_EQ(uitest::PixelAt(strip, 0, 15), ui::Color(0x006000));
}

TEST_P(ShowPicture, TheFlightLeavesItsTrailOfFiftyOneSubStepsAndTheCrossAtItsEnd) {
    Contest();
    mnt::MntCtr& w = PlayShow();
    const auto s = mnt::MntGetTopFlight();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->NbrTrk, 17);
    const view3d::Projection pr = mnt::MntFitScale(*s);
    const QImage img = w.PersistentImage();
    // The trail: a dot at every segment's start and at its thirds, from the launch point's
    // pixel on, in red; one dot per sub-step.
    view3d::ScreenPoint a = At(pr, {});
    a.lft = 15 * (a.lft / 15);
    a.top = 15 * (a.top / 15);
    int dots = 0;
    for (int i = 1; i <= s->NbrTrk; ++i) {
        const auto k = size_t(i);
        const view3d::ScreenPoint b = At(pr, {s->XxxTrk[k], s->HghTrk[k], s->ZzzTrk[k]});
        for (int third = 0; third < 3; ++third) {
            const double x = a.lft + (b.lft - a.lft) * third / 3.0;
            const double y = a.top + (b.top - a.top) * third / 3.0;
            const ui::Color c = uitest::PixelAt(img, x, y);
            // A sight line drawn afterwards may cross the trail.
            if (c == kRed || (GetParam().pairs && (c == kYellow || c == kOlive))) ++dots;
            else ADD_FAILURE() << "no trail at segment " << i << " third " << third;
        }
        a = b;
    }
    EXPECT_EQ(dots, mnt::ShowSubSteps);
    // No head is left: nothing white above the pad; the cross and its circle at the last point.
    EXPECT_EQ(uitest::PixelAt(img, a.lft, a.top), kRed);
    for (const auto& [dx, dy] : {std::pair{-60, 0}, {45, 0}, {0, -60}, {0, 45}})
        EXPECT_EQ(uitest::PixelAt(img, a.lft + dx, a.top + dy), kRed) << dx << "," << dy;
    const view3d::ScreenPoint p0 = At(pr, {});
    for (int y = 0; y < img.height(); ++y) {
        const bool padRow = std::abs(15 * y - p0.top - 30) < 15 || std::abs(15 * y - p0.top - 45) < 15;
        for (int x = 0; x < img.width(); ++x) {
            if (!padRow) {
                EXPECT_NE(ui::ColorAt(img, 15.0 * x, 15.0 * y), kWhite) << x << "," << y;
            }
        }
    }
    // The panel: title in red, name in cyan, altitude in white.
    const QImage panel = w.InfPnlPct.ShownImage();
    EXPECT_TRUE(w.InfPnlPct.Visible());
    EXPECT_EQ(w.InfPnlPct.Left(), 900);
    EXPECT_GT(Count(panel, kRed), 0);
    EXPECT_GT(Count(panel, kCyan), 0);
    EXPECT_GT(Count(panel, kWhite), 0);
}

TEST_P(ShowPicture, SightLinesOnlyFromStationsWithAPairHeight) {
    Contest();
    mnt::MntCtr& w = PlayShow();
    const auto s = mnt::MntGetTopFlight();
    ASSERT_TRUE(s);
    const QImage img = w.PersistentImage();
    if (!GetParam().pairs) {
        EXPECT_EQ(Count(img, kYellow), 0);
        return;
    }
    const view3d::Projection pr = mnt::MntFitScale(*s);
    // Stations 1..3 were in pairs with a height, station 4 in none.
    EXPECT_EQ(s->HghVis[4], 0);
    for (int i = 1; i <= 3; ++i) {
        const auto k = size_t(i);
        const int n = s->StpVis[k];
        ASSERT_GE(n, 9);
        const view3d::Point3 from{s->stc.XxxStc[k], s->stc.YyyStc[k], s->stc.ZzzStc[k]};
        const view3d::Point3 to{s->XxxVis[k], s->HghVis[k], s->ZzzVis[k]};
        // Every point but the last two starts a bright dash, 90 twips above its projection.
        int seen = 0;
        for (int j : {1, n / 2, n - 2}) {
            const double f = double(j) / n;
            const view3d::ScreenPoint q = At(pr, {from.x + (to.x - from.x) * f,
                                                  from.y + (to.y - from.y) * f,
                                                  from.z + (to.z - from.z) * f});
            if (uitest::PixelAt(img, q.lft, q.top - 90) == ui::kNoColor) continue;  // off screen
            EXPECT_EQ(uitest::PixelAt(img, q.lft, q.top - 90), kYellow) << i << ": " << j;
            ++seen;
        }
        EXPECT_GT(seen, 0) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, ShowPicture,
                         ::testing::Values(Case{1024, 768, 431, 120, -80, true},
                                           Case{1024, 768, 431, 120, -80, false},
                                           Case{1920, 1080, 300, 150, 100, true},
                                           Case{1920, 1080, 300, 150, 100, false}));

}  // namespace

namespace {

class ShowWithoutStations : public MonitorHome {
protected:
    void TearDown() override {
        mnt::MNT_CTR().ResetWindow();
        MonitorHome::TearDown();
    }
};

// No station: the launch point is the lowest point of the fit, and the flight still flies.
TEST_F(ShowWithoutStations, TheLaunchPointStandsAtTheBottom) {
    Tables([] {
        InsertContest(1);
        InsertCompetitor(1, 1, "Solo", "", 250, 1);
        InsertFlight(1, 1, 2, "OK", 250, 2, 40, 30);
    });
    Mnt("1");
    mnt::MntCtr& w = mnt::MNT_CTR();
    w.MntCtrLodForm();
    w.MntTmr.SetEnabled(false);
    SteppingClock(0.01);
    w.MntTmrTimer();
    const auto s = mnt::MntGetTopFlight();
    ASSERT_TRUE(s);
    const view3d::Projection pr = mnt::MntFitScale(*s);
    view3d::ScreenPoint p0, end;
    ASSERT_TRUE(view3d::ClcDrwPosition(pr, {}, p0.lft, p0.top, p0.prl));
    EXPECT_EQ(p0.top, wintest::ScreenH - 300);
    ASSERT_TRUE(view3d::ClcDrwPosition(pr, {s->XxxTrk[17], s->HghTrk[17], s->ZzzTrk[17]},
                                       end.lft, end.top, end.prl));
    const QImage img = w.PersistentImage();
    EXPECT_EQ(uitest::PixelAt(img, p0.lft - 30, p0.top + 45), kWhite);
    EXPECT_EQ(uitest::PixelAt(img, end.lft - 60, end.top), kRed);
    EXPECT_EQ(w.MntTmr.Interval(), 7000);
}

}  // namespace
