/*
 * Drives LodContest end to end against a temporary database and checks the globals, lists, window
 * calls and hand-over file it leaves behind. Each test inserts rows, puts a contest number in
 * IdxCnt, calls LodContest and reads the results back. The fixture replaces the window hooks with
 * recorders that share one log with an event filter on the load message, so a single list
 * comparison also proves the order of calls. Since the load works on globals, several tests first
 * seed them with odd values to tell a kept value from a written one.
 */
#include "common/TempDatabase.h"
#include "common/TestUtil.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/Messages.h"
#include "kvrad/ContestLoad.h"
#include "kvrad/KvrLod.h"
#include "platform/ui/Host.h"
#include "results/CompetitorArrays.h"
#include "stations/StationArrays.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kvr;
using kvr::db::Value;

namespace {

// The fixture divides these by 15 for the host, giving 1024 by 768. Expected camera values are
// fractions of them: 2.0 * 15360 = 30720 and 0.4 * 11520 = 4608.
constexpr int32_t ScreenW = 15360, ScreenH = 11520;

// Inserts a contest row with sound defaults, so a test names just the columns it cares about. The
// default observer (2000, 300, 100) and focal width are large enough to avoid the camera
// fallbacks.
void contest(int idx, const Value& titel, const Value& category,
             std::vector<std::pair<QString, Value>> more = {}) {
    std::vector<std::pair<QString, Value>> v = {{"cnt_index", idx},
                                                {"titel", titel},
                                                {"location", "Field"},
                                                {"category", category},
                                                {"hrz_err", 3},
                                                {"vtc_err", 4},
                                                {"min_duo", 2},
                                                {"nbr_ign", 5},
                                                {"hgh_err", 10},
                                                {"xxx_obs", 2000},
                                                {"zzz_obs", 100},
                                                {"yyy_obs", 300},
                                                {"wdt_foc", 2.0f},
                                                {"lft_scc", 0.5f},
                                                {"top_scc", 0.4f}};
    // Overrides replace a default with the same column name. A name missing from the defaults is
    // dropped silently, so a new column has to be added to the list above first.
    for (auto& [c, val] : more)
        for (auto& [c0, v0] : v)
            if (c0 == c) v0 = val;
    test::TempDatabase::insert(QStringLiteral("kvr_cnt"), v);
}

// Inserts stations 1 to n with identical values, except that station 4 takes rgt4 as its
// right-hand value. With n below 4 that argument has no effect.
void ringStations(int cnt, int n, float rgt4 = -45) {
    for (int i = 1; i <= n; ++i)
        test::TempDatabase::insert(QStringLiteral("kvr_stc"),
                                   {{"cnt_index", cnt}, {"stc_index", i}, {"stc_typ", "T"},
                                    {"hrz_rct", 90}, {"hrz_prc", 0.1f}, {"vtc_rct", 90},
                                    {"vtc_prc", 0.1f}, {"lft_stc", 45.0f},
                                    {"rgt_stc", i == 4 ? rgt4 : -45.0f}, {"vtc_lnc", 0.0f},
                                    {"dst_lnc", 100}});
}

void competitor(int cnt, int cmp) {
    test::TempDatabase::insert(QStringLiteral("kvr_cmp"),
                               {{"cnt_index", cnt}, {"cmp_index", cmp}, {"name", "N"},
                                {"result", 0}, {"place", 0}});
}

// Writes down when the load message comes into view and goes.
struct ShownLog : QObject {
    // Borrowed, not owned: the list must outlive the filter.
    QStringList* log;
    explicit ShownLog(QStringList* l) : log(l) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) *log << "show";
        if (e->type() == QEvent::Hide) *log << "unload";
        // Returning false passes the event on, so the widget still shows and hides as usual.
        return false;
    }
};

class ContestLoad : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Host::Get().SetScreenSize(ScreenW / 15, ScreenH / 15);
        ResetGlobals(ScreenW, ScreenH);
        // Points the hand-over file at a temporary directory, so each test starts without KVR.MNT.
        HomKvr = home_.path();
        db_ = std::make_unique<test::TempDatabase>();
        KVR_LOD().Widget()->installEventFilter(&shown_);
        KitSlots& kit = KitCalls();
        kit.setBarInfoInk = [this](ui::Color ink) {
            log_ << QStringLiteral("ink %1").arg(ink, 0, 16);
        };
        // The work windows are numbered from 1, and the logged number is the index into kit.work.
        for (int k = 1; k <= 4; ++k)
            kit.work[size_t(k)].unload = [this, k] { log_ << QStringLiteral("close %1").arg(k); };
        kit.work[3].refresh = [this] { log_ << "flights"; };
        kit.work[4].refresh = [this] { log_ << "calculations"; };
        kit.writeBarInfo = [this](const QString& t) { log_ << "bar " + t; };
        // Stands in for the message box: it keeps the text and empties TxtMsg, so text still in
        // TxtMsg after a load was set but not shown.
        kit.showMessage = [this] {
            messages_ << TxtMsg;
            TxtMsg.clear();
        };
    }
    void TearDown() override {
        // The filter goes first so that the hide caused by Unload is not logged.
        KVR_LOD().Widget()->removeEventFilter(&shown_);
        KVR_LOD().Unload();
        db_.reset();
    }
    QString mntPath() const { return QDir(home_.path()).filePath(QStringLiteral("KVR.MNT")); }

    QTemporaryDir home_;
    std::unique_ptr<test::TempDatabase> db_;
    QStringList log_, messages_;
    // Declared after log_, so it is destroyed before the list it points to.
    ShownLog shown_{&log_};
};

}  // namespace

TEST_F(ContestLoad, LoadsTheContestAndHandsItToTheMonitor) {
    // Contest 11 and its three stations are decoys: a load that ignored the contest number would
    // take the wrong title or count 7 stations instead of 4.
    contest(11, "Other", "X");
    contest(12, "Spring Cup", "S6A");
    ringStations(12, 4);
    ringStations(11, 3);
    competitor(12, 7);
    competitor(12, 3);
    IdxCnt = 12;
    OpnWrk = QStringLiteral("**** ");
    LodContest();

    EXPECT_EQ(TtlCnt, "Spring Cup - S6A");
    EXPECT_EQ(HrzErr, 3);
    EXPECT_EQ(VtcErr, 4);
    EXPECT_EQ(MinDuo, 2);
    EXPECT_EQ(NbrIgn, 5);
    EXPECT_EQ(HghErr, 10);
    EXPECT_EQ(XxxObsCnt, 2000);
    EXPECT_EQ(ZzzObsCnt, 100);
    EXPECT_EQ(YyyObsCnt, 300);
    // Fractions of the screen become screen units: 2.0 * 15360, 0.5 * 15360 and 0.4 * 11520.
    EXPECT_EQ(WdtFocCnt, 30720);
    EXPECT_EQ(LftSccCnt, 7680);
    EXPECT_EQ(TopSccCnt, 4608);
    EXPECT_EQ(LstStcCtr.NbrRec, 4);
    EXPECT_EQ(LstCmpCtr.NbrRec, 2);
    EXPECT_EQ(LstCmpCtr.IdxSel, 1);
    EXPECT_EQ(IdxFly, 1);
    EXPECT_EQ(IdxCnt, 12);
    EXPECT_EQ(OpnWrk, "**** ");
    // The message is up before anything else happens and goes last, after both windows have been
    // refreshed.
    EXPECT_EQ(log_, QStringList({"show", "ink ff0000", "bar KVR - Spring Cup - S6A", "flights",
                                 "calculations", "unload"}));
    EXPECT_TRUE(messages_.isEmpty());
    // The bytes spell the contest number 12 with a space on either side, then carriage return and
    // line feed.
    EXPECT_EQ(test::readBytes(mntPath()), QByteArray("\x20\x31\x32\x20\x0D\x0A"));
    EXPECT_FALSE(ObjRst);
    EXPECT_FALSE(ObjRst2);
}

TEST_F(ContestLoad, HandOverFileBytes) {
    contest(3, "C", "K");
    IdxCnt = 3;
    // The old content is longer than the new, so leftover bytes would show if the file were
    // overwritten without being truncated.
    test::writeBytes(mntPath(), "  17 \r\n old content\r\n");
    LodContest();
    EXPECT_EQ(test::readBytes(mntPath()), QByteArray("\x20\x33\x20\x0D\x0A"));
}

TEST_F(ContestLoad, CameraFallBacksAndNullColumns) {
    const Value null;
    // Expected values after the load; note that the columns are listed x, z, y but the results x,
    // y, z. In the first case 1.0 * 15360 = 15360 is under 20000 and becomes 23040, which is 1.5
    // screen widths, while the zero centres become 0.6 of the width and height: 9216 and 6912. In
    // the third, 1.25 gives 19200, also under the limit.
    struct Case {
        std::vector<std::pair<QString, Value>> cols;
        double x, y, z;
        int32_t wdt, lft, top;
    } cases[] = {
        // Observer 1000 m away; focal width below 20000; centres 0.
        {{{"xxx_obs", 1000}, {"zzz_obs", 0}, {"yyy_obs", 0}, {"wdt_foc", 1.0f},
          {"lft_scc", 0.0f}, {"top_scc", 0.0f}},
         1500, 1077, 1400, 23040, 9216, 6912},
        // 1499.77 m rounds to 1500: kept.
        {{{"xxx_obs", 1060}, {"zzz_obs", 1061}, {"yyy_obs", 0}},
         1060, 0, 1061, 30720, 7680, 4608},
        // 1499.37 m rounds to 1499: replaced.
        {{{"xxx_obs", 1060}, {"zzz_obs", 1060}, {"yyy_obs", 30}, {"wdt_foc", 1.25f}},
         1500, 1077, 1400, 23040, 7680, 4608},
        // Null camera columns keep the camera of the contest loaded before.
        {{{"xxx_obs", null}, {"zzz_obs", null}, {"yyy_obs", null}, {"wdt_foc", null},
          {"lft_scc", null}, {"top_scc", null}},
         2100, 2200, 2300, 40000, 5000, 6000},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        const auto& c = cases[k];
        // Retires the rows of earlier rounds, leaving the new contest as the one row with a live
        // number.
        ObjDbs->Execute(QStringLiteral("UPDATE kvr_cnt SET cnt_index = 0"));
        contest(20 + int(k), "T", "C", c.cols);
        IdxCnt = 20 + int(k);
        // Seeds that differ from every default and fallback, so the null case can pass only if the
        // load leaves them alone.
        XxxObsCnt = 2100;
        YyyObsCnt = 2200;
        ZzzObsCnt = 2300;
        WdtFocCnt = 40000;
        LftSccCnt = 5000;
        TopSccCnt = 6000;
        LodContest();
        EXPECT_EQ(XxxObsCnt, c.x);
        EXPECT_EQ(YyyObsCnt, c.y);
        EXPECT_EQ(ZzzObsCnt, c.z);
        EXPECT_EQ(WdtFocCnt, c.wdt);
        EXPECT_EQ(LftSccCnt, c.lft);
        EXPECT_EQ(TopSccCnt, c.top);
    }
}

TEST_F(ContestLoad, NullColumnsKeepTheirGlobals) {
    const Value null;
    // A null title keeps the old title but the category is still appended, giving "Before - S6A".
    // Contest 6 covers the reverse: with a null category there is no trailing dash.
    contest(5, null, "S6A",
            {{"hrz_err", null}, {"vtc_err", null}, {"min_duo", null}, {"nbr_ign", null},
             {"hgh_err", null}});
    contest(6, "Only Title", null);
    TtlCnt = QStringLiteral("Before");
    HrzErr = 11;
    VtcErr = 12;
    MinDuo = 13;
    NbrIgn = 14;
    HghErr = 15;
    IdxCnt = 5;
    LodContest();
    EXPECT_EQ(TtlCnt, "Before - S6A");
    EXPECT_EQ(HrzErr, 11);
    EXPECT_EQ(VtcErr, 12);
    EXPECT_EQ(MinDuo, 13);
    EXPECT_EQ(NbrIgn, 14);
    EXPECT_EQ(HghErr, 15);
    IdxCnt = 6;
    LodContest();
    EXPECT_EQ(TtlCnt, "Only Title");
    // Contest 6 has a real value here, so the 11 kept by the first load is now replaced.
    EXPECT_EQ(HrzErr, 3);
}

TEST_F(ContestLoad, AMissingContestRowLeavesNoContest) {
    contest(4, "Live", "C");
    contest(7, "Freed", "C");
    ringStations(7, 4);
    competitor(7, 1);
    // The contest row is freed by setting its number to 0, while its stations and competitor stay.
    // They must not be picked up when 7 is asked for.
    ObjDbs->Execute(QStringLiteral("UPDATE kvr_cnt SET cnt_index = 0 WHERE cnt_index = 7"));
    test::writeBytes(mntPath(), " 7 \r\n");

    // A freed number, one never used, a negative one, and 0, which does match the freed row but
    // must still count as no contest.
    for (int idx : {7, 99, -3, 0}) {
        SCOPED_TRACE(idx);
        log_.clear();
        // Non-zero seeds show that the load itself empties all four lists.
        for (WrkLst* l : {&LstStcCtr, &LstCmpCtr, &LstMsrCtr, &LstClcCtr}) {
            l->NbrRec = 5;
            l->IdxSel = 2;
        }
        OpnWrk = QStringLiteral("**** ");
        TtlCnt = QStringLiteral("Previous - C");
        IdxCnt = idx;
        LodContest();
        EXPECT_EQ(IdxCnt, 0);
        EXPECT_EQ(TtlCnt, "No Contest Loaded - Use List of Contests to Load ContestData");
        for (WrkLst* l : {&LstStcCtr, &LstCmpCtr, &LstMsrCtr, &LstClcCtr}) {
            EXPECT_EQ(l->NbrRec, 0);
            EXPECT_EQ(l->IdxSel, 0);
        }
        EXPECT_EQ(OpnWrk, "     ");
        EXPECT_EQ(log_, QStringList({"show", "close 4", "close 3", "close 2", "close 1",
                                     "ink ff0000",
                                     "bar KVR - No Contest Loaded - Use List of Contests to Load "
                                     "ContestData",
                                     "unload"}));
        EXPECT_TRUE(messages_.isEmpty());
        // With no contest found, the hand-over file keeps its earlier content.
        EXPECT_EQ(test::readBytes(mntPath()), QByteArray(" 7 \r\n"));
    }
}

TEST_F(ContestLoad, TheSetUpCheckDecidesAboutFlightsAndCalculations) {
    contest(1, "Sound", "C");
    ringStations(1, 4);
    competitor(1, 1);
    contest(2, "Doubtful", "C");
    // Station 4 gets -60 instead of -45, which is enough for the geometry check to doubt the
    // set-up.
    ringStations(2, 4, -60);
    competitor(2, 1);
    contest(3, "One Station", "C");
    ringStations(3, 1);
    competitor(3, 1);
    contest(4, "No Competitor", "C");
    ringStations(4, 4);
    struct { int idx; bool kept; } cases[] = {{1, true}, {2, false}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idx);
        log_.clear();
        OpnWrk = QStringLiteral("**** ");
        IdxCnt = c.idx;
        LodContest();
        EXPECT_EQ(IdxCnt, c.idx);
        EXPECT_EQ(TxtMsg, QString());
        EXPECT_TRUE(messages_.isEmpty());
        if (c.kept) {
            EXPECT_EQ(OpnWrk, "**** ");
            // The first three entries are the show, ink and bar steps, common to all four cases.
            EXPECT_EQ(log_.mid(3), QStringList({"flights", "calculations", "unload"}));
        } else {
            EXPECT_EQ(OpnWrk, "**   ");
            // Windows 3 and 4 close after the message has gone, and their two marks in OpnWrk are
            // blanked; the first two stay.
            EXPECT_EQ(log_.mid(3), QStringList({"unload", "close 3", "close 4"}));
        }
    }
    // The warning was found, and dropped: the geometry's finding is still there.
    IdxCnt = 2;
    // The last case loaded contest 4, so contest 2 is loaded again before its finding is read.
    LodContest();
    EXPECT_EQ(DbtStc, " 1,");
}

TEST_F(ContestLoad, ReadFailures) {
    contest(1, "First", "C");
    ringStations(1, 4);
    competitor(1, 1);
    IdxCnt = 1;
    LodContest();
    // A good first load gives the failing ones a known state to keep or to lose.
    ASSERT_EQ(TtlCnt, "First - C");
    contest(2, "Second", "D");
    ringStations(2, 4);

    // The contest row cannot be read: nothing changes.
    const QString cnt = QDir(db_->path()).filePath(QStringLiteral("KVR_CNT.DBF"));
    const QByteArray cntBytes = test::readBytes(cnt);
    // Filler in place of the table makes reading the contest row fail.
    test::writeBytes(cnt, QByteArray(600, 'x'));
    log_.clear();
    IdxCnt = 2;
    OpnWrk = QStringLiteral("**** ");
    LodContest();
    // Stops the test here if no message came, since the next lines index the list.
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("Error while loading contest data ("))
        << qPrintable(messages_[0]);
    EXPECT_TRUE(messages_[0].endsWith(").")) << qPrintable(messages_[0]);
    // The fixed text before and after takes 34 + 2 = 36 characters, so a longer message has a
    // reason between the brackets.
    EXPECT_GT(messages_[0].size(), 36);
    EXPECT_EQ(TtlCnt, "First - C");
    EXPECT_EQ(LstCmpCtr.NbrRec, 1);
    EXPECT_EQ(OpnWrk, "**** ");
    EXPECT_EQ(log_, QStringList({"show", "unload"}));
    EXPECT_EQ(test::readBytes(mntPath()), QByteArray(" 1 \r\n"));
    EXPECT_FALSE(ObjRst);

    // The competitors cannot be read after the stations were: no contest is left loaded.
    test::writeBytes(cnt, cntBytes);
    test::writeBytes(QDir(db_->path()).filePath(QStringLiteral("KVR_CMP.DBF")),
                     QByteArray(600, 'x'));
    messages_.clear();
    log_.clear();
    IdxCnt = 2;
    LodContest();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("Error while loading contest data ("))
        << qPrintable(messages_[0]);
    // Unlike the earlier failure, this one comes after data has been replaced, so the old contest
    // cannot be kept and everything is emptied.
    EXPECT_EQ(IdxCnt, 0);
    EXPECT_EQ(TtlCnt, "No Contest Loaded - Use List of Contests to Load ContestData");
    EXPECT_EQ(LstStcCtr.NbrRec, 0);
    EXPECT_EQ(LstCmpCtr.NbrRec, 0);
    EXPECT_EQ(OpnWrk, "     ");
    EXPECT_EQ(log_.last(), "unload");
    EXPECT_FALSE(ObjRst);
    EXPECT_FALSE(ObjRst2);
}

TEST_F(ContestLoad, UnwritableHandOverFileDoesNotStopTheLoad) {
    contest(8, "Cup", "C");
    ringStations(8, 4);
    competitor(8, 1);
    // The parent directory does not exist, so the file cannot be created there.
    HomKvr = QDir(home_.path()).filePath(QStringLiteral("missing/deeper"));
    IdxCnt = 8;
    LodContest();
    EXPECT_EQ(TtlCnt, "Cup - C");
    EXPECT_EQ(LstStcCtr.NbrRec, 4);
    EXPECT_EQ(LstCmpCtr.NbrRec, 1);
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(log_.last(), "unload");
}

TEST_F(ContestLoad, CameraScaledToTheProgramScreen) {
    // ResetGlobals was given 15360 by 11520, but the load goes by the host: 800 * 15 = 12000 and
    // 600 * 15 = 9000. Hence 2.0 * 12000 = 24000, 0.5 * 12000 = 6000 and 0.25 * 9000 = 2250.
    ui::Host::Get().SetScreenSize(800, 600);  // the program's screen counts
    contest(9, "Cup", "C", {{"wdt_foc", 2.0f}, {"lft_scc", 0.5f}, {"top_scc", 0.25f}});
    IdxCnt = 9;
    LodContest();
    EXPECT_EQ(WdtFocCnt, 24000);
    EXPECT_EQ(LftSccCnt, 6000);
    EXPECT_EQ(TopSccCnt, 2250);
}
