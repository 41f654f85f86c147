#pragma once
// A contest database in a temporary directory with the tables of the program, stations placed
// around the launch point, readings aimed at a chosen apogee, and a recorder of the messages
// and of what the calculation asks of the windows.
#include "flights/FlightsSlots.h"
#include "platform/dbase/Database.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace kvr::test {

// The windows as the recalculation sees them: every request is written down; showing the
// results window and closing the calculations window change OpnWrk as the windows would.
// Install puts it into the flights' slots.
class RecordingServices {
public:
    void Install();
    QStringList calls;
    void DoEvents() { ++events; }
    void SetMainBarEnabled(bool e) { add("MainBar", e); }
    void ResultsShow();
    void ResultsSetFocus() { add("ResultsFocus"); }
    void ResultsSetEnabled(bool e) { add("Results", e); }
    void ResultsEnableList() { add("ResultsList"); }
    void ResultsDrwScrBar() { add("ResultsScrBar"); }
    void ResultsSetScrPointer();
    void CmpCtrShwRecList() { add("ShwRecList"); }
    void CmpCtrDrwFrame(int row, int mode) {
        add(QStringLiteral("Frame(%1,%2)").arg(row).arg(mode));
    }
    void StationsSetEnabled(bool e) { add("Stations", e); }
    void FlightsSetEnabled(bool e) { add("Flights", e); }
    void MsrCtrShwCompetitor();
    void MsrCtrLodFlight();
    void MsrCtrSetFlyButtons(int f) { add(QStringLiteral("FlyButtons(%1)").arg(f)); }
    void MsrCtrSetFlyButton(int f, int top) {
        add(QStringLiteral("FlyButton(%1,%2)").arg(f).arg(top));
    }
    void CalculationsClose();
    int events = 0;
    int failLoadsFrom = 0;  // the loads of flights from this one on (1 = the first) fail
    int loads = 0;

    void add(const QString& call) { calls << call; }

private:
    void add(const char* what, bool e) {
        add(QString::fromLatin1(what) + (e ? QStringLiteral("+") : QStringLiteral("-")));
    }
};

using Row = std::map<QString, db::Value>;

// Field k of a list line (closed by the character of code k); empty when it has none.
QString Field(const QString& line, int k);

class FlightDb : public ::testing::Test {
protected:
    void SetUp();
    void TearDown();

    // Station k at the azimuth (degrees), horizontal distance and height given; N grows to k.
    void PlaceStation(int k, double azmDeg, double dist, double height = 0, int hrzRct = 90,
                      int vtcRct = 90);
    // The ring of four stations 100 m from the launch point at right angles.
    void PlaceRing(int hrzRct2 = 90, int hrzRct4 = 90);
    // HrzAng/VtcAng of station k aimed at the point (x, h, z), in its units with two decimals as
    // they are typed; the horizontal reading shifted by `turns` full turns.
    void AimAt(int k, double x, double h, double z, int turns = 0);
    void AimAll(double x, double h, double z);

    // Competitor lines 1..n with these start numbers (fields 4..14 empty) and empty arrays.
    void SetCompetitors(const std::vector<int>& numbers);
    // Table rows.
    void InsertRow(const QString& table, const std::vector<std::pair<QString, db::Value>>& v);
    std::vector<Row> Rows(const QString& sql);
    Row FlyRow(int cmp, int flight);
    std::vector<Row> ClcRows(int cmp, int flight);  // ordered by st1_index, st2_index
    int TableRows(const QString& table);            // every row, free ones too
    // Stores the current HrzAng/VtcAng of stations 1..N as kvr_msr rows of the flight.
    void StoreReadings(int cmp, int flight);

    QString Path(const QString& file) const { return dir.filePath(file); }

    QTemporaryDir dir;
    QStringList messages;
    RecordingServices services;
};

}  // namespace kvr::test
