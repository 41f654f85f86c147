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

TEST(WindowProcs, TheFrameIsBlackWithAGreyShadeInsideTheBottomAndRight) {
    wintest::FreshScreen();
    ui::Form f;
    f.SetBackColor(ui::Rgb(192, 192, 192));
    f.Show();
    SetWinFrame(f, 1500, 1500, 3000, 2000);
    const QImage img = f.PersistentImage();
    EXPECT_EQ(f.Left(), 1500);
    EXPECT_EQ(f.Width(), 3000);
    EXPECT_EQ(PixelAt(img, 0, 0), 0);                       // black outline
    EXPECT_EQ(PixelAt(img, 1500, 2000 - 15), 0);            // black at the bottom edge
    EXPECT_EQ(PixelAt(img, 1500, 2000 - 30), ui::Rgb(128, 128, 128));  // grey above it
    EXPECT_EQ(PixelAt(img, 3000 - 15, 600), 0);             // and at the right edge
    EXPECT_EQ(PixelAt(img, 3000 - 30, 600), ui::Rgb(128, 128, 128));
    EXPECT_EQ(PixelAt(img, 1500, 30), ui::Rgb(192, 192, 192));  // the face inside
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
