// The colour editor of the stereo mode: the cube's camera, the arrow of a colour, and the keys
// of Shift in a view: a turn toward green, + on white, L, R and the glass swap.
#include "views3d/ClcShw.h"
#include "views3d/ColourEditor.h"

#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/WindowTesting.h"
#include "core/Globals.h"
#include "stations/StationArrays.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace kvr {
namespace {

TEST(ColourCube, PartsArrowAndCamera) {
    const ColourParts p = SplitColour(0x00804020);
    EXPECT_EQ(p.b, 128);
    EXPECT_EQ(p.g, 64);
    EXPECT_EQ(p.r, 32);
    EXPECT_EQ(DrawingColour(p), 0x00592C16u);
    EXPECT_EQ(DrawingColour(SplitColour(0x0000FFFF)), 0x0000B2B2u);  // 178.5 truncated
    const ColourArrow a = ArrowOf(0x00804020);
    EXPECT_EQ(a.base[1], 102);  // blue
    EXPECT_EQ(a.base[0], 51);   // green
    EXPECT_EQ(a.base[2], 25);   // red
    // Pure blue stands on the blue axis, its head base at green and red 0.
    const ColourArrow blue = ArrowOf(0x00FF0000);
    EXPECT_EQ(blue.base[0], 0);
    EXPECT_EQ(blue.base[2], 0);
    EXPECT_EQ(blue.base[1], 225);
    // The cube's origin lies about 1109 twips above the screen centre; its depth is KrkFoc.
    int32_t l = 0, t = 0;
    int prl = 0;
    ClcColPosition(0, 0, 0, l, t, prl, 300);
    EXPECT_NEAR(t, 3391, 2);
    EXPECT_EQ(prl, 300);
}

class ColourEditor : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        db_ = std::make_unique<test::TempDatabase>();
        LstStcCtr.NbrRec = 2;
        XxxStc[1] = 300;
        ZzzStc[2] = 300;
        DstLnc[1] = DstLnc[2] = 300;
        HghFly = 100;
        XxxFly = 50;
        XxxObsFly = 1500;
        YyyObsFly = 1107;
        ZzzObsFly = 1400;
        StpIst = 10;
        ModD3d = 1;
        test::SteppingClock(0.05);
        ShowFlightView();
    }
    void TearDown() override {
        if (CLC_SHW().IsLoaded()) CLC_SHW().Unload();
    }
    ClcShw& V() { return CLC_SHW(); }
    void Press(int key, int shift = ui::kShiftMask) { uitest::KeyDown(V(), key, shift); }
    void Release(int key) { uitest::KeyUp(V(), key, 0); }
    // A key pressed with Shift whose loop is ended by releasing Shift during its first pass.
    void OnePass(int key) {
        QTimer::singleShot(0, [this] { Release(ui::key::Shift); });
        Press(key);
    }
    std::unique_ptr<test::TempDatabase> db_;
};

TEST_F(ColourEditor, ShiftShowsTheCubeAndATurnRewritesTheGlassAtOnce) {
    ColD3d[2][1] = 0x00804020;
    ColD3d[1][1] = 0x00592C16;
    Press(ui::key::Shift);
    EXPECT_EQ(V().NvgMod, nvg::Colors);
    EXPECT_EQ(V().IdxInf, 120);
    EXPECT_FALSE(V().HrzPct.Visible());
    const ColourMarks& m = V().colourMarks;
    // The red axis's left image half-way, in the left drawing colour.
    const double x = (m.LftCol[0] - m.PrlCol[0] + m.LftCol[1] - m.PrlCol[1]) / 2.0;
    const double y = (m.TopCol[0] + m.TopCol[1]) / 2.0;
    EXPECT_TRUE(wintest::HasColour(V().PersistentImage(), x - 15, y - 15, x + 15, y + 15,
                                   ui::Color(ColD3d[1][1])));
    // Right turns toward green: one pass.
    OnePass(ui::key::Right);
    EXPECT_EQ(ColD3d[2][1], 0x00804120);
    EXPECT_EQ(ColD3d[1][1], 0x00592D16);
    EXPECT_EQ(V().NvgMod, nvg::Idle);
    EXPECT_TRUE(V().HrzPct.Visible());
    EXPECT_EQ(V().IdxInf, 1);
    EXPECT_EQ(V().NvgKey, 0);
}

TEST_F(ColourEditor, PlusOnWhiteStopsAtOnceAndLRAndTabChooseAndSwap) {
    ColD3d[2][1] = 0x00FFFFFF;
    Press(ui::key::Shift);
    Press(187);  // + held on white: nothing to brighten
    EXPECT_EQ(V().NvgKey, 0);
    EXPECT_EQ(V().StpDpt, 0);
    EXPECT_EQ(ColD3d[2][1], 0x00FFFFFF);
    // L on the left glass does nothing; R picks the right one.
    Press('L');
    EXPECT_EQ(V().ColEdt, 1);
    Press('R');
    EXPECT_EQ(V().ColEdt, 2);
    // Tab swaps the glasses and turns the pointer's depth.
    const int32_t left = ColD3d[2][1], right = ColD3d[2][2], dl = ColD3d[1][1];
    const int prl = V().PrlMou;
    Press(ui::key::Tab);
    EXPECT_EQ(ColD3d[2][1], right);
    EXPECT_EQ(ColD3d[2][2], left);
    EXPECT_EQ(ColD3d[1][2], dl);
    EXPECT_EQ(V().PrlMou, -prl);
    Release(ui::key::Shift);
    EXPECT_EQ(V().NvgMod, nvg::Idle);
}

TEST_F(ColourEditor, FlatModeShiftOnlyTellsItHasNoFunction) {
    Press(ui::key::F2, 0);
    ASSERT_EQ(ModD3d, 0);
    const int32_t before = ColD3d[2][1];
    Press(ui::key::Shift);
    EXPECT_EQ(V().NvgMod, nvg::Idle);
    EXPECT_EQ(V().InfText(120), QStringLiteral("Shift-Key has no Function in FlatMode"));
    Press(ui::key::Right);
    EXPECT_EQ(ColD3d[2][1], before);
    Release(ui::key::Shift);
}

}  // namespace
}  // namespace kvr
