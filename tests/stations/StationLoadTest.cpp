/*
 * Checks how StcCtrLodList turns kvr_stc rows into the lines of LstStcCtr, the per-station arrays
 * and the computed geometry. Each test inserts rows into a temporary database, sets IdxCnt to the
 * contest wanted and then loads. Results arrive in globals, so the expectations read those rather
 * than a return value.
 */
#include "common/TempDatabase.h"
#include "core/Globals.h"
#include "stations/StationArrays.h"
#include "stations/StationList.h"

#include <gtest/gtest.h>

using namespace kvr;
using kvr::db::Value;

namespace {

void station(int cnt, int idx, const Value& typ, int hrzRct, float hrzPrc, int vtcRct,
             float vtcPrc, float lft, float rgt, float vtc, int dst) {
    test::TempDatabase::insert(QStringLiteral("kvr_stc"),
                               {{"cnt_index", cnt}, {"stc_index", idx}, {"stc_typ", typ},
                                {"hrz_rct", hrzRct}, {"hrz_prc", hrzPrc}, {"vtc_rct", vtcRct},
                                {"vtc_prc", vtcPrc}, {"lft_stc", lft}, {"rgt_stc", rgt},
                                {"vtc_lnc", vtc}, {"dst_lnc", dst}});
}

// Ends each field with the character whose code is its position, 1 to 10. Fields missing from the
// list become empty but keep their separator.
QString line(const QStringList& fields) {
    QString s;
    for (int k = 1; k <= 10; ++k) s += fields.value(k - 1) + QChar(char16_t(k));
    return s;
}

// The loader writes globals that outlive a test, so each test starts from reset ones and its own
// database.
class StationLoad : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ResetStationArrays();
        db_ = std::make_unique<test::TempDatabase>();
    }
    void TearDown() override { db_.reset(); }
    std::unique_ptr<test::TempDatabase> db_;
};

}  // namespace

TEST_F(StationLoad, RingFromTheTable) {
    for (int i : {3, 1, 4, 2})
        station(2, i, "THEO 010", 90, 0.05f, 100, 0.29f, 45, -45, -0.5f, 100);
    station(3, 1, "OTHER", 100, 1, 100, 1, 10, -10, 0, 50);
    station(0, 5, "FREED", 100, 1, 100, 1, 10, -10, 0, 50);
    IdxCnt = 2;
    ErrCls = 9;
    StcCtrLodList();

    ASSERT_EQ(LstStcCtr.NbrRec, 4);
    EXPECT_EQ(LstStcCtr.IdxSel, 1);
    EXPECT_EQ(LstStcCtr.IdxTop, 0);
    EXPECT_EQ(ErrCls, 0);
    EXPECT_FALSE(ObjRst);
    EXPECT_EQ(LstStcCtr.TxtRec[1], line({"01", "THEO 010", "90", "0.05", "100", "0.29", "45.00",
                                         "-45.00", "-.50", "100.00"}));
    EXPECT_EQ(LstStcCtr.TxtRec[4].left(3), QStringLiteral("04") + QChar(char16_t(1)));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(HrzRct[i], 90);
        EXPECT_EQ(VtcRct[i], 100);
        EXPECT_EQ(HrzPrc[i], 0.05f);
        EXPECT_EQ(VtcPrc[i], 0.29f);
        EXPECT_EQ(LftStc[i], 45.0f);
        EXPECT_EQ(RgtStc[i], -45.0f);
        EXPECT_EQ(VtcLnc[i], -0.5f);
        EXPECT_EQ(DstLnc[i], 100);
    }
    // The geometry was computed.
    EXPECT_EQ(NbrDuo, 6);
    EXPECT_NEAR(XxxStc[2], 100, 1e-9);
    EXPECT_EQ(DbtStc, QString());

    // Lines hold finished text, so a new language needs another load to change the decimal sign.
    LngKvr = QStringLiteral("GER");
    StcCtrLodList();
    EXPECT_EQ(LstStcCtr.TxtRec[1], line({"01", "THEO 010", "90", "0,05", "100", "0,29", "45,00",
                                         "-45,00", "-,50", "100,00"}));
}

TEST_F(StationLoad, NoStationsAndOneStation) {
    IdxCnt = 2;
    // Stale values that loading an empty contest must clear.
    LstStcCtr.NbrRec = 5;
    LstStcCtr.IdxSel = 3;
    LstStcCtr.IdxTop = 2;
    ErrCls = 4;
    StcCtrLodList();
    EXPECT_EQ(LstStcCtr.NbrRec, 0);
    EXPECT_EQ(LstStcCtr.IdxSel, 0);
    EXPECT_EQ(LstStcCtr.IdxTop, 0);
    EXPECT_EQ(ErrCls, 0);
    EXPECT_FALSE(ObjRst);

    // One station: the computed values keep what they held.
    station(2, 1, Value(), 90, 0.1f, 90, 0.1f, 45, -45, 0, 100);
    // Markers: a single station forms no pair, and NbrDuo stays 3 instead of dropping to 0.
    XxxStc[1] = 42;
    HrzDst[1] = 7;
    NbrDuo = 3;
    StcCtrLodList();
    EXPECT_EQ(LstStcCtr.NbrRec, 1);
    EXPECT_EQ(LstStcCtr.IdxSel, 1);
    EXPECT_EQ(XxxStc[1], 42);
    EXPECT_EQ(HrzDst[1], 7);
    EXPECT_EQ(NbrDuo, 3);
    // Seven characters cover "01", an empty type from the null value, "90" and their three
    // separators: 2 + 0 + 2 + 3.
    EXPECT_EQ(LstStcCtr.TxtRec[1].left(7), line({"01", "", "90"}).left(7));
}

TEST_F(StationLoad, AtMost99Stations) {
    ObjDbs->BeginTrans();
    for (int i = 1; i <= 101; ++i) {
        station(1, i, "T", 90, 0.1f, 90, 0.1f, 88, -88, 0, 500);
    }
    ObjDbs->CommitTrans();
    IdxCnt = 1;
    StcCtrLodList();
    EXPECT_EQ(LstStcCtr.NbrRec, 99);
    // Each pair counts once, giving 4851; stations 100 and 101 add none.
    EXPECT_EQ(NbrDuo, 99 * 98 / 2);
    EXPECT_EQ(LstStcCtr.TxtRec[99].left(2), "99");
}
