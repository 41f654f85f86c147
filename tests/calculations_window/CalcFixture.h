#pragma once
// The calculations window CLC_CTR alone over real table files: a contest with stations, its
// competitors with flights computed from readings aimed at an apogee (FlyClcAltitudeStore) or
// with pair rows written as they are, the flights window as a plain form that writes down every
// refresh, and a recorder of the flight view.
#include "common/ContestRows.h"
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/WorkPictures.h"
#include "core/WorkWindow.h"
#include "core/WorkWindows.h"
#include "flights/AltitudeCalc.h"
#include "flights/ClcCtr.h"
#include "flights/FlightReadings.h"
#include "flights/FlightsSlots.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"
#include "results/ResultsSlots.h"
#include "stations/StationArrays.h"
#include "stations/StationList.h"
#include "platform/files/Numbers.h"

#include <QFile>

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kvr::clctest {

using namespace kvr::uitest;
using Columns = std::vector<std::pair<QString, db::Value>>;

inline constexpr int Contest = 7;

class CalcWindow : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        ZomStp = 1;
        LngKvr = QStringLiteral("ENG");
        db_ = std::make_unique<test::TempDatabase>();
        test::InsertContest(Contest);
        IdxCnt = Contest;
        HrzErr = 3;
        VtcErr = 4;
        MinDuo = 2;
        NbrIgn = 5;
        HghErr = 10;
        RegisterCalculationsWindow();
        test::RegisterPlainWorkWindow(wrk::Flights, &flights_);
        KitCalls().work[wrk::Flights].refresh = [this] {
            refreshes_ << QStringLiteral("F%1.%2").arg(LstCmpCtr.IdxSel).arg(IdxFly);
        };
        ResultsCalls().flightView = [this] { ++views_; };
        hoverWrite_ = w().hover.write;
        w().hover.write = [this](const QString& t) {
            written_ << t;
            hoverWrite_(t);
        };
    }
    void TearDown() override {
        w().hover.write = hoverWrite_;
        BsyCtr = 1;
        for (ui::Form* f : {static_cast<ui::Form*>(&w()), &flights_})
            if (f->IsLoaded()) f->Unload();
        BsyCtr = 0;
        Settle();
        db_.reset();
    }
    ClcCtr& w() { return CLC_CTR(); }

    // Stations 1..n of the contest, loaded with their geometry.
    void Stations(int n) {
        test::InsertStations(Contest, n, n == 4);
        StcCtrLodList();
    }
    // Competitor `start` named "N<start>".
    static void Competitor(int start, const char* add = "GER") {
        test::TempDatabase::insert(QStringLiteral("kvr_cmp"),
                                   {{"cnt_index", Contest}, {"cmp_index", start},
                                    {"name", qPrintable(QStringLiteral("N%1").arg(start))},
                                    {"name_add", add}});
    }
    // The readings of every station aimed at (x, h, z), stored as the flight's kvr_msr rows and
    // computed and stored as its flight and pairs; the competitor list loaded afterwards.
    void ComputeFlight(int start, int fly, double x, double h, double z) {
        CmpCtrLodList();
        int row = 0;
        for (int i = 1; i <= LstCmpCtr.NbrRec; ++i)
            if (int(Val(LineField(LstCmpCtr.TxtRec[i], 1))) == start) row = i;
        ASSERT_GT(row, 0);
        for (int k = 1; k <= LstStcCtr.NbrRec; ++k) {
            const double dx = x - XxxStc[k], dz = z - ZzzStc[k], dy = h - YyyStc[k];
            double hrz = std::atan2(dx, dz) - (AzmStc[k] + Pi);
            while (hrz < 0) hrz += PiTwo;
            while (hrz >= PiTwo) hrz -= PiTwo;
            const double vtc = std::atan2(dy, std::hypot(dx, dz));
            HrzAng[k] = float(std::round(hrz / PiHalf * HrzRct[k] * 100) / 100);
            VtcAng[k] = float(std::round(vtc / PiHalf * VtcRct[k] * 100) / 100);
            test::TempDatabase::insert(QStringLiteral("kvr_msr"),
                                       {{"cnt_index", Contest}, {"cmp_index", start},
                                        {"fly_index", fly}, {"stc_index", k},
                                        {"hrz_angle", HrzAng[k]}, {"vtc_angle", VtcAng[k]}});
        }
        ASSERT_FALSE(FlyClcAltitudeStore(row, fly));
        CmpCtrLodList();
    }
    // A flight row of the status given (nullptr: Null) and the pair rows as they are.
    static void StoredFlight(int start, int fly, const char* sts, int hgh,
                             const std::vector<Columns>& pairs = {}, const Columns& extra = {}) {
        Columns row = {{"cnt_index", Contest}, {"cmp_index", start}, {"fly_index", fly},
                       {"hgh", hgh},           {"err", 1},           {"xxx", 12},
                       {"zzz", -7}};
        if (sts) row.push_back({"sts", sts});
        row.insert(row.end(), extra.begin(), extra.end());
        test::TempDatabase::insert(QStringLiteral("kvr_fly"), row);
        for (const Columns& p : pairs) {
            Columns c = {{"cnt_index", Contest}, {"cmp_index", start}, {"fly_index", fly}};
            c.insert(c.end(), p.begin(), p.end());
            test::TempDatabase::insert(QStringLiteral("kvr_clc"), c);
        }
    }
    // The competitors loaded, competitor line `sel` and flight `fly` current, the window up.
    ClcCtr& Open(int sel = 1, int fly = 1) {
        CmpCtrLodList();
        LstCmpCtr.IdxSel = sel;
        IdxFly = fly;
        ShowWorkWindow(wrk::Calculations);
        Settle();
        rec_.messages.clear();
        refreshes_.clear();
        written_.clear();
        return w();
    }
    void OpenFlights() {
        ShowWorkWindow(wrk::Flights);
        w().SetFocus();
        Settle();
        refreshes_.clear();
    }
    void Damage(const char* file) {
        QFile f(db_->path() + QLatin1Char('/') + QLatin1String(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("damaged");
    }

    QImage ListImage() { return w().list.RecLstPct.PersistentImage(); }
    static double RowY(int v) { return MrgLst + (v - 1) * HghRec; }
    // Whether visible row v shows ink of the row colour between x1 and x2 (list twips).
    bool Inked(int v, double x1, double x2) {
        return wintest::HasColour(ListImage(), x1, RowY(v) + 15, x2, RowY(v) + 180, ColRec);
    }
    QString Line(int i) const { return LstClcCtr.TxtRec[i]; }
    static QString Field(const QString& line, int k) { return LineField(line, k); }
    QString LastWritten() const { return written_.value(written_.size() - 1); }
    void Press(int keyCode, int shift = 0) {
        Key(w(), keyCode, shift);
        Settle();
    }
    void Down(ui::Control& c, int button = ui::kLeftButton) {
        uitest::Press(c.Widget(), 60, 60, button);
        uitest::Release(c.Widget(), 60, 60, button);
        Settle();
    }

    test::Recorder rec_;
    QStringList refreshes_;
    QStringList written_;
    int views_ = 0;
    std::function<void(const QString&)> hoverWrite_;
    std::unique_ptr<test::TempDatabase> db_;
    ui::Form flights_;
};

}  // namespace kvr::clctest
