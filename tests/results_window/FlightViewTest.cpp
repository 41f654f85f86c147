// The flight view opened from the results window: the nine globals it finds, filled from the
// flight's kvr_fly row (Null keeps a global, a value beyond 32 bits counts as 0), the observer's
// fall-back inside 1500 m and the focal width's and screen centre's fall-backs; a flight row
// that is gone and a table that cannot be read.
#include "ResultsFixture.h"

#include <QFile>

using namespace kvr;
using namespace kvr::resultstest;

namespace {

using Columns = std::vector<std::pair<QString, db::Value>>;

// Competitor `start` with flight 1 at 400 m and its camera columns as given.
void InsertViewedFlight(int start, const Columns& camera) {
    InsertCompetitor(Contest, start, "V", 400, start, {}, false);
    Columns row = {{"cnt_index", Contest}, {"cmp_index", start}, {"fly_index", 1},
                   {"hgh", 400},           {"err", 2},           {"sts", "OK"},
                   {"xxx", 12},            {"zzz", -7}};
    row.insert(row.end(), camera.begin(), camera.end());
    test::TempDatabase::insert(QStringLiteral("kvr_fly"), row);
}

TEST_F(ResultsWindow, TheFlightViewFindsItsGlobals) {
    // The globals as the view shown before left them.
    const Camera before{2000, 900, 1800, 20000, 8000, 6000, 1, 2, 3};
    const Camera fallBack{1500, 1077, 1400, 23040, 9216, 6912, 12, -7, 400};
    const struct {
        const char* what;
        Columns camera;
        Camera seen;
    } cases[] = {
        {"every camera column Null", {}, {2000, 900, 1800, 20000, 8000, 6000, 12, -7, 400}},
        {"a stored camera",
         {{"xxx_obs", 2500}, {"zzz_obs", -1800}, {"yyy_obs", 700}, {"wdt_foc", 0.75f},
          {"lft_scc", 0.5f}, {"top_scc", 0.25f}},
         {2500, 700, -1800, 11520, 7680, 2880, 12, -7, 400}},
        {"the height Null", {{"xxx_obs", 1000}, {"zzz_obs", 1000}},
         {1000, 900, 1000, 20000, 8000, 6000, 12, -7, 400}},
        {"an observer inside the fall-back distance",
         {{"xxx_obs", 1000}, {"zzz_obs", 500}, {"yyy_obs", 300}, {"wdt_foc", 0.5f},
          {"lft_scc", 0.25f}, {"top_scc", 0.5f}},
         {1500, 1077, 1400, 7680, 3840, 5760, 12, -7, 400}},
        {"1499.07 m rounded below 1500", {{"xxx_obs", 1060}, {"zzz_obs", 1060}, {"yyy_obs", 0}},
         {1500, 1077, 1400, 20000, 8000, 6000, 12, -7, 400}},
        {"1499.77 m rounded to 1500", {{"xxx_obs", 1060}, {"zzz_obs", 1061}, {"yyy_obs", 0}},
         {1060, 0, 1061, 20000, 8000, 6000, 12, -7, 400}},
        {"zeros",
         {{"xxx_obs", 0}, {"zzz_obs", 0}, {"yyy_obs", 0}, {"wdt_foc", 0.0f}, {"lft_scc", 0.0f},
          {"top_scc", 0.0f}},
         fallBack},
        // The table keeps the observer within 32 bits; the singles are not.
        {"beyond 32 bits",
         {{"xxx_obs", 0}, {"zzz_obs", 0}, {"yyy_obs", 0}, {"wdt_foc", 1e30f},
          {"lft_scc", 3e5f}, {"top_scc", -2e5f}},
         fallBack},
        {"twips rounded", {{"wdt_foc", 0.3333333f}, {"lft_scc", 0.6f}, {"top_scc", 0.6f}},
         {2000, 900, 1800, 5120, 9216, 6912, 12, -7, 400}},
    };
    int start = 0;
    for (const auto& c : cases) InsertViewedFlight(++start, c.camera);
    Open();
    start = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++start;
        XxxObsFly = before.xo;
        YyyObsFly = before.yo;
        ZzzObsFly = before.zo;
        WdtFocFly = before.wdt;
        LftSccFly = before.lft;
        TopSccFly = before.top;
        XxxFly = before.x;
        ZzzFly = before.z;
        HghFly = before.h;
        views_.clear();
        DoubleClick(ListWidget(), 3000, RowY(start) + 100);
        Settle();
        EXPECT_EQ(LstCmpCtr.IdxSel, start);
        EXPECT_EQ(IdxFly, 1);
        ASSERT_EQ(views_.size(), 1u);
        EXPECT_EQ(views_[0], c.seen);
        EXPECT_TRUE(rec_.messages.isEmpty());
        EXPECT_FALSE(ObjRst);
    }
}

TEST_F(ResultsWindow, TheFirstViewAfterTheStartUsesTheStartCamera) {
    // No camera stored: the observer at (1500, 1107, 1400), the focal width 1.5 screen widths
    // and the screen centre at 0.55 and 0.65 of the screen, as the program starts with them.
    InsertViewedFlight(1, {});
    Open();
    DoubleClick(ListWidget(), 3000, RowY(1) + 100);
    Settle();
    ASSERT_EQ(views_.size(), 1u);
    EXPECT_EQ(views_[0], (Camera{1500, 1107, 1400, 23040, 8448, 7488, 12, -7, 400}));
}

TEST_F(ResultsWindow, TheFlightViewWithoutItsRow) {
    InsertViewedFlight(1, {});
    InsertViewedFlight(2, {});
    Open();
    const Camera before = CameraNow();
    // The row of competitor 1 went after the list was loaded.
    ObjDbs->Execute(QStringLiteral("UPDATE kvr_fly SET cnt_index = 0 WHERE cmp_index = 1"));
    for (const char* lang : {"ENG", "GER"}) {
        LngKvr = QString::fromLatin1(lang);
        DoubleClick(ListWidget(), 3000, RowY(1) + 100);
        Settle();
    }
    EXPECT_EQ(rec_.messages, QStringList({"- No FlightData -", "- Keine FlugDaten im Speicher -"}));
    // A table that cannot be read: the database's report, nothing opened.
    rec_.messages.clear();
    QFile f(db_->path() + QStringLiteral("/KVR_FLY.DBF"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("damaged");
    f.close();
    DoubleClick(ListWidget(), 3000, RowY(2) + 100);
    Settle();
    EXPECT_EQ(rec_.messages.size(), 1);
    EXPECT_TRUE(views_.empty());
    EXPECT_EQ(CameraNow(), before);
    EXPECT_FALSE(ObjRst);
}

}  // namespace
