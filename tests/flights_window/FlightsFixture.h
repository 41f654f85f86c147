#pragma once
// The flights work window MSR_CTR on real table files: a contest with its stations (geometry
// computed by the stations subsystem) and competitors, the real results window beside it, the
// calculations window as a plain form that writes down every refresh, recorders of the
// messages.
#include "common/ContestRows.h"
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/WorkWindows.h"
#include "flights/MsrCtr.h"
#include "flights/Results.h"
#include "platform/ui/Keys.h"
#include "results/CmpCtr.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"
#include "results/ResultsSlots.h"
#include "stations/StationArrays.h"
#include "stations/StationList.h"

#include <gtest/gtest.h>

#include <array>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kvr::flightstest {

using namespace kvr::uitest;
namespace key = ui::key;

inline constexpr int Contest = 7;

// Rows of the flight that are in use: readings, flight row, pair rows.
struct Live {
    int msr, fly, clc;
    bool operator==(const Live&) const = default;
};
inline void PrintTo(const Live& l, std::ostream* os) {
    *os << "(" << l.msr << ", " << l.fly << ", " << l.clc << ")";
}

inline int CountWhere(const char* table, const QString& where) {
    auto r = ObjDbs->OpenRecordset(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(table), where));
    return int(r->Field(0).toInt());
}

inline Live LiveRows(int cmp, int fly) {
    const QString w =
        QStringLiteral("cnt_index = %1 AND cmp_index = %2 AND fly_index = %3").arg(Contest).arg(cmp).arg(fly);
    return {CountWhere("kvr_msr", w), CountWhere("kvr_fly", w), CountWhere("kvr_clc", w)};
}

inline QString FlyStatus(int cmp, int fly) {
    auto r = ObjDbs->OpenRecordset(
        QStringLiteral("SELECT sts FROM kvr_fly WHERE cnt_index = %1 AND cmp_index = %2 AND "
                       "fly_index = %3")
            .arg(Contest)
            .arg(cmp)
            .arg(fly));
    return r->Eof() ? QStringLiteral("<none>") : r->Field(0).toString().trimmed();
}

class FlightsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        ZomStp = 1;
        LngKvr = QStringLiteral("ENG");
        db_ = std::make_unique<test::TempDatabase>();
        // One valid pair makes a flight: two stations give a computed flight.
        test::TempDatabase::insert(QStringLiteral("kvr_cnt"),
                                   {{"cnt_index", Contest}, {"titel", "Spring Cup"},
                                    {"location", "Field"}, {"category", "S6A"},
                                    {"hrz_err", 30}, {"vtc_err", 30}, {"min_duo", 1},
                                    {"nbr_ign", 5}, {"hgh_err", 50}});
        IdxCnt = Contest;
        HrzErr = 30;
        VtcErr = 30;
        MinDuo = 1;
        NbrIgn = 5;
        HghErr = 50;
        RegisterResultsWindow();
        RegisterFlightsWindow();
        test::RegisterPlainWorkWindow(wrk::Calculations, &calculations_);
        KitCalls().work[wrk::Calculations].refresh = [this] {
            refreshes_ << QStringLiteral("C%1.%2").arg(LstCmpCtr.IdxSel).arg(IdxFly);
        };
        ResultsCalls().cmpClcPlacesStore = [] {
            if (auto fail = CmpClcPlacesStore()) throw db::DbError(fail->text);
        };
    }
    void TearDown() override {
        if (hoverWrite_) w().hover.write = std::move(hoverWrite_);
        BsyCtr = 1;
        for (ui::Form* f : {static_cast<ui::Form*>(&MSR_CTR()), static_cast<ui::Form*>(&CMP_CTR()),
                            &calculations_})
            if (f->IsLoaded()) f->Unload();
        BsyCtr = 0;
        Settle();
        db_.reset();
    }
    // Stations 1..n of the contest, 100 + 10 i metres out; competitors with these numbers.
    void Contestants(int stations, const std::vector<int>& numbers) {
        test::InsertStations(Contest, stations);
        for (int k : numbers)
            test::TempDatabase::insert(QStringLiteral("kvr_cmp"),
                                       {{"cnt_index", Contest}, {"cmp_index", k},
                                        {"name", "Rocket"}, {"name_add", "GER"},
                                        {"result", 0}, {"place", 0}});
        StcCtrLodList();
        CmpCtrLodList();
    }
    // The flights window open on competitor line `row`, flight `fly`, with the results window.
    MsrCtr& Open(int row = 1, int fly = 1, bool results = true) {
        LstCmpCtr.IdxSel = row;
        IdxFly = fly;
        if (results) ShowWorkWindow(wrk::Results);
        ShowWorkWindow(wrk::Flights);
        RefreshWorkWindow(wrk::Flights);
        MSR_CTR().SetFocus();
        Settle();
        rec_.messages.clear();
        refreshes_.clear();
        return MSR_CTR();
    }
    MsrCtr& w() { return MSR_CTR(); }
    void TypeKeys(const QString& text) {
        Type(w(), text);
        Settle();
    }
    void Press(int code, int shift = 0) {
        Key(w(), code, shift);
        Settle();
    }
    QString Field(int station, int k) { return LineField(LstMsrCtr.TxtRec[station], k); }
    QImage ListImage() { return w().list.RecLstPct.PersistentImage(); }

    // From now on every text the hover code writes is also written down in written_.
    void RecordHoverTexts() {
        hoverWrite_ = w().hover.write;
        w().hover.write = [this](const QString& t) {
            written_ << t;
            hoverWrite_(t);
        };
    }

    test::Recorder rec_;
    QStringList refreshes_;
    QStringList written_;
    std::function<void(const QString&)> hoverWrite_;
    std::unique_ptr<test::TempDatabase> db_;
    ui::Form calculations_;
};

}  // namespace kvr::flightstest
