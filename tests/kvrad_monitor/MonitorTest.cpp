// The in-program monitor on a fixed screen of 1024 x 768 pixels: the layout, the pages of 25
// competitors turned by the page timer, the headings in both languages, the title and the keys
// that close it, checked by the pixels of the rendered window.
#include "core/Globals.h"
#include "kvrad/KvrMnt.h"
#include "results/CompetitorArrays.h"
#include "common/UiTesting.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace kvr;
using ui::Color;

namespace {

constexpr Color kCyan = ui::Rgb(0, 255, 255);
constexpr Color kWhite = ui::Rgb(255, 255, 255);
constexpr Color kYellow = ui::Rgb(255, 255, 0);
constexpr Color kRed = ui::Rgb(255, 0, 0);

QString Closer(int k) { return QString(QChar(k)); }

// A competitor line: start number, name, addition, three flights, result and place.
QString Line(int start, const QString& name, const QString& add, const QStringList& flights,
             int result, int place) {
    QString s = QStringLiteral("%1").arg(start, 3, 10, QLatin1Char('0')) + Closer(1) + name +
                Closer(2) + add + Closer(3);
    for (int f = 0; f < 3; ++f) {
        const QStringList v = flights.value(f).split(QLatin1Char('|'));
        for (int j = 0; j < 3; ++j) s += v.value(j) + Closer(3 * f + 4 + j);
    }
    s += QString::number(result) + Closer(13) + QString::number(place) + Closer(14);
    return s;
}

// Competitor i of the fixture: a result on every third line only (the others hold "0" in the
// result fields, which the monitor must not show); flight 2 lost its track.
void FillCompetitors(int n) {
    ResetCompetitorArrays();
    LstCmpCtr.NbrRec = n;
    for (int i = 1; i <= n; ++i) {
        const bool scored = i % 3 == 0;
        LstCmpCtr.TxtRec[i] = Line(i, QStringLiteral("Name %1").arg(i), QStringLiteral("Club"),
                                   {QStringLiteral("%1|5|OK").arg(100 + i),
                                    QStringLiteral("- - |- - |TL"), QString()},
                                   scored ? 100 + i : 0, scored ? i / 3 : 0);
        ResCmp(i) = scored ? int16_t(100 + i) : 0;
    }
}

// Whether the image holds a pixel of the colour in the twip rectangle.
bool Holds(const QImage& img, double x1, double y1, double x2, double y2, Color c) {
    for (double y = y1; y < y2; y += 15)
        for (double x = x1; x < x2; x += 15)
            if (uitest::PixelAt(img, x, y) == c) return true;
    return false;
}
// Whether everything in the rectangle is black.
bool Blank(const QImage& img, double x1, double y1, double x2, double y2) {
    for (double y = y1; y < y2; y += 15)
        for (double x = x1; x < x2; x += 15)
            if (uitest::PixelAt(img, x, y) != 0) return false;
    return true;
}

class Monitor : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Host::Get().SetScreenSize(1024, 768);
        ResetGlobals(15360, 11520);
        LngKvr = QStringLiteral("ENG");
        TtlMnt = QStringLiteral("Spring Cup - S1A");
        // Every clock read advances it: the page's half-second wait passes at once.
        ui::SetClockSource([t = 0.0]() mutable { return t += 1; });
    }
    void TearDown() override {
        KvrMntForm().Unload();
        ui::ResetClockSource();
        LstCmpCtr = WrkLst{};
        ResetCompetitorArrays();
    }

    // Checks the page shown against lines TopMnt + 1 ... of the fixture.
    void ExpectPage(KvrMnt& m, int nbr) {
        const QImage img = m.RecLstPct.PersistentImage();
        const auto& tab = m.TabMnt;
        for (int i = 1; i <= m.NrwMnt; ++i) {
            const int b = m.TopMnt + i;
            const double y1 = MrgLst + double(i - 1) * m.HghMnt, y2 = y1 + m.HghMnt;
            SCOPED_TRACE(testing::Message() << "row " << i << " line " << b);
            if (b > nbr) {
                EXPECT_TRUE(Blank(img, 0, y1, tab[14] + 300, y2));
                continue;
            }
            EXPECT_TRUE(Holds(img, 0, y1, tab[1], y2, kCyan));           // start number
            EXPECT_TRUE(Holds(img, tab[1], y1, tab[2], y2, kCyan));      // name, addition
            EXPECT_TRUE(Holds(img, tab[3], y1, tab[4], y2, kWhite));     // altitude 1
            EXPECT_TRUE(Holds(img, tab[6], y1, tab[7] - 600, y2, kWhite));  // status "OK"
            EXPECT_TRUE(Holds(img, tab[9], y1, tab[10] - 600, y2, kWhite)); // status "TL"
            EXPECT_TRUE(Blank(img, tab[12], y1, tab[13] - 900, y2));     // flight 3 unflown
            EXPECT_EQ(Holds(img, tab[12], y1, tab[14] + 15, y2, kYellow), b % 3 == 0);
        }
    }
};

// The same region of two rows of the list picture, pixel for pixel.
bool SameRows(const QImage& img, double x1, double x2, double rowA, double rowB, double h) {
    for (double y = 0; y < h; y += 15)
        for (double x = x1; x < x2; x += 15)
            if (uitest::PixelAt(img, x, rowA + y) != uitest::PixelAt(img, x, rowB + y))
                return false;
    return true;
}

TEST_F(Monitor, ANameAsLongAsItsColumnAllowsStopsBeforeTheNationAndFlightOne) {
    ResetCompetitorArrays();
    const QString longest(32, QLatin1Char('W'));
    const QStringList flights{QStringLiteral("1234|5|OK")};
    const struct {
        QString name, add;
    } rows[] = {{longest, QStringLiteral("GER")}, {QString(), QStringLiteral("GER")},
                {longest, QString()}, {QString(), QString()}};
    LstCmpCtr.NbrRec = 4;
    for (int i = 0; i < 4; ++i) {
        LstCmpCtr.TxtRec[i + 1] = Line(i + 1, rows[i].name, rows[i].add, flights, 1234, i + 1);
        ResCmp(i + 1) = 1234;
    }
    KvrMnt& m = KvrMntForm();
    m.Show();
    uitest::Settle();
    const QImage img = m.RecLstPct.PersistentImage();
    const auto& tab = m.TabMnt;
    const double h = m.HghMnt;
    const auto top = [&](int i) { return MrgLst + double(i) * h; };
    // The name is cut before the addition: the addition's place looks as without a name, and
    // flight 1 as in a row with neither.
    m.RecLstPct.SetFontBold(false);
    const double addStart = tab[2] - m.RecLstPct.TextWidth(QStringLiteral("GER"));
    EXPECT_TRUE(Holds(img, tab[1], top(0), addStart - 300, top(0) + h, kCyan));
    EXPECT_TRUE(SameRows(img, addStart - 15, tab[2] + 15, top(0), top(1), h));
    EXPECT_TRUE(SameRows(img, tab[2], tab[13], top(0), top(3), h));
    EXPECT_TRUE(SameRows(img, tab[2], tab[13], top(2), top(3), h));
    EXPECT_FALSE(Holds(img, tab[2], top(2), tab[4], top(2) + h, kCyan));
}

TEST_F(Monitor, TwentyFiveCompetitorsPageByTimerAndTheTitleReturnsWithTheFirstPage) {
    // 1024 x 600 pixels: a page holds fewer than 25 rows.
    ui::Host::Get().SetScreenSize(1024, 600);
    FillCompetitors(25);
    KvrMnt& m = KvrMntForm();
    m.Show();
    uitest::Settle();

    // The row font is the largest that fits the full-row template on the screen.
    EXPECT_GE(m.RowFontSize(), 8);
    EXPECT_LT(m.RowFontSize(), 48);
    EXPECT_EQ(m.Left(), 0);
    EXPECT_EQ(m.Width(), 15360);
    EXPECT_EQ(m.Height(), 9000);
    EXPECT_EQ(m.HdrImg.Left(), 15360 - 1350);
    EXPECT_EQ(m.HdrImg.Height(), 885);
    // The table is centred; the rows fill the screen below the headings.
    EXPECT_NEAR(m.TableLeft(), (15360 - m.TabMnt[14]) / 2, 1);
    const double y0 = m.RecLstPct.Top();
    EXPECT_EQ(y0, m.ClmNamPct.Top() + m.ClmNamPct.Height() + m.HghMnt);
    EXPECT_EQ(m.NrwMnt, int((9000 - y0) / m.HghMnt));
    ASSERT_GT(m.NrwMnt, 3);
    ASSERT_LT(m.NrwMnt, 25);
    EXPECT_EQ(m.RecLstPct.Height(), m.NrwMnt * m.HghMnt + MrgLst + 60);
    EXPECT_EQ(m.MntTmr.Interval(), m.NrwMnt * 1000);
    EXPECT_TRUE(m.ClmNamPct.Visible());

    const int pages = (25 + m.NrwMnt - 1) / m.NrwMnt;
    EXPECT_EQ(m.TopMnt, 0);
    ExpectPage(m, 25);
    for (int p = 1; p < pages; ++p) {
        m.MntTmr.onTimer();
        ASSERT_EQ(m.TopMnt, p * m.NrwMnt);
        ExpectPage(m, 25);
    }
    // The last page leads back to the first, and the title is drawn anew.
    const QImage before = m.Grab();
    m.FilledBox(0, 0, 15360 - 1350 - 15, 885, ui::Rgb(0, 128, 0));
    m.MntTmr.onTimer();
    EXPECT_EQ(m.TopMnt, 0);
    ExpectPage(m, 25);
    const QImage after = m.Grab();
    EXPECT_FALSE(Holds(after, 0, 0, 15360 - 1350, 885, ui::Rgb(0, 128, 0)));
    EXPECT_TRUE(Holds(after, 0, 0, 15360 - 1350, 885, kRed));
    EXPECT_EQ(before.copy(0, 0, 900, 59), after.copy(0, 0, 900, 59));
}

TEST_F(Monitor, AListOfOnePageAndAnEmptyListStayOnTheirPage) {
    KvrMnt& m = KvrMntForm();
    FillCompetitors(0);
    m.Show();
    uitest::Settle();
    const int rows = m.NrwMnt;
    EXPECT_TRUE(Blank(m.RecLstPct.PersistentImage(), 0, 0, 15360, m.RecLstPct.Height()));
    m.MntTmr.onTimer();
    EXPECT_EQ(m.TopMnt, 0);
    m.Unload();

    FillCompetitors(rows);
    m.Show();
    uitest::Settle();
    m.MntTmr.onTimer();
    EXPECT_EQ(m.TopMnt, 0);
    ExpectPage(m, rows);
}

TEST_F(Monitor, HeadingsInBothLanguages) {
    struct Case {
        const char* lng;
        QString competitor, flight1, result;
    };
    const Case cases[] = {
        {"ENG", QStringLiteral("Competitor"), QStringLiteral("Flight 1"), QStringLiteral("Result")},
        {"GER", QStringLiteral("Wettkämpfer"), QStringLiteral("Flug 1"),
         QStringLiteral("Resultat")},
    };
    FillCompetitors(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lng);
        LngKvr = QString::fromLatin1(c.lng);
        KvrMnt& m = KvrMntForm();
        m.Show();
        uitest::Settle();
        const QImage img = m.ClmNamPct.PersistentImage();
        const double h = m.ClmNamPct.Height();
        ui::PictureBox& pic = m.ClmNamPct;
        pic.SetFontBold(false);
        // Each heading's ink spans its text width from where it begins.
        auto span = [&](double x1, double x2, Color col) {
            double first = -1, last = -1;
            for (double x = x1; x < x2; x += 15)
                if (Holds(img, x, 0, x + 15, h, col)) {
                    if (first < 0) first = x;
                    last = x;
                }
            return std::pair{first, last};
        };
        const double L = pic.TextWidth(QStringLiteral("99"));
        const auto [cf, cl] = span(0, m.TabMnt[3], kCyan);
        EXPECT_NEAR(cl - cf, pic.TextWidth(c.competitor), 150);
        const auto [ff, fl] = span(m.TabMnt[4] - L - 15, m.TabMnt[6], kWhite);
        EXPECT_NEAR(ff, m.TabMnt[4] - L, 60);
        EXPECT_NEAR(fl - ff, pic.TextWidth(c.flight1), 150);
        pic.SetFontBold(true);
        const auto [rf, rl] = span(m.TabMnt[11], m.TabMnt[14] + 30, kYellow);
        EXPECT_NEAR(rl, m.TabMnt[14], 60);
        EXPECT_NEAR(rl - rf, pic.TextWidth(c.result), 150);
        m.Unload();
    }
}

TEST_F(Monitor, ALongTitleIsDrawnSmallerBesideTheLogo) {
    FillCompetitors(1);
    KvrMnt& m = KvrMntForm();
    m.Show();
    uitest::Settle();
    const double normal = m.TitleFontSize();
    EXPECT_EQ(normal, int(1.5 * m.RowFontSize()));
    m.Unload();

    TtlMnt = QStringLiteral("International Altitude Championship of the Northern Regions - "
                            "S1A Juniors and Seniors");
    m.Show();
    uitest::Settle();
    EXPECT_LT(m.TitleFontSize(), normal);
    const QImage img = m.Grab();
    double right = 0;
    for (double x = 0; x < 15360 - 1350; x += 15)
        if (Holds(img, x, 0, x + 15, 885, kRed)) right = x;
    EXPECT_GT(right, 7000);
    EXPECT_LT(right, 15360 - 1350 - 300);
    // The logo stays in its corner.
    EXPECT_TRUE(Holds(img, 15360 - 1350, 0, 15360, 885, kWhite));
}

TEST_F(Monitor, EscAndF4CloseItWithAnyShiftOtherKeysDoNothing) {
    FillCompetitors(3);
    KvrMnt& m = KvrMntForm();
    struct Case {
        int key, shift;
        bool closes;
    };
    const Case cases[] = {{ui::key::Escape, 0, true},
                          {ui::key::Escape, ui::kShiftMask, true},
                          {ui::key::F4, 0, true},
                          {ui::key::F4, ui::kAltMask, true},
                          {ui::key::F4, ui::kCtrlMask | ui::kShiftMask, true},
                          {ui::key::Return, 0, false},
                          {ui::key::Space, 0, false},
                          {ui::key::F1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << "/" << c.shift);
        m.Show();
        uitest::Settle();
        uitest::Key(m, c.key, c.shift);
        uitest::Settle();
        EXPECT_EQ(!m.IsLoaded(), c.closes);
        m.Unload();
    }
    // Shown modal, it returns when Esc closed it.
    QTimer::singleShot(50, [&] { uitest::Key(m, ui::key::Escape); });
    m.ShowModal();
    EXPECT_FALSE(m.IsLoaded());
}

}  // namespace
