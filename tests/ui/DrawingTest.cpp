// Drawing on forms: pixels at the twip positions drawn, the end-point rule, dash patterns,
// box corners, wide pens, circles, text in the mapped fonts, and the persistent image.
#include "UiTesting.h"

#include <QFontInfo>
#include <QFontMetrics>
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
