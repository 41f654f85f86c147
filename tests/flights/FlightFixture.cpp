/*
 * Gives the flight tests an empty database, default limits and a record of the calls made to other
 * windows, and turns points in space into station readings. SetUp clears the shared arrays before
 * it creates the tables and hooks up the callbacks, so a test starts with no stations and no
 * competitors. Stations have to be placed before they are aimed, because the readings are worked
 * out from the stored positions and units. The row helpers then read back what a calculation
 * stored for the current contest.
 */
#include "FlightFixture.h"

#include "core/KitSlots.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "flights/FlightReadings.h"
#include "platform/files/Numbers.h"
#include "results/CompetitorArrays.h"
#include "stations/StationArrays.h"

#include <cmath>

namespace kvr::test {

// Field k ends at the character with code k and starts after the one with code k - 1. In "007",
// code 1, "Name 7", code 2, field 1 is "007" and field 2 is "Name 7". A missing end mark gives an
// empty string.
QString Field(const QString& line, int k) {
    int start = 0;
    if (k > 1) {
        start = line.indexOf(QChar(k - 1)) + 1;
        // indexOf returns -1 for a missing separator, which the added 1 turns into 0.
        if (start == 0) return {};
    }
    const int end = line.indexOf(QChar(k), start);
    return end < 0 ? QString() : line.mid(start, end - start);
}

void RecordingServices::ResultsShow() {
    add("ResultsShow");
    OpnWrk[1] = u'*';
}
void RecordingServices::ResultsSetScrPointer() {
    add(QStringLiteral("ScrPointer(%1)").arg(LstCmpCtr.IdxTop));
}
void RecordingServices::MsrCtrShwCompetitor() {
    add(QStringLiteral("ShwCompetitor(%1)").arg(LstCmpCtr.IdxSel));
}
void RecordingServices::MsrCtrLodFlight() {
    add(QStringLiteral("LodFlight(%1,%2)").arg(LstCmpCtr.IdxSel).arg(IdxFly));
    // The call is recorded before it can fail. With failLoadsFrom at 3 the first two loads pass
    // and the third and later ones throw; at 0 none fails and loads is not counted.
    if (failLoadsFrom > 0 && ++loads >= failLoadsFrom)
        throw db::DbError(QStringLiteral("- The DataBase is not open -"));
}
void RecordingServices::CalculationsClose() {
    add("CalculationsClose");
    OpnWrk[3] = u' ';
}

// The callbacks hold a bare pointer to this object, so it must outlive every call made through
// them.
void RecordingServices::Install() {
    FlightsSlots& s = FlightsCalls();
    s.doEvents = [this] { DoEvents(); };
    s.setMainBarEnabled = [this](bool e) { SetMainBarEnabled(e); };
    s.resultsShow = [this] { ResultsShow(); };
    s.resultsSetFocus = [this] { ResultsSetFocus(); };
    s.resultsSetEnabled = [this](bool e) { ResultsSetEnabled(e); };
    s.resultsEnableList = [this] { ResultsEnableList(); };
    s.resultsDrwScrBar = [this] { ResultsDrwScrBar(); };
    s.resultsSetScrPointer = [this] { ResultsSetScrPointer(); };
    s.cmpCtrShwRecList = [this] { CmpCtrShwRecList(); };
    s.cmpCtrDrwFrame = [this](int row, int mode) { CmpCtrDrwFrame(row, mode); };
    s.stationsSetEnabled = [this](bool e) { StationsSetEnabled(e); };
    s.flightsSetEnabled = [this](bool e) { FlightsSetEnabled(e); };
    s.msrCtrShwCompetitor = [this] { MsrCtrShwCompetitor(); };
    s.msrCtrLodFlight = [this] { MsrCtrLodFlight(); };
    s.msrCtrSetFlyButtons = [this](int f) { MsrCtrSetFlyButtons(f); };
    s.msrCtrSetFlyButton = [this](int f, int top) { MsrCtrSetFlyButton(f, top); };
    s.calculationsClose = [this] { CalculationsClose(); };
}

void FlightDb::SetUp() {
    ASSERT_TRUE(dir.isValid());
    ResetGlobals();
    ResetStationArrays();
    ResetCompetitorArrays();
    ResetFlightReadings();
    LstStcCtr = WrkLst{};
    LstCmpCtr = WrkLst{};
    LstCmpCtr.NrwLst = 10;
    // Has to differ from 0, since rows with cnt_index 0 count as free.
    IdxCnt = 1;
    HrzErr = 2;
    VtcErr = 2;
    MinDuo = 3;
    NbrIgn = 5;
    HghErr = 5;
    DbsKvr = dir.path();
    ObjDbs = db::Database::Open(dir.path(), ConDbs);
    for (const SchemaTable& t : KvrSchema()) {
        ObjDbs->CreateTable(t.def);
        for (const QString& c : t.indexes) ObjDbs->CreateIndex(t.def.name, c);
    }
    // Messages are collected instead of shown, so a test can check their text or that there were
    // none.
    KitCalls().showMessage = [this] {
        messages << TxtMsg;
        TxtMsg.clear();
    };
    services.Install();
}

void FlightDb::TearDown() {
    ObjRst.reset();
    ObjRst2.reset();
    ObjDbs.reset();
}

// Azimuth runs from +z towards +x around the launch point at the origin: 90 degrees and 100 m give
// x = 100, z = 0.
void FlightDb::PlaceStation(int k, double azmDeg, double dist, double height, int hrzRct,
                            int vtcRct) {
    AzmStc[k] = PiHalf * azmDeg / 90;
    XxxStc[k] = dist * std::sin(AzmStc[k]);
    ZzzStc[k] = dist * std::cos(AzmStc[k]);
    YyyStc[k] = height;
    HrzRct[k] = int16_t(hrzRct);
    VtcRct[k] = int16_t(vtcRct);
    // The count only grows, so placing a station again keeps the others. Four stations make 4 * 3
    // / 2 = 6 pairs.
    if (LstStcCtr.NbrRec < k) LstStcCtr.NbrRec = k;
    NbrDuo = int16_t(LstStcCtr.NbrRec * (LstStcCtr.NbrRec - 1) / 2);
}

void FlightDb::PlaceRing(int hrzRct2, int hrzRct4) {
    PlaceStation(1, 0, 100);
    PlaceStation(2, 90, 100, 0, hrzRct2, hrzRct2);
    PlaceStation(3, 180, 100);
    PlaceStation(4, 270, 100, 0, hrzRct4, hrzRct4);
}

// A horizontal reading of 0 looks from the station to the launch point, hence azimuth plus Pi.
// Station 2 of the ring, at 90 degrees, aims at the axis with a bearing of -90; less 270 that is
// -360, reduced to 0.
void FlightDb::AimAt(int k, double x, double h, double z, int turns) {
    const double dx = x - XxxStc[k], dz = z - ZzzStc[k], dy = h - YyyStc[k];
    double hrz = std::atan2(dx, dz) - (AzmStc[k] + Pi);
    while (hrz <= -Pi) hrz += PiTwo;
    while (hrz > Pi) hrz -= PiTwo;
    // Added after the reduction, so the reading lies exactly this many turns away: 2 turns are 720
    // degrees or 800 gon.
    hrz += turns * PiTwo;
    const double vtc = std::atan2(dy, std::hypot(dx, dz));
    // Readings keep two decimals in the station's own unit: 300 m up at 100 m distance reads 71.57
    // degrees or 79.52 gon. Lines aimed at one point may therefore miss each other slightly.
    HrzAng[k] = float(RoundHalfEven(hrz / PiHalf * HrzRct[k] * 100) / 100);
    VtcAng[k] = float(RoundHalfEven(vtc / PiHalf * VtcRct[k] * 100) / 100);
}

void FlightDb::AimAll(double x, double h, double z) {
    for (int k = 1; k <= LstStcCtr.NbrRec; ++k) AimAt(k, x, h, z);
}

void FlightDb::SetCompetitors(const std::vector<int>& numbers) {
    ResetCompetitorArrays();
    LstCmpCtr.NbrRec = int(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        QString line = QStringLiteral("%1").arg(numbers[i], 3, 10, QChar(u'0')) + QChar(1) +
                       QStringLiteral("Name %1").arg(numbers[i]) + QChar(2) + QChar(3);
        // Fields 3 to 14 stay empty but keep their end marks, so the separators are complete.
        for (int k = 4; k <= 14; ++k) line += QChar(k);
        LstCmpCtr.TxtRec[int(i) + 1] = line;
    }
    LstCmpCtr.IdxSel = numbers.empty() ? 0 : 1;
}

void FlightDb::InsertRow(const QString& table,
                         const std::vector<std::pair<QString, db::Value>>& v) {
    db::InsertFreeRow(*ObjDbs, table, v);
}

std::vector<Row> FlightDb::Rows(const QString& sql) {
    std::vector<Row> out;
    auto rs = ObjDbs->OpenRecordset(sql, db::OpenMode::ReadOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        Row r;
        // Lower-case keys let tests look up columns whatever case the table uses.
        for (int i = 0; i < rs->FieldCount(); ++i) r[rs->FieldName(i).toLower()] = rs->Field(i);
        out.push_back(std::move(r));
    }
    rs->Close();
    return out;
}

Row FlightDb::FlyRow(int cmp, int flight) {
    auto rows = Rows(QStringLiteral("SELECT * FROM kvr_fly WHERE cnt_index = %1 AND cmp_index = "
                                    "%2 AND fly_index = %3")
                         .arg(IdxCnt)
                         .arg(cmp)
                         .arg(flight));
    // A second row for the same flight fails the test here; no row at all gives an empty Row.
    EXPECT_LE(rows.size(), 1u);
    return rows.empty() ? Row{} : rows.front();
}

// Sorted by station numbers, the rows come in pair order (1,2), (1,3) and so on, so row p - 1
// belongs to pair p.
std::vector<Row> FlightDb::ClcRows(int cmp, int flight) {
    return Rows(QStringLiteral("SELECT * FROM kvr_clc WHERE cnt_index = %1 AND cmp_index = %2 "
                               "AND fly_index = %3 ORDER BY st1_index, st2_index")
                    .arg(IdxCnt)
                    .arg(cmp)
                    .arg(flight));
}

// Freed rows count too, which shows whether a table grew or reused them.
int FlightDb::TableRows(const QString& table) {
    return int(Rows(QStringLiteral("SELECT * FROM ") + table).size());
}

void FlightDb::StoreReadings(int cmp, int flight) {
    for (int k = 1; k <= LstStcCtr.NbrRec; ++k)
        InsertRow(QStringLiteral("kvr_msr"),
                  {{"cnt_index", IdxCnt},
                   {"cmp_index", cmp},
                   {"fly_index", flight},
                   {"stc_index", k},
                   {"hrz_angle", HrzAng[k]},
                   {"vtc_angle", VtcAng[k]}});
}

}  // namespace kvr::test
