// The flight view CLC_SHW: its load with the flight's track and sight lines, the redraw of the
// track, closing with the camera written into the noted kvr_fly row, and P's page in a PDF file.
#include "views3d/ClcShw.h"
#include "views3d/ViewPrint.h"

#include "common/ModalSteps.h"
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/TestUtil.h"
#include "common/WindowTesting.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "flights/FlightReadings.h"
#include "kvrad/KvrAd.h"
#include "results/ResultsSlots.h"
#include "platform/print/Printer.h"
#include "platform/ui/Env.h"
#include "results_list/ListPages.h"
#include "stations/StationArrays.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>

namespace kvr {
namespace {

using uitest::PixelAt;
constexpr ui::Color Red = 0x0000FF, White = 0xFFFFFF;

// A competitor line: field k ends with the character of code k.
QString Line(const QStringList& fields) {
    QString s;
    for (int k = 0; k < fields.size(); ++k) s += fields[k] + QChar(k + 1);
    return s;
}

// Actions run one per turn of the event loop while the view yields.
class Script {
public:
    Script() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (steps_.empty()) return;
            auto a = std::move(steps_.front());
            steps_.pop_front();
            a();
        });
        timer_.start();
    }
    Script& Do(std::function<void()> a) {
        steps_.push_back(std::move(a));
        return *this;
    }

private:
    QTimer timer_;
    std::deque<std::function<void()>> steps_;
};

class FlightView : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        db_ = std::make_unique<test::TempDatabase>();
        using test::TempDatabase;
        TempDatabase::insert(QStringLiteral("kvr_cnt"),
                             {{QStringLiteral("cnt_index"), 1},
                              {QStringLiteral("titel"), QStringLiteral("Cup")},
                              {QStringLiteral("location"), QStringLiteral("Field")},
                              {QStringLiteral("date"), QDate(2026, 5, 17)}});
        TempDatabase::insert(QStringLiteral("kvr_fly"),
                             {{QStringLiteral("cnt_index"), 1}, {QStringLiteral("cmp_index"), 7},
                              {QStringLiteral("fly_index"), 2}, {QStringLiteral("xxx"), 0},
                              {QStringLiteral("zzz"), -200}, {QStringLiteral("hgh"), 150}});
        // Station 1 reads 0 and 45; station 7 is not on this site.
        for (auto [s, h, v] : {std::tuple{1, 0.0, 45.0}, {2, 10.0, 30.0}, {3, -10.0, 30.0},
                               {4, 0.0, 20.0}, {7, 0.0, 10.0}})
            TempDatabase::insert(QStringLiteral("kvr_msr"),
                                 {{QStringLiteral("cnt_index"), 1},
                                  {QStringLiteral("cmp_index"), 7},
                                  {QStringLiteral("fly_index"), 2},
                                  {QStringLiteral("stc_index"), s},
                                  {QStringLiteral("hrz_angle"), float(h)},
                                  {QStringLiteral("vtc_angle"), float(v)}});
        // Station 4 is only in a pair without a height (track lost).
        for (auto [a, b, h] : {std::tuple{1, 2, db::Value(150)}, {1, 3, db::Value(200)},
                               {2, 3, db::Value(120)}, {3, 4, db::Value()}, {1, 9, db::Value(900)}})
            TempDatabase::insert(QStringLiteral("kvr_clc"),
                                 {{QStringLiteral("cnt_index"), 1},
                                  {QStringLiteral("cmp_index"), 7},
                                  {QStringLiteral("fly_index"), 2},
                                  {QStringLiteral("st1_index"), a},
                                  {QStringLiteral("st2_index"), b}, {QStringLiteral("hgh"), h}});
        IdxCnt = 1;
        IdxFly = 2;
        LstCmpCtr.NbrRec = 1;
        LstCmpCtr.IdxSel = 1;
        LstCmpCtr.TxtRec[1] = Line({"7", "Tester", "FR", "", "", "", "348", "6", "OK", "", "",
                                    "", "348"});
        // Four stations; station 1 at z 300 looking back along -z.
        LstStcCtr.NbrRec = 4;
        const double xs[5] = {0, 0, 300, 0, -300}, zs[5] = {0, 300, 0, -300, 0};
        for (int i = 1; i <= 4; ++i) {
            XxxStc[i] = XxxChk[i] = xs[i];
            ZzzStc[i] = ZzzChk[i] = zs[i];
            YyyStc[i] = YyyChk[i] = 0;
            AzmStc[i] = std::atan2(xs[i], zs[i]);
            HrzRct[i] = VtcRct[i] = 90;
            DstLnc[i] = 300;
            DstNbr[1][i] = DstNbr[2][i] = 424;
        }
        XxxFly = 0;
        ZzzFly = -200;
        HghFly = 150;
        XxxObsFly = 1500;
        YyyObsFly = 1107;
        ZzzObsFly = 1400;
        StpIst = 10;
        test::SteppingClock(0.05);
        KitCalls().showMessage = [this] {
            messages << TxtMsg;
            modeAtMessage = CLC_SHW().NvgMod;
        };
    }
    void TearDown() override {
        if (CLC_SHW().IsLoaded()) CLC_SHW().Unload();
    }
    ClcShw& V() { return CLC_SHW(); }
    QImage Picture() { return V().PersistentImage(); }
    void Press(int key, int shift = 0) { uitest::KeyDown(V(), key, shift); }

    std::unique_ptr<test::TempDatabase> db_;
    QStringList messages;
    int modeAtMessage = -1;
};

TEST_F(FlightView, LoadFliesTheTrackAndDrawsTheSightLinesOfTheFlight) {
    ShowFlightView();
    ASSERT_TRUE(V().IsLoaded());
    EXPECT_EQ(V().NvgMod, nvg::Idle);
    EXPECT_EQ(V().IdxInf, 1);
    EXPECT_EQ(V().Caption(), QStringLiteral("Flight"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(V().notedStart, 7);
    EXPECT_EQ(V().notedFly, 2);
    // The track to the computed point.
    ASSERT_EQ(V().track.pts.size(), 21u);
    EXPECT_EQ(V().track.pts[15].y, 167);
    EXPECT_EQ(V().track.pts[20].z, -200);
    // The readings of the flight (station 7 is skipped) and the sight lines.
    EXPECT_EQ(VtcAng[1], 45.0f);
    EXPECT_EQ(HrzAng[2], 10.0f);
    EXPECT_EQ(VtcAng[7], 0.0f);
    const view3d::Point3 e = V().vis[1];
    EXPECT_NEAR(e.x, 0, 1e-9);
    EXPECT_EQ(e.y, 200);  // the higher of its pairs
    EXPECT_NEAR(e.z, 100, 1e-9);
    EXPECT_EQ(V().stpVis[1], 16);
    EXPECT_EQ(V().vis[2].y, 150);
    EXPECT_EQ(V().stpVis[4], 0);  // only in a track-lost pair
    EXPECT_EQ(V().st.vis[4][1].size(), 1u);
    // Pixels: the computed point's red cross, a red track dot, the launch point's white bar;
    // no launcher.
    const view3d::ScreenPoint g = V().trk[20];
    EXPECT_EQ(PixelAt(Picture(), g.lft + 45, g.top), Red);
    EXPECT_EQ(PixelAt(Picture(), V().trk[6].lft, V().trk[6].top), Red);
    const view3d::ScreenPoint p0 = V().st.pos[0];
    EXPECT_EQ(PixelAt(Picture(), p0.lft - 15, p0.top + 45), White);
    EXPECT_NE(PixelAt(Picture(), p0.lft, p0.top - 120), White);
}

TEST_F(FlightView, TheProgramsFlightCommandShowsTheView) {
    InstallKvrAdServices();
    KitCalls().showMessage = [this] { messages << TxtMsg; };
    ResultsCalls().flightView();
    EXPECT_TRUE(V().IsLoaded());
    EXPECT_EQ(V().NvgMod, nvg::Idle);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(V().track.pts[20].z, -200);
}

// Alt+F4 while the view loads: the view goes once the load is over and stays gone; a zoom cut
// short measures nothing.
TEST_F(FlightView, AltF4DuringTheZoomOrTheFlightClosesTheViewOnceAndForAll) {
    struct Case {
        const char* when;
        std::function<bool()> now;
    };
    const Case cases[] = {
        {"zoom", [this] { return V().KvrImg.Visible() && V().trk.empty(); }},
        {"flight", [this] { return !V().trk.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        StpIst = 200;
        bool sent = false;
        QTimer t;
        t.setInterval(0);
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (sent || !V().IsLoaded() || V().NvgMod != nvg::Loading || !c.now()) return;
            sent = true;
            uitest::KeyDown(V(), ui::key::F4, ui::kAltMask);
        });
        t.start();
        ShowFlightView();
        t.stop();
        EXPECT_TRUE(sent);
        EXPECT_FALSE(V().IsLoaded());
        uitest::Settle();
        EXPECT_FALSE(V().IsLoaded());
        if (std::string(c.when) == "zoom") {
            EXPECT_EQ(StpIst, 200);
        }
        EXPECT_TRUE(messages.isEmpty());
    }
    // Shown again, it loads in full.
    ShowFlightView();
    EXPECT_TRUE(V().IsLoaded());
    EXPECT_EQ(V().NvgMod, nvg::Idle);
}

TEST_F(FlightView, TheTrackComesBackWithEveryRedrawInTheModesColours) {
    ModD3d = 0;
    ShowFlightView();
    Press(ui::key::F3);
    ASSERT_EQ(ModD3d, 1);
    const view3d::ScreenPoint g = V().trk[20];
    EXPECT_EQ(PixelAt(Picture(), g.lft + g.prl, g.top + 45), ui::Color(ColD3d[2][2]));
    EXPECT_EQ(PixelAt(Picture(), g.lft - g.prl, g.top + 45), ui::Color(ColD3d[2][1]));
    EXPECT_FALSE(V().KvrPct.Visible());
    Press(ui::key::F2);
    EXPECT_EQ(PixelAt(Picture(), g.lft, g.top + 45), Red);
}

// The camera columns of the flight's kvr_fly row as python3-dbfread reads them.
QString FlyCamera(const QString& dir) {
    QByteArray out;
    const int rc = test::runProgram(
        test::debianPython(),
        {QStringLiteral("-c"),
         QStringLiteral("import dbfread, sys\n"
                        "for r in dbfread.DBF(sys.argv[1]):\n"
                        "    if r['CMP_INDEX'] == 7 and r['FLY_INDEX'] == 2:\n"
                        "        print(r['XXX_OBS'], r['ZZZ_OBS'], r['YYY_OBS'], '%.5f' % r['WDT_FOC'],"
                        " '%.5f' % r['LFT_SCC'], '%.5f' % r['TOP_SCC'])\n"),
         QDir(dir).filePath(QStringLiteral("KVR_FLY.DBF"))},
        &out);
    EXPECT_EQ(rc, 0) << out.toStdString();
    return QString::fromUtf8(out).trimmed();
}

TEST_F(FlightView, ClosingWritesTheCameraIntoTheNotedFlightsRow) {
    XxxObsFly = 1800.7;
    YyyObsFly = 1000.2;
    ZzzObsFly = -1500.5;
    WdtFocFly = 23040;
    LftSccFly = 7680;
    TopSccFly = 5760;
    ShowFlightView();
    // Another flight selected meanwhile: the view keeps its own.
    IdxFly = 3;
    LstCmpCtr.TxtRec[1] = Line({"9", "Other"});
    Press(ui::key::Escape);
    EXPECT_FALSE(V().IsLoaded());
    EXPECT_EQ(FlyCamera(db_->path()), QStringLiteral("1800 -1501 1000 1.50000 0.50000 0.50000"));
    // Without a row the view closes all the same.
    ShowFlightView();
    ASSERT_EQ(V().notedStart, 9);
    Press(ui::key::Escape);
    EXPECT_FALSE(V().IsLoaded());
}

TEST_F(FlightView, AFailedReadShowsTheFlightWithoutSightLinesAndTellsOnceIdle) {
    ASSERT_TRUE(QFile::remove(QDir(db_->path()).filePath(QStringLiteral("KVR_CLC.DBF"))));
    ShowFlightView();
    ASSERT_EQ(V().NvgMod, nvg::Idle);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(modeAtMessage, nvg::Idle);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(V().stpVis[size_t(i)], 0) << i;
    EXPECT_EQ(PixelAt(Picture(), V().trk[20].lft + 45, V().trk[20].top), Red);
}

// ---- the printout ----

class FlightPrint : public FlightView {
protected:
    void SetUp() override {
        FlightView::SetUp();
        // The drawing colours of the default glasses, as the start-up computes them.
        ColD3d[1][1] = 0x00B2B2;
        ColD3d[1][2] = 0x0000B2;
        pdf = dir.filePath(QStringLiteral("out.pdf"));
        to = std::make_unique<test::PrintTo>(pdf);
    }
    void TearDown() override {
        FlightView::TearDown();
        to.reset();
    }
    QString Text() {
        return test::RunTool(QStringLiteral("pdftotext"),
                             {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    }
    // The page in colour, 10 twips a pixel.
    QImage Page() {
        const QString base = dir.filePath(QStringLiteral("page"));
        test::RunTool(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-aa"),
                       QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                       QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, base});
        return QImage(base + QStringLiteral(".png"));
    }
    static int Count(const QImage& img, QRgb c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == c) ++n;
        return n;
    }
    QTemporaryDir dir;
    QString pdf;
    std::unique_ptr<test::PrintTo> to;
};

TEST_F(FlightPrint, PPrintsTheFlightWithItsHeaderAndReturnsToIdle) {
    ShowFlightView();
    Press('P');
    EXPECT_EQ(V().NvgMod, nvg::Idle);
    EXPECT_EQ(V().IdxInf, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(test::PdfPages(pdf), 1);
    const QString text = Text();
    EXPECT_TRUE(text.contains(QStringLiteral("Cup")));
    EXPECT_TRUE(text.contains(QStringLiteral("Field, 17.05.2026"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Tester - FR, Flight 2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("348 m,\\s+6%,\\s+OK"))));
    // Flat: black strokes and the track's dark red end circles, no blue grass.
    const QImage page = Page();
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(Count(page, qRgb(0, 0, 0)), 500);
    EXPECT_GT(Count(page, qRgb(128, 0, 0)), 20);
    EXPECT_EQ(Count(page, qRgb(0, 0, 255)), 0);
    // In German, the flight's line says so.
    LngKvr = QStringLiteral("GER");
    Press('P');
    ASSERT_EQ(test::PdfPages(pdf), 2);
    EXPECT_TRUE(Text().contains(QStringLiteral("Tester - FR, Flug 2")));
}

TEST_F(FlightPrint, StereoPrintsImagePairsOnBlueGrass) {
    ModD3d = 1;
    ShowFlightView();
    Press('P');
    ASSERT_EQ(test::PdfPages(pdf), 1);
    const QImage page = Page();
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(Count(page, qRgb(0, 0, 255)), 20);  // the grass line
    // Both glasses' drawing colours (the right image drawn over the left).
    auto rgb = [](ui::Color c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int(c >> 16)); };
    EXPECT_GT(Count(page, rgb(ui::Color(ColD3d[1][1]))), 20);
    EXPECT_GT(Count(page, rgb(ui::Color(ColD3d[1][2]))), 20);
    EXPECT_EQ(V().NvgMod, nvg::Idle);
}

// With a focus parallax of 0 the launch table's two images lie on one line: the right one,
// printed last, is what the page shows there.
TEST_F(FlightPrint, TheRightImageIsPrintedOverTheLeft) {
    ModD3d = 1;
    KrkFoc = 0;
    ShowFlightView();
    const view3d::SceneState& st = V().st;
    ASSERT_EQ(st.pos[0].prl, 0);
    Press('P');
    ASSERT_EQ(test::PdfPages(pdf), 1);
    // Where the launch point lands on the page: the box of the scene fitted to the sheet.
    const double SW = ui::ScreenWidth(), SH = ui::ScreenHeight();
    const int32_t hrzTop = V().HrzPct.Top();
    PrintBox box{2 * SW, -SW, hrzTop > -60 ? hrzTop - 60.0 : 2 * SH, -SH};
    auto take = [&](const view3d::ScreenPoint& p) {
        box.minX = std::min(box.minX, p.lft - std::fabs(double(p.prl)));
        box.maxX = std::max(box.maxX, p.lft + std::fabs(double(p.prl)));
        box.minY = std::min(box.minY, double(p.top));
        box.maxY = std::max(box.maxY, double(p.top));
    };
    for (int i = 0; i <= V().scene.n; ++i) take(st.pos[i]);
    for (int i = 1; i <= V().scene.n; ++i)
        if (st.vis[i][1].size() > 1) take(st.vis[i][1].back());
    const print::Printer& prn = print::Printer::Get();
    const PrintPage page = FitPage(true, box.W(), box.H(), prn.Width(), prn.Height());
    const int cx = int(std::lround(page.L + (st.pos[0].lft - box.minX) * page.k)) / 10;
    const int cy = int(std::lround(page.T + (st.pos[0].top - box.minY) * page.k)) / 10;
    const QImage img = Page();
    ASSERT_FALSE(img.isNull());
    auto rgb = [](int32_t c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int(c >> 16)); };
    int left = 0, right = 0;
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x) {
            if (img.pixel(x, y) == rgb(ColD3d[1][1])) ++left;
            if (img.pixel(x, y) == rgb(ColD3d[1][2])) ++right;
        }
    EXPECT_GT(right, 0);
    EXPECT_EQ(left, 0);
}

TEST_F(FlightPrint, EscDuringThePrintDropsThePageAndAFailureAddsNothingHalfDrawn) {
    ShowFlightView();
    {
        // A direction key while printing does nothing; Esc drops the page.
        Script s;
        s.Do([this] { Press(ui::key::Left); }).Do([this] {
            EXPECT_EQ(V().NvgMod, nvg::Printing);
            EXPECT_EQ(V().StpHrz, 0);
            EXPECT_EQ(V().IdxInf, 201);
            Press(ui::key::Escape);
        });
        Press('P');
    }
    EXPECT_EQ(V().NvgMod, nvg::Idle);
    EXPECT_TRUE(V().IsLoaded());  // Esc in the print does not close the view
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(messages.isEmpty());
    // A failed read of the contest: the message, with the view taking input again first.
    db::DatabasePtr keep = std::move(ObjDbs);
    Press('P');
    ObjDbs = std::move(keep);
    ASSERT_EQ(messages, QStringList{QStringLiteral("- No Response from Printer -")});
    EXPECT_EQ(modeAtMessage, nvg::Idle);
    EXPECT_FALSE(print::Printer::Get().InDocument());
    // The next print adds only its own page.
    Press('P');
    EXPECT_EQ(test::PdfPages(pdf), 1);
}

TEST_F(FlightPrint, EscBeforeThePassesOfASiteWithoutStationsDropsThePageToo) {
    LstStcCtr.NbrRec = 0;
    ShowFlightView();
    ASSERT_EQ(V().NvgMod, nvg::Idle);
    {
        Script s;
        s.Do([this] { Press(ui::key::Escape); });
        Press('P');
    }
    EXPECT_EQ(V().NvgMod, nvg::Idle);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(print::Printer::Get().InDocument());
    EXPECT_TRUE(messages.isEmpty());
    // Without Esc the lone launch point fills the page.
    Press('P');
    EXPECT_EQ(test::PdfPages(pdf), 1);
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
}  // namespace kvr
