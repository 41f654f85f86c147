// One commit of the flights window that leaves a station's row, on real table files of a
// contest of 999 competitors x 3 flights with 20 stations (190 pairs a flight), with the
// results window, the flights window and a calculations window (a plain form that reads the
// flight's pair rows again, as its reload does) open offscreen: the reading stored, the flight
// calculated and stored with its 190 pair rows, the result and the places, both lists redrawn.
// Beside it FlyClcCompute alone on the same readings. Twice: a commit that keeps the result
// (a flight below the competitor's best), and one that makes a competitor without a result the
// leader and back again (every place changes). The figures are the shortest runs by the clock.
#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/WorkWindows.h"
#include "flights/AltitudeCalc.h"
#include "flights/FlightReadings.h"
#include "flights/MsrCtr.h"
#include "flights/Results.h"
#include "platform/ui/Env.h"
#include "platform/ui/Host.h"
#include "platform/ui/Keys.h"
#include "results/CmpCtr.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"
#include "results/ResultsSlots.h"
#include "stations/StationArrays.h"
#include "stations/StationList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

using namespace kvr;

int kCompetitors = 999;
constexpr int kStations = 20;
constexpr double kRadius = 150;

QTemporaryDir* gDir = nullptr;
ui::Form* gCalculations = nullptr;
int gKeeper = 0, gRiser = 0;  // competitor lines: a flight below his best; no result yet
struct Best {
    double v = 0;
    void add(double x) {
        if (v == 0 || x < v) v = x;
    }
};
Best gKeep, gLead, gComputeKeep, gComputeLead;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Readings of station k aimed at the point (x, h, z), in degrees with two decimals.
std::pair<float, float> Aim(int k, double x, double h, double z) {
    const double dx = x - XxxStc[k], dz = z - ZzzStc[k], dy = h - YyyStc[k];
    double hrz = std::atan2(dx, dz) - (AzmStc[k] + Pi);
    while (hrz < 0) hrz += PiTwo;
    while (hrz >= PiTwo) hrz -= PiTwo;
    const double vtc = std::atan2(dy, std::hypot(dx, dz));
    return {float(std::round(hrz / PiHalf * 9000) / 100),
            float(std::round(vtc / PiHalf * 9000) / 100)};
}

int Result(int c) { return 200 + (c * 37) % 999; }

void Append(const char* table, int count, const std::function<void(db::Recordset&, int)>& each) {
    db::RecordsetPtr r = ObjDbs->OpenRecordset(QLatin1String(table), db::OpenMode::AppendOnly);
    for (int i = 0; i < count; ++i) {
        r->AddNew();
        each(*r, i);
        r->Update();
    }
    r->Close();
}

void Setup() {
    ui::Host::Get().SetScreenSize(1280, 1024);
    ResetGlobals(ui::ScreenWidth(), ui::ScreenHeight());
    ZomStp = 1;
    KitCalls().showMessage = [] {
        std::fprintf(stderr, "message: %s\n", qPrintable(TxtMsg));
        TxtMsg.clear();
    };
    ResultsCalls().cmpClcPlacesStore = [] {
        if (auto fail = CmpClcPlacesStore()) throw db::DbError(fail->text);
    };
    IdxCnt = 1;
    gDir = new QTemporaryDir;
    ObjDbs = db::Database::Open(gDir->path(), ConDbs);
    for (const SchemaTable& t : KvrSchema()) {
        ObjDbs->CreateTable(t.def);
        for (const QString& c : t.indexes) ObjDbs->CreateIndex(t.def.name, c);
    }
    // All pairs must be valid for a flight: the riser's flight without one station is lost.
    ObjDbs->Execute(QStringLiteral("INSERT INTO kvr_cnt (cnt_index, titel, hrz_err, vtc_err, "
                                   "min_duo, nbr_ign, hgh_err) VALUES (1, 'Bench', 90, 90, 172, "
                                   "5, 90)"));
    HrzErr = 90;
    VtcErr = 90;
    MinDuo = 172;
    NbrIgn = 5;
    HghErr = 90;
    ObjDbs->BeginTrans();
    for (int k = 1; k <= kStations; ++k)
        db::InsertFreeRow(*ObjDbs, "kvr_stc",
                          {{"cnt_index", 1}, {"stc_index", k}, {"stc_typ", "T"}, {"hrz_rct", 90},
                           {"vtc_rct", 90}, {"lft_stc", 45.0f}, {"rgt_stc", -45.0f},
                           {"vtc_lnc", 0.0f}, {"dst_lnc", int(kRadius)}});
    ObjDbs->CommitTrans();
    StcCtrLodList();
    // A ring of stations at equal distance.
    for (int k = 1; k <= kStations; ++k) {
        AzmStc[k] = PiTwo * (k - 1) / kStations;
        XxxStc[k] = kRadius * std::sin(AzmStc[k]);
        ZzzStc[k] = kRadius * std::cos(AzmStc[k]);
        YyyStc[k] = 0;
    }
    NbrDuo = int16_t(kStations * (kStations - 1) / 2);

    gKeeper = kCompetitors / 2;
    gRiser = kCompetitors;
    const auto aimed = [](int c, int f) {
        return c == gRiser ? 1500.0 : double(f == 1 ? Result(c) : Result(c) - 10 * f);
    };
    ObjDbs->BeginTrans();
    Append("kvr_cmp", kCompetitors, [&](db::Recordset& r, int i) {
        const int c = i + 1;
        r.SetField("cnt_index", 1);
        r.SetField("cmp_index", c);
        r.SetField("name", QStringLiteral("Competitor %1").arg(c));
        r.SetField("name_add", "GER");
        r.SetField("result", c == gRiser ? 0 : Result(c));
        r.SetField("place", 0);
    });
    Append("kvr_fly", 3 * kCompetitors, [&](db::Recordset& r, int i) {
        const int c = i / 3 + 1, f = i % 3 + 1;
        r.SetField("cnt_index", 1);
        r.SetField("cmp_index", c);
        r.SetField("fly_index", f);
        // The riser has no valid flight yet.
        if (c == gRiser) {
            r.SetField("sts", "TL");
            return;
        }
        r.SetField("hgh", int(aimed(c, f)));
        r.SetField("err", 0);
        r.SetField("xxx", 0);
        r.SetField("zzz", 0);
        r.SetField("sts", "OK");
    });
    Append("kvr_msr", 3 * kCompetitors * kStations, [&](db::Recordset& r, int i) {
        const int c = i / (3 * kStations) + 1, f = i / kStations % 3 + 1, k = i % kStations + 1;
        const auto [h, v] = Aim(k, 10, aimed(c, f), 20);
        r.SetField("cnt_index", 1);
        r.SetField("cmp_index", c);
        r.SetField("fly_index", f);
        r.SetField("stc_index", k);
        r.SetField("hrz_angle", h);
        // The riser's first flight was not seen by the last station.
        r.SetField("vtc_angle", c == gRiser && f == 1 && k == kStations ? 0.0f : v);
    });
    Append("kvr_clc", 3 * kCompetitors * 190, [&](db::Recordset& r, int i) {
        const int c = i / 570 + 1, f = i / 190 % 3 + 1, p = i % 190;
        int l = 1, m = 2;
        for (int q = 0; q < p; ++q)
            if (++m > kStations) m = ++l + 1;
        r.SetField("cnt_index", 1);
        r.SetField("cmp_index", c);
        r.SetField("fly_index", f);
        r.SetField("st1_index", l);
        r.SetField("st2_index", m);
        r.SetField("hgh", int(aimed(c, f)));
        r.SetField("hrz_err", 0);
        r.SetField("vtc_err", 0);
        r.SetField("sts", "OK");
    });
    ObjDbs->CommitTrans();
    CmpCtrLodList();
    CmpClcPlaces();

    RegisterResultsWindow();
    RegisterFlightsWindow();
    gCalculations = new ui::Form;
    WorkWindowSlots& s = KitCalls().work[wrk::Calculations];
    s.form = [] { return gCalculations; };
    s.show = [] {
        gCalculations->Show();
        MarkWorkWindow(wrk::Calculations, true);
    };
    s.unload = [] {
        MarkWorkWindow(wrk::Calculations, false);
        gCalculations->Unload();
    };
    // Its reload reads the flight's pair rows.
    s.refresh = [] {
        ObjRst = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT st1_index, st2_index, hgh, hrz_err, vtc_err, sts FROM kvr_clc "
                           "WHERE cnt_index = 1 AND cmp_index = %1 AND fly_index = %2")
                .arg(CmpIndexOfRow(LstCmpCtr.IdxSel))
                .arg(IdxFly));
        for (; !ObjRst->Eof(); ObjRst->MoveNext()) (void)ObjRst->Field(2);
        CloseSharedRecordset();
    };
    LstCmpCtr.IdxSel = 1;
    IdxFly = 1;
    ShowWorkWindow(wrk::Results);
    ShowWorkWindow(wrk::Calculations);
    ShowWorkWindow(wrk::Flights);
    ui::DoEvents();
}

// The flights window on competitor line `row`, flight `fly`, the editor on the vertical cell
// of `station` holding `text`.
MsrCtr& Prepare(int row, int fly, int station, const QString& text) {
    MsrCtr& w = MSR_CTR();
    if (LstCmpCtr.IdxSel != row || IdxFly != fly) {
        LstCmpCtr.IdxSel = row;
        IdxFly = fly;
        RefreshWorkWindow(wrk::Flights);
    }
    LstMsrCtr.IdxSel = station;
    w.MsrCtrSetFocus(1);
    w.ValInpTxt.SetText(QStringLiteral(" ") + text);
    return w;
}

// The commit of leaving the row by the Up key, timed; FlyClcCompute on the readings after.
void Commit(MsrCtr& w, Best& commit, Best& compute) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    const double t0 = Now();
    QApplication::sendEvent(w.ValInpTxt.Widget(), &down);
    QApplication::sendEvent(w.ValInpTxt.Widget(), &up);
    commit.add(Now() - t0);
    if (qEnvironmentVariableIsSet("KVR_BENCH_TRACE"))
        std::fprintf(stderr, "line %d flight %d: %s %d, result %d, %.2f ms, text %s\n",
                     LstCmpCtr.IdxSel, IdxFly, qPrintable(StsCmp(IdxFly, LstCmpCtr.IdxSel)),
                     int(HghCmp(IdxFly, LstCmpCtr.IdxSel)), int(ResCmp(LstCmpCtr.IdxSel)),
                     (Now() - t0) * 1e3, qPrintable(w.ValInpTxt.Text()));
    for (int k = 1; k <= kStations; ++k) {
        HrzAng[size_t(k)] = w.MsrHrz[size_t(k)];
        VtcAng[size_t(k)] = w.MsrVtc[size_t(k)];
    }
    const double t1 = Now();
    benchmark::DoNotOptimize(FlyClcCompute());
    compute.add(Now() - t1);
}

QString Text(float v) { return QString::number(double(v), 'f', 2); }

void BM_CommitKeepingTheResult(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        const auto [h, v] = Aim(3, 10, Result(gKeeper) - 30, 20);
        (void)h;
        MsrCtr& w = Prepare(gKeeper, 3, 3, Text(v + (i++ % 2 ? 0.0f : 0.3f)));
        Commit(w, gKeep, gComputeKeep);
    }
}

void BM_CommitMovingTheLeader(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        const auto [h, v] = Aim(kStations, 10, 1500, 20);
        (void)h;
        // The last station's vertical reading typed (every place moves down one) and taken
        // back (they move up again).
        MsrCtr& w = Prepare(gRiser, 1, kStations, i++ % 2 ? QStringLiteral("0") : Text(v));
        Commit(w, gLead, gComputeLead);
    }
}

BENCHMARK(BM_CommitKeepingTheResult)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CommitMovingTheLeader)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (const int n = qEnvironmentVariableIntValue("KVR_BENCH_COMPETITORS"); n > 1)
        kCompetitors = std::min(n, 999);
    Setup();
    benchmark::RunSpecifiedBenchmarks();
    const struct {
        const char* what;
        Best &commit, &compute;
    } rows[] = {{"keeping the result", gKeep, gComputeKeep},
                {"moving the leader (every place)", gLead, gComputeLead}};
    for (const auto& r : rows)
        if (r.compute.v > 0)
            std::printf("commit leaving the row, %s: %.2f ms; FlyClcCompute alone %.2f ms "
                        "(ratio %.1f); goal: under 100 ms\n",
                        r.what, r.commit.v * 1e3, r.compute.v * 1e3, r.commit.v / r.compute.v);
    std::printf("the leader now: place 1 is line %d (riser %d), result %d\n",
                [] {
                    for (int k = 1; k <= LstCmpCtr.NbrRec; ++k)
                        if (PlcCmp(k) == 1) return k;
                    return 0;
                }(),
                gRiser, int(ResCmp(gRiser)));
    BsyCtr = 1;
    UnloadWorkWindow(wrk::Flights);
    UnloadWorkWindow(wrk::Calculations);
    UnloadWorkWindow(wrk::Results);
    benchmark::Shutdown();
    ObjRst.reset();
    ObjDbs.reset();
    delete gDir;
    return 0;
}
