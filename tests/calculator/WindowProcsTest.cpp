// The calculator's window procedures: the raised frame, moves by the arrow keys with Alt and
// the zoom of a window.
#include "calculator/HrWindow.h"
#include "common/WindowTesting.h"

#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::hr;
using namespace kvr::uitest;

namespace {

struct Counting : ui::Form {
    int resizes = 0;
    void OnResize() override { ++resizes; }
};

TEST(WindowProcs, TheFrameIsRaisedWhiteAtTopAndLeftAndGreyAtBottomAndRight) {
    wintest::FreshScreen();
    ui::Form f;
    f.SetBackColor(ui::Rgb(192, 192, 192));
    f.Show();
    SetWinFrame(f, 1500, 1500, 3000, 2000);
    const QImage img = f.PersistentImage();
    const ui::Color white = ui::Rgb(255, 255, 255), grey = ui::Rgb(128, 128, 128),
                    face = ui::Rgb(192, 192, 192);
    EXPECT_EQ(f.Left(), 1500);
    EXPECT_EQ(f.Width(), 3000);
    EXPECT_EQ(PixelAt(img, 0, 0), 0);  // black outline
    // The white edge, two pixels inside the outline at the top and the left.
    for (double at : {15.0, 30.0}) {
        EXPECT_EQ(PixelAt(img, 1500, at), white) << at;
        EXPECT_EQ(PixelAt(img, at, 1000), white) << at;
    }
    EXPECT_EQ(PixelAt(img, 1500, 45), face);
    EXPECT_EQ(PixelAt(img, 45, 1000), face);
    // The grey edge, two pixels inside the outline at the bottom and the right.
    EXPECT_EQ(PixelAt(img, 1500, 2000 - 15), 0);
    EXPECT_EQ(PixelAt(img, 3000 - 15, 600), 0);
    for (double in : {30.0, 45.0}) {
        EXPECT_EQ(PixelAt(img, 1500, 2000 - in), grey) << in;
        EXPECT_EQ(PixelAt(img, 3000 - in, 600), grey) << in;
    }
    EXPECT_EQ(PixelAt(img, 1500, 2000 - 60), face);
    // The bottom line begins at x = 45, the right one at y = 30: the white runs past them.
    EXPECT_EQ(PixelAt(img, 30, 2000 - 30), white);
    EXPECT_EQ(PixelAt(img, 45, 2000 - 30), grey);
    EXPECT_EQ(PixelAt(img, 3000 - 30, 15), white);
    EXPECT_EQ(PixelAt(img, 3000 - 30, 30), grey);
    EXPECT_EQ(PixelAt(img, 15, 2000 - 15), grey);  // the two grey points on the outline
    EXPECT_EQ(PixelAt(img, 3000 - 15, 15), grey);
}

TEST(WindowProcs, AltArrowsKeepTheWindowOnTheScreenAndMoveThePointerAlong) {
    wintest::FreshScreen();
    ui::Form f;
    f.Show();
    f.Move(wintest::ScreenW - 3000, 120, 3000, 2000);
    ui::SetCursorPos(700, 50);
    Settle();
    const QPoint before = ui::GetCursorPos();
    EXPECT_TRUE(MovWinByKey(f, ui::key::Right, ui::kAltMask));
    EXPECT_EQ(f.Left(), wintest::ScreenW - 3000);  // at the edge: stays
    EXPECT_EQ(ui::GetCursorPos(), before);
    EXPECT_TRUE(MovWinByKey(f, ui::key::Up, ui::kAltMask | ui::kShiftMask));
    EXPECT_EQ(f.Top(), 0);  // 240 asked, 120 possible
    EXPECT_EQ(ui::GetCursorPos(), before - QPoint(0, 8));
    EXPECT_TRUE(MovWinByKey(f, ui::key::Left, ui::kAltMask));
    EXPECT_EQ(f.Left(), wintest::ScreenW - 3060);
    EXPECT_FALSE(MovWinByKey(f, ui::key::Left, ui::kCtrlMask));  // not the window's
    // Alt alone with the pointer outside puts it into the window.
    ui::SetCursorPos(10, 700);
    EXPECT_FALSE(MovWinByKey(f, ui::key::Alt, ui::kAltMask));
    EXPECT_EQ(ui::GetCursorPos(), QPoint(ui::TwipsToPixels(f.Left() + 450),
                                         ui::TwipsToPixels(f.Top() + 390)));
}

TEST(WindowProcs, TheZoomTakes44StepsWhenAskedForNoneAndClosesTowardTheCentre) {
    wintest::FreshScreen();
    Counting f;
    ui::SetCursorPos(10, 10);
    Settle();
    f.resizes = 0;
    ZomWinFrame(f, 3000, 2000, 4500, 3000, 0, 1);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.Left(), 3000);
    EXPECT_EQ(f.Height(), 3000);
    EXPECT_GE(f.resizes, 44);
    EXPECT_LE(f.resizes, 46);
    ZomWinFrame(f, f.Left(), f.Top(), f.Width(), f.Height(), 33, 0);
    EXPECT_FALSE(f.Visible());
    EXPECT_NEAR(f.Left() + f.Width() / 2.0, 3000 + 2250, 15);
}

}  // namespace
