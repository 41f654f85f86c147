// The form chrome: the raised frame and the grey cover, moving by Alt keys, the header drag, the
// close box, the zoom animations and the recovery that closes a work window; the load message.
#include "common/WindowTesting.h"
#include "core/FormChrome.h"
#include "core/InfoPanel.h"
#include "core/KitSlots.h"
#include "core/KvrDmy.h"
#include "core/WorkWindows.h"
#include "platform/files/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kvr;

namespace {

// A framed test window whose Alt keys go to MovFrmByKey; it records its geometry on each resize.
class TestWindow : public ChromeForm {
public:
    // Key preview lets the form's own OnKeyDown see keys that are typed while a control has the
    // focus. The header's place matters to the Alt key test, and the info panel stays hidden until
    // the panel test shows it.
    TestWindow() {
        SetBackColor(0xC0C0C0);
        SetKeyPreview(true);
        HdrPct()->Move(210, 120, 1350, 900);
        InfPnlPct().SetVisible(false);
    }
    // One snapshot in twips, taken after the form has its new size, so a zoom can be checked step
    // by step once it has ended.
    struct Geometry {
        int left, top, width, height;
    };
    std::vector<Geometry> steps;
    // Switched on just around the call under test. Otherwise the resizes caused by Move and Show
    // during setup would be counted as zoom steps.
    bool recording = false;
    std::vector<int> codes;

    // Notes the code and then lets the base class do its usual work. A code that is stored in
    // IdxHov without passing through here leaves no entry, which is how the drag test tells the
    // two apart.
    void SetInfText(int code) override {
        codes.push_back(code);
        ChromeForm::SetInfText(code);
    }

protected:
    // The key code goes on by reference, so a zero written by MovFrmByKey reaches the caller and
    // marks the key as used up.
    void OnKeyDown(int& keyCode, int shift) override {
        if (shift & ui::kAltMask) MovFrmByKey(*this, keyCode, shift);
    }
    void OnResize() override {
        if (recording) steps.push_back({Left(), Top(), Width(), Height()});
    }
};

class Chrome : public ::testing::Test {
protected:
    void SetUp() override { wintest::FreshScreen(); }
    // Some tests close the window themselves, hence the check before Unload. The cover and the
    // clock source are shared by the whole process and would carry over into the next test.
    void TearDown() override {
        if (win.IsLoaded()) win.Unload();
        HideCover();
        ui::ResetClockSource();
    }
    TestWindow win;
};

TEST_F(Chrome, SetFrmFrameDrawsARaisedFrameOverTheGreyCover) {
    SetFrmFrame(win, 1500, 1200, 3000, 1500);
    KvrDmy& dmy = KVR_DMY();
    EXPECT_TRUE(dmy.Visible());
    EXPECT_EQ(dmy.Left(), 1500);
    EXPECT_EQ(dmy.Top(), 1200);
    EXPECT_EQ(dmy.Width(), 3000);
    EXPECT_EQ(dmy.Height(), 1500);
    EXPECT_EQ(dmy.BackColor(), 0xC0C0C0);
    EXPECT_FALSE(dmy.ShowInTaskbar());
    EXPECT_EQ(win.Left(), 1500);
    EXPECT_EQ(win.Width(), 3000);
    EXPECT_TRUE(win.AutoRedraw()) << "persistent drawing stays on for the caller";
    const QImage img = win.PersistentImage();
    const double W = 3000, H = 1500;
    // A one-pixel black outline, a two-pixel white edge inside it at the top and left and a
    // two-pixel grey edge at the bottom and right; the face from the fourth pixel on.
    const int face = 0xC0C0C0;
    const int black = 0, white = 0xFFFFFF, grey = 0x808080;
    for (double y : {300.0, 750.0}) {
        // The index counts pixels inward from each edge at 15 twips a pixel, so the right side is
        // read at 2985, 2970, 2955 and 2940. The sample heights keep clear of the corners, where
        // two edges meet.
        const int left[] = {black, white, white, face}, right[] = {black, grey, grey, face};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(uitest::PixelAt(img, 15 * i, y), left[i]) << "left, pixel " << i;
            EXPECT_EQ(uitest::PixelAt(img, W - 15 - 15 * i, y), right[i]) << "right, pixel " << i;
        }
    }
    for (double x : {600.0, 2400.0}) {
        const int top[] = {black, white, white, face}, bottom[] = {black, grey, grey, face};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(uitest::PixelAt(img, x, 15 * i), top[i]) << "top, pixel " << i;
            EXPECT_EQ(uitest::PixelAt(img, x, H - 15 - 15 * i), bottom[i]) << "bottom, pixel " << i;
        }
    }
    // The fourth pixel on both axes, which shows that the white edges stop at the inner corner.
    EXPECT_EQ(uitest::PixelAt(img, 45, 45), face);
    // Erased at the old size (a list window changing its height), no pixel of it is left.
    EraseRaisedFrame(win, W, H);
    const QImage erased = win.PersistentImage();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(uitest::PixelAt(erased, 15 * i, 750), face) << i;
        EXPECT_EQ(uitest::PixelAt(erased, W - 15 - 15 * i, 750), face) << i;
        EXPECT_EQ(uitest::PixelAt(erased, 1500, 15 * i), face) << i;
        EXPECT_EQ(uitest::PixelAt(erased, 1500, H - 15 - 15 * i), face) << i;
    }
    // Any Alt key hides the cover.
    win.Show();
    // Alt with Home does not move the window, so the hidden cover can only come from the Alt key
    // itself.
    uitest::Key(win, ui::key::Home, ui::kAltMask);
    EXPECT_FALSE(dmy.Visible());
}

TEST_F(Chrome, MovFrmByKeyMovesClampsAndConsumesTheArrows) {
    const int sw = wintest::ScreenW, sh = wintest::ScreenH;
    struct Case {
        int left, top, key, shift;
        int newLeft, newTop;
        bool consumed;
    };
    const int alt = ui::kAltMask, shift = ui::kShiftMask, ctrl = ui::kCtrlMask;
    // A plain Alt step is 60 twips, with Shift 240 and with Ctrl 15. Results are held between 0
    // and the screen size less the window size: 30 - 60 gives 0. An arrow at the edge is still
    // consumed although nothing moves, while Ctrl with Shift, or a key that is no arrow, is left
    // for others.
    const Case cases[] = {
        {30, 3000, ui::key::Left, alt, 0, 3000, true},
        {0, 3000, ui::key::Left, alt, 0, 3000, true},
        {3000, 3000, ui::key::Left, alt, 2940, 3000, true},
        {3000, 3000, ui::key::Up, alt | shift, 3000, 2760, true},
        {3000, 100, ui::key::Up, alt | shift, 3000, 0, true},
        {sw - 3000 - 100, 3000, ui::key::Right, alt | shift, sw - 3000, 3000, true},
        {3000, sh - 1500 - 10, ui::key::Down, alt, 3000, sh - 1500, true},
        {3000, 3000, ui::key::Right, alt | ctrl, 3015, 3000, true},
        {3000, 3000, ui::key::Right, alt | ctrl | shift, 3000, 3000, false},
        {3000, 3000, ui::key::Home, alt, 3000, 3000, false},
    };
    for (const Case& c : cases) {
        win.Move(c.left, c.top, 3000, 1500);
        ui::SetCursorPos(250, 250);
        // A copy, because the call may set the key to zero and the table is constant.
        int key = c.key;
        MovFrmByKey(win, key, c.shift);
        EXPECT_EQ(win.Left(), c.newLeft) << c.left << " " << c.key << " " << c.shift;
        EXPECT_EQ(win.Top(), c.newTop) << c.left << " " << c.key << " " << c.shift;
        EXPECT_EQ(key == 0, c.consumed) << c.key << " " << c.shift;
        // The pointer follows the window.
        const QPoint p = ui::GetCursorPos();
        // The pointer goes by the distance really moved, not by the nominal step: from 30 to 0 is
        // -30 / 15 = -2 pixels, where a full step would be -4.
        EXPECT_EQ(p.x(), 250 + int(RoundHalfEven((c.newLeft - c.left) / 15.0)));
        EXPECT_EQ(p.y(), 250 + int(RoundHalfEven((c.newTop - c.top) / 15.0)));
    }
}

TEST_F(Chrome, TheAltKeyPutsThePointerOnTheHeaderAndAltF4UnloadsByRealKeys) {
    win.Move(3000, 1500, 3000, 1500);
    win.Show();
    ui::SetCursorPos(10, 10);  // outside
    uitest::KeyDown(win, ui::key::Alt, ui::kAltMask);
    // In twips this is (3450, 1890), which is 450 right of and 390 below the window's corner and
    // so inside the header that starts at (210, 120).
    EXPECT_EQ(ui::GetCursorPos(), QPoint(230, 126));
    // (4500, 2250) in twips, within the window, so the pointer must stay where it is.
    ui::SetCursorPos(300, 150);  // inside
    uitest::KeyDown(win, ui::key::Alt, ui::kAltMask);
    EXPECT_EQ(ui::GetCursorPos(), QPoint(300, 150));
    uitest::Key(win, ui::key::Right, ui::kAltMask);
    EXPECT_EQ(win.Left(), 3060);
    uitest::Key(win, ui::key::F4, ui::kAltMask);
    EXPECT_FALSE(win.IsLoaded());
}

TEST_F(Chrome, TheHeaderDragsTheWindowWithoutClamping) {
    win.Move(600, 600, 3000, 1500);
    win.Show();
    QWidget* hdr = win.HdrPct()->Widget();
    uitest::Move(hdr, 300, 300);
    EXPECT_EQ(win.IdxHov, 101);
    uitest::Press(hdr, 300, 300);
    EXPECT_EQ(win.HdrPct()->GetMousePointer(), ui::MousePointer::SizeAll);
    EXPECT_EQ(win.LftDrg, 300);
    // Positions are local to the header, so the offset from the grab point is the window's travel:
    // 600 - 1500 = -900 and 600 - 900 = -300. Both lie off the screen, where the Alt keys would
    // have stopped at 0.
    uitest::Move(hdr, 300 - 1500, 300 - 900, ui::kLeftButton);
    EXPECT_EQ(win.Left(), -900);
    EXPECT_EQ(win.Top(), -300);
    // Drops the codes from hovering and pressing, so that what remains comes from the release
    // alone.
    win.codes.clear();
    uitest::Release(hdr, 300, 300);
    EXPECT_EQ(win.HdrPct()->GetMousePointer(), ui::MousePointer::Custom);
    EXPECT_EQ(win.codes, std::vector<int>{0}) << "the idle text is shown";
    EXPECT_EQ(win.IdxHov, 101) << "and the header code stored without its text";
}

TEST_F(Chrome, TheCloseBoxLightsPressesAndUnloads) {
    win.Move(600, 600, 3000, 1500);
    // Called after Move because the box is placed from the window's right edge, here 3000 - 390.
    win.PlaceCloseBox();
    win.Show();
    EXPECT_EQ(win.WinCtrPct().Left(), 3000 - 390);
    EXPECT_EQ(win.WinCtrPct().Top(), 120);
    EXPECT_EQ(win.WinCtrPct().Width(), 255);
    ui::Image& box = win.WinCtrImg(0);
    // Twice the 255 of the picture box around it: the image holds several looks side by side, and
    // shifting it by negative Left and Top values chooses the one that shows.
    EXPECT_EQ(box.Width(), 510);
    EXPECT_EQ(box.GetMousePointer(), ui::MousePointer::Custom);
    uitest::Move(box.Widget(), 100, 100);
    EXPECT_EQ(win.IdxHov, 300);
    EXPECT_EQ(box.Top(), -240);
    // Coordinates are local to the image, which hovering has shifted up by 240. The same spot
    // under the pointer is therefore 100 + 240 = 340, and after the press shifts it left by 255, x
    // becomes 355 for the release.
    uitest::Press(box.Widget(), 100, 340);
    EXPECT_EQ(box.Left(), -255);
    EXPECT_EQ(box.Top(), -240);
    EXPECT_TRUE(win.IsLoaded());
    uitest::Release(box.Widget(), 355, 340);
    EXPECT_FALSE(win.IsLoaded());
}

TEST(ZoomSteps, AreTheBudgetOverTheAreaWithTheirBounds) {
    struct Case {
        double budget, w, h;
        int open, close;
    };
    // The quotient is rounded: 1e9 / (9000 x 1200) = 92.6 gives 93. Too small or unusable budgets
    // fall back to 10 steps for opening and 1 for closing, and large ones stop at ZoomStepCap.
    // With no area at all the two differ: opening takes the cap, closing a single step.
    const Case cases[] = {
        {1e9, 9000, 1200, 93, 93},
        {1e9, 3000, 1500, 222, 222},
        {1e6, 9000, 1200, 10, 1},        // rounds to 0
        {0, 3000, 1500, 10, 1},
        {-5e9, 3000, 1500, 10, 1},        // a damaged budget
        {1e15, 3000, 1500, ZoomStepCap, ZoomStepCap},
        {std::nan(""), 3000, 1500, 10, 1},
        {1e9, 0, 0, ZoomStepCap, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZomOpenSteps(c.budget, c.w, c.h), c.open) << c.budget << " " << c.w;
        EXPECT_EQ(ZomCloseSteps(c.budget, c.w, c.h), c.close) << c.budget << " " << c.w;
    }
}

TEST_F(Chrome, TheOpeningGrowsOutOfThePointerAlongAStraightLine) {
    ZomStp = 10.0 * 3000 * 1500;  // ten steps
    ui::SetClockSource([] { return 5.0; });  // no time passes: the budget is multiplied by 10
    // Given in pixels; at 15 twips each this is the (1500, 1500) expected below.
    ui::SetCursorPos(100, 100);
    win.recording = true;
    ZomFrmOpen(win, 4500, 3000, 3000, 1500);
    win.recording = false;
    // The window first stands at the pointer without a size.
    ASSERT_FALSE(win.steps.empty());
    EXPECT_EQ(win.steps.front().left, 1500);
    EXPECT_EQ(win.steps.front().width, 0);
    // Without the starting entry, index i holds step i + 1 of the ten.
    win.steps.erase(win.steps.begin());
    ASSERT_EQ(win.steps.size(), 10u);
    const double mx = 1500, my = 1500, cx = 4500 + 1500, cy = 3000 + 750;
    for (size_t i = 0; i < win.steps.size(); ++i) {
        const auto& s = win.steps[i];
        // The share of the way done. At the first step it is 0.1, so the centre's x is 1500 + 0.1
        // x 4500 = 1950 and the left edge 1800. The tolerance of one twip allows for rounding to
        // whole twips.
        const double k = double(i + 1) / 10;
        EXPECT_EQ(s.width, 300 * (i + 1));
        EXPECT_EQ(s.height, 150 * (i + 1));
        EXPECT_NEAR(s.left + s.width / 2.0, mx + k * (cx - mx), 1.0) << i;
        EXPECT_NEAR(s.top + s.height / 2.0, my + k * (cy - my), 1.0) << i;
    }
    EXPECT_EQ(win.Left(), 4500);
    EXPECT_EQ(win.Top(), 3000);
    EXPECT_EQ(win.Width(), 3000);
    EXPECT_EQ(win.Height(), 1500);
    EXPECT_TRUE(win.Visible());
    EXPECT_DOUBLE_EQ(ZomStp, 10.0 * 10.0 * 3000 * 1500);
    const QImage img = win.PersistentImage();
    EXPECT_EQ(uitest::PixelAt(img, 0, 300), 0);
    EXPECT_EQ(uitest::PixelAt(img, 15, 300), 0xFFFFFF);
    EXPECT_EQ(uitest::PixelAt(img, 2970, 300), 0x808080);
}

TEST_F(Chrome, TheOpeningRecalibratesTheBudgetAndEndsInTimeWhateverTheBudget) {
    // Each read of the clock advances it by 10 ms: the calibration follows the measured time.
    double now = 0;
    ui::SetClockSource([&] { return now += 0.01; });
    ZomStp = 20.0 * 3000 * 1500;
    ZomFrmOpen(win, 3000, 3000, 3000, 1500);
    EXPECT_GT(ZomStp, 0);
    // The limits match a budget scaled by 0.7 over a measured time of 0.1 to 0.5 seconds, a factor
    // between 1.4 and 7. A range is used because the time depends on how often the zoom reads the
    // clock.
    EXPECT_LT(ZomStp, 20.0 * 3000 * 1500 * 0.7 / 0.1);
    EXPECT_GT(ZomStp, 20.0 * 3000 * 1500 * 0.7 / 0.5);

    // A huge budget on a slow clock: the zoom stops at its time limit and still ends in place.
    now = 0;
    ui::SetClockSource([&] { return now += 1.0; });
    ZomStp = 1e300;
    win.steps.clear();
    win.recording = true;
    ZomFrmOpen(win, 1500, 1500, 3000, 1500);
    win.recording = false;
    EXPECT_LE(win.steps.size(), 6u) << "the place at the pointer, four steps, the final place";
    EXPECT_EQ(win.Left(), 1500);
    EXPECT_EQ(win.Width(), 3000);
    // Scaling a budget this large must not overflow to infinity, since the value is kept for the
    // next zoom.
    EXPECT_TRUE(std::isfinite(ZomStp));
    EXPECT_GT(ZomStp, 0);
}

TEST_F(Chrome, TheClosingShrinksTowardItsTargetAndHides) {
    ZomStp = 8.0 * 3000 * 1500;
    win.Move(6000, 3000, 3000, 1500);
    win.Show();
    win.recording = true;
    ZomFrmClose(win, 300, 450);
    win.recording = false;
    // Unlike the opening, closing records no starting entry, so the count equals the step count
    // exactly.
    ASSERT_EQ(win.steps.size(), 8u);
    const auto& last = win.steps.back();
    EXPECT_EQ(last.width, 0);
    EXPECT_EQ(last.height, 0);
    EXPECT_NEAR(last.left, 300, 1);
    EXPECT_NEAR(last.top, 450, 1);
    EXPECT_FALSE(win.Visible());

    // A budget that rounds to no step still closes in one.
    ZomStp = 1;
    win.Move(6000, 3000, 3000, 1500);
    win.Show();
    win.steps.clear();
    win.recording = true;
    ZomFrmClose(win, 300, 450);
    win.recording = false;
    EXPECT_EQ(win.steps.size(), 1u);
}

TEST_F(Chrome, ClosingAboutTheCentreFadesOnlyAWideWindow) {
    ZomStp = 10.0 * 8000 * 3000;
    win.Move(1500, 1500, 8000, 3000);
    win.Show();
    win.recording = true;
    // A target of (0, 0) stands for the window's own centre, not for the screen corner.
    ZomFrmClose(win, 0, 0);
    win.recording = false;
    // Steps of 800 while the height is larger: 3000, 2200, 1400, 600; grey 192 - 3 x 20.
    ASSERT_EQ(win.steps.size(), 3u);
    EXPECT_EQ(win.steps.back().height, 600);
    // Each step takes 800 off the width, and the left edge moves in by half of that to keep the
    // centre still.
    EXPECT_EQ(win.steps.back().left, 1500 + 3 * 400);
    EXPECT_EQ(win.BackColor(), 132 * 0x10101);
    EXPECT_FALSE(win.Visible());

    win.Unload();
    // The fade has left its last grey on the form, so the face colour is put back before the
    // second case.
    win.SetBackColor(0xC0C0C0);
    // The sides are swapped: now the width is the short side and runs 3000, 2200, 1400, 600, again
    // three steps, but the colour must stay as it was.
    ZomStp = 10.0 * 3000 * 8000;
    win.Move(1500, 600, 3000, 8000);
    win.Show();
    win.steps.clear();
    win.recording = true;
    ZomFrmClose(win, 0, 0);
    win.recording = false;
    EXPECT_EQ(win.steps.size(), 3u);
    EXPECT_EQ(win.BackColor(), 0xC0C0C0);
    EXPECT_FALSE(win.Visible());
}

TEST_F(Chrome, UnlWrkFormClosesOneWorkWindowInItsOrder) {
    std::vector<int> closed;
    for (int k = 1; k <= 4; ++k) {
        WorkWindowSlots& e = KitCalls().work[size_t(k)];
        e.show = [k] { MarkWorkWindow(k, true); };
        e.unload = [k, &closed] {
            closed.push_back(k);
            MarkWorkWindow(k, false);
        };
    }
    ShowWorkWindow(1);
    ShowWorkWindow(2);
    EXPECT_TRUE(UnlWrkForm());
    EXPECT_EQ(closed, std::vector<int>{1}) << "stations before results";
    // The character at position k, counted from 1, belongs to window k: only window 2 is still
    // marked.
    EXPECT_EQ(OpnWrk, QStringLiteral(" *   "));
    for (int k = 1; k <= 4; ++k) ShowWorkWindow(k);
    closed.clear();
    while (UnlWrkForm()) {
    }
    // Windows were shown as 1 to 4, so the closing order is fixed by UnlWrkForm and does not
    // follow the order of opening.
    EXPECT_EQ(closed, (std::vector<int>{4, 3, 1, 2}));
    EXPECT_FALSE(UnlWrkForm());
}

TEST_F(Chrome, TheInfoPanelSitsAlongTheBottomInItsSunkenFrame) {
    SetFrmFrame(win, 1500, 1500, 6000, 3000);
    win.InfPnlPct().SetVisible(true);
    DrwInfPanel(win);
    ui::PictureBox& p = win.InfPnlPct();
    EXPECT_EQ(p.Left(), 120);
    EXPECT_EQ(p.Top(), 3000 - 390);
    EXPECT_EQ(p.Width(), 6000 - 240);
    EXPECT_EQ(p.Height(), 300);
    EXPECT_EQ(p.BackColor(), win.BackColor());
    EXPECT_FALSE(p.Enabled()) << "the panel takes no mouse input";
    // A colour found in neither the frame nor the face, so a pixel of it can only be text.
    p.SetForeColor(0x0000FF);
    WrtInfText(win, QStringLiteral("Printing Results ..."));
    WrtInfText(win, QStringLiteral("Printing"));
    const QImage img = p.PersistentImage();
    const double w = 5760, h = 300;
    // Grey at the top and left with white at the bottom and right, the reverse of the window's
    // raised frame, makes the panel look sunken.
    EXPECT_EQ(uitest::PixelAt(img, 0, 150), 0x808080);
    EXPECT_EQ(uitest::PixelAt(img, 3000, 0), 0x808080);
    EXPECT_EQ(uitest::PixelAt(img, w - 15, 150), 0xFFFFFF);
    EXPECT_EQ(uitest::PixelAt(img, 3000, h - 15), 0xFFFFFF);
    const double tw = p.TextWidth(QStringLiteral("Printing"));
    EXPECT_TRUE(wintest::HasColour(img, 120, 45, 120 + tw, 255, 0x0000FF));
    // Starts a pixel past the shorter text and stops before the frame, so it covers just the area
    // where the rest of the longer text stood.
    EXPECT_FALSE(wintest::HasColour(img, 135 + tw, 45, w - 45, 255, 0x0000FF))
        << "the longer text before is cleared";
}

}  // namespace
