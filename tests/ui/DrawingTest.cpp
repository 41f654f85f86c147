// Drawing on forms: pixels at the twip positions drawn, the end-point rule, dash patterns,
// box corners, wide pens, circles, text in the mapped fonts, and the persistent image.
#include "common/UiTesting.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::ui;
using kvr::uitest::Settle;

namespace {

constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kBlue = Rgb(0, 0, 255);

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        Host::Get().SetScreenSize(1024, 768);
        f.Move(0, 0, 3000, 3000);
        f.SetBackColor(kWhite);
        f.SetAutoRedraw(true);
        f.Show();
        Settle();
    }
    QImage Img() {
        Settle();
        return f.Grab();
    }
    static Color At(const QImage& img, int x, int y) { return FromQRgb(img.pixel(x, y)); }
    // A row of pixels as 'X' (colour c) and '.' (anything else).
    static std::string Row(const QImage& img, int y, int x0, int x1, Color c) {
        std::string s;
        for (int x = x0; x <= x1; ++x) s += At(img, x, y) == c ? 'X' : '.';
        return s;
    }
    // A form of 640 x 640 pixels that holds whole what the tests draw partly off the form.
    static void ShowReference(Form& g) {
        g.Move(0, 0, 9600, 9600);
        g.SetBackColor(kWhite);
        g.SetAutoRedraw(true);
        g.Show();
    }
    Form f;
};

TEST_F(Drawing, LineDrawsItsStartPixelButNotItsEnd) {
    f.Line(150, 150, 1500, 150, kRed);    // pixels 10..99 of row 10
    f.Line(150, 300, 150, 900, kRed);     // column 10, rows 20..59
    f.Line(300, 1500, 900, 2100, kRed);   // diagonal (20,100)..(59,139)
    f.Line(2400, 2400, 2400, 2400, kRed); // a line of no length draws its start
    const QImage img = Img();
    EXPECT_EQ(At(img, 9, 10), kWhite);
    EXPECT_EQ(At(img, 10, 10), kRed);
    EXPECT_EQ(At(img, 99, 10), kRed);
    EXPECT_EQ(At(img, 100, 10), kWhite);
    EXPECT_EQ(At(img, 10, 20), kRed);
    EXPECT_EQ(At(img, 10, 59), kRed);
    EXPECT_EQ(At(img, 10, 60), kWhite);
    EXPECT_EQ(At(img, 20, 100), kRed);
    EXPECT_EQ(At(img, 59, 139), kRed);
    EXPECT_EQ(At(img, 60, 140), kWhite);
    EXPECT_EQ(At(img, 160, 160), kRed);
    EXPECT_EQ(f.CurrentX(), 2400);
    EXPECT_EQ(f.CurrentY(), 2400);
}

TEST_F(Drawing, LineToStartsAtTheCurrentPositionAndColourDefaultsToForeColor) {
    f.SetForeColor(kBlue);
    f.SetCurrentX(150);
    f.SetCurrentY(450);
    f.LineTo(450, 450);
    const QImage img = Img();
    EXPECT_EQ(Row(img, 30, 9, 30, kBlue), ".XXXXXXXXXXXXXXXXXXXX.");
}

TEST_F(Drawing, BoxesIncludeBothCorners) {
    f.Box(150, 150, 600, 450, kRed);  // outline (10,10)-(40,30)
    f.FilledBox(900, 150, 1200, 300, kBlue);  // (60,10)-(80,20)
    const QImage img = Img();
    for (auto [x, y] : {std::pair{10, 10}, {40, 10}, {10, 30}, {40, 30}, {25, 10}, {40, 20}})
        EXPECT_EQ(At(img, x, y), kRed) << x << "," << y;
    EXPECT_EQ(At(img, 25, 20), kWhite);  // inside stays
    EXPECT_EQ(At(img, 41, 30), kWhite);
    EXPECT_EQ(At(img, 40, 31), kWhite);
    EXPECT_EQ(At(img, 60, 10), kBlue);
    EXPECT_EQ(At(img, 80, 20), kBlue);
    EXPECT_EQ(At(img, 70, 15), kBlue);
    EXPECT_EQ(At(img, 81, 20), kWhite);
    EXPECT_EQ(At(img, 80, 21), kWhite);
}

TEST_F(Drawing, BoxFillsWithFillColorWhenFillStyleIsSolid) {
    f.SetFillStyle(FillStyle::Solid);
    f.SetFillColor(kBlue);
    f.Box(150, 150, 600, 450, kRed);
    const QImage img = Img();
    EXPECT_EQ(At(img, 10, 10), kRed);
    EXPECT_EQ(At(img, 25, 20), kBlue);
}

TEST_F(Drawing, DashStylesOfOnePixelPens) {
    struct Case {
        DrawStyle style;
        std::string pattern;  // the first 30 pixels
    };
    const Case cases[] = {
        {DrawStyle::Solid, std::string(30, 'X')},
        {DrawStyle::Dash, std::string(18, 'X') + "......" + "XXXXXX"},
        {DrawStyle::Dot, "XXX...XXX...XXX...XXX...XXX..."},
        {DrawStyle::DashDot, "XXXXXXXXX......XXX......XXXXXX"},
        {DrawStyle::DashDotDot, "XXXXXXXXX...XXX...XXX...XXXXXX"},
        {DrawStyle::Invisible, std::string(30, '.')},
    };
    int y = 300;
    for (const Case& c : cases) {
        f.SetDrawStyle(c.style);
        f.Line(0, y, 1500, y, kRed);
        y += 150;
    }
    const QImage img = Img();
    y = 20;
    for (const Case& c : cases) {
        EXPECT_EQ(Row(img, y, 0, 29, kRed), c.pattern) << int(c.style);
        y += 10;
    }
}

TEST_F(Drawing, WidePensAreSolidCoverBothEndsAndCentreOnTheLine) {
    f.SetDrawStyle(DrawStyle::Dash);
    f.SetDrawWidth(3);
    f.Line(150, 750, 900, 750, kRed);  // row 50, pixels 10..60 with width 3: rows 49..51
    f.SetDrawWidth(2);
    f.Line(150, 1500, 900, 1500, kBlue);  // width 2: rows 99 and 100
    const QImage img = Img();
    // The square pen of width 3 reaches one pixel beyond both ends.
    for (int y : {49, 50, 51}) EXPECT_EQ(Row(img, y, 8, 62, kRed), "." + std::string(53, 'X') + ".");
    EXPECT_EQ(At(img, 30, 48), kWhite);
    EXPECT_EQ(At(img, 30, 52), kWhite);
    EXPECT_EQ(At(img, 30, 99), kBlue);
    EXPECT_EQ(At(img, 30, 100), kBlue);
    EXPECT_EQ(At(img, 30, 98), kWhite);
    EXPECT_EQ(At(img, 30, 101), kWhite);
}

TEST_F(Drawing, InsideSolidKeepsAWideBoxOutlineInsideTheBox) {
    f.SetDrawWidth(3);
    f.SetDrawStyle(DrawStyle::InsideSolid);
    f.Box(150, 150, 900, 900, kRed);  // (10,10)-(60,60)
    f.SetDrawStyle(DrawStyle::Solid);
    f.Box(1500, 150, 2250, 900, kBlue);  // (100,10)-(150,60), centred
    const QImage img = Img();
    EXPECT_EQ(At(img, 9, 30), kWhite);
    EXPECT_EQ(At(img, 10, 30), kRed);
    EXPECT_EQ(At(img, 12, 30), kRed);
    EXPECT_EQ(At(img, 13, 30), kWhite);
    EXPECT_EQ(At(img, 60, 60), kRed);
    EXPECT_EQ(At(img, 61, 60), kWhite);
    EXPECT_EQ(At(img, 99, 30), kBlue);
    EXPECT_EQ(At(img, 101, 30), kBlue);
    EXPECT_EQ(At(img, 102, 30), kWhite);
}

TEST_F(Drawing, PointsAndCircles) {
    f.PSet(300, 300, kRed);
    f.Circle(1500, 1500, 600, kBlue);  // centre (100,100), radius 40 px
    f.SetFillStyle(FillStyle::Solid);
    f.SetFillColor(kRed);
    f.Circle(2400, 600, 150, kBlue);  // centre (160,40), radius 10
    const QImage img = Img();
    EXPECT_EQ(At(img, 20, 20), kRed);
    EXPECT_EQ(At(img, 21, 20), kWhite);
    for (auto [x, y] : {std::pair{140, 100}, {60, 100}, {100, 140}, {100, 60}})
        EXPECT_EQ(At(img, x, y), kBlue) << x << "," << y;
    EXPECT_EQ(At(img, 141, 100), kWhite);
    EXPECT_EQ(At(img, 100, 100), kWhite);
    EXPECT_EQ(At(img, 160, 40), kRed);
    EXPECT_EQ(At(img, 170, 40), kBlue);
    EXPECT_EQ(f.CurrentX(), 2400);
}

// Figures far outside the form (the 3-D views do not clip what they project) cost only the
// pixels that show, and show exactly what a short figure along the same path shows when it is
// drawn whole: on a larger form, moved by (220, 220) pixels. Each case draws with a scale k:
// near, the figure fits the larger form; far, its far end lies at about 1e12 or 1e9 twips. The
// scales differ by a multiple of 24 pixels, the length of every dash pattern.
TEST_F(Drawing, FiguresFarOffTheFormDrawOnlyTheirVisiblePixelsAndReturnAtOnce) {
    Form big;
    ShowReference(big);
    constexpr double kMove = 220;
    struct Case {
        const char* name;
        double kFar;
        std::function<void(Form& g, double k, double o)> draw;  // o: the move in pixels
    };
    constexpr double T = 15;  // twips per pixel
    auto line = [](Form& g, DrawStyle style, int width, double o, double x1, double y1, double x2,
                   double y2) {
        g.SetDrawStyle(style);
        g.SetDrawWidth(width);
        g.Line((x1 + o) * T, (y1 + o) * T, (x2 + o) * T, (y2 + o) * T, kRed);
    };
    const double k9 = 100 + 24 * 1388888.0, k12 = 100 + 24 * 925925925.0;
    const Case cases[] = {
        // Slope 1/2 has a tie at every other pixel: the rounding must not drift.
        {"1e9 twips outwards, ties", k9,
         [&](Form& g, double k, double o) {
             line(g, DrawStyle::Dash, 1, o, 5, 30, 5 + 2 * k, 30 + k);
         }},
        {"1e12 twips outwards, leaving at the bottom", k12,
         [&](Form& g, double k, double o) {
             line(g, DrawStyle::DashDot, 1, o, 20, 150, 20 + 3 * k, 150 + k);
         }},
        {"-1e12 twips inwards, dash phase", k12,
         [&](Form& g, double k, double o) {
             line(g, DrawStyle::DashDotDot, 1, o, 190 - 3 * k, 150 - k, 190, 150);
         }},
        // These two enter across the side of their shorter axis.
        {"-1e12 twips, entering at the top", k12,
         [&](Form& g, double k, double o) {
             line(g, DrawStyle::Dash, 1, o, 150 - 3 * k, 20 - k, 180, 30);
         }},
        {"-1e12 twips steep, entering at the left", k12,
         [&](Form& g, double k, double o) {
             line(g, DrawStyle::DashDot, 1, o, 20 - k, 150 - 3 * k, 30, 180);
         }},
        {"-1e12 twips steep, leaving at the left", k12,
         [&](Form& g, double k, double o) {
             line(g, DrawStyle::Dot, 1, o, 30, 190, 30 - k, 190 - 3 * k);
         }},
        {"through the form, wide pen", k12,
         [&](Form& g, double k, double o) {
             line(g, DrawStyle::Solid, 3, o, 100 - 3 * k, 100 - k, 100 + 3 * k, 100 + k);
         }},
        {"through the form, dashed", k12,
         [&](Form& g, double k, double o) {
             line(g, DrawStyle::Dash, 1, o, 100 - 3 * k, 60 - k, 100 + 3 * k, 60 + k);
         }},
        {"filled box with a far corner, dashed", k12,
         [&](Form& g, double k, double o) {
             g.SetDrawStyle(DrawStyle::DashDot);
             g.SetDrawWidth(1);
             g.SetFillStyle(FillStyle::Solid);
             g.SetFillColor(kBlue);
             g.Box((20 + o) * T, (30 + o) * T, (20 + 3 * k + o) * T, (30 + 2 * k + o) * T, kRed);
             g.SetFillStyle(FillStyle::Transparent);
         }},
        {"box round the form, wide pen", k12,
         [&](Form& g, double k, double o) {
             g.SetDrawStyle(DrawStyle::Solid);
             g.SetDrawWidth(5);
             g.Box((o - k) * T, (o - k) * T, (150 + o) * T, (150 + o) * T, kRed);
         }},
    };
    for (const Case& c : cases) {
        f.Cls();
        c.draw(f, c.kFar, 0);
        const QImage far = Img();
        big.Cls();
        c.draw(big, 100, kMove);
        Settle();
        const QImage whole = big.Grab().copy(kMove, kMove, far.width(), far.height());
        EXPECT_TRUE(far == whole) << c.name;
        int red = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) red += At(whole, x, y) == kRed;
        EXPECT_GT(red, 40) << c.name;  // the figure crosses the form
    }
    // Level and upright lines with ends as far as a double goes cross the whole form.
    f.SetDrawStyle(DrawStyle::Solid);
    f.SetDrawWidth(1);
    f.Cls();
    f.Line(-15 * 20, 45 * 15, f.Width() + 300, 45 * 15, kRed);
    f.Line(60 * 15, -15 * 20, 60 * 15, f.Height() + 300, kRed);
    const QImage near = Img();
    f.Cls();
    f.Line(-1e300, 45 * 15, 1e300, 45 * 15, kRed);
    f.Line(60 * 15, 1e300, 60 * 15, -1e300, kRed);
    EXPECT_TRUE(Img() == near);

    // Positions that are not finite draw nothing.
    f.Cls();
    const QImage blank = Img();
    f.SetDrawStyle(DrawStyle::Solid);
    f.SetFillStyle(FillStyle::Solid);
    f.SetFillColor(kBlue);
    for (int width : {1, 3}) {
        f.SetDrawWidth(width);
        f.Line(150, 150, NAN, 1500, kRed);
        f.Line(-INFINITY, 150, 1500, 1500, kRed);
        f.Box(150, 150, 1500, NAN, kRed);
        f.PSet(NAN, 300, kRed);
        f.Circle(1500, 1500, NAN, kRed);
        f.Circle(INFINITY, 1500, 300, kRed);
    }
    EXPECT_TRUE(Img() == blank);
}

// Circles go over the rows of the form only. A circle mostly outside the form shows the pixels
// of the same circle drawn whole on a larger form; far larger circles keep to their definition.
TEST_F(Drawing, CirclesOutsideTheFormShowTheirVisibleArcs) {
    Form big;
    ShowReference(big);
    struct Case {
        int width;
        DrawStyle style;
        bool fill;
    };
    const Case cases[] = {{1, DrawStyle::Solid, false}, {1, DrawStyle::Dash, true},
                          {3, DrawStyle::Solid, false}, {4, DrawStyle::InsideSolid, true},
                          {2, DrawStyle::Solid, true}};
    // The circle lies whole on the large form, moved by (360, 150) pixels.
    constexpr int kDx = 360, kDy = 150;
    for (const Case& c : cases) {
        for (Form* g : {&f, &big}) {
            g->Cls();
            g->SetDrawWidth(c.width);
            g->SetDrawStyle(c.style);
            g->SetFillStyle(c.fill ? FillStyle::Solid : FillStyle::Transparent);
            g->SetFillColor(kBlue);
            const bool moved = g == &big;
            g->Circle((-150 + (moved ? kDx : 0)) * 15, (100 + (moved ? kDy : 0)) * 15, 200 * 15,
                      kRed);
        }
        const QImage small = Img();
        Settle();
        const QImage whole = big.Grab().copy(kDx, kDy, small.width(), small.height());
        EXPECT_TRUE(small == whole) << c.width << " " << int(c.style) << " " << c.fill;
    }
    // The pixels of small circles, row by row (X the colour of the case), ties included:
    // radius 6 has a midpoint exactly on the circle, radius 8 fill and the width-2 ring have
    // pixels exactly on their limits.
    struct Shape {
        int radius, width;
        DrawStyle style;
        bool fill;
        Color ink;
        std::vector<std::string> rows;  // from (cx - radius - 1, cy - radius - 1)
    };
    const Shape shapes[] = {
        {6, 1, DrawStyle::Solid, false, kRed,
         {"..............", ".....XXXXX....", "....X.....X...", "...X.......X..",
          "..X.........X.", ".X...........X", ".X...........X", ".X...........X",
          ".X...........X", ".X...........X", "..X.........X.", "...X.......X..",
          "....X.....X...", ".....XXXXX....", ".............."}},
        {8, 1, DrawStyle::Invisible, true, kBlue,
         {"..................", ".......XXXXX......", ".....XXXXXXXXX....",
          "...XXXXXXXXXXXXX..", "...XXXXXXXXXXXXX..", "..XXXXXXXXXXXXXXX.",
          "..XXXXXXXXXXXXXXX.", ".XXXXXXXXXXXXXXXXX", ".XXXXXXXXXXXXXXXXX",
          ".XXXXXXXXXXXXXXXXX", ".XXXXXXXXXXXXXXXXX", ".XXXXXXXXXXXXXXXXX",
          "..XXXXXXXXXXXXXXX.", "..XXXXXXXXXXXXXXX.", "...XXXXXXXXXXXXX..",
          "...XXXXXXXXXXXXX..", ".....XXXXXXXXX....", ".......XXXXX......",
          ".................."}},
        {5, 2, DrawStyle::Solid, false, kRed,
         {".............", "...XXXXXXX...", "..XXXX.XXXX..", ".XXX.....XXX.",
          ".XX.......XX.", ".XX.......XX.", ".X.........X.", ".XX.......XX.",
          ".XX.......XX.", ".XXX.....XXX.", "..XXXX.XXXX..", "...XXXXXXX...",
          "............."}},
    };
    for (const Shape& sh : shapes) {
        f.Cls();
        f.SetDrawWidth(sh.width);
        f.SetDrawStyle(sh.style);
        f.SetFillStyle(sh.fill ? FillStyle::Solid : FillStyle::Transparent);
        f.SetFillColor(kBlue);
        f.Circle(1500, 1500, sh.radius * 15, kRed);
        const QImage img = Img();
        const int from = 100 - sh.radius - 1;
        for (size_t i = 0; i < sh.rows.size(); ++i)
            EXPECT_EQ(Row(img, from + int(i), from, from + int(sh.rows[i].size()) - 1, sh.ink),
                      sh.rows[i])
                << "radius " << sh.radius << " row " << i;
    }
    // A radius of a million pixels, its arc crossing the form diagonally through (100, 100).
    const long long r = 1000000, off = 707107;  // about r / sqrt(2)
    const long long cx = 100 + off, cy = 100 + off;
    auto d2 = [&](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy); };
    f.Cls();
    f.SetDrawStyle(DrawStyle::Solid);
    f.SetFillStyle(FillStyle::Solid);
    f.SetFillColor(kBlue);
    f.SetDrawWidth(3);
    f.Circle(cx * 15.0, cy * 15.0, r * 15.0, kRed);
    QImage img = Img();
    int wrong = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const double d = std::sqrt(double(d2(x, y)));
            const Color want = std::abs(d - r) < 1.5        ? kRed
                               : d2(x, y) <= r * r + r ? kBlue
                                                       : kWhite;
            wrong += At(img, x, y) != want;
        }
    EXPECT_EQ(wrong, 0);
    // The one-pixel outline: on the circle, unbroken across the form (two pixels of a row or
    // column only where the octants meet). It leaves the form at the corners (0, 200) and
    // (200, 0), so the first and last row and column are left out.
    f.Cls();
    f.SetFillStyle(FillStyle::Transparent);
    f.SetDrawWidth(1);
    f.Circle(cx * 15.0, cy * 15.0, r * 15.0, kRed);
    img = Img();
    std::vector<int> perRow(img.height()), perColumn(img.width());
    int off_circle = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (At(img, x, y) == kRed) {
                ++perRow[y];
                ++perColumn[x];
                off_circle += std::abs(std::sqrt(double(d2(x, y))) - r) > 0.75;
            }
    EXPECT_EQ(off_circle, 0);
    for (const auto* counts : {&perRow, &perColumn}) {
        const auto from = counts->begin() + 1, to = counts->end() - 1;
        EXPECT_EQ(std::count(from, to, 0), 0);
        EXPECT_LE(std::count(from, to, 2), 1);
        EXPECT_LE(*std::max_element(from, to), 2);
    }
}

TEST_F(Drawing, PointReadsColoursAndIsMinusOneOutside) {
    f.PSet(450, 600, kRed);
    EXPECT_EQ(f.Point(450, 600), kRed);
    EXPECT_EQ(f.Point(465, 600), kWhite);
    EXPECT_EQ(f.Point(-15, 600), kNoColor);
    EXPECT_EQ(f.Point(3000, 600), kNoColor);  // the form is 200 pixels wide: 0..2985
    EXPECT_EQ(f.Point(2985, 2985), kWhite);
}

TEST_F(Drawing, ClsAndBackColorClearTheDrawing) {
    f.Line(0, 150, 1500, 150, kRed);
    f.SetCurrentX(600);
    f.Cls();
    EXPECT_EQ(f.CurrentX(), 0);
    EXPECT_EQ(At(Img(), 20, 10), kWhite);
    f.Line(0, 150, 1500, 150, kRed);
    f.SetBackColor(kBlue);
    const QImage img = Img();
    EXPECT_EQ(At(img, 20, 10), kBlue);
    EXPECT_EQ(At(img, 150, 150), kBlue);
}

TEST_F(Drawing, PersistentDrawingSurvivesARepaintAndTransientDrawingDoesNot) {
    int paints = 0;
    struct Counting : Form {
        int* n = nullptr;
        void OnPaint() override { ++*n; }
    } g;
    g.n = &paints;
    g.Move(0, 0, 3000, 3000);
    g.SetBackColor(kWhite);
    g.Show();
    Settle();
    g.SetAutoRedraw(true);
    g.Line(0, 150, 1500, 150, kRed);   // persistent, row 10
    g.SetAutoRedraw(false);
    g.Line(0, 300, 1500, 300, kBlue);  // transient, row 20
    Settle();
    QImage img = g.Grab();
    EXPECT_EQ(At(img, 50, 10), kRed);
    EXPECT_EQ(At(img, 50, 20), kBlue);
    EXPECT_EQ(g.Point(750, 300), kBlue);  // AutoRedraw off reads what shows
    const int before = paints;
    g.Refresh();
    img = g.Grab();
    EXPECT_EQ(At(img, 50, 10), kRed);
    EXPECT_EQ(At(img, 50, 20), kWhite);
    EXPECT_EQ(paints, before + 1);  // the Paint event of the repaint

    // A form laid over the drawing and taken away again: the window system's repaint.
    g.Line(0, 300, 1500, 300, kBlue);
    Settle();
    img = g.Grab();
    ASSERT_EQ(At(img, 80, 20), kBlue);
    Form cover;
    cover.Move(0, 0, 600, 600);  // covers pixels 0..39 of rows 0..39
    cover.Show();
    Settle();
    cover.Hide();
    Settle();
    img = g.Grab();
    EXPECT_EQ(At(img, 20, 20), kWhite);  // was under the cover
    EXPECT_EQ(At(img, 80, 20), kBlue);   // was not
    EXPECT_EQ(At(img, 20, 10), kRed);
}

TEST_F(Drawing, ClsWithAutoRedrawOffKeepsThePersistentImage) {
    f.Line(0, 150, 1500, 150, kRed);
    f.SetAutoRedraw(false);
    f.Line(0, 300, 1500, 300, kBlue);
    f.Cls();
    const QImage img = Img();
    EXPECT_EQ(At(img, 50, 10), kRed);
    EXPECT_EQ(At(img, 50, 20), kWhite);
}

TEST_F(Drawing, TextIsDrawnInTheMappedFontAtTheCurrentPosition) {
    struct Case {
        QString name;
        QString face;
    };
    for (const Case& c : {Case{"MS Sans Serif", "Liberation Sans"}, Case{"Arial", "Liberation Sans"},
                          Case{"Courier New", "DejaVu Sans"}}) {
        f.Cls();
        f.SetFont(Font{c.name, 12, false});
        f.SetForeColor(kRed);
        f.SetCurrentX(300);
        f.SetCurrentY(300);
        const QString text = QStringLiteral("WMWMW");
        f.Print(text);
        const QFont q = ScreenFont(Font{c.name, 12});
        EXPECT_EQ(QFontInfo(q).family(), c.face) << c.name.toStdString();
        const int advance = QFontMetrics(q).horizontalAdvance(text);
        EXPECT_EQ(f.TextWidth(text), advance * 15.0);
        EXPECT_EQ(f.TextHeight(text), QFontMetrics(q).height() * 15.0);
        // The ink lies in the text's cell and reaches across most of its width.
        const QImage img = Img();
        int minX = 10000, maxX = -1, outside = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (At(img, x, y) == kRed) {
                    const bool in = x >= 20 && x < 20 + advance + 2 && y >= 20 &&
                                    y < 20 + QFontMetrics(q).height();
                    if (!in) ++outside;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        EXPECT_EQ(outside, 0) << c.name.toStdString();
        EXPECT_LE(minX, 22);
        EXPECT_GE(maxX, 20 + advance - 4);
        EXPECT_EQ(f.CurrentX(), 0);  // Print ends the line
        EXPECT_EQ(f.CurrentY(), 300 + f.TextHeight(text));
    }
}

// Texts come out as Qt draws them, pixel for pixel: the first time, and again (as kept from
// the first time) elsewhere, in another colour, opaque, and cut at each edge of the image.
TEST_F(Drawing, TextsDrawnAgainSetThePixelsQtSets) {
    struct Draw {
        Font font;
        QString text;
        int x, y;  // pixels
        Color color;
        bool opaque;
    };
    const Font small{QStringLiteral("MS Sans Serif"), 8.25};
    const Font bold{QStringLiteral("Arial"), 12, true};
    const Font italic{QStringLiteral("Courier New"), 10, false, true};
    const QString umlauts = QStringLiteral("\u00c4\u00d6\u00dc \u00dfgjy/|");
    const std::vector<Draw> draws = {
        {small, QStringLiteral("Competitor 17"), 10, 10, kRed, false},
        {small, QStringLiteral("Competitor 17"), 60, 40, kBlue, true},
        {bold, QStringLiteral("998."), -7, 100, kRed, false},
        {bold, QStringLiteral("998."), 185, 190, 0, false},
        {italic, umlauts, 20, -5, kBlue, false},
        {italic, umlauts, 30, 150, kRed, true},
        {italic, umlauts, 31, 70, Rgb(1, 2, 3), false},
    };
    f.SetBackColor(kWhite);
    QImage expected = f.PersistentImage();
    for (const Draw& d : draws) {
        f.SetFont(d.font);
        f.SetForeColor(d.color);
        f.SetFontTransparent(!d.opaque);
        f.SetCurrentX(d.x * 15);
        f.SetCurrentY(d.y * 15);
        f.Print(d.text, false);
        const QFont q = ScreenFont(d.font);
        const QFontMetrics fm(q);
        QPainter p(&expected);
        if (d.opaque)
            p.fillRect(QRect(d.x, d.y, fm.horizontalAdvance(d.text), fm.height()), Qt::white);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(q);
        p.setPen(QColor(RedOf(d.color), GreenOf(d.color), BlueOf(d.color)));
        p.drawText(QPoint(d.x, d.y + fm.ascent()), d.text);
    }
    const QImage got = f.PersistentImage();
    ASSERT_EQ(got.size(), expected.size());
    int differ = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != expected.pixel(x, y)) ++differ;
    EXPECT_EQ(differ, 0);
}

TEST_F(Drawing, PrintWithoutNewLineContinuesOnTheLine) {
    f.SetCurrentX(150);
    f.SetCurrentY(150);
    f.Print(QStringLiteral("ab"), false);
    EXPECT_EQ(f.CurrentX(), 150 + f.TextWidth(QStringLiteral("ab")));
    EXPECT_EQ(f.CurrentY(), 150);
}

TEST_F(Drawing, OpaqueTextFillsItsCellWithBackColor) {
    f.FilledBox(0, 0, 2985, 1500, 0);
    f.SetFontTransparent(false);
    f.SetForeColor(kRed);
    f.SetCurrentX(300);
    f.SetCurrentY(300);
    f.Print(QStringLiteral("i"));
    const QImage img = Img();
    EXPECT_EQ(At(img, 20, 20), kWhite);  // the cell's corner: back colour, not the black box
    EXPECT_EQ(At(img, 10, 10), 0);
}

TEST_F(Drawing, LargeFontTestTextStaysUnder3000Twips) {
    f.SetFont(Font{QStringLiteral("MS Sans Serif"), 12, true});
    const double w = f.TextWidth(QStringLiteral("OOOOOOOOOOOOOO0"));
    EXPECT_LT(w, 3000);
    EXPECT_GT(w, 2000);
}

TEST_F(Drawing, PaintPictureDrawsAtItsSizeOrStretched) {
    QImage pic(4, 2, QImage::Format_RGB32);
    pic.fill(QColor(255, 0, 0));
    f.PaintPicture(pic, 150, 150);
    f.PaintPicture(pic, 1500, 150, 120, 120);  // 8 x 8 pixels
    const QImage img = Img();
    EXPECT_EQ(At(img, 13, 11), kRed);
    EXPECT_EQ(At(img, 14, 11), kWhite);
    EXPECT_EQ(At(img, 107, 17), kRed);
    EXPECT_EQ(At(img, 108, 17), kWhite);
}

}  // namespace
