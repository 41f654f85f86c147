// The result list as printed pages: real PDF files through KVR_PRINT_PDF, texts and their places
// read with pdftotext, frames with pdftoppm pixels. The competitor lines come from real table
// files through the competitor list's loading.
#include "ListPages.h"
#include "common/TempDatabase.h"
#include "core/Globals.h"
#include "platform/print/Printer.h"
#include "platform/ui/Env.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"
#include "results/ResultList.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

using namespace kvr;
using kvr::print::Printer;
using kvr::test::Phrase;

namespace {

constexpr double Lft = 1200;
constexpr double FirstTop = 2460;
constexpr double NextTop = 1200;

QString F(const char* s) { return QString::fromUtf8(s); }

// The measures of the singles table as the list lays it out for the lines of LstCmpCtr.
struct Singles {
    double W = 0, H = 0, h = 0, blank = 0;
    std::array<double, 16> c{};
    bool landscape = false;
    // Top of row k (from 1) on a page whose table header stands at `top`, k counted on that page.
    double rowY(int k, double top = FirstTop) const {
        return top + h + 210 + (k - 1) * h + 90 * ((k - 1) / 3);
    }
};

Singles SinglesLayout() {
    Printer& p = Printer::Get();
    p.SetOrientation(1);
    p.SetFont(ui::Font{QStringLiteral("Arial"), 9});
    double N = 0;
    for (int i = 1; i <= LstCmpCtr.NbrRec; ++i) {
        const QString line = LstCmpCtr.TxtRec[i];
        N = std::max(N, p.TextWidth(LineField(line, 2) + QChar(char16_t(2)) + LineField(line, 3) +
                                    QStringLiteral("     ")));
    }
    Singles s;
    s.c[0] = 1200;
    s.c[1] = 1650;
    s.c[2] = 1650 + N;
    s.c[3] = s.c[2] + 90;
    for (int f = 0; f < 3; ++f) {
        s.c[4 + 3 * f] = s.c[3 + 3 * f] + 750;
        s.c[5 + 3 * f] = s.c[4 + 3 * f] + 540;
        s.c[6 + 3 * f] = s.c[5 + 3 * f] + 450;
    }
    s.c[13] = s.c[12] + 750;
    s.c[14] = s.c[13] + 450;
    s.c[15] = s.c[14] + 90;
    s.landscape = s.c[15] > p.Width() - 900;
    p.SetOrientation(s.landscape ? 2 : 1);
    s.W = p.Width();
    s.H = p.Height();
    s.h = p.TextHeight(QStringLiteral("Ä"));
    s.blank = p.TextWidth(QStringLiteral(" "));
    p.SetOrientation(1);
    return s;
}

constexpr double TeamStops[] = {1200, 1350, 1950, 6450, 7350, 7950, 8250};

// The first page of the team job (the page with its section title), 0 when there is none.
int TeamPage(const QString& pdf, const QString& section = QStringLiteral("- Teams -")) {
    for (int pg = 1; pg <= test::PdfPages(pdf); ++pg)
        if (!test::Find(test::PagePhrases(pdf, pg), section).empty()) return pg;
    return 0;
}

class ResultList : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = std::make_unique<test::TempDatabase>();
        for (const NationRow& n : KvrNations())
            test::TempDatabase::insert(QStringLiteral("kvr_lcd"),
                                       {{"lcd", n.lcd}, {"ger", n.ger}, {"eng", n.eng}});
        ui::SetNowSource([] { return QDateTime(QDate(2005, 5, 14), QTime(9, 5)); });
        IdxCnt = 1;
        Contest("Hans Meier", "Eva Roth");
    }
    void TearDown() override {
        qunsetenv("KVR_PRINT_PDF");
        Printer::Get().KillDoc();
        db_.reset();
    }

    static void Contest(const char* director, const char* jury) {
        ObjDbs->Execute(QStringLiteral("UPDATE kvr_cnt SET cnt_index = 0 WHERE cnt_index = 1"));
        test::TempDatabase::insert(
            QStringLiteral("kvr_cnt"),
            {{"cnt_index", 1},
             {"titel", "Spring Cup"},
             {"location", "Field"},
             {"date", QDate(2005, 5, 14)},
             {"category", "S6A"},
             {"director", director ? db::Value(director) : db::Value::Null()},
             {"jury", jury ? db::Value(jury) : db::Value::Null()}});
    }

    static void Competitor(int start, const QString& name, const QString& add, int result,
                           db::Value place) {
        test::TempDatabase::insert(QStringLiteral("kvr_cmp"),
                                   {{"cnt_index", 1},
                                    {"cmp_index", start},
                                    {"name", name},
                                    {"name_add", add.isEmpty() ? db::Value::Null() : db::Value(add)},
                                    {"result", result},
                                    {"place", place}});
    }

    static void Flight(int start, int f, int hgh, int err, const char* sts) {
        test::TempDatabase::insert(QStringLiteral("kvr_fly"), {{"cnt_index", 1},
                                                               {"cmp_index", start},
                                                               {"fly_index", f},
                                                               {"hgh", hgh},
                                                               {"err", err},
                                                               {"sts", sts}});
    }

    // Competitors with their results and keys in start-number order, places 0; loaded.
    static void Field(const std::vector<std::pair<const char*, int>>& entries) {
        ObjDbs->Execute(QStringLiteral("UPDATE kvr_cmp SET cnt_index = 0 WHERE cnt_index = 1"));
        int start = 0;
        for (const auto& [key, result] : entries) {
            ++start;
            Competitor(start, QStringLiteral("C%1").arg(start), F(key), result, 0);
        }
        CmpCtrLodList();
    }

    // The worked contest: start numbers 1..7 with their keys, results and stored places.
    static void HandWorked() {
        Competitor(1, QStringLiteral("Anna Berg"), QStringLiteral("NED"), 380, 4);
        Competitor(2, QStringLiteral("Bernd Roth"), QStringLiteral("GER"), 420, 2);
        Competitor(3, QStringLiteral("Cees Dijk"), QStringLiteral("NED"), 380, 4);
        Competitor(4, QStringLiteral("Dora Lang"), QStringLiteral("GER"), 310, 6);
        Competitor(5, QStringLiteral("Emil Sax"), QString(), 450, 1);
        Competitor(6, QStringLiteral("Fritz Wolf"), QStringLiteral("GER"), 410, 3);
        Competitor(7, QStringLiteral("Gert Nau"), QStringLiteral("GER"), 0, db::Value::Null());
        Flight(5, 1, 450, 3, "OK");
        Flight(5, 2, 0, 0, "TL");
        Flight(5, 3, 470, 1, "DQ");
        Flight(7, 1, 0, 0, "NC");
        for (int i : {1, 2, 3, 4, 6}) {
            const int r[] = {0, 380, 420, 380, 310, 0, 410};
            Flight(i, 1, r[i], 2, "OK");
        }
        CmpCtrLodList();
    }

    // Prints the list into its own PDF file and returns the file's path.
    QString Print(const QString& name) {
        const QString pdf = dir_.filePath(name + QStringLiteral(".pdf"));
        qputenv("KVR_PRINT_PDF", pdf.toLocal8Bit());
        CmpCtrPrnResults(Printer::Get());
        return pdf;
    }

    QTemporaryDir dir_;
    std::unique_ptr<test::TempDatabase> db_;
};

}  // namespace

// The worked contest: the singles in the order of the swap sort with the stored places, the
// flights as the results window shows them, the teams with their three best members.
TEST_F(ResultList, TheHandWorkedList) {
    HandWorked();
    TxtMsg.clear();
    const QString pdf = Print(QStringLiteral("list"));
    EXPECT_EQ(TxtMsg, QString());
    ASSERT_EQ(test::PdfPages(pdf), 2);
    EXPECT_EQ(test::PdfOrientations(pdf), QStringLiteral("PP"));
    const Singles s = SinglesLayout();
    ASSERT_FALSE(s.landscape);
    const auto& c = s.c;
    const auto ps = test::PagePhrases(pdf, 1);

    struct Row {
        const char* start;
        const char* name;
        const char* add;
        const char* result;
        const char* place;
    };
    const Row rows[] = {
        {"005", "Emil Sax", "<none>", "450 m", "1."},  {"002", "Bernd Roth", "GER", "420 m", "2."},
        {"006", "Fritz Wolf", "GER", "410 m", "3."},   {"001", "Anna Berg", "NED", "380 m", "4."},
        {"003", "Cees Dijk", "NED", "380 m", "4."},    {"004", "Dora Lang", "GER", "310 m", "6."},
        {"007", "Gert Nau", "GER", "- -", "- -"},
    };
    for (int k = 1; k <= 7; ++k) {
        const Row& r = rows[k - 1];
        const double y = s.rowY(k);
        EXPECT_EQ(test::EndingAt(ps, c[1], y), F(r.start)) << k;
        EXPECT_EQ(test::StartingAt(ps, c[1] + 3 * s.blank, y), F(r.name)) << k;
        EXPECT_EQ(test::EndingAt(ps, c[2], y), F(r.add)) << k;
        // "- - " ends in a blank: its dashes end one blank before the stop.
        const double trail = QByteArray(r.result) == "- -" ? s.blank : 0;
        EXPECT_EQ(test::EndingAt(ps, c[13] - trail, y), F(r.result)) << k;
        EXPECT_EQ(test::EndingAt(ps, c[14] - trail, y), F(r.place)) << k;
    }
    // Flights of 005: one flown, one track lost, one disqualified; 007's one without altitude.
    const double y1 = s.rowY(1);
    EXPECT_EQ(test::EndingAt(ps, c[4], y1), QStringLiteral("450 m"));
    EXPECT_EQ(test::EndingAt(ps, c[5], y1), QStringLiteral("3%"));
    EXPECT_EQ(test::StartingAt(ps, c[5] + 2 * s.blank, y1), QStringLiteral("OK"));
    EXPECT_EQ(test::EndingAt(ps, c[7] - s.blank, y1), QStringLiteral("- -"));
    EXPECT_EQ(test::EndingAt(ps, c[8] - s.blank, y1), QStringLiteral("- -"));
    EXPECT_EQ(test::StartingAt(ps, c[8] + 2 * s.blank, y1), QStringLiteral("TL"));
    EXPECT_EQ(test::EndingAt(ps, c[10], y1), QStringLiteral("<none>"));
    EXPECT_EQ(test::StartingAt(ps, c[11] + 2 * s.blank, y1), QStringLiteral("DQ"));
    EXPECT_EQ(test::EndingAt(ps, c[4] - s.blank, s.rowY(7)), QStringLiteral("- -"));
    EXPECT_EQ(test::StartingAt(ps, c[5] + 2 * s.blank, s.rowY(7)), QStringLiteral("NC"));
    EXPECT_EQ(test::EndingAt(ps, c[4], s.rowY(2)), QStringLiteral("420 m"));

    // Header lines centred between the margins, and the column captions.
    const double mid = Lft + (s.W - 2400) / 2;
    const struct {
        const char* text;
        double y;
    } heads[] = {{"Spring Cup", 600}, {"Field, 14.05.2005", 1050}, {"Category S6A", 1410},
                 {"- Singles -", 1710}};
    for (const auto& hd : heads) {
        const auto f = test::Find(ps, F(hd.text));
        ASSERT_EQ(f.size(), 1u) << hd.text;
        EXPECT_NEAR((f[0].x0 + f[0].x1) / 2, mid, 30) << hd.text;
        EXPECT_NEAR(f[0].y0, hd.y, 30) << hd.text;
    }
    const struct {
        const char* text;
        int a, b;
    } captions[] = {{"Competitor", 0, 3}, {"Flight 1", 3, 6}, {"Flight 2", 6, 9},
                    {"Flight 3", 9, 12}, {"Result", 12, 15}};
    for (const auto& cp : captions) {
        const auto f = test::Find(ps, F(cp.text));
        ASSERT_EQ(f.size(), 1u) << cp.text;
        EXPECT_NEAR((f[0].x0 + f[0].x1) / 2, (c[cp.a] + c[cp.b]) / 2, 30) << cp.text;
        EXPECT_NEAR(f[0].y0, FirstTop, 30) << cp.text;
    }

    // Teams: GER counts 420 + 410 + 310 (the fourth member, 0, not), NED 380 + 380.
    const auto ts = test::PagePhrases(pdf, 2, 200);
    const double* t = TeamStops;
    ASSERT_EQ(test::Find(ts, QStringLiteral("- Teams -")).size(), 1u);
    const struct {
        const char* key;
        const char* nation;
        const char* result;
        const char* place;
    } teams[] = {{"GER", "- Germany", "1140 m", "1."}, {"NED", "- Netherlands", "760 m", "2."}};
    for (int k = 1; k <= 2; ++k) {
        const double y = s.rowY(k);
        EXPECT_EQ(test::StartingAt(ts, t[1], y), F(teams[k - 1].key)) << k;
        EXPECT_EQ(test::StartingAt(ts, t[2], y), F(teams[k - 1].nation)) << k;
        EXPECT_EQ(test::EndingAt(ts, t[4], y), F(teams[k - 1].result)) << k;
        EXPECT_EQ(test::EndingAt(ts, t[5], y), F(teams[k - 1].place)) << k;
    }
    // The nation name stands three blanks after its dash.
    {
        Printer& p = Printer::Get();
        p.SetFont(ui::Font{QStringLiteral("Arial"), 9});
        const double dash = p.TextWidth(QStringLiteral("-   "));
        const auto apart = test::PagePhrases(pdf, 2);
        EXPECT_EQ(test::StartingAt(apart, t[2], s.rowY(1)), QStringLiteral("-"));
        EXPECT_EQ(test::StartingAt(apart, t[2] + dash, s.rowY(1)), QStringLiteral("Germany"));
        EXPECT_EQ(test::StartingAt(apart, t[2] + dash, s.rowY(2)), QStringLiteral("Netherlands"));
    }
    EXPECT_EQ(test::StartingAt(ts, t[1], s.rowY(3)), QStringLiteral("<none>"));
    for (const auto& cp : {std::pair{"Team", 0}, std::pair{"Result", 3}}) {
        const auto f = test::Find(ts, F(cp.first));
        ASSERT_EQ(f.size(), 1u) << cp.first;
        EXPECT_NEAR((f[0].x0 + f[0].x1) / 2, (t[cp.second] + t[cp.second + 3]) / 2, 30);
        EXPECT_NEAR(f[0].y0, FirstTop, 30);
    }
}

// The list prints the place each line holds; it does not rank on its own.
TEST_F(ResultList, PrintsTheStoredPlace) {
    HandWorked();
    // Dora Lang (line 4) now holds place 5.
    PlcCmp(4) = 5;
    CmpCtrSetPlace(4);
    const QString pdf = Print(QStringLiteral("list"));
    const Singles s = SinglesLayout();
    const auto ps = test::PagePhrases(pdf, 1);
    EXPECT_EQ(test::EndingAt(ps, s.c[1], s.rowY(6)), QStringLiteral("004"));
    EXPECT_EQ(test::EndingAt(ps, s.c[14], s.rowY(6)), QStringLiteral("5."));
}

// The swap sort: equal results keep no fixed order, the lines without a result come last.
TEST_F(ResultList, TheSortOrder) {
    const struct {
        std::vector<int> results;
        std::vector<const char*> order;
    } cases[] = {
        {{300, 300, 500}, {"003", "002", "001"}},
        {{0, 200, 0, 200, 100}, {"002", "004", "005", "001", "003"}},
        {{100, 200, 300, 400}, {"004", "003", "002", "001"}},
    };
    int n = 0;
    for (const auto& cs : cases) {
        std::vector<std::pair<const char*, int>> field;
        for (int r : cs.results) field.push_back({"", r});
        Field(field);
        const QString pdf = Print(QStringLiteral("s%1").arg(++n));
        const Singles s = SinglesLayout();
        const auto ps = test::PagePhrases(pdf, 1);
        for (size_t k = 0; k < cs.order.size(); ++k)
            EXPECT_EQ(test::EndingAt(ps, s.c[1], s.rowY(int(k) + 1)), F(cs.order[k]))
                << n << " row " << k + 1;
    }
}

// The team ranking: exact keys, three best members, shared places, nation names of
// three-letter keys only, "- - " for a team without a result.
TEST_F(ResultList, TheTeamRanking) {
    // A nation code of two letters: a key of two letters still gets no nation name.
    test::TempDatabase::insert(QStringLiteral("kvr_lcd"),
                               {{"lcd", "GE"}, {"ger", "Georgien"}, {"eng", "Georgia"}});
    Field({{"GER", 300}, {"GER", 250}, {"GER", 200}, {"GER", 150}, {"ger", 900}, {"NED", 450},
           {"NED", 450}, {"GE", 700}, {"GERM", 0}, {"XYZ", 100}, {"", 800}});
    const QString pdf = Print(QStringLiteral("teams"));
    EXPECT_EQ(TxtMsg, QString());
    const int pg = TeamPage(pdf);
    ASSERT_GT(pg, 0);
    const auto ts = test::PagePhrases(pdf, pg, 200);
    const Singles s = SinglesLayout();
    const double* t = TeamStops;
    const struct {
        const char* key;
        const char* nation;
        const char* result;
        const char* place;
    } rows[] = {
        {"ger", "<none>", "900 m", "1."},         {"NED", "- Netherlands", "900 m", "1."},
        {"GER", "- Germany", "750 m", "3."},      {"GE", "<none>", "700 m", "4."},
        {"XYZ", "<none>", "100 m", "5."},         {"GERM", "<none>", "- -", "- -"},
    };
    for (int k = 1; k <= 6; ++k) {
        const auto& r = rows[k - 1];
        const double y = s.rowY(k);
        const double trail = QByteArray(r.result) == "- -" ? s.blank : 0;
        EXPECT_EQ(test::StartingAt(ts, t[1], y), F(r.key)) << k;
        EXPECT_EQ(test::StartingAt(ts, t[2], y), F(r.nation)) << k;
        EXPECT_EQ(test::EndingAt(ts, t[4] - trail, y), F(r.result)) << k;
        EXPECT_EQ(test::EndingAt(ts, t[5] - trail, y), F(r.place)) << k;
    }
    EXPECT_EQ(test::StartingAt(ts, t[1], s.rowY(7)), QStringLiteral("<none>"));
}

// More teams than competitors less two: no team job; no team at all among two or more: an
// empty team table.
TEST_F(ResultList, WhenTheTeamJobIsPrinted) {
    const struct {
        std::vector<std::pair<const char*, int>> field;
        bool teamJob;
    } cases[] = {
        {{{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}, {"D", 1}}, false},
        {{{"A", 5}, {"B", 4}, {"C", 3}, {"C", 2}, {"C", 1}}, true},
        {{{"", 5}, {"", 4}, {"", 3}, {"", 2}, {"", 1}}, true},
        {{{"", 5}, {"", 4}}, true},
        {{{"", 5}}, false},
        {{{"A", 5}}, false},
    };
    int n = 0;
    for (const auto& cs : cases) {
        Field(cs.field);
        TxtMsg.clear();
        const QString pdf = Print(QStringLiteral("j%1").arg(++n));
        EXPECT_EQ(TxtMsg, QString()) << n;
        EXPECT_EQ(test::PdfPages(pdf), cs.teamJob ? 2 : 1) << n;
        EXPECT_EQ(TeamPage(pdf) == 2, cs.teamJob) << n;
    }
    // The empty table: its header and frame, no row.
    Field({{"", 5}, {"", 4}, {"", 3}, {"", 2}, {"", 1}});
    const QString pdf = Print(QStringLiteral("empty"));
    const auto ts = test::PagePhrases(pdf, 2, 200);
    const Singles s = SinglesLayout();
    EXPECT_EQ(test::Find(ts, QStringLiteral("Team")).size(), 1u);
    EXPECT_EQ(test::StartingAt(ts, TeamStops[1], s.rowY(1)), QStringLiteral("<none>"));
    const double B = s.rowY(1) + s.h - 60;  // the frame closes one row below the header
    const test::PageArea page(pdf, 2, Lft - 100, FirstTop - 200, 7300, B - FirstTop + 400);
    ASSERT_TRUE(page.ok());
    EXPECT_TRUE(page.Ink(3000, B - 15));
    EXPECT_TRUE(page.Ink(3000, B + 15));
    EXPECT_TRUE(page.Blank(3000, B));
}

// The frames: double boxes, a double line under the header, thick column lines.
TEST_F(ResultList, TableFrames) {
    HandWorked();
    const QString pdf = Print(QStringLiteral("frames"));
    const Singles s = SinglesLayout();
    const auto& c = s.c;
    const double T = FirstTop - 60, R = FirstTop - 60 + s.h + 150;
    const double B = s.rowY(7) + s.h + s.h - 60;
    {
        const test::PageArea page(pdf, 1, c[0] - 100, T - 100, c[15] - c[0] + 200, B - T + 200);
        ASSERT_TRUE(page.ok());
        const double midRow = s.rowY(2) + s.h / 2;
        for (double y : {FirstTop + s.h / 2, midRow}) {
            for (double x : {c[0], c[15]}) {
                EXPECT_TRUE(page.Ink(x - 15, y)) << x << " " << y;
                EXPECT_TRUE(page.Ink(x + 15, y)) << x << " " << y;
                EXPECT_TRUE(page.Blank(x, y)) << x << " " << y;
            }
        }
        for (double y : {T, R, B}) {
            EXPECT_TRUE(page.Ink(c[1] + 20, y - 15)) << y;
            EXPECT_TRUE(page.Ink(c[1] + 20, y + 15)) << y;
            EXPECT_TRUE(page.Blank(c[1] + 20, y)) << y;
        }
        // Thick lines 3 printer pixels (7 twips) wide between the column groups, down to the
        // inner box; none between the columns of a flight.
        for (int k : {3, 6, 9, 12}) {
            EXPECT_TRUE(page.Ink(c[k] - 3, midRow, 0)) << k;
            EXPECT_TRUE(page.Ink(c[k] + 3, midRow, 0)) << k;
            EXPECT_TRUE(page.Blank(c[k] + 10, midRow, 0)) << k;
            EXPECT_TRUE(page.Ink(c[k], B - 20)) << k;
            EXPECT_TRUE(page.Blank(c[k], B)) << k;
        }
        EXPECT_TRUE(page.Blank(c[4] + 25, midRow));
        EXPECT_TRUE(page.Blank(c[13] + 25, midRow));
    }
    {
        const double* t = TeamStops;
        const double TB = s.rowY(2) + 2 * s.h - 60;
        const test::PageArea page(pdf, 2, t[0] - 100, T - 100, t[6] - t[0] + 200, TB - T + 200);
        ASSERT_TRUE(page.ok());
        const double midRow = s.rowY(1) + s.h / 2;
        for (double x : {t[0], t[6]}) {
            EXPECT_TRUE(page.Ink(x - 15, midRow)) << x;
            EXPECT_TRUE(page.Ink(x + 15, midRow)) << x;
            EXPECT_TRUE(page.Blank(x, midRow)) << x;
        }
        for (double y : {T, R, TB}) {
            EXPECT_TRUE(page.Ink(4000, y - 15)) << y;
            EXPECT_TRUE(page.Ink(4000, y + 15)) << y;
            EXPECT_TRUE(page.Blank(4000, y)) << y;
        }
        EXPECT_TRUE(page.Ink(t[3] - 3, midRow, 0));
        EXPECT_TRUE(page.Ink(t[3] + 3, midRow, 0));
        EXPECT_TRUE(page.Blank(t[3] + 10, midRow, 0));
        EXPECT_TRUE(page.Blank(t[4] + 25, midRow));
    }
}

// A table wider than the portrait page less 900 prints landscape however the printer was left;
// a narrow one portrait; team tables always portrait.
TEST_F(ResultList, OrientationFollowsTheTableWidth) {
    auto narrow = [] { Field({{"", 300}}); };
    auto wide = [](bool teams) {
        ObjDbs->Execute(QStringLiteral("UPDATE kvr_cmp SET cnt_index = 0 WHERE cnt_index = 1"));
        Competitor(1, QStringLiteral("Maximilian Alexander Mustermann"),
                   QStringLiteral("Hohenlohe"), 300, 1);
        if (teams)
            for (int i = 2; i <= 5; ++i)
                Competitor(i, QStringLiteral("B"), QStringLiteral("GER"), 100 * i, 1);
        CmpCtrLodList();
    };
    // The wide list lies between the widths less 900 of a portrait and a landscape page.
    wide(false);
    {
        Printer& p = Printer::Get();
        const Singles s = SinglesLayout();
        p.SetOrientation(1);
        const double portrait = p.Width() - 900;
        p.SetOrientation(2);
        const double landscape = p.Width() - 900;
        ASSERT_GT(s.c[15], portrait);
        ASSERT_LT(s.c[15], landscape);
    }
    const struct {
        std::function<void()> fill;
        const char* pages;
    } steps[] = {
        {narrow, "P"},                    // a portrait printout
        {[&] { wide(false); }, "L"},      // after it
        {[&] { wide(false); }, "L"},      // after a landscape one without teams
        {narrow, "P"},
        {[&] { wide(true); }, "LP"},      // team tables portrait
        {[&] { wide(false); }, "L"},
    };
    int n = 0;
    for (const auto& st : steps) {
        st.fill();
        TxtMsg.clear();
        const QString pdf = Print(QStringLiteral("o%1").arg(++n));
        EXPECT_EQ(TxtMsg, QString()) << n;
        EXPECT_EQ(test::PdfOrientations(pdf), F(st.pages)) << n;
    }
    // On the landscape page everything stands within the table: the result column is whole.
    const QString pdf = Print(QStringLiteral("last"));
    const Singles s = SinglesLayout();
    const auto ps = test::PagePhrases(pdf, 1);
    EXPECT_EQ(test::EndingAt(ps, s.c[14], s.rowY(1)), QStringLiteral("1."));
    EXPECT_EQ(test::EndingAt(ps, s.c[2], s.rowY(1)), QStringLiteral("Hohenlohe"));
    const auto f = test::Find(ps, QStringLiteral("Kvr_ad - ResultList - 14.05.2005 09:05"));
    ASSERT_EQ(f.size(), 1u);
    EXPECT_NEAR(f[0].y0, s.H - 1200, 20);
}

// 202 competitors, 200 teams of one: both tables break after a group of three once three more
// rows would come below the page height less 2100, and go on at 1200 without the page header.
TEST_F(ResultList, LongTablesBreakPages) {
    for (int i = 1; i <= 202; ++i)
        Competitor(i, QStringLiteral("C%1").arg(i),
                   i <= 200 ? QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0')) : QString(),
                   1000 - i, i);
    CmpCtrLodList();
    TxtMsg.clear();
    const QString pdf = Print(QStringLiteral("long"));
    EXPECT_EQ(TxtMsg, QString());
    const Singles s = SinglesLayout();
    const int teamPage = TeamPage(pdf);
    const int pages = test::PdfPages(pdf);
    ASSERT_GT(teamPage, 2);           // the singles take more than a page
    ASSERT_GT(pages, teamPage);       // and so do the teams
    EXPECT_EQ(test::PdfOrientations(pdf), QString(pages, QLatin1Char('P')));

    // Walks the pages of one job; `first` prints at its start stop and number/key of row i.
    auto walk = [&](int from, int to, double stop, bool right, auto text, const char* caption) {
        int next = 1;
        for (int pg = from; pg <= to; ++pg) {
            const auto ps = test::PagePhrases(pdf, pg, right ? 75 : 200);
            const double top = pg == from ? FirstTop : NextTop;
            const auto cap = test::Find(ps, F(caption));
            ASSERT_EQ(cap.size(), 1u) << pg;
            EXPECT_NEAR(cap[0].y0, top, 30) << pg;
            EXPECT_EQ(test::Find(ps, QStringLiteral("Spring Cup")).size(), pg == from ? 1u : 0u)
                << pg;
            int k = 0;
            for (;; ++k) {
                const double y = s.rowY(k + 1, top);
                const QString got = right ? test::EndingAt(ps, stop, y) : test::StartingAt(ps, stop, y);
                if (got != text(next + k)) break;
            }
            const int last = next + k - 1;
            ASSERT_GT(k, 0) << pg;
            if (pg < to) {
                // The page ends after a group of three whose next three rows would not fit.
                EXPECT_EQ(last % 3, 0) << pg;
                const double end = s.rowY(k, top) + s.h;
                EXPECT_GT(end + 3 * s.h, s.H - 2100) << pg;
                // while the group before, ending 3 rows and the gap higher, still went on
                EXPECT_LE(end - 90, s.H - 2100) << pg;
                // The frame closes one row below the last row.
                const double B = end + s.h - 60;
                const test::PageArea page(pdf, pg, 1300, B - 100, 200, 200);
                EXPECT_TRUE(page.Ink(1400, B - 15)) << pg;
                EXPECT_TRUE(page.Ink(1400, B + 15)) << pg;
                EXPECT_TRUE(page.Blank(1400, B)) << pg;
            } else {
                EXPECT_EQ(last, right ? 202 : 200) << pg;
            }
            next = last + 1;
        }
    };
    walk(1, teamPage - 1, s.c[1], true,
         [](int i) { return QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')); },
         "Competitor");
    walk(teamPage, pages, TeamStops[1], false,
         [](int i) { return QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0')); }, "Team");
    // The last team page: places run on.
    const auto ts = test::PagePhrases(pdf, pages, 200);
    const auto t200 = test::Find(ts, QStringLiteral("T200"));
    ASSERT_EQ(t200.size(), 1u);
    EXPECT_EQ(test::EndingAt(ts, TeamStops[5], t200[0].y0), QStringLiteral("200."));
    EXPECT_EQ(test::EndingAt(ts, TeamStops[4], t200[0].y0), QStringLiteral("800 m"));
}

// Every text of the list in both languages, the footer with jury and director, the small print
// under a fixed clock.
TEST_F(ResultList, BothLanguagesAndTheFooter) {
    HandWorked();
    const struct {
        const char* lng;
        std::vector<const char*> singles, teams;
        const char* jury;
        const char* director;
        const char* small;
    } cases[] = {
        {"ENG",
         {"Category S6A", "- Singles -", "Competitor", "Flight 1", "Flight 2", "Flight 3", "Result"},
         {"- Teams -", "Team", "Result", "- Germany", "- Netherlands"},
         "Jury President: Eva Roth", "Director of Contest: Hans Meier",
         "Kvr_ad - ResultList - 14.05.2005 09:05"},
        {"GER",
         {"Klasse S6A", "- EinzelWertung -", "Wettkämpfer", "Flug 1", "Flug 2", "Flug 3",
          "Resultat"},
         {"- MannschaftsWertung -", "Mannschaft", "Resultat", "- Deutschland", "- Niederlande"},
         "SportLeiter: Eva Roth", "WettkampfLeiter: Hans Meier",
         "Kvr_ad - ErgebnisListe - 14.05.2005 09:05"},
    };
    for (const auto& cs : cases) {
        LngKvr = F(cs.lng);
        const QString pdf = Print(F(cs.lng));
        ASSERT_EQ(test::PdfPages(pdf), 2) << cs.lng;
        const Singles s = SinglesLayout();
        for (int pg = 1; pg <= 2; ++pg) {
            const auto ps = test::PagePhrases(pdf, pg, pg == 1 ? 75 : 200);
            for (const char* text : pg == 1 ? cs.singles : cs.teams)
                EXPECT_EQ(test::Find(ps, F(text)).size(), 1u) << cs.lng << " " << text;
            // Footer: 900 below the frame; the jury ends 300 before W - 2100, the director 900
            // before the jury.
            const int rows = pg == 1 ? 7 : 2;
            const double y = s.rowY(rows) + 2 * s.h - 60 + 15 + 900;
            const auto jury = test::Find(ps, F(cs.jury));
            const auto dir = test::Find(ps, F(cs.director));
            ASSERT_EQ(jury.size(), 1u) << cs.lng << pg;
            ASSERT_EQ(dir.size(), 1u) << cs.lng << pg;
            EXPECT_NEAR(jury[0].x1, s.W - 2100 - 300, 20) << cs.lng << pg;
            EXPECT_NEAR(jury[0].y0, y, 30) << cs.lng << pg;
            EXPECT_NEAR(dir[0].x1, jury[0].x0 - 900, 20) << cs.lng << pg;
            EXPECT_NEAR(dir[0].y0, y, 30) << cs.lng << pg;
            const auto small = test::Find(ps, F(cs.small));
            ASSERT_EQ(small.size(), 1u) << cs.lng << pg;
            EXPECT_NEAR(small[0].x0, 900, 20);
            EXPECT_NEAR(small[0].y0, s.H - 1200, 20);
            EXPECT_LT(small[0].y1 - small[0].y0, 8 * 20);  // 6 pt
        }
    }
}

// Without jury and director only the small print; a director alone ends 900 before W - 2100;
// a footer that would come below H - 1500 stands there.
TEST_F(ResultList, FooterVariants) {
    Contest(nullptr, nullptr);
    Field({{"", 300}});
    QString pdf = Print(QStringLiteral("none"));
    auto ps = test::PagePhrases(pdf, 1);
    for (const Phrase& p : ps) {
        EXPECT_FALSE(p.text.startsWith(QStringLiteral("Jury"))) << qPrintable(p.text);
        EXPECT_FALSE(p.text.startsWith(QStringLiteral("Director"))) << qPrintable(p.text);
    }
    EXPECT_EQ(test::Find(ps, QStringLiteral("Kvr_ad - ResultList - 14.05.2005 09:05")).size(), 1u);

    Contest("Hans Meier", nullptr);
    std::vector<std::pair<const char*, int>> many(51, {"", 100});
    Field(many);
    pdf = Print(QStringLiteral("director"));
    const Singles s = SinglesLayout();
    ps = test::PagePhrases(pdf, 1);
    const auto dir = test::Find(ps, QStringLiteral("Director of Contest: Hans Meier"));
    ASSERT_EQ(dir.size(), 1u);
    EXPECT_NEAR(dir[0].x1, s.W - 2100 - 900, 20);
    // 51 rows fill the page (the last group needs no room after it), low enough for the footer
    // to be held at H - 1500.
    ASSERT_EQ(TeamPage(pdf), 2);
    EXPECT_GT(s.rowY(51) + 2 * s.h - 60 + 915, s.H - 1500);
    EXPECT_NEAR(dir[0].y0, s.H - 1500, 30);
}

// No printer or a file that cannot be written: the message of the language, nothing printed,
// and the next printout prints again. A nation lookup that fails ends the list with the same
// message after the singles went out.
TEST_F(ResultList, APrinterThatDoesNotAnswer) {
    HandWorked();
    for (const bool german : {false, true}) {
        LngKvr = german ? QStringLiteral("GER") : QStringLiteral("ENG");
        const QString pdf = dir_.filePath(QStringLiteral("missing/dir/list.pdf"));
        qputenv("KVR_PRINT_PDF", pdf.toLocal8Bit());
        TxtMsg.clear();
        CmpCtrPrnResults(Printer::Get());
        EXPECT_EQ(TxtMsg, german ? F("- Der Drucker reagiert nicht -")
                                 : F("- No Response from Printer -"));
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_FALSE(Printer::Get().InDocument());
    }
    LngKvr = QStringLiteral("ENG");
    TxtMsg.clear();
    EXPECT_EQ(test::PdfPages(Print(QStringLiteral("again"))), 2);
    EXPECT_EQ(TxtMsg, QString());

    ObjDbs->DropTable(QStringLiteral("kvr_lcd"));
    const QString pdf = Print(QStringLiteral("nolcd"));
    EXPECT_EQ(TxtMsg, QStringLiteral("- No Response from Printer -"));
    EXPECT_EQ(test::PdfPages(pdf), 1);
    EXPECT_EQ(TeamPage(pdf), 0);
    EXPECT_FALSE(Printer::Get().InDocument());
    EXPECT_FALSE(ObjRst);
}

// The contest row cannot be read: no job at all, the database's text for the caller to show.
TEST_F(ResultList, AContestRowThatCannotBeRead) {
    HandWorked();
    QString dropped;
    ObjDbs->DropTable(QStringLiteral("kvr_cnt"));
    try {
        ObjDbs->OpenRecordset(QStringLiteral("SELECT titel FROM kvr_cnt"));
    } catch (const db::DbError& e) {
        dropped = e.text();
    }
    ASSERT_FALSE(dropped.isEmpty());
    const struct {
        const char* what;
        std::function<void()> spoil;
        QString text;
    } cases[] = {
        {"table gone", [] {}, dropped},
        {"no database", [] { ObjDbs.reset(); }, QStringLiteral("- No DataBase connected -")},
    };
    int k = 0;
    for (const auto& c : cases) {
        c.spoil();
        TxtMsg.clear();
        const QString pdf = Print(QStringLiteral("f%1").arg(++k));
        EXPECT_EQ(TxtMsg, c.text) << c.what;
        EXPECT_FALSE(QFile::exists(pdf)) << c.what;
        EXPECT_FALSE(Printer::Get().InDocument()) << c.what;
        EXPECT_FALSE(ObjRst) << c.what;
    }
}
