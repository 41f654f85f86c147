// The site view after a real start-up of Kvr_ad: F4 in the stations window shows it over the
// window, the view reads the stations and the contest's camera itself, and Esc closes it again
// with the camera kept in the contest's row for the next load.
#include "common/ContestRows.h"
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/WorkWindows.h"
#include "kvrad/KvrAd.h"
#include "kvrad/KvrCtr.h"
#include "kvrad/KvrLod.h"
#include "kvrad/KvrScr.h"
#include "stations/StcCtr.h"
#include "views3d/StcShw.h"

#include "platform/ui/Keys.h"

#include <gtest/gtest.h>

namespace kvr {
namespace {

constexpr int Contest = 7;

class SiteViewFlow : public ::testing::Test {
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
        for (ui::Form* f : {static_cast<ui::Form*>(&STC_SHW()), static_cast<ui::Form*>(&STC_CTR()),
                            static_cast<ui::Form*>(&KVR_CTR()), static_cast<ui::Form*>(&KVR_SCR()),
                            static_cast<ui::Form*>(&KVR_LOD())})
            if (f->IsLoaded()) f->Unload();
        BsyCtr = 0;
        uitest::Settle();
    }
    // Contest 7 with four stations 100 m out and its camera stored at 2000 m; the start-up
    // loads it and opens the stations window.
    void Start() {
        home_.WriteIni("ZOM_STP = 1000000\r\nIDX_CNT = 7 \r\nLNG_KVR = ENG\r\n");
        test::TempDatabase::MakeTables(home_.file(QStringLiteral("DATA")), [] {
            test::TempDatabase::insert(
                QStringLiteral("kvr_cnt"),
                {{"cnt_index", Contest}, {"titel", "Spring Cup"}, {"category", "S6A"},
                 {"hrz_err", 3}, {"vtc_err", 4}, {"min_duo", 2}, {"nbr_ign", 5}, {"hgh_err", 10},
                 {"xxx_obs", 2000}, {"zzz_obs", 0}, {"yyy_obs", 500}, {"wdt_foc", 2.0f},
                 {"lft_scc", 0.5f}, {"top_scc", 0.5f}});
            test::InsertStations(Contest, 4, true);
        });
        KVR_CTR().KvrCtrLodForm();
        uitest::Settle();
        ASSERT_EQ(IdxCnt, Contest);
        ASSERT_TRUE(IsWorkWindowOpen(wrk::Stations));
    }
    test::ProgramHome home_;
    QStringList messages_;
};

TEST_F(SiteViewFlow, F4ShowsTheSiteAndEscKeepsItsCameraForTheNextLoad) {
    Start();
    EXPECT_EQ(XxxObsCnt, 2000);
    EXPECT_EQ(WdtFocCnt, 30720);
    uitest::Key(STC_CTR(), ui::key::F4);
    StcShw& v = STC_SHW();
    ASSERT_TRUE(v.IsLoaded());
    EXPECT_TRUE(v.Visible());
    EXPECT_EQ(v.NvgMod, nvg::Idle);
    EXPECT_EQ(messages_, QStringList());
    EXPECT_EQ(v.scene.n, 4);
    EXPECT_EQ(v.cam.xObs, 2000);  // the contest's camera, used as stored
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(uitest::PixelAt(v.PersistentImage(), v.st.pos[i].lft - 30, v.st.pos[i].top),
                  ui::Color(0xFFFF00))
            << i;
    // Alt with + zooms by 1 % a step; Esc closes the view, the stations window is still there.
    uitest::KeyDown(v, ui::key::Alt, ui::kAltMask);
    uitest::KeyDown(v, ui::key::Plus, ui::kAltMask);
    uitest::KeyUp(v, ui::key::Alt);
    const int zoomed = WdtFocCnt;
    EXPECT_GT(zoomed, 30720);
    uitest::Key(v, ui::key::Escape);
    EXPECT_FALSE(v.IsLoaded());
    EXPECT_TRUE(STC_CTR().IsLoaded());
    // The next load of the contest reads the camera back from kvr_cnt.
    WdtFocCnt = 0;
    XxxObsCnt = 0;
    KVR_CTR().ChangeContest();
    uitest::Settle();
    EXPECT_EQ(XxxObsCnt, 2000);
    EXPECT_NEAR(WdtFocCnt, zoomed, 1);
}

}  // namespace
}  // namespace kvr
