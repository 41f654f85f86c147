// The bearing check plan on station arrays laid out by hand: its size and place, the launch
// point on top, the station symbols, the neighbours' dash-dot bearing lines ending at 90 % of
// the way, a doubtful station's circles and cross, the warning at the first paint, keys, drag
// and close box, and co-ordinates that cannot be drawn.
#include "common/ProgramTesting.h"
#include "common/WindowTesting.h"
#include "core/KvrDmy.h"
#include "stations/StationArrays.h"
#include "stations/StcLok.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kvr;
using namespace kvr::uitest;
using kvr::wintest::HasColour;
using kvr::wintest::WhileModal;
namespace key = kvr::ui::key;

namespace {

constexpr ui::Color Black = 0x000000, White = 0xFFFFFF, Yellow = 0x00FFFF, Red = 0x0000FF,
                    DarkRed = 0x000080;

// Four stations on a diamond, station 1 on the positive z axis, counted toward positive x; the
// check positions lie at 0.8 of each station's distance, so that no bearing line runs back along
// another. `wideZ` makes the site twice as wide in z as in x.
void Diamond(bool wideZ = false) {
    ResetStationArrays();
    LstStcCtr.NbrRec = 4;
    const double dx = wideZ ? 100 : 200;
    const double x[] = {0, 0, dx, 0, -dx}, z[] = {0, 200, 0, -200, 0};
    for (int i = 1; i <= 4; ++i) {
        XxxStc[i] = x[i];
        ZzzStc[i] = z[i];
        XxxChk[i] = 0.8 * x[i];
        ZzzChk[i] = 0.8 * z[i];
        AzmStc[i] = std::atan2(x[i], z[i]);
        DstNbr[1][i] = DstNbr[2][i] = 283;
    }
}

class CheckPlan : public ::testing::Test {
protected:
    void SetUp() override { wintest::FreshScreen(); }
    // Shows the plan and runs `inside` once it is up (its load lets events run before it is
    // shown); the plan is closed afterwards.
    void WhileShown(const std::function<void()>& inside) {
        StcLok& w = STC_LOK();
        std::function<void()> act = [&] {
            if (!w.IsShownModal()) {
                QTimer::singleShot(0, act);
                return;
            }
            Settle();
            inside();
            if (w.IsLoaded()) w.Unload();
        };
        WhileModal(w, ShowStcLok, act);
    }
    test::Recorder recorder;
};

// How many pixels of the colour the image has outside the rectangle (twips).
int CountOutside(const QImage& img, ui::Color c, QRectF except) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (ui::FromQRgb(img.pixel(x, y)) == c && !except.contains(x * 15.0, y * 15.0)) ++n;
    return n;
}

// Walks the line from a to b (twips) pixel by pixel along its longer axis and tells, for each
// step, whether the pixel on the line (or one beside it) has the colour.
std::vector<bool> AlongLine(const QImage& img, QPointF a, QPointF b, ui::Color c) {
    const double ax = a.x() / 15, ay = a.y() / 15, bx = b.x() / 15, by = b.y() / 15;
    const int steps = int(std::max(std::abs(bx - ax), std::abs(by - ay)));
    std::vector<bool> out;
    for (int s = 0; s <= steps; ++s) {
        const double t = double(s) / steps;
        const int x = int(std::lround(ax + t * (bx - ax))), y = int(std::lround(ay + t * (by - ay)));
        bool hit = false;
        for (int d = -1; d <= 1; ++d) {
            const bool alongX = std::abs(bx - ax) >= std::abs(by - ay);
            const int px = alongX ? x : x + d, py = alongX ? y + d : y;
            if (px >= 0 && py >= 0 && px < img.width() && py < img.height())
                hit = hit || ui::FromQRgb(img.pixel(px, py)) == c;
        }
        out.push_back(hit);
    }
    return out;
}

TEST_F(CheckPlan, SizePlaceAndTheLaunchPointOnTop) {
    struct Case {
        bool wideZ;
        double scale, left, top, width, height;
    };
    // k = 0.6 x 11520 / larger span; width = k Sz + 900, height = k Sx + 210 + 885 + 900.
    const Case cases[] = {
        {false, 17.28, 3774, 1306, 7812, 8907},
        // Twice as wide in z as in x: the plan is twice as wide as high, its larger side
        // 0.6 of the screen height plus 900 twips.
        {true, 17.28, 3774, 3034, 7812, 5451},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wideZ);
        Diamond(c.wideZ);
        WhileShown([&] {
            StcLok& w = STC_LOK();
            EXPECT_DOUBLE_EQ(w.Scale(), c.scale);
            EXPECT_EQ(w.Left(), c.left);
            EXPECT_EQ(w.Top(), c.top);
            EXPECT_EQ(w.Width(), c.width);
            EXPECT_EQ(w.Height(), c.height);
            EXPECT_EQ(w.BackColor(), 0x808080);
            EXPECT_EQ(w.WinCtrPct().Left(), c.width - 390);
            EXPECT_EQ(w.WinCtrPct().Top(), 120);
            EXPECT_EQ(w.HdrImg().Left(), 240);
            EXPECT_EQ(w.HdrImg().Top(), 210);
            EXPECT_EQ(w.HdrImg().Width(), 1350);
            EXPECT_EQ(w.HdrImg().Height(), 885);

            const QImage img = w.PersistentImage();
            // The frame: light grey top and left, black bottom and right.
            EXPECT_EQ(PixelAt(img, 3000, 15), 0xC0C0C0);
            EXPECT_EQ(PixelAt(img, 15, 3000), 0xC0C0C0);
            EXPECT_EQ(PixelAt(img, 3000, c.height - 30), Black);
            EXPECT_EQ(PixelAt(img, c.width - 30, 3000), Black);

            // The launch point: red in a white outline, above the four white lines that
            // meet there.
            const QPointF L = w.LaunchPoint();
            EXPECT_EQ(L, QPointF(3906, c.wideZ ? 3273 : 5001));
            EXPECT_EQ(PixelAt(img, L.x(), L.y()), Red);
            EXPECT_EQ(PixelAt(img, L.x() + 15, L.y() - 15), Red);
            EXPECT_EQ(PixelAt(img, L.x(), L.y() - 45), White);
            EXPECT_EQ(PixelAt(img, L.x() + 45, L.y()), White);
            // No station is doubtful: no circle, no cross, red only in the launch point.
            EXPECT_EQ(CountOutside(img, Red, QRectF(L.x() - 60, L.y() - 60, 120, 120)), 0);
            EXPECT_EQ(CountOutside(img, DarkRed, QRectF()), 0);

            // Each station: a black square in a white outline at (Q - k z, R + k x), its
            // number in black beyond it, away from the launch point; a white dashed line to
            // the launch point.
            const double k = c.scale, dx = c.wideZ ? 100 : 200;
            const QPointF P[] = {{}, {L.x() - k * 200, L.y()}, {L.x(), L.y() + k * dx},
                                 {L.x() + k * 200, L.y()}, {L.x(), L.y() - k * dx}};
            for (int i = 1; i <= 4; ++i) {
                SCOPED_TRACE(i);
                const QPointF p(std::round(P[i].x()), std::round(P[i].y()));
                EXPECT_EQ(PixelAt(img, p.x(), p.y()), Black);
                EXPECT_EQ(PixelAt(img, p.x(), p.y() - 45), White);
                EXPECT_EQ(PixelAt(img, p.x() - 45, p.y() + 15), White);
                const std::vector<bool> white = AlongLine(img, p, L, White);
                const auto lit = std::count(white.begin(), white.end(), true);
                EXPECT_GT(lit, long(white.size()) / 2);
                EXPECT_LT(lit, long(white.size()));  // dashed
            }
            // Station 2 (azimuth 90 degrees) has its number below it, station 3 (180) to
            // its right.
            EXPECT_TRUE(HasColour(img, P[2].x() - 60, P[2].y() + 120, P[2].x() + 240,
                                  P[2].y() + 300, Black));
            EXPECT_TRUE(HasColour(img, P[3].x() + 150, P[3].y() - 90, P[3].x() + 450,
                                  P[3].y() + 90, Black));
        });
    }
}

TEST_F(CheckPlan, BearingLinesAreYellowDashDotAndEndAtNinetyPerCent) {
    Diamond();
    WhileShown([&] {
        const QImage img = STC_LOK().PersistentImage();
        // Station 1 at (450, 5001) looks toward the check positions of station 4 (-160, 0) at
        // (3906, 2236) and of station 2 (160, 0) at (3906, 7766).
        const QPointF p1(450, 5001);
        for (QPointF c : {QPointF(3906, 2236), QPointF(3906, 7766)}) {
            SCOPED_TRACE(c.y());
            const std::vector<bool> line = AlongLine(img, p1, c, Yellow);
            const size_t n = line.size();
            // Yellow in dashes and dots up to 90 %, none beyond.
            std::vector<int> runs, gaps;
            int run = 0, gap = 0;
            for (size_t s = n / 20; s < n * 88 / 100; ++s) {
                if (line[s]) {
                    if (gap) gaps.push_back(gap);
                    gap = 0;
                    ++run;
                } else {
                    if (run) runs.push_back(run);
                    run = 0;
                    ++gap;
                }
            }
            // Dashes of 9 pixels and dots of 3, 6 pixels apart (where no other line crosses).
            ASSERT_GT(runs.size(), 10u);
            EXPECT_GE(std::count(runs.begin(), runs.end(), 9), 5);
            EXPECT_GE(std::count(runs.begin(), runs.end(), 3), 5);
            EXPECT_GE(std::count(gaps.begin(), gaps.end(), 6), long(gaps.size()) - 3);
            for (size_t s = n * 92 / 100; s < n; ++s) EXPECT_FALSE(line[s]) << s << " of " << n;
        }
    });
}

TEST_F(CheckPlan, DoubtfulStationHasCirclesAndACross) {
    Diamond();
    DstNbr[1][2] = DstNbr[2][2] = 300;
    // Entries beyond the stations are passed over.
    DbtStc = QStringLiteral(" 7, 2, 0,");
    WhileShown([&] {
        StcLok& w = STC_LOK();
        // The margin 0.05 x 600 = 30 m around station 2 (x 200) widens x to 230: k = 6912 / 430.
        const double k = 6912.0 / 430;
        EXPECT_DOUBLE_EQ(w.Scale(), k);
        EXPECT_EQ(w.Width(), 7330);
        EXPECT_EQ(w.Height(), 8907);
        const QPointF L = w.LaunchPoint();
        EXPECT_NEAR(L.x(), 450 + k * 200, 1e-9);
        EXPECT_NEAR(L.y(), 1545 + k * 200, 1e-9);
        const QImage img = w.PersistentImage();

        // Three circles around station 2 at (3665, 7975): r = k x 30 = 482 twips, red at r - 15,
        // dark red at r, red at r + 15; found to the right, left and below the station.
        const int cx = ui::TwipsToPixels(3665), cy = ui::TwipsToPixels(7975);
        const double r = std::round(k * 30) / 15;
        struct Ray {
            int dx, dy;
        };
        for (Ray ray : {Ray{1, 0}, Ray{-1, 0}, Ray{0, 1}}) {
            SCOPED_TRACE(::testing::Message() << ray.dx << "," << ray.dy);
            int at = -1;
            for (int s = 20; s < 45 && at < 0; ++s)
                if (ui::FromQRgb(img.pixel(cx + ray.dx * s, cy + ray.dy * s)) == DarkRed) at = s;
            ASSERT_GE(at, 0);
            EXPECT_NEAR(at, r, 1.0);
            EXPECT_EQ(ui::FromQRgb(img.pixel(cx + ray.dx * (at - 1), cy + ray.dy * (at - 1))), Red);
            EXPECT_EQ(ui::FromQRgb(img.pixel(cx + ray.dx * (at + 1), cy + ray.dy * (at + 1))), Red);
            EXPECT_EQ(ui::FromQRgb(img.pixel(cx + ray.dx * (at + 3), cy + ray.dy * (at + 3))),
                      0x808080);
        }
        // The circles stay inside the window.
        EXPECT_LT(7975 + 497, w.Height() - 30);

        // The cross at the check position (160, 0), at (3665, 7332), with its number in red
        // below right; station 2 alone is marked.
        const QPointF c(3665, 7332);
        for (QPointF d : {QPointF(90, 90), QPointF(-90, -90), QPointF(90, -90), QPointF(-90, 90)})
            EXPECT_TRUE(HasColour(img, c.x() + d.x() - 15, c.y() + d.y() - 15, c.x() + d.x() + 15,
                                  c.y() + d.y() + 15, DarkRed))
                << d.x() << "," << d.y();
        EXPECT_TRUE(HasColour(img, c.x() + 135, c.y() + 90, c.x() + 500, c.y() + 300, Red));
        const int marked = CountOutside(img, DarkRed, QRectF(3665 - 560, 7332 - 200, 1120, 1400));
        EXPECT_EQ(marked, 0);
    });
}

TEST_F(CheckPlan, WarningShowsAtTheFirstPaintOnly) {
    Diamond();
    DbtStc = QStringLiteral(" 2,");
    WhileShown([&] {
        Settle();
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_TRUE(recorder.messages[0].startsWith("DirectionAngles for MeasuringStation  2  have Trouble"))
            << recorder.messages[0].toStdString();
        // Painted again: nothing more to show.
        STC_LOK().Refresh();
        Settle();
        EXPECT_EQ(recorder.messages.size(), 1);
        EXPECT_TRUE(TxtMsg.isEmpty());
    });
    // A set-up without findings shows no message.
    Diamond();
    WhileShown([&] { Settle(); });
    EXPECT_EQ(recorder.messages.size(), 1);
}

TEST_F(CheckPlan, KeysCloseOrMoveThePlan) {
    struct Case {
        std::vector<std::pair<int, int>> keys;  // key code, shift
        bool closes;
        double left, top;  // where it stands when it stays open
    };
    constexpr int Alt = ui::kAltMask;
    // Centred at (3774, 1306), 7812 x 8907.
    const Case cases[] = {
        {{{key::Escape, 0}}, true, 0, 0},
        {{{key::Return, 0}}, true, 0, 0},
        {{{key::A + 'q' - 'a', 0}}, true, 0, 0},
        {{{key::Left, Alt | ui::kShiftMask}}, true, 0, 0},
        {{{key::Down, Alt | ui::kCtrlMask}}, true, 0, 0},
        {{{key::F4, Alt}}, true, 0, 0},
        {{{key::Home, Alt}}, false, 90, 90},
        {{{key::End, Alt}}, false, 15360 - 7812 - 90, 11520 - 8907 - 90},
        {{{key::Left, Alt}}, false, 3724, 1306},
        {{{key::Right, Alt}, {key::Down, Alt}}, false, 3824, 1356},
        {{{key::Up, Alt}}, false, 3774, 1256},
        // Not kept on the screen.
        {{{key::Home, Alt}, {key::Left, Alt}, {key::Left, Alt}, {key::Up, Alt}}, false, -10, 40},
        {{{key::A, Alt}, {key::F1, Alt}}, false, 3774, 1306},
    };
    Diamond();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.keys[0].first << "/" << c.keys[0].second);
        bool open = true;
        double left = 0, top = 0;
        WhileShown([&] {
            for (auto [k, s] : c.keys) {
                Key(STC_LOK(), k, s);
                Settle();
            }
            open = STC_LOK().IsLoaded();
            left = STC_LOK().Left();
            top = STC_LOK().Top();
        });
        EXPECT_EQ(open, !c.closes);
        if (!c.closes) {
            EXPECT_EQ(left, c.left);
            EXPECT_EQ(top, c.top);
        }
    }
}

TEST_F(CheckPlan, HeaderDragsAndTheCloseBoxCloses) {
    Diamond();
    bool openAfterRelease = false;
    WhileShown([&] {
        StcLok& w = STC_LOK();
        // The grey cover that another window left shows is hidden by the press.
        KVR_DMY().Move(0, 0, 1500, 1500);
        KVR_DMY().Show();
        QWidget* hdr = w.HdrImg().Widget();
        Press(hdr, 300, 300);
        Settle();
        EXPECT_FALSE(KVR_DMY().Visible());
        EXPECT_EQ(w.HdrImg().GetMousePointer(), ui::MousePointer::SizeAll);
        Move(hdr, 600, 450, ui::kLeftButton);
        Settle();
        EXPECT_EQ(w.Left(), 3774 + 300);
        EXPECT_EQ(w.Top(), 1306 + 150);
        Release(hdr, 300, 300);
        Settle();
        EXPECT_EQ(w.HdrImg().GetMousePointer(), ui::MousePointer::Custom);

        // The close box: lit under the pointer, back to normal over the window, pressed on
        // button down, closing on button up.
        QWidget* box = w.WinCtrImg().Widget();
        Move(box, 90, 90);
        Settle();
        EXPECT_EQ(w.WinCtrImg().Top(), -240);
        Move(w.Widget(), 3000, 3000);
        Settle();
        EXPECT_EQ(w.WinCtrImg().Top(), 0);
        Move(box, 90, 90);
        Press(box, 90, 90);
        Settle();
        EXPECT_EQ(w.WinCtrImg().Left(), -255);
        EXPECT_EQ(w.WinCtrImg().Top(), -240);
        openAfterRelease = true;
        Release(w.WinCtrImg().Widget(), 345, 330);
        Settle();
        openAfterRelease = w.IsLoaded();
    });
    EXPECT_FALSE(openAfterRelease);
    // Shown again, the close box lights up again.
    WhileShown([&] {
        Move(STC_LOK().WinCtrImg().Widget(), 90, 90);
        Settle();
        EXPECT_EQ(STC_LOK().WinCtrImg().Top(), -240);
    });
}

// Co-ordinates that cannot be rounded into 32 bits, or are no numbers at all, stay out of the
// extent; a span below 1 m counts as 1 m; no station at all still gives a plan.
TEST_F(CheckPlan, CoordinatesThatCannotBeDrawn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<void()> set;
        double width, height;
    };
    const Case cases[] = {
        {"far and not a number", [&] {
             Diamond();
             XxxStc[3] = nan;
             ZzzStc[2] = 1e12;
             XxxChk[2] = inf;
             ZzzChk[4] = -3e9;
             AzmStc[1] = nan;
         }, 7812, 8907},
        {"all at the launch point", [] {
             ResetStationArrays();
             LstStcCtr.NbrRec = 3;
         }, 6912 + 900, 6912 + 1995},
        {"no station", [] {
             ResetStationArrays();
             LstStcCtr.NbrRec = 0;
         }, 6912 + 900, 6912 + 1995},
        {"doubtful without distances", [] {
             Diamond();
             DstNbr[1][3] = DstNbr[2][3] = 0;
             DbtStc = QStringLiteral(" 3,");
         }, 7812, 8907},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        recorder.messages.clear();
        WhileShown([&] {
            EXPECT_EQ(STC_LOK().Width(), c.width);
            EXPECT_EQ(STC_LOK().Height(), c.height);
            const QImage img = STC_LOK().PersistentImage();
            const QPointF L = STC_LOK().LaunchPoint();
            EXPECT_EQ(PixelAt(img, L.x(), L.y()), Red);
        });
    }
}

}  // namespace
