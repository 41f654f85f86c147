// MSR_SHW and STC_SHW: the marks of OK, failed and uncomputed pairs and of the rated point, the
// zones of the stations, the least size, and closing by a key.
#include "calculator/HrEngine.h"
#include "calculator/HrIni.h"
#include "calculator/HrPlans.h"
#include "calculator/HrState.h"
#include "common/ProgramTesting.h"
#include "common/WindowTesting.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace kvr;
using namespace kvr::hr;
using namespace kvr::uitest;

namespace {

struct Plans : ::testing::Test {
    QTemporaryDir home;
    void SetUp() override {
        wintest::FreshScreen();
        Hr().build = Build::German;
        LodIniData(home.path());
    }
    // Shows the window modally and keeps its picture.
    QImage Shown(PlanWindow& w) {
        QImage img;
        wintest::WhileModal(w, [&] { w.ShowModal(); },
                            [&] {
                                img = w.PersistentImage();
                                Key(w, ui::key::Space);
                            });
        EXPECT_FALSE(w.IsLoaded());
        return img;
    }
    static bool Near(const QImage& img, QPointF p, double r, ui::Color c) {
        return wintest::HasColour(img, p.x() - r, p.y() - r, p.x() + r, p.y() + r, c);
    }
    // A ring of the colour at radius r around p: found on each side.
    static bool Ring(const QImage& img, QPointF p, double r, ui::Color c) {
        return Near(img, p + QPointF(r, 0), 16, c) && Near(img, p - QPointF(r, 0), 16, c) &&
               Near(img, p + QPointF(0, r), 16, c) && Near(img, p - QPointF(0, r), 16, c);
    }
};

TEST_F(Plans, TrackingMarksOkFailedAndUncomputedPairs) {
    for (int i = 1; i <= 3; ++i) Hr().DstLnc[i] = 250;
    ClcStcGeometry();
    // The apogee behind station 1: all three pairs OK, the rated point there.
    const double alp[] = {0, 180, 36.79, -36.79}, gma[] = {0, 71.43, 29.08, 29.08};
    for (int i = 1; i <= 3; ++i) {
        Hr().AlpApg[i] = alp[i];
        Hr().GmaApg[i] = gma[i];
    }
    Hr().DirHom = home.path();
    ClcDuoAltitudes();
    ASSERT_EQ(Hr().ResSts, 1);
    Hr().ResXxx += 20;  // the rated point drawn apart from the pair points
    QImage img = Shown(MSR_SHW());
    const QPointF p = MSR_SHW().At(Hr().DuoXxx[1], Hr().DuoZzz[1]);
    EXPECT_TRUE(Ring(img, p, 30, kPlanGreen));
    EXPECT_FALSE(Near(img, p, 45, kPlanRed));
    EXPECT_TRUE(Near(img, MSR_SHW().At(Hr().ResXxx, Hr().ResZzz), 10, kPlanMagenta));
    // Pair 1 OK: its two bearing lines are blue, half-way from station 2 to its line end.
    const QPointF s2 = MSR_SHW().At(Hr().StcXxx[2], Hr().StcZzz[2]);
    const QPointF b = MSR_SHW().At(Hr().LinXxx[1][2], Hr().LinZzz[1][2]);
    EXPECT_TRUE(Near(img, (s2 + b) / 2, 30, kPlanBlue));

    // Pair 1 failed, pair 2 uncomputed, pair 3 still marked OK.
    Hr().DuoSts[1] = 0;
    Hr().GmaRad[3] = 0;  // station 3 without a vertical bearing: pair 2 uncomputed
    Hr().DuoSts[2] = 0;
    Hr().DuoXxx[2] = 100;
    Hr().DuoZzz[2] = -100;
    Hr().DuoXxx[3] += 60;  // pair 3 and the rated point apart from pair 1's point
    Hr().ResXxx = Hr().DuoXxx[3];
    img = Shown(MSR_SHW());
    EXPECT_TRUE(Ring(img, p, 30, kPlanRed));
    EXPECT_FALSE(Near(img, MSR_SHW().At(100, -100), 45, kPlanGreen));
    EXPECT_FALSE(Near(img, MSR_SHW().At(100, -100), 45, kPlanRed));

    // No pair OK: no rated point, whatever ResXxx holds.
    Hr().DuoSts[3] = 0;
    Hr().ResXxx = -200;
    Hr().ResZzz = 200;
    img = Shown(MSR_SHW());
    EXPECT_FALSE(Near(img, MSR_SHW().At(-200, 200), 45, kPlanMagenta));
}

TEST_F(Plans, TheLocationShowsEachStationsZone) {
    QImage img = Shown(STC_SHW());
    for (int s = 1; s <= 3; ++s) {
        const StationZone z = ZoneOf(s);
        ASSERT_FALSE(z.parallel);
        const QPointF c = STC_SHW().At(z.x, z.z);
        EXPECT_TRUE(Ring(img, c, z.tolerance, kPlanGreen)) << s;
        EXPECT_TRUE(Near(img, c, 30, kPlanGreen)) << s;  // the X
    }
    // The site is larger than the least window; the window stays on the screen.
    EXPECT_LE(STC_SHW().Left() + STC_SHW().Width(), wintest::ScreenW);
    EXPECT_EQ(Hr().LFT_LOC, STC_SHW().Left());
}

TEST_F(Plans, ASmallSiteGetsTheLeastWindow) {
    for (int i = 1; i <= 3; ++i) Hr().DstLnc[i] = 20;
    ClcStcGeometry();
    Shown(STC_SHW());
    EXPECT_EQ(STC_SHW().Width(), 4500);
    EXPECT_EQ(STC_SHW().Height(), 5100);
}

}  // namespace
