// P in the site view: the page of the launching site with the contest's header and the bottom
// line of its director and jury president, in English and German.
#include "views3d/StcShw.h"

#include "common/ModalSteps.h"
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/WindowTesting.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "results_list/ListPages.h"
#include "stations/StationArrays.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvr {
namespace {

// Prints the site view into a PDF in a temporary directory and reads the page back as phrases with
// positions. The fixture fills the globals the view draws from, the contest row and three
// stations, and routes the printer to the file. The one test prints three times on the same loaded
// view, so its order matters: English gives page 1, German page 2, and the print without a
// database must add none.
class SitePrint : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        db_ = std::make_unique<test::TempDatabase>();
        test::TempDatabase::insert(QStringLiteral("kvr_cnt"),
                                   {{QStringLiteral("cnt_index"), 1},
                                    {QStringLiteral("titel"), QStringLiteral("Cup")},
                                    {QStringLiteral("date"), QDate(2026, 5, 17)},
                                    {QStringLiteral("director"), QStringLiteral("Dora")},
                                    {QStringLiteral("jury"), QStringLiteral("Jan")}});
        IdxCnt = 1;
        LstStcCtr.NbrRec = 3;
        // Element 0 is padding, as stations count from 1. The three stand on a circle of 500
        // around the origin, 120 degrees apart, so each pair is 866 apart: stations 2 and 3 at z
        // 433 and -433, for example.
        const double xs[4] = {0, 500, -250, -250}, zs[4] = {0, 0, 433, -433};
        for (int i = 1; i <= 3; ++i) {
            XxxStc[i] = XxxChk[i] = xs[i];
            ZzzStc[i] = ZzzChk[i] = zs[i];
            DstLnc[i] = 500;
            DstNbr[1][i] = DstNbr[2][i] = 866;
        }
        StpIst = 10;
        test::SteppingClock(1.0);
        pdf = dir.filePath(QStringLiteral("site.pdf"));
        to = std::make_unique<test::PrintTo>(pdf);
    }
    void TearDown() override {
        if (STC_SHW().IsLoaded()) STC_SHW().Unload();
        to.reset();
    }
    std::unique_ptr<test::TempDatabase> db_;
    QTemporaryDir dir;
    QString pdf;
    std::unique_ptr<test::PrintTo> to;
};

TEST_F(SitePrint, TheSiteOnALandscapePageWithItsDirectorAndJury) {
    ShowSiteView();
    uitest::KeyDown(STC_SHW(), 'P', 0);
    EXPECT_EQ(STC_SHW().NvgMod, nvg::Idle);
    ASSERT_EQ(test::PdfOrientations(pdf), QStringLiteral("L"));
    const auto words = test::PagePhrases(pdf);
    // A contest without a location: ", " and the date.
    EXPECT_EQ(test::Find(words, QStringLiteral(", 17.05.2026")).size(), 1u);
    EXPECT_EQ(test::Find(words, QStringLiteral("Cup")).size(), 1u);
    const auto jury = test::Find(words, QStringLiteral("Jury President: Jan"));
    ASSERT_EQ(jury.size(), 1u);
    // An A4 landscape page is 16838 twips wide, so the phrase has to end near 15638, whatever its
    // length.
    EXPECT_NEAR(jury[0].x1, 16838 - 1200, 40);
    const auto dir = test::Find(words, QStringLiteral("Director of Contest: Dora"));
    ASSERT_EQ(dir.size(), 1u);
    // The director's phrase is placed from the left edge of the jury's, so its end shifts with the
    // length of the jury president's name.
    EXPECT_NEAR(dir[0].x1, jury[0].x0 - 900, 40);
    // German.
    LngKvr = QStringLiteral("GER");
    uitest::KeyDown(STC_SHW(), 'P', 0);
    const auto de = test::PagePhrases(pdf, 2);
    EXPECT_EQ(test::Find(de, QStringLiteral("SportLeiter: Jan")).size(), 1u);
    EXPECT_EQ(test::Find(de, QStringLiteral("WettkampfLeiter: Dora")).size(), 1u);
    // A failed read of the contest: the message while the view still prints, idle after it.
    QStringList messages;
    int mode = -1;
    KitCalls().showMessage = [&] {
        messages << TxtMsg;
        // Noted inside the call, since the mode is back to idle once the key press returns.
        mode = STC_SHW().NvgMod;
    };
    // Taking the database away for this one print makes the contest read fail; it is back before
    // TearDown unloads the view.
    db::DatabasePtr keep = std::move(ObjDbs);
    uitest::KeyDown(STC_SHW(), 'P', 0);
    ObjDbs = std::move(keep);
    EXPECT_EQ(messages, QStringList{QStringLiteral("- Der Drucker reagiert nicht -")});
    EXPECT_EQ(mode, nvg::Printing);
    EXPECT_EQ(STC_SHW().NvgMod, nvg::Idle);
    EXPECT_EQ(test::PdfPages(pdf), 2);
}

}  // namespace
}  // namespace kvr
