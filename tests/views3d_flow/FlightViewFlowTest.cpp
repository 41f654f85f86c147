// The flight view after a real start-up of Kvr_ad: F4 in the calculations window and a double
// click on a flight in the results window show the flight over the windows; Esc closes it with
// the camera kept in the flight's kvr_fly row, the windows still there and the view not loaded
// again by anything that follows.
#include "common/ContestRows.h"
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/WorkWindows.h"
#include "flights/ClcCtr.h"
#include "flights/MsrCtr.h"
#include "kvrad/KvrAd.h"
#include "kvrad/KvrCtr.h"
#include "kvrad/KvrLod.h"
#include "kvrad/KvrScr.h"
#include "results/CmpCtr.h"
#include "results/CompetitorList.h"
#include "stations/StcCtr.h"
#include "views3d/ClcShw.h"

#include "platform/ui/Keys.h"

#include <gtest/gtest.h>

namespace kvr {
namespace {

constexpr int Contest = 7;
constexpr ui::Color Red = 0x0000FF;

class FlightViewFlow : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        InstallKvrAdServices();
        KitCalls().showMessage = [this] { messages_ << TxtMsg; };
        ui::SetCursorPos(400, 300);
        test::SteppingClock(0.5);
        test::ThrowOnProgramEnd();
    }
    void TearDown() override {
        BsyCtr = 1;
        for (ui::Form* f :
             {static_cast<ui::Form*>(&CLC_SHW()), static_cast<ui::Form*>(&CLC_CTR()),
              static_cast<ui::Form*>(&MSR_CTR()), static_cast<ui::Form*>(&CMP_CTR()),
              static_cast<ui::Form*>(&STC_CTR()), static_cast<ui::Form*>(&KVR_CTR()),
              static_cast<ui::Form*>(&KVR_SCR()), static_cast<ui::Form*>(&KVR_LOD())})
            if (f->IsLoaded()) f->Unload();
        BsyCtr = 0;
        uitest::Settle();
    }
    // Contest 7 with three stations; competitor 017's flight 3 computed at (3, -4, 250) from
    // the pair of stations 1 and 2, its camera never saved.
    void Start() {
        home_.WriteIni("ZOM_STP = 1000000\r\nIDX_CNT = 7 \r\nLNG_KVR = ENG\r\n");
        test::TempDatabase::MakeTables(home_.file(QStringLiteral("DATA")), [] {
            test::TempDatabase::insert(
                QStringLiteral("kvr_cnt"),
                {{"cnt_index", Contest}, {"titel", "Spring Cup"}, {"category", "S6A"},
                 {"hrz_err", 30}, {"vtc_err", 30}, {"min_duo", 1}, {"nbr_ign", 5},
                 {"hgh_err", 50}});
            test::InsertStations(Contest, 3);
            test::TempDatabase::insert(QStringLiteral("kvr_cmp"),
                                       {{"cnt_index", Contest}, {"cmp_index", 17},
                                        {"name", "Anna Berg"}, {"name_add", "GER"},
                                        {"result", 250}, {"place", 1}});
            for (int s = 1; s <= 3; ++s)
                test::TempDatabase::insert(QStringLiteral("kvr_msr"),
                                           {{"cnt_index", Contest}, {"cmp_index", 17},
                                            {"fly_index", 3}, {"stc_index", s},
                                            {"hrz_angle", 0.0f}, {"vtc_angle", 60.0f}});
            test::TempDatabase::insert(QStringLiteral("kvr_fly"),
                                       {{"cnt_index", Contest}, {"cmp_index", 17},
                                        {"fly_index", 3}, {"xxx", 3}, {"zzz", -4}, {"hgh", 250},
                                        {"err", 2}, {"sts", "OK"}});
            test::TempDatabase::insert(QStringLiteral("kvr_clc"),
                                       {{"cnt_index", Contest}, {"cmp_index", 17},
                                        {"fly_index", 3}, {"st1_index", 1}, {"st2_index", 2},
                                        {"hgh", 250}, {"hrz_err", 1}, {"vtc_err", 2},
                                        {"sts", "OK"}});
        });
        KVR_CTR().KvrCtrLodForm();
        uitest::Settle();
        ASSERT_EQ(IdxCnt, Contest);
        ASSERT_EQ(LstCmpCtr.NbrRec, 1);
        ASSERT_EQ(LstStcCtr.NbrRec, 3);
    }
    static QString SavedCamera() {
        db::RecordsetPtr r = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT xxx_obs, yyy_obs, zzz_obs FROM kvr_fly WHERE cnt_index = 7 AND "
                           "cmp_index = 17 AND fly_index = 3"),
            db::OpenMode::ReadOnly);
        return r->Field(0).toString().trimmed() + " " + r->Field(1).toString().trimmed() + " " +
               r->Field(2).toString().trimmed();
    }
    // The shown view: the flight of 017's third flight, idle, its computed point marked.
    void ExpectFlightShown() {
        ClcShw& v = CLC_SHW();
        ASSERT_TRUE(v.IsLoaded());
        EXPECT_TRUE(v.Visible());
        EXPECT_EQ(v.NvgMod, nvg::Idle);
        EXPECT_EQ(messages_, QStringList());
        EXPECT_EQ(v.notedStart, 17);
        EXPECT_EQ(v.notedFly, 3);
        ASSERT_EQ(v.track.pts.size(), 21u);
        EXPECT_EQ(v.track.pts[20].y, 250);
        EXPECT_EQ(v.cam.xObs, 1500);  // the start-up camera: the flight was never viewed
        const view3d::ScreenPoint g = v.trk[20];
        EXPECT_EQ(uitest::PixelAt(v.PersistentImage(), g.lft + 45, g.top), Red);
        // Stations 1 and 2 of the pair have their sight lines, station 3 none.
        EXPECT_GE(v.stpVis[1], 9);
        EXPECT_GE(v.stpVis[2], 9);
        EXPECT_EQ(v.stpVis[3], 0);
    }
    // Esc closes the view, the camera is in the flight's row, the window is still there, and
    // the events after it do not load the view again.
    void CloseAndExpectKept(ui::Form& window) {
        ClcShw& v = CLC_SHW();
        uitest::KeyDown(v, ui::key::Alt, ui::kAltMask);
        uitest::KeyDown(v, ui::key::Minus, ui::kAltMask);
        uitest::KeyUp(v, ui::key::Alt);
        uitest::Key(v, ui::key::Escape);
        EXPECT_FALSE(v.IsLoaded());
        uitest::Settle();
        EXPECT_FALSE(v.IsLoaded());
        EXPECT_TRUE(window.IsLoaded());
        EXPECT_EQ(SavedCamera(), QStringLiteral("1500 1107 1400"));
        EXPECT_EQ(messages_, QStringList());
    }
    test::ProgramHome home_;
    QStringList messages_;
};

TEST_F(FlightViewFlow, F4InTheCalculationsWindowShowsTheFlightAndEscClosesIt) {
    Start();
    ASSERT_TRUE(IsWorkWindowOpen(wrk::Calculations));
    ClcCtr& c = CLC_CTR();
    c.SetFocus();
    uitest::Settle();
    uitest::Key(c, '3');
    uitest::Settle();
    ASSERT_EQ(IdxFly, 3);
    uitest::Key(c, ui::key::F4);
    ExpectFlightShown();
    CloseAndExpectKept(c);
    // Shown again: the view starts anew from the saved camera.
    uitest::Key(c, ui::key::F4);
    ExpectFlightShown();
    CloseAndExpectKept(c);
}

TEST_F(FlightViewFlow, ADoubleClickOnTheFlightInTheResultsWindowShowsItAndEscClosesIt) {
    Start();
    ASSERT_TRUE(CMP_CTR().IsLoaded());
    CmpCtr& r = CMP_CTR();
    uitest::DoubleClick(r.list.RecLstPct.Widget(), 6000, MrgLst + 100);
    ExpectFlightShown();
    CloseAndExpectKept(r);
}

}  // namespace
}  // namespace kvr
