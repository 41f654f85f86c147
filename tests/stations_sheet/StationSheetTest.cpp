// The station sheet as printed pages: a real PDF file through KVR_PRINT_PDF, its texts and their
// places read with pdftotext, its rules, axes and symbols with pdftoppm pixels.
#include "SheetPages.h"
#include "common/TempDatabase.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "platform/files/Numbers.h"
#include "platform/print/Printer.h"
#include "platform/ui/Env.h"
#include "stations/StationArrays.h"
#include "stations/StationList.h"
#include "stations/StationSheet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace kvr;
using kvr::print::Printer;
using kvr::test::Phrase;

namespace {

constexpr double Lft = 1200;
constexpr double T = 2190;

// The measures of the page for n stations in the current language, as the sheet lays it out.
struct Layout {
    int n = 0;
    double W = 0, H = 0, h = 0, L = 0, CW = 0, x0 = 0, x1 = 0, B = 0, y0 = 0, y1 = 0, R = 0;
    double colLeft(int i) const { return Lft + L + (i - 1) * CW; }
    double valueRight(int i) const { return colLeft(i) + CW - 150; }
    double rowY(int k) const { return T + k * h; }
};

Layout SheetLayout(int n) {
    Printer& p = Printer::Get();
    p.SetOrientation(n > 6 ? 2 : 1);
    p.SetFont(ui::Font{QStringLiteral("Arial"), 10});
    Layout l;
    l.n = n;
    l.W = p.Width() - 2 * Lft;
    l.H = p.Height();
    l.h = p.TextHeight(QStringLiteral("Ä"));
    l.L = p.TextWidth(Lng("Vertical LauncheAngle", "Winkel zur rechten NachbarStation")) + 300;
    l.CW = RoundHalfEven((l.W - l.L) / n);
    l.x0 = RoundHalfEven(Lft + l.L);
    l.x1 = RoundHalfEven(Lft + l.L + n * l.CW);
    l.B = RoundHalfEven(T + 18 * l.h);
    l.y0 = RoundHalfEven(T - l.h / 2);
    l.y1 = RoundHalfEven(l.B - l.h / 2);
    l.R = RoundHalfEven(l.y0 + 3 * l.h);
    return l;
}

// The value text printed right-aligned in station i's column on row k, if any.
QString Cell(const std::vector<Phrase>& ps, const Layout& l, int i, int k) {
    for (const Phrase& p : ps)
        if (std::fabs(p.x1 - l.valueRight(i)) < 30 && std::fabs(p.y0 - l.rowY(k)) < 30)
            return p.text;
    return QStringLiteral("<none>");
}

// Rows of the table: offset below the top and both labels.
struct LabelRow {
    int k;
    const char* english;
    const char* german;
};
const LabelRow kLabels[] = {
    {3, "Horizontal Rectangle", "Horizontaler rechter Winkel"},
    {4, "Vertical Rectangle", "Vertikaler rechter Winkel"},
    {6, "Horizontal Accuracy", "Horizontale MeßGenauigkeit"},
    {7, "Vertical Accuracy", "Vertikale MeßGenauigkeit"},
    {9, "LeftStationAngle", "Winkel zur linken NachbarStation"},
    {10, "RightStationAngle", "Winkel zur rechten NachbarStation"},
    {11, "Vertical LauncheAngle", "VertikalWinkel zur StartStelle"},
    {12, "LauncheDistance", "Entfernung zur StartStelle"},
    {14, "X-Co-ordinate", "X-Koordinate"},
    {15, "Z-Co-ordinate", "Z-Koordinate"},
    {16, "Y-Co-ordinate", "Y-Koordinate"},
};

class StationSheet : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = std::make_unique<test::TempDatabase>();
        ui::SetNowSource([] { return QDateTime(QDate(2005, 5, 14), QTime(9, 5)); });
        IdxCnt = 1;
        Contest(QDate(2005, 5, 14));
    }
    void TearDown() override {
        qunsetenv("KVR_PRINT_PDF");
        Printer::Get().KillDoc();
        db_.reset();
    }

    static void Contest(const QDate& date, const char* location = "Field") {
        ObjDbs->Execute(QStringLiteral("UPDATE kvr_cnt SET cnt_index = 0 WHERE cnt_index = 1"));
        test::TempDatabase::insert(
            QStringLiteral("kvr_cnt"),
            {{"cnt_index", 1},
             {"titel", "Spring Cup"},
             {"location", location},
             {"date", date.isValid() ? db::Value(date) : db::Value::Null()},
             {"category", "S6A"}});
    }

    // Stations 1..n at the same distance around the launch point, loaded as the program loads
    // them (the geometry computed from the rows).
    static void Ring(int n, int dst, int rct, float lft, float rgt, float vtc = 0) {
        for (int i = 1; i <= n; ++i)
            test::TempDatabase::insert(
                QStringLiteral("kvr_stc"),
                {{"cnt_index", 1}, {"stc_index", i}, {"stc_typ", "T"}, {"hrz_rct", rct},
                 {"hrz_prc", 0.5f}, {"vtc_rct", rct}, {"vtc_prc", 1.0f}, {"lft_stc", lft},
                 {"rgt_stc", rgt}, {"vtc_lnc", vtc}, {"dst_lnc", dst}});
        StcCtrLodList();
    }

    // Stations placed directly in the arrays: (x, z, y) each.
    struct At {
        double x, z, y;
    };
    static void Placed(const std::vector<At>& at) {
        LstStcCtr.NbrRec = int(at.size());
        for (size_t k = 0; k < at.size(); ++k) {
            const int i = int(k) + 1;
            HrzRct[i] = 90;
            VtcRct[i] = 90;
            HrzPrc[i] = 0.1f;
            VtcPrc[i] = 0.1f;
            LftStc[i] = 45;
            RgtStc[i] = -45;
            DstLnc[i] = 100;
            XxxStc[i] = at[k].x;
            ZzzStc[i] = at[k].z;
            YyyStc[i] = at[k].y;
        }
    }

    // Prints the sheet into its own PDF file and returns the file's path.
    QString Print(const QString& name = QStringLiteral("sheet")) {
        const QString pdf = dir_.filePath(name + QStringLiteral(".pdf"));
        qputenv("KVR_PRINT_PDF", pdf.toLocal8Bit());
        StcCtrPrnStations(Printer::Get());
        return pdf;
    }

    QTemporaryDir dir_;
    std::unique_ptr<test::TempDatabase> db_;
};

}  // namespace

TEST_F(StationSheet, TheWorkedCaseOnAPortraitPage) {
    Ring(4, 250, 100, 50, -50);
    TxtMsg.clear();
    const QString pdf = Print();
    EXPECT_EQ(TxtMsg, QString());
    ASSERT_EQ(test::PdfPages(pdf), 1);
    EXPECT_EQ(test::PdfPageSize(pdf), QStringLiteral("595 x 842"));
    const auto ps = test::PagePhrases(pdf);
    const Layout l = SheetLayout(4);

    // Header: title and location with the date, each centred in the usable width.
    const auto title = test::Find(ps, QStringLiteral("Spring Cup"));
    ASSERT_EQ(title.size(), 1u);
    EXPECT_NEAR((title[0].x0 + title[0].x1) / 2, Lft + l.W / 2, 30);
    EXPECT_NEAR(title[0].y0, 750, 30);
    EXPECT_NEAR(title[0].y1 - title[0].y0, 16 * 20, 60);  // 16 pt
    const auto second = test::Find(ps, QStringLiteral("Field, 14.05.2005"));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NEAR((second[0].x0 + second[0].x1) / 2, Lft + l.W / 2, 30);
    EXPECT_NEAR(second[0].y0, 1290, 30);

    // Column heads centred in each station column.
    const auto heads = test::Find(ps, QStringLiteral("Station"));
    ASSERT_EQ(heads.size(), 4u);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR((heads[i - 1].x0 + heads[i - 1].x1) / 2, l.colLeft(i) + l.CW / 2, 30);
        EXPECT_NEAR(heads[i - 1].y0, T, 30);
        const auto num = test::Find(ps, QString::number(i));
        ASSERT_FALSE(num.empty()) << i;
        EXPECT_NEAR((num[0].x0 + num[0].x1) / 2, l.colLeft(i) + l.CW / 2, 30);
        EXPECT_NEAR(num[0].y0, T + l.h, 30);
    }

    // Labels end 150 twips before the station columns, on their rows.
    for (const LabelRow& r : kLabels) {
        const auto label = test::Find(ps, QString::fromUtf8(r.english));
        ASSERT_EQ(label.size(), 1u) << r.english;
        EXPECT_NEAR(label[0].x1, l.x0 - 150, 30) << r.english;
        EXPECT_NEAR(label[0].y0, l.rowY(r.k), 30) << r.english;
    }

    // Values of stations 1 and 4; station 4's z is float noise around zero.
    const std::vector<std::pair<int, const char*>> station1 = {
        {3, "100 °"},   {4, "100 °"},    {6, "0.50 °"},   {7, "1.00 °"},
        {9, "50.00 °"}, {10, "-50.00 °"}, {11, "0.00 °"}, {12, "250.00 m"},
        {14, "0.00 m"}, {15, "250.00 m"}, {16, "0.00 m"}};
    for (const auto& [k, text] : station1) EXPECT_EQ(Cell(ps, l, 1, k), QString::fromUtf8(text)) << k;
    EXPECT_LT(ZzzStc[4], 0);
    EXPECT_EQ(Cell(ps, l, 4, 14), QStringLiteral("-250.00 m"));
    EXPECT_EQ(Cell(ps, l, 4, 15), QStringLiteral("0.00 m"));
    EXPECT_EQ(Cell(ps, l, 2, 14), QStringLiteral("250.00 m"));
    EXPECT_EQ(Cell(ps, l, 3, 15), QStringLiteral("-250.00 m"));
}

// Spans of 500 by 500 m: the scale fills the height left below the table, the site centred.
TEST_F(StationSheet, TheWorkedCasePlanTakesTheHeightBelowTheTable) {
    Ring(4, 250, 100, 50, -50);
    const QString pdf = Print();
    ASSERT_TRUE(QFile::exists(pdf));
    const Layout l = SheetLayout(4);
    const double s = (l.H - 3000 - l.B) / 500;
    const double X0 = RoundHalfEven(Lft + 600 + (l.W - 600 - s * 500) / 2 + s * 250);
    const double Y0 = RoundHalfEven(l.B + 450 + s * 250);
    const double d = RoundHalfEven(s * 250);
    struct Point {
        double x, y;
    };
    const Point st[5] = {{X0, Y0}, {X0 - d, Y0}, {X0, Y0 + d}, {X0 + d, Y0}, {X0, Y0 - d}};

    const test::PageArea page(pdf, Lft - 100, l.B, l.W + 200, l.H - l.B - 1000, 600);
    ASSERT_TRUE(page.ok());
    // z axis along Y0 with its arrow head at the left; x axis down X0 with its head at the end.
    EXPECT_TRUE(page.Ink(Lft + 400, Y0));
    EXPECT_TRUE(page.Ink(Lft + l.W - 20, Y0));
    EXPECT_TRUE(page.Blank(Lft + 400, Y0 - 40));
    EXPECT_TRUE(page.Ink(Lft + 100, Y0 - 20));
    EXPECT_TRUE(page.Ink(Lft + 100, Y0 + 20));
    EXPECT_TRUE(page.Ink(X0, l.B + 350));
    EXPECT_TRUE(page.Blank(X0, l.B + 250));
    EXPECT_TRUE(page.Ink(X0, l.H - 1850));
    EXPECT_TRUE(page.Blank(X0, l.H - 1750));
    EXPECT_TRUE(page.Ink(X0 - 20, l.H - 1900));
    EXPECT_TRUE(page.Ink(X0 + 20, l.H - 1900));
    // The axis is cleared around station 1, and station 1's symbol stands in the gap.
    EXPECT_TRUE(page.Blank(st[1].x - 70, Y0, 2));
    EXPECT_TRUE(page.Ink(st[1].x - 130, Y0));
    // Station symbols: a filled square of 60 inside an outline of 90 (checked off the lines to
    // the launch point, which run along the axes here).
    for (int i = 1; i <= 4; ++i) {
        const Point p = st[i];
        const bool alongX = i == 2 || i == 4;  // its dashed line runs up or down
        const double ox = alongX ? 1 : 0, oy = alongX ? 0 : 1;
        EXPECT_TRUE(page.Ink(p.x, p.y)) << i;
        EXPECT_TRUE(page.Ink(p.x + 25 * ox, p.y + 25 * oy)) << i;
        EXPECT_TRUE(page.Blank(p.x + 38 * ox, p.y + 38 * oy, 2)) << i;
        EXPECT_TRUE(page.Ink(p.x + 45 * ox, p.y + 45 * oy)) << i;
        EXPECT_TRUE(page.Blank(p.x + 60 * ox, p.y + 60 * oy, 2)) << i;
    }
    // The launch point: a filled square of 120 in an outline of 180.
    EXPECT_TRUE(page.Ink(X0 + 50, Y0 + 50));
    EXPECT_TRUE(page.Blank(X0 + 75, Y0 + 75, 2));
    EXPECT_TRUE(page.Ink(X0 + 90, Y0 + 75));

    const auto ps = test::PagePhrases(pdf);
    const auto lp = test::Find(ps, QStringLiteral("Launching Position"));
    ASSERT_EQ(lp.size(), 1u);
    EXPECT_NEAR(lp[0].x0, X0 + 120, 30);
    EXPECT_NEAR(lp[0].y0, Y0 + 120, 30);
    const auto z = test::Find(ps, QStringLiteral("Z"));
    ASSERT_EQ(z.size(), 1u);
    EXPECT_NEAR(z[0].x0, Lft + 210, 30);
    EXPECT_NEAR(z[0].y0, Y0 + 90, 30);
    const auto x = test::Find(ps, QStringLiteral("X"));
    ASSERT_EQ(x.size(), 1u);
    EXPECT_NEAR(x[0].x0, X0 + 90, 30);
    EXPECT_NEAR(x[0].y0, l.H - 2190, 30);

    // Labels: portrait, so right of a station left of the launch point, else left of it; below a
    // station above the launch point, else above it; 15 twips right and down.
    auto label = [&](int i) {
        const auto f = test::Find(ps, QStringLiteral("Station %1").arg(i));
        return f.empty() ? Phrase{} : f[0];
    };
    EXPECT_NEAR(label(1).x0, st[1].x + 165, 30);
    EXPECT_NEAR(label(1).y0, st[1].y - 285, 30);
    EXPECT_NEAR(label(2).x1, st[2].x - 135, 30);
    EXPECT_NEAR(label(2).y0, st[2].y - 285, 30);
    EXPECT_NEAR(label(3).x1, st[3].x - 135, 30);
    EXPECT_NEAR(label(4).x1, st[4].x - 135, 30);
    EXPECT_NEAR(label(4).y0, st[4].y + 105, 30);
}

// A site wider in z than deep in x fills the usable width and is centred in the height left.
TEST_F(StationSheet, AWideSiteIsScaledToThePageWidth) {
    Placed({{0, 300, 0}, {50, 0, 0}, {0, -300, 0}});
    const QString pdf = Print();
    const Layout l = SheetLayout(3);
    const double s = (l.W - 600) / 600;
    const double H1 = l.H - 2400 - l.B;
    const double X0 = RoundHalfEven(Lft + 600 + s * 300);
    const double Y0 = RoundHalfEven(l.B + 600 + (H1 - s * 50) / 2);
    const test::PageArea page(pdf, Lft - 100, l.B, l.W + 200, l.H - l.B - 1000, 600);
    ASSERT_TRUE(page.ok());
    EXPECT_TRUE(page.Ink(Lft + 400, Y0));
    EXPECT_TRUE(page.Blank(Lft + 400, Y0 - 40));
    EXPECT_TRUE(page.Ink(X0, l.B + 350));
    EXPECT_TRUE(page.Blank(X0 - 40, l.B + 350));
    EXPECT_TRUE(page.Ink(Lft + 600, Y0 - 45));  // station 1's outline at the left end
    EXPECT_TRUE(page.Ink(RoundHalfEven(Lft + 600 + s * 600), Y0 - 45));  // station 3's
    const double y2 = RoundHalfEven(Y0 + s * 50);
    EXPECT_TRUE(page.Ink(X0 + 25, y2));  // station 2, below the launch point
    EXPECT_TRUE(page.Blank(X0 + 25, y2 + 60, 2));
}

// The table's rules: double frames and lines, single separators, and white strokes that keep
// each double line an open channel where another line meets or crosses it.
TEST_F(StationSheet, TableRulesAndTheirJoins) {
    Ring(4, 250, 100, 50, -50);
    const QString pdf = Print();
    const Layout l = SheetLayout(4);
    const test::PageArea page(pdf, Lft - 100, l.y0 - 100, l.W + 200, l.y1 - l.y0 + 200);
    ASSERT_TRUE(page.ok());
    const double x0 = l.x0, x1 = l.x1, R = l.R, y0 = l.y0, y1 = l.y1;
    const double mid = (y0 + R) / 2;         // beside the station numbers
    const double low = (R + 3 * l.h + R) / 2;  // in the first group of rows
    const double xc = x0 + l.CW;               // the first column line

    // The station frame, double on every side.
    for (double y : {mid, low}) {
        EXPECT_TRUE(page.Ink(x0 - 15, y)) << y;
        EXPECT_TRUE(page.Ink(x0 + 15, y)) << y;
        EXPECT_TRUE(page.Blank(x0, y)) << y;
        EXPECT_TRUE(page.Ink(x1 - 15, y)) << y;
        EXPECT_TRUE(page.Ink(x1 + 15, y)) << y;
        EXPECT_TRUE(page.Blank(x1, y)) << y;
    }
    EXPECT_TRUE(page.Ink(xc + 200, y0 - 15));
    EXPECT_TRUE(page.Ink(xc + 200, y0 + 15));
    EXPECT_TRUE(page.Blank(xc + 200, y0));
    // The double line under the numbers and the label column's double frame below it; nothing
    // of the frame above it.
    for (double x : {Lft + 300, xc + 200}) {
        EXPECT_TRUE(page.Ink(x, R - 15)) << x;
        EXPECT_TRUE(page.Ink(x, R + 15)) << x;
        EXPECT_TRUE(page.Blank(x, R)) << x;
    }
    EXPECT_TRUE(page.Ink(Lft - 15, low));
    EXPECT_TRUE(page.Ink(Lft + 15, low));
    EXPECT_TRUE(page.Blank(Lft, low));
    EXPECT_TRUE(page.Blank(Lft - 15, mid, 3));
    EXPECT_TRUE(page.Ink(Lft + 300, y1 - 15));
    EXPECT_TRUE(page.Ink(Lft + 300, y1 + 15));
    EXPECT_TRUE(page.Blank(Lft + 300, y1));
    // Single lines: the group separators and the column lines.
    for (int k : {3, 6, 11}) {
        const double g = RoundHalfEven(R + k * l.h);
        EXPECT_TRUE(page.Ink(Lft + 300, g)) << k;
        EXPECT_TRUE(page.Ink(xc + 200, g)) << k;
        EXPECT_TRUE(page.Blank(Lft + 300, g + 40)) << k;
        // where it crosses the frame's left side, the channel stays clear
        EXPECT_TRUE(page.Blank(x0, g)) << k;
        EXPECT_TRUE(page.Ink(x0 - 15, g)) << k;
        EXPECT_TRUE(page.Ink(x0 + 15, g)) << k;
    }
    for (int c = 1; c <= 3; ++c) {
        const double x = x0 + c * l.CW;
        EXPECT_TRUE(page.Ink(x, mid)) << c;
        EXPECT_TRUE(page.Ink(x, low)) << c;
        EXPECT_TRUE(page.Blank(x + 40, low)) << c;
        EXPECT_TRUE(page.Blank(x, R)) << c;  // not across the double line
        EXPECT_TRUE(page.Ink(x, R - 15)) << c;
        EXPECT_TRUE(page.Ink(x, R + 15)) << c;
    }
    EXPECT_TRUE(page.Blank(x0 + 4 * l.CW - 200, R)) << "no fifth column";
    // The crossing at x0 on R: four corners, both channels open.
    EXPECT_TRUE(page.Blank(x0 - 15, R));
    EXPECT_TRUE(page.Blank(x0 + 15, R));
    EXPECT_TRUE(page.Blank(x0, R - 15));
    EXPECT_TRUE(page.Blank(x0, R + 15));
    EXPECT_TRUE(page.Ink(x0 - 15, R - 15));
    EXPECT_TRUE(page.Ink(x0 + 15, R + 15));
    // x1 on R: the line under the numbers opens into the right frame.
    EXPECT_TRUE(page.Blank(x1 - 15, R));
    EXPECT_TRUE(page.Ink(x1 + 15, R));
    EXPECT_TRUE(page.Ink(x1 - 15, R - 30));
    EXPECT_TRUE(page.Ink(x1 - 15, R + 30));
    // x0 on y1: the frame's left side opens into the bottom line.
    EXPECT_TRUE(page.Blank(x0, y1 - 15));
    EXPECT_TRUE(page.Blank(x0 - 15, y1));
    EXPECT_TRUE(page.Ink(x0 - 15, y1 - 30));
    EXPECT_TRUE(page.Ink(x0 + 15, y1 - 30));
    EXPECT_TRUE(page.Ink(x0 - 40, y1 + 15));
    EXPECT_TRUE(page.Ink(x0 + 40, y1 + 15));
}

// Station 1 left of the launch point, station 2 right of it, the others on the x axis below it.
TEST_F(StationSheet, OnePageForAnyNumberLandscapeAboveSix) {
    const struct {
        int n;
        const char* size;
    } cases[] = {{6, "595 x 842"}, {7, "842 x 595"}, {12, "842 x 595"}};
    for (const auto& c : cases) {
        ResetStationArrays();
        std::vector<At> at = {{0, 100, 0}, {0, -100, 0}};
        for (int i = 3; i <= c.n; ++i) at.push_back({2.0 * i, 0, 0});
        Placed(at);
        const QString pdf = Print(QStringLiteral("n%1").arg(c.n));
        EXPECT_EQ(test::PdfPages(pdf), 1) << c.n;
        EXPECT_EQ(test::PdfPageSize(pdf), QString::fromLatin1(c.size)) << c.n;
        const auto ps = test::PagePhrases(pdf);
        EXPECT_EQ(test::Find(ps, QStringLiteral("Station")).size(), size_t(c.n)) << c.n;
        const Layout l = SheetLayout(c.n);
        EXPECT_EQ(Cell(ps, l, c.n, 12), QStringLiteral("100.00 m")) << c.n;
        // The site spans the usable width: station 1 at its left end, station 2 at its right.
        // Labels stand away from the launch point's vertical on a portrait page, toward it on a
        // landscape one.
        const auto s1 = test::Find(ps, QStringLiteral("Station 1"));
        const auto s2 = test::Find(ps, QStringLiteral("Station 2"));
        ASSERT_EQ(s1.size(), 1u);
        ASSERT_EQ(s2.size(), 1u);
        const double p1 = Lft + 600, p2 = Lft + l.W;
        if (c.n > 6) {
            EXPECT_NEAR(s1[0].x1, p1 - 135, 30) << c.n;
            EXPECT_NEAR(s2[0].x0, p2 + 165, 30) << c.n;
        } else {
            EXPECT_NEAR(s1[0].x0, p1 + 165, 30) << c.n;
            EXPECT_NEAR(s2[0].x1, p2 - 135, 30) << c.n;
        }
        EXPECT_NEAR(s1[0].y0, s2[0].y0, 5) << c.n;
    }
}

// Whole centimetres rounded down, a minus sign, at least three digits, the language's separator;
// float noise just below a whole centimetre is not a centimetre less.
TEST_F(StationSheet, CoordinateTextsInBothLanguages) {
    const struct {
        double v;
        const char* english;
        const char* german;
    } cases[] = {
        {0.05, "0.05 m", "0,05 m"},         {-0.3, "-0.30 m", "-0,30 m"},
        {-0.305, "-0.31 m", "-0,31 m"},     {-4.6e-14, "0.00 m", "0,00 m"},
        {12.345, "12.34 m", "12,34 m"},     {-12.345, "-12.35 m", "-12,35 m"},
        {0.29, "0.29 m", "0,29 m"},         {0, "0.00 m", "0,00 m"},
        {-0.004, "-0.01 m", "-0,01 m"},     {1234.5, "1234.50 m", "1234,50 m"},
        {-250, "-250.00 m", "-250,00 m"},   {3.1, "3.10 m", "3,10 m"},
    };
    std::vector<At> at;
    for (int i = 0; i < 4; ++i) at.push_back({cases[3 * i].v, cases[3 * i + 1].v, cases[3 * i + 2].v});
    for (const bool german : {false, true}) {
        LngKvr = german ? QStringLiteral("GER") : QStringLiteral("ENG");
        Placed(at);
        HrzPrc[1] = 0.5f;
        const QString pdf = Print(german ? QStringLiteral("ger") : QStringLiteral("eng"));
        const auto ps = test::PagePhrases(pdf);
        const Layout l = SheetLayout(4);
        for (int c = 0; c < 12; ++c)
            EXPECT_EQ(Cell(ps, l, c / 3 + 1, 14 + c % 3),
                      QString::fromUtf8(german ? cases[c].german : cases[c].english))
                << cases[c].v << " " << german;
        EXPECT_EQ(Cell(ps, l, 1, 6), german ? QStringLiteral("0,50 °") : QStringLiteral("0.50 °"));
        EXPECT_EQ(Cell(ps, l, 1, 12),
                  german ? QStringLiteral("100,00 m") : QStringLiteral("100.00 m"));
        // Every label of the language, right-aligned on its row.
        for (const LabelRow& r : kLabels) {
            const auto f = test::Find(ps, QString::fromUtf8(german ? r.german : r.english));
            ASSERT_EQ(f.size(), 1u) << (german ? r.german : r.english);
            EXPECT_NEAR(f[0].x1, l.x0 - 150, 30) << r.german;
            EXPECT_NEAR(f[0].y0, l.rowY(r.k), 30) << r.german;
        }
    }
}

// A stored value that does not fit its format prints as stored and leaves the checker's error.
TEST_F(StationSheet, AValueBeyondItsFormatPrintsAsStored) {
    Placed({{0, 100, 0}, {100, 0, 0}});
    LftStc[2] = 12.345f;
    TxtMsg.clear();
    const QString pdf = Print();
    EXPECT_EQ(TxtMsg, QStringLiteral("Overflow"));
    const auto ps = test::PagePhrases(pdf);
    EXPECT_EQ(Cell(ps, SheetLayout(2), 2, 9), QStringLiteral("12.345 °"));
    EXPECT_EQ(Cell(ps, SheetLayout(2), 1, 9), QStringLiteral("45.00 °"));
}

TEST_F(StationSheet, WithoutStationsNothingIsPrinted) {
    for (const bool german : {false, true}) {
        LngKvr = german ? QStringLiteral("GER") : QStringLiteral("ENG");
        TxtMsg.clear();
        const QString pdf = Print();
        EXPECT_EQ(TxtMsg, german ? QStringLiteral("- Es sind keine MeßStationen zu drucken -")
                                 : QStringLiteral("- No Stations to Print -"));
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_FALSE(Printer::Get().InDocument());
    }
}

// One station: its position as the geometry places station 1, on the sheet only.
TEST_F(StationSheet, OneStationPrintsThePositionItsReadingsGive) {
    test::TempDatabase::insert(
        QStringLiteral("kvr_stc"),
        {{"cnt_index", 1}, {"stc_index", 1}, {"stc_typ", "T"}, {"hrz_rct", 90},
         {"hrz_prc", 0.5f}, {"vtc_rct", 90}, {"vtc_prc", 0.5f}, {"lft_stc", 45.0f},
         {"rgt_stc", -45.0f}, {"vtc_lnc", -5.0f}, {"dst_lnc", 200}});
    StcCtrLodList();
    ASSERT_EQ(LstStcCtr.NbrRec, 1);
    XxxStc[1] = 7;  // what the arrays held before
    ZzzStc[1] = 8;
    YyyStc[1] = 9;
    TxtMsg.clear();
    const QString pdf = Print();
    EXPECT_EQ(TxtMsg, QString());
    const auto ps = test::PagePhrases(pdf);
    const Layout l = SheetLayout(1);
    EXPECT_EQ(Cell(ps, l, 1, 11), QStringLiteral("-5.00 °"));
    EXPECT_EQ(Cell(ps, l, 1, 14), QStringLiteral("0.00 m"));
    EXPECT_EQ(Cell(ps, l, 1, 15), QStringLiteral("199.00 m"));
    EXPECT_EQ(Cell(ps, l, 1, 16), QStringLiteral("17.34 m"));  // 199 sin 5°
    EXPECT_EQ(XxxStc[1], 7);
    EXPECT_EQ(ZzzStc[1], 8);
    EXPECT_EQ(YyyStc[1], 9);
    // The plan: a span of 0 m in x counts as 1 m; the site is 199 m wide and fills the width.
    const double s = (l.W - 600) / 199;
    const double Y0 = RoundHalfEven(l.B + 600 + (l.H - 2400 - l.B - s) / 2);
    const test::PageArea page(pdf, Lft - 100, l.B, l.W + 200, l.H - l.B - 1000, 600);
    EXPECT_TRUE(page.Ink(Lft + 600, Y0 - 45));
    EXPECT_TRUE(page.Ink(RoundHalfEven(Lft + 600 + s * 199) + 50, Y0 + 50));  // launch point
    EXPECT_EQ(test::Find(ps, QStringLiteral("Station 1")).size(), 1u);
}

TEST_F(StationSheet, TheSecondHeaderLine) {
    const struct {
        QDate date;
        const char* location;
        const char* line;
    } cases[] = {{QDate(2005, 5, 14), "Field", "Field, 14.05.2005"},
                 {QDate(2005, 11, 3), "Wasserkuppe", "Wasserkuppe, 03.11.2005"},
                 {QDate(), "Field", "Field"}};
    Placed({{0, 100, 0}, {100, 0, 0}});
    int k = 0;
    for (const auto& c : cases) {
        Contest(c.date, c.location);
        const QString pdf = Print(QStringLiteral("h%1").arg(++k));
        const auto ps = test::PagePhrases(pdf);
        const auto line = test::Find(ps, QString::fromUtf8(c.line));
        ASSERT_EQ(line.size(), 1u) << c.line;
        EXPECT_NEAR(line[0].y0, 1290, 30) << c.line;
        EXPECT_NEAR((line[0].x0 + line[0].x1) / 2, Lft + SheetLayout(2).W / 2, 30) << c.line;
    }
}

TEST_F(StationSheet, TheFooterUnderAFixedClock) {
    Placed({{0, 100, 0}, {100, 0, 0}});
    for (const bool german : {false, true}) {
        LngKvr = german ? QStringLiteral("GER") : QStringLiteral("ENG");
        const QString pdf = Print(german ? QStringLiteral("ger") : QStringLiteral("eng"));
        const auto ps = test::PagePhrases(pdf);
        const QString text = german ? QStringLiteral("Kvr_ad - StationsDaten - 14.05.2005 09:05")
                                    : QStringLiteral("Kvr_ad - StationData - 14.05.2005 09:05");
        const auto f = test::Find(ps, text);
        ASSERT_EQ(f.size(), 1u) << qPrintable(text);
        EXPECT_NEAR(f[0].x0, 900, 20);
        EXPECT_NEAR(f[0].y0, SheetLayout(2).H - 1200, 20);
        EXPECT_LT(f[0].y1 - f[0].y0, 8 * 20);  // 6 pt
    }
}

TEST_F(StationSheet, APrinterThatDoesNotAnswer) {
    Placed({{0, 100, 0}, {100, 0, 0}});
    for (const bool german : {false, true}) {
        LngKvr = german ? QStringLiteral("GER") : QStringLiteral("ENG");
        const QString pdf = dir_.filePath(QStringLiteral("missing/dir/sheet.pdf"));
        qputenv("KVR_PRINT_PDF", pdf.toLocal8Bit());
        TxtMsg.clear();
        StcCtrPrnStations(Printer::Get());
        EXPECT_EQ(TxtMsg, german ? QStringLiteral("- Der Drucker reagiert nicht -")
                                 : QStringLiteral("- No Response from Printer -"));
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_FALSE(Printer::Get().InDocument());
    }
    // The next sheet prints again.
    TxtMsg.clear();
    EXPECT_EQ(test::PdfPages(Print()), 1);
    EXPECT_EQ(TxtMsg, QString());
}

// The contest row cannot be read: nothing printed, and the caller has a message to show.
TEST_F(StationSheet, AContestRowThatCannotBeRead) {
    Placed({{0, 100, 0}, {100, 0, 0}});
    const struct {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"table gone", [] { ObjDbs->DropTable(QStringLiteral("kvr_cnt")); }},
        {"no database", [] { ObjDbs.reset(); }},
    };
    int k = 0;
    for (const auto& c : cases) {
        c.spoil();
        TxtMsg.clear();
        const QString pdf = Print(QStringLiteral("f%1").arg(++k));
        EXPECT_EQ(TxtMsg, QStringLiteral("- Access Failed -")) << c.what;
        EXPECT_FALSE(QFile::exists(pdf)) << c.what;
        EXPECT_FALSE(Printer::Get().InDocument()) << c.what;
    }
}
