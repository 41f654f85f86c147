// The contest list and the contest editor opened from the main bar after a real start-up in a
// temporary home, with the real windows: what the bar does once they have closed — loading the
// contest chosen in the list or replaced by an import, nothing after the current contest was
// deleted, the work windows set up for a new contest, the title after a change.
#include "common/ProgramTesting.h"
#include "common/ContestRows.h"
#include "common/TempDatabase.h"
#include "common/TestUtil.h"
#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "contests/CntEdt.h"
#include "contests/CntLst.h"
#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/KitSlots.h"
#include "core/WorkWindows.h"
#include "kvrad/KvrAd.h"
#include "kvrad/KvrCtr.h"
#include "kvrad/KvrLod.h"
#include "kvrad/KvrScr.h"
#include "stations/StcCtr.h"

#include "platform/ui/Keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace kvr;
namespace key = kvr::ui::key;
using db::Value;

namespace {

const char* const kNoContest = "No Contest Loaded - Use List of Contests to Load ContestData";

// A contest row with its date; stations and competitors of the contest.
void Contest(int idx, const char* titel, const char* category, const char* date) {
    test::TempDatabase::insert(
        QStringLiteral("kvr_cnt"),
        {{"cnt_index", idx}, {"titel", titel}, {"category", category},
         {"date", QDate::fromString(QString::fromLatin1(date), "dd.MM.yyyy")},
         {"hrz_err", 3}, {"vtc_err", 4}, {"min_duo", 2}, {"nbr_ign", 5}, {"hgh_err", 10}});
}

class ContestsFromTheBar : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Host::Get().SetScreenSize(1024, 768);
        ResetGlobals(wintest::ScreenW, wintest::ScreenH);
        InstallKvrAdServices();
        // The results window is a plain form here; stations, list and editor are the real ones.
        test::RegisterPlainWorkWindow(wrk::Results, &results_);
        rec_.Install();
        rec_.panel = [](const QString& t) { WrtInfText(KVR_CTR(), t); };
        rec_.answer = [this] { return answer_; };
        ui::SetCursorPos(400, 300);
        test::SteppingClock(0.01);
        test::ThrowOnProgramEnd();
    }
    void TearDown() override {
        if (CNT_LST().IsLoaded()) CNT_LST().Unload();
        if (CNT_EDT().IsLoaded()) CNT_EDT().Unload();
        BsyCtr = 1;  // no set-up warning of the stations window
        if (STC_CTR().IsLoaded()) STC_CTR().Unload();
        BsyCtr = 0;
        if (results_.IsLoaded()) results_.Unload();
        KVR_CTR().Unload();
        KVR_SCR().Unload();
        KVR_LOD().Unload();
    }

    // Contest 7 (three stations, two competitors) current, contest 8 (two stations) beside it;
    // or 8 current.
    KvrCtr& Start(int current = 7) {
        home_.WriteIni("ZOM_STP = 1000000\r\nIDX_CNT = " + QByteArray::number(current) +
                       " \r\n");
        test::TempDatabase::MakeTables(home_.file(QStringLiteral("DATA")), [] {
            Contest(7, "Spring Cup", "S6A", "14.05.2005");
            test::InsertStations(7, 3);
            test::InsertCompetitors(7, 2);
            Contest(8, "Other", "X", "20.06.2006");
            test::InsertStations(8, 2);
        });
        KvrCtr& bar = KVR_CTR();
        bar.KvrCtrLodForm();
        uitest::Settle();
        rec_.messages.clear();
        rec_.barTexts.clear();
        return bar;
    }
    QByteArray Monitor() { return test::readBytes(home_.file(QStringLiteral("KVR.MNT"))); }

    // Runs the bar's key; `inside` acts in the modal window once it is up.
    void FromBar(KvrCtr& bar, int keyCode, ui::Form& window, const std::function<void()>& inside) {
        bool up = false;
        wintest::WhileModal(
            window, [&] { uitest::Key(bar, keyCode); },
            [&] {
                up = window.IsLoaded();
                inside();
            });
        uitest::Settle();
        EXPECT_TRUE(up);
    }

    test::ProgramHome home_;
    test::Recorder rec_;
    QString answer_ = QStringLiteral("-");
    ui::Form results_;
};

TEST_F(ContestsFromTheBar, TheContestChosenInTheListIsLoaded) {
    KvrCtr& bar = Start();
    ASSERT_EQ(IdxCnt, 7);
    ASSERT_EQ(LstStcCtr.NbrRec, 3);
    ASSERT_TRUE(IsWorkWindowOpen(wrk::Stations));
    ASSERT_EQ(Monitor(), QByteArray(" 7 \r\n"));
    // Esc: the current contest stays, nothing is loaded again.
    FromBar(bar, key::Delete, CNT_LST(), [] { uitest::Key(CNT_LST(), key::Escape); });
    EXPECT_EQ(IdxCnt, 7);
    EXPECT_TRUE(rec_.barTexts.isEmpty());
    EXPECT_EQ(bar.CtrImg[21].Top(), 0);
    // Enter on the other line: the bar loads it.
    FromBar(bar, key::Delete, CNT_LST(), [] {
        CntLst& l = CNT_LST();
        ASSERT_EQ(l.lst.IdxSel, 1);
        uitest::Key(l, key::Down);
        uitest::Key(l, key::Return);
    });
    EXPECT_FALSE(CNT_LST().IsLoaded());
    EXPECT_TRUE(rec_.messages.isEmpty()) << qPrintable(rec_.messages.join("\n"));
    EXPECT_EQ(IdxCnt, 8);
    EXPECT_EQ(TtlCnt, "Other - X");
    EXPECT_EQ(rec_.barTexts.value(rec_.barTexts.size() - 1), "KVR - Other - X");
    EXPECT_EQ(LstStcCtr.NbrRec, 2);
    EXPECT_EQ(LstCmpCtr.NbrRec, 0);
    EXPECT_EQ(Monitor(), QByteArray(" 8 \r\n"));
    EXPECT_TRUE(IsWorkWindowOpen(wrk::Results));
    EXPECT_TRUE(bar.CtrPct.Enabled());
    EXPECT_EQ(bar.CtrImg[21].Top(), 0);
    EXPECT_EQ(bar.GetMousePointer(), ui::MousePointer::Default);
}

TEST_F(ContestsFromTheBar, AnImportThatReplacedTheCurrentContestLoadsItAgain) {
    KvrCtr& bar = Start();
    CntLstCalls().importWindow = [] {
        ObjDbs->Execute(QStringLiteral("UPDATE kvr_cnt SET titel = 'Replaced' WHERE cnt_index = 7"));
        IdxImp = 7;
    };
    FromBar(bar, key::Delete, CNT_LST(), [] {
        CntLst& l = CNT_LST();
        uitest::Click(l.icons.WrkCtrImg[12].Widget(), 150, 150);
    });
    EXPECT_FALSE(CNT_LST().IsLoaded());
    EXPECT_EQ(IdxCnt, 7);
    EXPECT_EQ(TtlCnt, "Replaced - S6A");
    EXPECT_EQ(rec_.barTexts.value(rec_.barTexts.size() - 1), "KVR - Replaced - S6A");
    EXPECT_EQ(LstStcCtr.NbrRec, 3);
    EXPECT_EQ(LstCmpCtr.NbrRec, 2);
    EXPECT_TRUE(bar.CtrPct.Enabled());
}

TEST_F(ContestsFromTheBar, AfterTheCurrentContestWasDeletedNothingIsLoaded) {
    KvrCtr& bar = Start();
    answer_ = "+";
    FromBar(bar, key::Delete, CNT_LST(), [] {
        CntLst& l = CNT_LST();
        ASSERT_EQ(l.ContestOf(l.lst.IdxSel), 7);
        uitest::Key(l, key::Delete);
        uitest::Settle();
        EXPECT_EQ(l.lst.NbrRec, 1);
        uitest::Key(l, key::Escape);
    });
    EXPECT_EQ(IdxCnt, 0);
    EXPECT_EQ(TtlCnt, kNoContest);
    EXPECT_EQ(rec_.barTexts, QStringList{QStringLiteral("KVR - ") + kNoContest});
    EXPECT_FALSE(IsWorkWindowOpen(wrk::Stations));
    EXPECT_FALSE(IsWorkWindowOpen(wrk::Results));
    EXPECT_EQ(bar.CtrImg[1].Top(), 0) << "the stations window's icon back to normal";
    EXPECT_EQ(Monitor(), QByteArray(" 7 \r\n"));
    // The commands that need a contest say there is none.
    uitest::Key(bar, key::Return);
    uitest::Settle();
    EXPECT_EQ(rec_.messages, QStringList{"- No Contest Loaded -"});
}

// The deleted current contest was the largest: an import gives its index to the new contest,
// which the bar must load although the index is the one it had before the list.
TEST_F(ContestsFromTheBar, AContestImportedUnderTheDeletedCurrentIndexIsLoaded) {
    KvrCtr& bar = Start(8);
    ASSERT_EQ(TtlCnt, "Other - X");
    answer_ = "+";
    CntLstCalls().importWindow = [] {
        Contest(8, "Imported", "S1A", "01.01.2008");
        test::InsertStations(8, 4);
        IdxImp = 8;
    };
    FromBar(bar, key::Delete, CNT_LST(), [] {
        CntLst& l = CNT_LST();
        ASSERT_EQ(l.ContestOf(l.lst.IdxSel), 8);
        uitest::Key(l, key::Delete);
        uitest::Settle();
        ASSERT_EQ(IdxCnt, 0);
        uitest::Click(l.icons.WrkCtrImg[12].Widget(), 150, 150);
        uitest::Settle();
        ASSERT_TRUE(l.IsLoaded());
        ASSERT_EQ(l.ContestOf(l.lst.IdxSel), 8);
        uitest::Key(l, key::Return);
    });
    EXPECT_EQ(IdxCnt, 8);
    EXPECT_EQ(TtlCnt, "Imported - S1A");
    EXPECT_EQ(rec_.barTexts.value(rec_.barTexts.size() - 1), "KVR - Imported - S1A");
    EXPECT_EQ(LstStcCtr.NbrRec, 4);
    EXPECT_TRUE(IsWorkWindowOpen(wrk::Results));
    EXPECT_EQ(Monitor(), QByteArray(" 8 \r\n"));
    EXPECT_TRUE(bar.CtrPct.Enabled());
}

TEST_F(ContestsFromTheBar, ANewContestGetsEmptyWorkWindows) {
    KvrCtr& bar = Start();
    ASSERT_TRUE(IsWorkWindowOpen(wrk::Stations));
    FromBar(bar, key::Insert, CNT_EDT(), [] {
        CntEdt& e = CNT_EDT();
        uitest::Type(e, "New Cup");
        e.InpTxt[3].SetFocus();
        uitest::Settle();
        uitest::Type(e, "01.07.2007");
        e.InpTxt[4].SetFocus();
        uitest::Settle();
        uitest::Type(e, "S1B");
        uitest::Key(e, key::Return);
    });
    EXPECT_FALSE(CNT_EDT().IsLoaded());
    EXPECT_TRUE(rec_.messages.isEmpty()) << qPrintable(rec_.messages.join("\n"));
    EXPECT_EQ(IdxCnt, 9);
    EXPECT_EQ(TtlCnt, "New Cup - S1B");
    EXPECT_EQ(rec_.barTexts, QStringList{"KVR - New Cup - S1B"});
    for (WrkLst* l : {&LstStcCtr, &LstCmpCtr, &LstMsrCtr, &LstClcCtr}) {
        EXPECT_EQ(l->NbrRec, 0);
        EXPECT_EQ(l->IdxSel, 0);
    }
    EXPECT_FALSE(IsWorkWindowOpen(wrk::Stations));
    EXPECT_EQ(bar.CtrImg[1].Top(), 0);
    EXPECT_TRUE(IsWorkWindowOpen(wrk::Results));
    EXPECT_EQ(bar.CtrImg[23].Top(), 0);
    // Not loaded through the contest loader: the monitor still names the contest before.
    EXPECT_EQ(Monitor(), QByteArray(" 7 \r\n"));
    // The new contest is the current one: the editor shows it.
    FromBar(bar, key::Return, CNT_EDT(), [] {
        EXPECT_EQ(CNT_EDT().Text(1), "New Cup");
        EXPECT_EQ(CNT_EDT().Text(3), "01.07.2007");
        uitest::Key(CNT_EDT(), key::Escape);
    });
}

TEST_F(ContestsFromTheBar, AChangedContestShowsItsTitleInTheBar) {
    KvrCtr& bar = Start();
    FromBar(bar, key::Return, CNT_EDT(), [] {
        CntEdt& e = CNT_EDT();
        ASSERT_EQ(e.Text(1), "Spring Cup");
        e.InpTxt[1].SetSelStart(0);
        e.InpTxt[1].SetSelLength(int(e.Text(1).size()));
        uitest::Type(e, "Autumn Cup");
        uitest::Key(e, key::Return);
    });
    EXPECT_FALSE(CNT_EDT().IsLoaded());
    EXPECT_EQ(IdxCnt, 7);
    EXPECT_EQ(TtlCnt, "Autumn Cup - S6A");
    EXPECT_EQ(rec_.barTexts, QStringList{"KVR - Autumn Cup - S6A"});
    EXPECT_EQ(bar.InfPnlPct().ForeColor(), 0xFF0000u);
    EXPECT_EQ(LstStcCtr.NbrRec, 3) << "the work windows stay as they were";
    EXPECT_TRUE(IsWorkWindowOpen(wrk::Stations));
    EXPECT_EQ(bar.CtrImg[22].Top(), 0);
}

}  // namespace
