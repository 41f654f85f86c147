// The site view STC_SHW: its load and intro, the finished site's pixels, the keys and loops of
// the navigation, the mouse-down loop, closing with the camera written into kvr_cnt.
#include "views3d/StcShw.h"

#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/TestUtil.h"
#include "common/WindowTesting.h"
#include "core/Globals.h"
#include "core/KvrInf.h"
#include "platform/ui/Env.h"
#include "stations/StationArrays.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <limits>

namespace kvr {
namespace {

using uitest::PixelAt;
constexpr ui::Color Cyan = 0xFFFF00, White = 0xFFFFFF;

// Actions run one per turn of the event loop while a view's handler yields: what a user does
// while a loop runs. `Wait(n)` lets n turns pass.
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
    Script& Wait(int turns) {
        for (int i = 0; i < turns; ++i) steps_.push_back([] {});
        return *this;
    }
    bool Done() const { return steps_.empty(); }

private:
    QTimer timer_;
    std::deque<std::function<void()>> steps_;
};

class SiteView : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        db_ = std::make_unique<test::TempDatabase>();
        test::TempDatabase::insert(QStringLiteral("kvr_cnt"),
                                   {{QStringLiteral("cnt_index"), 1},
                                    {QStringLiteral("titel"), QStringLiteral("Cup")}});
        IdxCnt = 1;
        // Three stations in a ring 500 m out; their check positions where they stand.
        LstStcCtr.NbrRec = 3;
        const double xs[4] = {0, 500, -250, -250}, zs[4] = {0, 0, 433, -433};
        for (int i = 1; i <= 3; ++i) {
            XxxStc[i] = XxxChk[i] = xs[i];
            ZzzStc[i] = ZzzChk[i] = zs[i];
            YyyStc[i] = YyyChk[i] = 0;
            DstLnc[i] = 500;
            DstNbr[1][i] = DstNbr[2][i] = 866;
        }
        StpIst = 10;
        test::SteppingClock(1.0);  // each measured phase lasts a second: the intro stays short
    }
    void TearDown() override {
        if (STC_SHW().IsLoaded()) STC_SHW().Unload();
    }
    StcShw& V() { return STC_SHW(); }
    QImage Picture() { return V().PersistentImage(); }
    void Press(int key, int shift = 0) { uitest::KeyDown(V(), key, shift); }
    void Release(int key, int shift = 0) { uitest::KeyUp(V(), key, shift); }
    // A station symbol's left leg foot, in the flat colour.
    bool SymbolAt(const view3d::ScreenPoint& p) { return PixelAt(Picture(), p.lft - 30, p.top) == Cyan; }

    std::unique_ptr<test::TempDatabase> db_;
};

TEST_F(SiteView, LoadEndsIdleWithTheWholeSiteInThePersistentPicture) {
    ShowSiteView();
    ASSERT_TRUE(V().IsLoaded());
    EXPECT_EQ(V().NvgMod, nvg::Idle);
    EXPECT_EQ(V().IdxInf, 1);
    EXPECT_EQ(V().Left(), 0);
    EXPECT_EQ(V().Width(), wintest::ScreenW);
    EXPECT_EQ(V().InfPnlPct.Top(), wintest::ScreenH - 300);
    EXPECT_TRUE(V().HrzPct.Visible());
    EXPECT_TRUE(V().KvrPct.Visible());  // flat mode keeps the logo
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(SymbolAt(V().st.pos[i])) << i;
    const view3d::ScreenPoint lp = V().st.pos[0];
    EXPECT_EQ(PixelAt(Picture(), lp.lft, lp.top - 120), White);  // the launcher's rod
    // The launch point lands on the screen centre: the focus is the launch point.
    EXPECT_NEAR(lp.lft, LftSccCnt, 1);
    EXPECT_NEAR(lp.top, TopSccCnt, 1);
    // Station 1 stands right of the launch point: its number on its right side.
    const view3d::ScreenPoint s1 = V().st.pos[1];
    if (s1.lft >= lp.lft) EXPECT_EQ(V().st.lftNum[1], s1.lft + 90);
    else EXPECT_EQ(V().st.lftNum[1], s1.lft - 120);
}

TEST_F(SiteView, AStationUnder10MDoesNotWalkAndShortLinesHaveNoDots) {
    // Station 3 stands 5 m from the launch point: no walk points, no ground dots, no sight line
    // steps toward it beyond its count.
    XxxStc[3] = XxxChk[3] = 4;
    ZzzStc[3] = ZzzChk[3] = 3;
    DstLnc[3] = 5;
    ShowSiteView();
    ASSERT_EQ(V().NvgMod, nvg::Idle);
    EXPECT_EQ(V().st.stpLnc[3], 0);
    EXPECT_EQ(V().st.stpLnc[1], 50);
    EXPECT_TRUE(SymbolAt(V().st.pos[1]));
    // Station 3 stands at its place (on the launch point's screen position, under the launcher).
    const view3d::ScreenPoint p3 = V().st.pos[3];
    EXPECT_NEAR(p3.lft, V().st.pos[0].lft, 30);
    EXPECT_EQ(PixelAt(Picture(), p3.lft - 30, p3.top), Cyan);
    // Esc with Shift held does not close the view.
    Press(ui::key::Shift, ui::kShiftMask);
    Press(ui::key::Escape, ui::kShiftMask);
    Release(ui::key::Shift);
    EXPECT_TRUE(V().IsLoaded());
}

TEST_F(SiteView, IntroRetunesTheStepCountTwiceRoundingHalfToEven) {
    StpIst = 201;
    // The zoom measures 0.7 s, the shrink 3.0 s; all other reads advance a little.
    double now = 0, last = 0;
    ui::SetClockSource([&] {
        StcShw& v = STC_SHW();
        if (v.RctImg.Visible() && !v.KvrImg.Visible()) return last = (now += 0.125);
        if (v.RctImg.Visible()) return last + 0.7;
        if (v.RctLocImg.Visible()) return v.RctLocImg.Width() == 2910 ? 16.0 : 19.0;
        return now += 1.0;
    });
    ShowSiteView();
    // 0.7 x 201 / 0.7 = 201; then 1.5 x 201 / 3.0 = 100.5, to the even 100.
    EXPECT_EQ(StpIst, 100);
    EXPECT_EQ(V().NvgMod, nvg::Idle);
}

TEST_F(SiteView, CameraCloserThan1500MIsReplacedAndKeysWaitForTheLoad) {
    XxxObsCnt = 1499;
    YyyObsCnt = 0;
    ZzzObsCnt = 0;
    WdtFocCnt = 9999;
    Script s;
    bool loadedDuringLoad = false;
    // Keys typed while the view loads do nothing (no loop, no close).
    s.Wait(3).Do([&] {
        Press(ui::key::Left);
        Press(ui::key::Escape);
        loadedDuringLoad = V().NvgMod == nvg::Loading;
    });
    ShowSiteView();
    EXPECT_TRUE(loadedDuringLoad);
    EXPECT_TRUE(V().IsLoaded());
    EXPECT_EQ(XxxObsCnt, 1500);
    EXPECT_EQ(YyyObsCnt, 1077);
    EXPECT_EQ(ZzzObsCnt, 1400);
    EXPECT_EQ(WdtFocCnt, 23040);
    EXPECT_EQ(V().dir.dstObs, 2317);
}

TEST_F(SiteView, AltF4DuringTheLoadClosesTheViewOnceTheLoadIsOver) {
    Script s;
    bool loadedAfterAltF4 = false;
    s.Wait(3).Do([&] {
        uitest::KeyDown(V(), ui::key::F4, ui::kAltMask);
        loadedAfterAltF4 = V().IsLoaded();
    });
    ShowSiteView();
    EXPECT_TRUE(loadedAfterAltF4);
    EXPECT_FALSE(V().IsLoaded());
    // The camera was checked and kept before the view went.
    EXPECT_EQ(XxxObsCnt, 1500);
    uitest::Settle();
    EXPECT_FALSE(V().IsLoaded());
}

// A zoom cut short by a close measures nothing: the step count stays as it was.
TEST_F(SiteView, AnIntroCutShortByACloseKeepsTheStepCount) {
    StpIst = 201;
    Script s;
    bool zooming = false;
    s.Wait(3).Do([&] {
        zooming = V().KvrImg.Visible() && V().RctImg.Visible();
        uitest::KeyDown(V(), ui::key::F4, ui::kAltMask);
    });
    ShowSiteView();
    EXPECT_TRUE(zooming);
    EXPECT_FALSE(V().IsLoaded());
    EXPECT_EQ(StpIst, 201);
}

TEST_F(SiteView, LeftTwiceRunsOneObserverLoopPacedAndNum5StopsIt) {
    ShowSiteView();
    const double azm0 = V().dir.azmObs;
    int reads = 0;
    test::SteppingClock(0.001, [&] { ++reads; });
    Script s;
    int stpHrz = 0, mode = 0, inf = 0;
    s.Wait(2).Do([&] { Press(ui::key::Left); }).Wait(40).Do([&] {
        stpHrz = V().StpHrz;
        mode = V().NvgMod;
        inf = V().IdxInf;
        Press(101);  // Num5
    });
    Press(ui::key::Left);
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(stpHrz, -2);
    EXPECT_EQ(mode, nvg::Observer);
    EXPECT_EQ(inf, 110);
    EXPECT_EQ(V().NvgMod, nvg::Idle);
    EXPECT_EQ(V().StpHrz, 0);
    EXPECT_EQ(V().IdxInf, 1);
    // The observer circled the launch point to the left: the azimuth grew, each pass paced.
    const double turned = V().dir.azmObs - azm0;
    EXPECT_GT(turned, 0.002);
    const int passes = int(std::lround(turned / 0.002));
    EXPECT_GE(reads * 0.001, 0.02 * (passes - 2) / 1.5);
    EXPECT_NEAR(std::hypot(XxxObsCnt, ZzzObsCnt), V().dir.dstHrz, 2);
    // The scene stands again in the persistent picture.
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(SymbolAt(V().st.pos[i])) << i;
}

TEST_F(SiteView, EachObserverPassLastsAtLeastTheWalksStep) {
    ShowSiteView();
    std::vector<double> azm;
    std::vector<double> at;
    double now = 0;
    ui::SetClockSource([&] { return now += 0.0005; });
    Script s;
    for (int k = 0; k < 6; ++k)
        s.Do([&] {
            azm.push_back(V().dir.azmObs);
            at.push_back(now);
        });
    s.Do([&] { Press(ui::key::Escape); });
    Press(ui::key::Right);
    EXPECT_EQ(V().NvgMod, nvg::Idle);
    EXPECT_TRUE(V().IsLoaded());  // Esc in the loop stops it; it does not close
    // Between two passes (the azimuth changed) at least 0.02 s went by.
    for (size_t k = 1; k < azm.size(); ++k)
        for (size_t j = 0; j < k; ++j)
            if (std::abs(azm[k] - azm[j]) > 0.0031) {
                EXPECT_GE(at[k] - at[j], 0.02);
            }
}

TEST_F(SiteView, UpStopsTheObserverAt3000M) {
    ShowSiteView();
    // Just below 3000 m, looking down at the launch point.
    Script s;
    s.Wait(400).Do([&] { Press(101); });
    V().cam.yObs = 2990;
    V().ClcObsDirection();
    Press(ui::key::Up);
    EXPECT_EQ(YyyObsCnt, 3000);
    EXPECT_EQ(V().StpVtc, 0);
    EXPECT_EQ(V().NvgMod, nvg::Idle);
    // At 3000 m, Up does not start the loop; the info line returns to the key overview.
    V().SetInfText(999);
    Press(ui::key::Up);
    EXPECT_EQ(YyyObsCnt, 3000);
    EXPECT_EQ(V().IdxInf, 1);
}

TEST_F(SiteView, AltLeftAt905MovesTheCentreOnceTo890) {
    ShowSiteView();
    V().cam.lftScc = 905;
    Press(ui::key::Alt, ui::kAltMask);
    EXPECT_EQ(V().NvgMod, nvg::Screen);
    EXPECT_TRUE(V().MovScrImg.Visible());
    EXPECT_EQ(V().IdxInf, 150);
    Press(ui::key::Left, ui::kAltMask);
    EXPECT_EQ(LftSccCnt, 890);
    EXPECT_EQ(V().NvgKey, 0);
    EXPECT_EQ(V().IdxInf, 151);  // until Alt is released
    Release(ui::key::Alt);
    EXPECT_EQ(V().NvgMod, nvg::Idle);
    EXPECT_FALSE(V().MovScrImg.Visible());
    EXPECT_EQ(V().IdxInf, 1);
}

TEST_F(SiteView, CtrlTabWalksTheFocusAroundTheStationsAndBack) {
    ShowSiteView();
    Press(ui::key::Control, ui::kCtrlMask);
    EXPECT_EQ(V().NvgMod, nvg::Focus);
    EXPECT_EQ(V().IdxInf, 130);
    for (int expected : {1, 2, 3, 0, 1}) {
        Press(ui::key::Tab, ui::kCtrlMask);
        EXPECT_EQ(V().IdxFoc, expected);
        const view3d::Point3 f = V().Foc;
        EXPECT_EQ(f.x, expected == 0 ? 0 : XxxStc[expected]);
        EXPECT_EQ(f.z, expected == 0 ? 0 : ZzzStc[expected]);
        // The focus marker stands on the new focus.
        EXPECT_EQ(PixelAt(Picture(), V().st.lftFoc, V().st.topFoc), Cyan) << expected;
    }
    Release(ui::key::Control);
    EXPECT_EQ(V().NvgMod, nvg::Idle);
    EXPECT_EQ(V().IdxInf, 1);
    EXPECT_EQ(V().GetStcNext(), 2);
    EXPECT_EQ(V().GetStcPrevious(), 0);
}

// The focus walk takes no input while it runs (its steps are only painted), and each of its
// passes lasts at least 0.02 s.
TEST_F(SiteView, TheFocusWalkIsPacedAndTakesNoInput) {
    ShowSiteView();
    Press(ui::key::Control, ui::kCtrlMask);
    double now = 0, lastX = -1;
    std::vector<double> moves;
    ui::SetClockSource([&] {
        now += 0.001;
        if (V().Foc.x != lastX) {
            lastX = V().Foc.x;
            moves.push_back(now);
        }
        return now;
    });
    Script s;
    bool ran = false;
    s.Do([&] { ran = true; });
    Press(ui::key::Tab, ui::kCtrlMask);  // 500 m to station 1: 50 passes and the last one
    EXPECT_FALSE(ran);
    EXPECT_EQ(V().Foc.x, XxxStc[1]);
    ASSERT_GE(moves.size(), 50u);
    for (size_t k = 2; k < moves.size(); ++k) EXPECT_GE(moves[k] - moves[k - 1], 0.0199) << k;
    uitest::Settle();
    EXPECT_TRUE(ran);
    Release(ui::key::Control);
}

// F1 opens the info window on the site view's help; in stereo after a repaint and a yield, and
// not at all when the view was closed during that yield.
TEST_F(SiteView, F1ShowsTheSitesHelpButNotAfterAClose) {
    ShowSiteView();
    int opened = 0;
    QString tag;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!KVR_INF().IsLoaded()) return;
        ++opened;
        tag = TagInf;
        KVR_INF().Unload();
    });
    watch.start();
    Press(ui::key::F1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(tag, QStringLiteral("02310248"));
    Press(ui::key::F3);
    Script s;
    s.Do([&] { uitest::KeyDown(V(), ui::key::F4, ui::kAltMask); });
    Press(ui::key::F1);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(V().IsLoaded());
    ModD3d = 0;
}

TEST_F(SiteView, InfoTextsAndModeKeys) {
    ShowSiteView();
    EXPECT_EQ(V().InfText(1),
              QStringLiteral("NumKeys >> Fly     [F3]  >> 3D-Mode     [Ctrl]  >> Focus     "
                             "[Alt]  >> Screen     [P]  >> Print     [ Esc ]  >> Exit LaunchingSite"));
    EXPECT_EQ(V().InfText(120), QStringLiteral("Shift-Key has no Function in FlatMode"));
    EXPECT_EQ(V().InfText(999), QString());
    const int beeps = ui::BeepCount();
    Press(ui::key::F2);  // already flat
    EXPECT_EQ(ui::BeepCount(), beeps + 1);
    Press(ui::key::F3);
    EXPECT_EQ(ModD3d, 1);
    EXPECT_FALSE(V().KvrPct.Visible());
    EXPECT_EQ(V().IdxInf, 0);
    EXPECT_EQ(V().InfText(120).left(30), QStringLiteral("[R]  >> Change RightGlassColor"));
    EXPECT_TRUE(V().InfText(1).contains(QStringLiteral("[F2]  >> FlatMode     [Shift]  >> Colors     MouseButtons >> PointerDepth")));
    // Stereo symbols in the glass colours; no flat cyan left.
    const view3d::ScreenPoint s1 = V().st.pos[1];
    EXPECT_EQ(PixelAt(Picture(), s1.lft + s1.prl - 30, s1.top), ColD3d[2][2]);
    Press(ui::key::F3);
    EXPECT_EQ(ui::BeepCount(), beeps + 2);
}

// Every code's text in both modes and with either glass edited, blanks as they stand; the
// panel writes in yellow in stereo and white flat.
TEST_F(SiteView, EachInfoTextAsItStandsInItsModesColour) {
    ShowSiteView();
    const QString tail = QStringLiteral(
        "     [Ctrl]  >> Focus     [Alt]  >> Screen     [P]  >> Print     [ Esc ]  >> Exit "
        "LaunchingSite");
    const QString colours = QStringLiteral(
        "     [<-]  Red     [->]  Green     [|]  Blue    [Tab]  >> Swap Colors");
    const QString num5 = QStringLiteral("     [Num5]  >> Return Focus to the Launching Position");
    struct Case {
        int mode, colEdt, code;
        QString text;
    };
    const Case cases[] = {
        {0, 1, 1, QStringLiteral("NumKeys >> Fly     [F3]  >> 3D-Mode") + tail},
        {1, 1, 1, QStringLiteral("NumKeys >> Fly     [F2]  >> FlatMode     [Shift]  >> Colors     "
                                 "MouseButtons >> PointerDepth") + tail},
        {0, 1, 110, QStringLiteral("[Num5]/Esc]   >> Stop Flight")},
        {0, 2, 120, QStringLiteral("Shift-Key has no Function in FlatMode")},
        {1, 1, 120, QStringLiteral("[R]  >> Change RightGlassColor") + colours},
        {1, 2, 120, QStringLiteral("[L]   >> Change LeftGlassColor") + colours},
        {0, 1, 130, QStringLiteral("[Tab]  >> Set Focus on the Next Station  ") + num5},
        {1, 1, 130, QStringLiteral("[Tab]  >> Set Focus on the Next Station       [+]/[-]   >> "
                                   "Change Depth of 3D-Imagination") + num5},
        {1, 1, 131, QStringLiteral("Let off  [Ctrl]   to Stop")},
        {0, 1, 150, QStringLiteral("Press NumKeys to move Screen     [+]/[-]   >> Zoom")},
        {1, 1, 151, QStringLiteral("Let off  [Alt]   to Stop")},
        {0, 1, 201, QStringLiteral("Printing LaunchingSite     [ Esc ]  >> Cancel")},
        {1, 1, 999, QString()},
    };
    for (const Case& c : cases) {
        ModD3d = c.mode;
        V().ColEdt = c.colEdt;
        EXPECT_EQ(V().InfText(c.code), c.text) << c.code << " mode " << c.mode;
    }
    for (int mode : {0, 1}) {
        ModD3d = mode;
        V().SetInfText(1);
        const QImage panel = V().InfPnlPct.PersistentImage();
        const ui::Color want = mode == 1 ? 0x00FFFF : 0xFFFFFF, other = mode == 1 ? 0xFFFFFF : 0x00FFFF;
        int wanted = 0, others = 0;
        for (int y = 0; y < panel.height(); ++y)
            for (int x = 0; x < panel.width(); ++x) {
                const ui::Color px = ui::ColorAt(panel, x * 15, y * 15);
                wanted += px == want;
                others += px == other;
            }
        EXPECT_GT(wanted, 50) << mode;
        EXPECT_EQ(others, 0) << mode;
    }
    ModD3d = 0;
    V().ColEdt = 1;
}

TEST_F(SiteView, EscInTheMouseDownLoopClosesOnceAfterItAndStaysClosed) {
    ModD3d = 1;
    ShowSiteView();
    ASSERT_EQ(V().PrlMou, KrkFoc);
    Script s;
    bool loadedAfterEsc = false;
    int prlBefore = 0;
    s.Wait(5).Do([&] {
        prlBefore = V().PrlMou;
        Press(ui::key::Escape);
        loadedAfterEsc = V().IsLoaded();
    });
    // Far from every station: the loop only changes the pointer's depth.
    uitest::Press(V().Widget(), 600, 600);
    EXPECT_TRUE(loadedAfterEsc);
    EXPECT_LT(prlBefore, KrkFoc);  // the left button brings the pointer nearer
    EXPECT_FALSE(V().IsLoaded());
    uitest::Release(V().Widget(), 600, 600);
    uitest::Move(V().Widget(), 900, 900);
    uitest::Settle();
    EXPECT_FALSE(V().IsLoaded());
}

TEST_F(SiteView, TheLeftButtonStopsAfter100StepsAtTheDepthLimit) {
    ModD3d = 1;
    ShowSiteView();
    uitest::Press(V().Widget(), 600, 600);
    EXPECT_EQ(V().PrlMou, 0);  // 1500 - 100 x 15: one more step would pass 1500 from KrkFoc
    EXPECT_TRUE(V().IsLoaded());
    uitest::Release(V().Widget(), 600, 600);
    EXPECT_EQ(V().MouBtn, 0);
}

TEST_F(SiteView, HoldingAButtonOnAStationPicksItInDepth) {
    ModD3d = 1;
    ShowSiteView();
    const view3d::ScreenPoint s1 = V().st.pos[1];
    ASSERT_GT(std::abs(s1.prl - V().PrlMou), 90);
    // Nearer (smaller parallax) with the left button, farther with the right one.
    const int button = s1.prl < V().PrlMou ? ui::kLeftButton : ui::kRightButton;
    uitest::Press(V().Widget(), s1.lft, s1.top, button);
    EXPECT_EQ(V().IdxFoc, 1);
    EXPECT_LT(std::abs(V().PrlMou - s1.prl), 90);
    EXPECT_EQ(V().Foc.x, XxxStc[1]);
    // The station stays where it was on the screen; the focus marker stands on it.
    EXPECT_NEAR(V().st.pos[1].lft, s1.lft, 1);
    EXPECT_NEAR(V().st.pos[1].top, s1.top, 1);
    EXPECT_EQ(V().st.lftFoc, V().st.pos[1].lft);
    uitest::Release(V().Widget(), s1.lft, s1.top, button);
    EXPECT_EQ(V().MouBtn, 0);
}

TEST_F(SiteView, CtrlMinusNearTheDepthLimitStopsAtIt) {
    ModD3d = 1;
    KrkFoc = 1495;
    ShowSiteView();
    Press(ui::key::Control, ui::kCtrlMask);
    Press(ui::key::Minus, ui::kCtrlMask);
    EXPECT_EQ(KrkFoc, 1500);
    EXPECT_EQ(V().StpDpt, 0);
    EXPECT_EQ(V().NvgKey, 0);
    EXPECT_EQ(V().IdxInf, 131);  // until Ctrl is released
    Release(ui::key::Control);
    EXPECT_EQ(V().IdxInf, 1);
    // In flat mode the depth keys do nothing.
    Press(ui::key::F2);
    Press(ui::key::Control, ui::kCtrlMask);
    Press(ui::key::Plus, ui::kCtrlMask);
    EXPECT_EQ(KrkFoc, 1500);
    Release(ui::key::Control);
}

// Odd sites: none, one, 99 stations with check positions that cannot be drawn, a station on the
// observer (distance 0 once the focus stands on it). The view loads, navigates and closes.
TEST_F(SiteView, OddSitesLoadNavigateAndClose) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        int n;
        std::function<void()> fill;
    };
    const Case cases[] = {
        {"none", 0, [] {}},
        {"one", 1, [] { XxxStc[1] = XxxChk[1] = 300; DstLnc[1] = 300; }},
        {"99", 99,
         [inf] {
             for (int i = 1; i <= 99; ++i) {
                 const double r = 150 + 13.5 * i, a = 0.0634 * i;
                 XxxStc[i] = r * std::sin(a);
                 ZzzStc[i] = r * std::cos(a);
                 YyyStc[i] = i % 7;
                 XxxChk[i] = i % 3 == 0 ? inf : i % 3 == 1 ? 4e9 : XxxStc[i];
                 ZzzChk[i] = i % 5 == 0 ? std::nan("") : ZzzStc[i];
                 YyyChk[i] = YyyStc[i];
                 DstLnc[i] = int32_t(r);
                 DstNbr[1][i] = DstNbr[2][i] = i % 4 == 0 ? 0 : 94;
             }
             DbtStc = QStringLiteral(" 3, 5, 99, 100, ,");
         }},
        {"on the observer", 2, [] {
             XxxStc[1] = XxxChk[1] = 1500;
             YyyStc[1] = YyyChk[1] = 1077;
             ZzzStc[1] = ZzzChk[1] = 1400;
             DstLnc[1] = 2317;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LstStcCtr.NbrRec = c.n;
        c.fill();
        XxxObsCnt = 1500;
        YyyObsCnt = 1077;
        ZzzObsCnt = 1400;
        for (int mode : {0, 1}) {
            ModD3d = mode;
            ShowSiteView();
            ASSERT_EQ(V().NvgMod, nvg::Idle);
            // The focus walks around the stations (onto the observer too; with 99 stations only
            // home, the walks' passes being slow there), then home.
            Press(ui::key::Control, ui::kCtrlMask);
            for (int k = 0; k <= c.n && k < 3 && c.n < 99; ++k) Press(ui::key::Tab, ui::kCtrlMask);
            if (c.n < 99) Press(ui::key::Left, ui::kCtrlMask);
            Release(ui::key::Control);
            Script s;
            s.Wait(5).Do([&] { Press(101); });
            Press(ui::key::Right);
            EXPECT_EQ(V().NvgMod, nvg::Idle);
            if (mode == 1) {
                uitest::Press(V().Widget(), 600, 600, ui::kRightButton);
                uitest::Release(V().Widget(), 600, 600, ui::kRightButton);
            }
            Press(ui::key::Control, ui::kCtrlMask);
            Press(101, ui::kCtrlMask);  // the focus back on the launch point
            Release(ui::key::Control);
            EXPECT_EQ(V().IdxFoc, 0);
            Press(ui::key::Escape);
            EXPECT_FALSE(V().IsLoaded());
        }
    }
    ModD3d = 0;
}

// The six camera columns of the contest's kvr_cnt row as python3-dbfread reads them.
QString CameraColumns(const QString& dir) {
    QByteArray out;
    const int rc = test::runProgram(
        test::debianPython(),
        {QStringLiteral("-c"),
         QStringLiteral("import dbfread, sys\n"
                        "for r in dbfread.DBF(sys.argv[1]):\n"
                        "    if r['CNT_INDEX'] == 1:\n"
                        "        print(r['XXX_OBS'], r['ZZZ_OBS'], r['YYY_OBS'], '%.5f' % r['WDT_FOC'],"
                        " '%.5f' % r['LFT_SCC'], '%.5f' % r['TOP_SCC'])\n"),
         QDir(dir).filePath(QStringLiteral("KVR_CNT.DBF"))},
        &out);
    EXPECT_EQ(rc, 0) << out.toStdString();
    return QString::fromUtf8(out).trimmed();
}

TEST_F(SiteView, ClosingWritesTheCameraIntoKvrCnt) {
    XxxObsCnt = 1800.7;
    YyyObsCnt = 1000.2;
    ZzzObsCnt = -1500.5;
    WdtFocCnt = 23040;
    LftSccCnt = 7680;
    TopSccCnt = 5760;
    ShowSiteView();
    Press(ui::key::Escape);
    EXPECT_FALSE(V().IsLoaded());
    EXPECT_EQ(CameraColumns(db_->path()),
              QStringLiteral("1800 -1501 1000 1.50000 0.50000 0.50000"));
    // Without a row (or a database) the view closes all the same.
    IdxCnt = 7;
    ShowSiteView();
    uitest::KeyDown(V(), ui::key::F4, ui::kAltMask);
    EXPECT_FALSE(V().IsLoaded());
}

}  // namespace
}  // namespace kvr
