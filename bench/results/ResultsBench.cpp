// Removing the leader of a contest of 999 competitors x 3 flights with 20 stations (190 pairs
// a flight) on real table files: the whole command of the results window (the question
// answered, the rows freed, the others ranked again and stored, the list redrawn), side by side
// with its four freeing statements alone in a transaction of their own. Each removal is
// followed by the statements alone on the same tables, so that both meet the same load of the
// machine; between the runs the rows and places are put back, untimed. The figures are the
// shortest runs of each, by the clock and in CPU time of the process. KVR_BENCH_COMPETITORS
// sets a smaller field (for profiling runs).
#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/WorkWindows.h"
#include "flights/Results.h"
#include "platform/ui/Env.h"
#include "platform/ui/Host.h"
#include "results/CmpCtr.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"
#include "results/ResultsSlots.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <time.h>

namespace {

using namespace kvr;

int kCompetitors = 999;
constexpr int kStations = 20;
constexpr const char* kTables[] = {"kvr_cmp", "kvr_msr", "kvr_clc", "kvr_fly"};

QTemporaryDir* gDir = nullptr;
int gLeader = 0;  // start number of the competitor with place 1
struct Best {
    double wall = 0, cpu = 0;
    void add(double w, double c) {
        if (wall == 0 || w < wall) wall = w;
        if (cpu == 0 || c < cpu) cpu = c;
    }
};
Best gRemove, gStatements, gSingles;
// The time the ranking took inside the last removal (its statements run in the removal's
// transaction).
double gRankWall = 0, gRankCpu = 0, gRankBest = 0, gRankBestCpu = 0;

double CpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

// Rows through a table opened for appending, as many as the contest has.
void Append(const char* table, const std::function<void(db::Recordset&)>& each, int count) {
    db::RecordsetPtr r = ObjDbs->OpenRecordset(QLatin1String(table), db::OpenMode::AppendOnly);
    for (int i = 0; i < count; ++i) {
        r->AddNew();
        each(*r);
        r->Update();
    }
    r->Close();
}

void Setup() {
    ResetGlobals(ui::ScreenWidth(), ui::ScreenHeight());
    ResetCompetitorArrays();
    KitCalls().showMessage = [] {
        std::fprintf(stderr, "message: %s\n", qPrintable(TxtMsg));
        TxtMsg.clear();
    };
    KitCalls().askQuestion = [] { TxtAsk = QStringLiteral("+"); };
    ResultsCalls().cmpClcPlacesStore = [] {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = CpuSeconds();
        const auto fail = CmpClcPlacesStore();
        gRankWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gRankCpu = CpuSeconds() - c0;
        if (fail) throw db::DbError(fail->text);
    };
    IdxCnt = 1;

    gDir = new QTemporaryDir;
    DbsKvr = gDir->path();
    ObjDbs = db::Database::Open(gDir->path(), ConDbs);
    for (const SchemaTable& t : KvrSchema()) {
        ObjDbs->CreateTable(t.def);
        for (const QString& c : t.indexes) ObjDbs->CreateIndex(t.def.name, c);
    }
    ObjDbs->BeginTrans();
    for (int k = 1; k <= kStations; ++k)
        db::InsertFreeRow(*ObjDbs, "kvr_stc",
                          {{"cnt_index", 1}, {"stc_index", k}, {"stc_typ", "T"}, {"hrz_rct", 90},
                           {"vtc_rct", 90}, {"dst_lnc", 150}});
    // Distinct results, the leader in the middle of the list.
    auto result = [](int c) { return 200 + (c * 37) % kCompetitors; };
    for (int c = 1; c <= kCompetitors; ++c)
        if (gLeader == 0 || result(c) > result(gLeader)) gLeader = c;
    int row = 0;
    Append("kvr_cmp", [&](db::Recordset& r) {
        const int c = ++row;
        r.SetField("cnt_index", 1);
        r.SetField("cmp_index", c);
        r.SetField("name", QStringLiteral("Competitor %1").arg(c));
        r.SetField("name_add", "GER");
        r.SetField("result", result(c));
        r.SetField("place", 0);
    }, kCompetitors);
    row = 0;
    Append("kvr_fly", [&](db::Recordset& r) {
        const int c = row / 3 + 1, f = row % 3 + 1;
        ++row;
        r.SetField("cnt_index", 1);
        r.SetField("cmp_index", c);
        r.SetField("fly_index", f);
        r.SetField("hgh", f == 1 ? result(c) : result(c) - 10);
        r.SetField("err", 2);
        r.SetField("sts", "OK");
    }, kCompetitors * 3);
    row = 0;
    Append("kvr_msr", [&](db::Recordset& r) {
        const int c = row / (3 * kStations) + 1, f = row / kStations % 3 + 1;
        const int k = row % kStations + 1;
        ++row;
        r.SetField("cnt_index", 1);
        r.SetField("cmp_index", c);
        r.SetField("fly_index", f);
        r.SetField("stc_index", k);
        r.SetField("hrz_angle", 10.5f);
        r.SetField("vtc_angle", 40.25f);
    }, kCompetitors * 3 * kStations);
    const int pairs = kStations * (kStations - 1) / 2;
    std::vector<std::pair<int, int>> duo;
    for (int a = 1; a < kStations; ++a)
        for (int b = a + 1; b <= kStations; ++b) duo.push_back({a, b});
    row = 0;
    Append("kvr_clc", [&](db::Recordset& r) {
        const int c = row / (3 * pairs) + 1, f = row / pairs % 3 + 1;
        const auto [a, b] = duo[size_t(row % pairs)];
        ++row;
        r.SetField("cnt_index", 1);
        r.SetField("cmp_index", c);
        r.SetField("fly_index", f);
        r.SetField("st1_index", a);
        r.SetField("st2_index", b);
        r.SetField("hgh", result(c));
        r.SetField("hrz_err", 1);
        r.SetField("vtc_err", 1);
        r.SetField("sts", "OK");
    }, kCompetitors * 3 * pairs);
    ObjDbs->CommitTrans();
    CmpCtrLodList();
    if (auto fail = CmpClcPlacesStore()) std::fprintf(stderr, "%s\n", qPrintable(fail->text));

    RegisterResultsWindow();
    ShowWorkWindow(wrk::Results);
    ui::DoEvents();
}

// The leader back in the tables, the list loaded again and the places as before; the leader
// the current competitor, on screen.
void PutBack() {
    for (const char* t : kTables)
        ObjDbs->Execute(QStringLiteral("UPDATE %1 SET cnt_index = 1 WHERE cnt_index = 0 AND "
                                       "cmp_index = %2")
                            .arg(QLatin1String(t))
                            .arg(gLeader));
    CmpCtrLodList();
    if (auto fail = CmpClcPlacesStore()) std::fprintf(stderr, "%s\n", qPrintable(fail->text));
    for (int i = 1; i <= LstCmpCtr.NbrRec; ++i) CmpCtrSetPlace(i);
    LstCmpCtr.IdxSel = gLeader;
    LstCmpCtr.IdxTop = std::max(0, gLeader - 3);
    CMP_CTR().list.Redraw();
    ui::DoEvents();
}

void FreeAlone(bool oneTransaction) {
    if (oneTransaction) ObjDbs->BeginTrans();
    for (const char* t : kTables)
        ObjDbs->Execute(QStringLiteral("UPDATE %1 SET cnt_index = 0 WHERE cnt_index = %2 AND "
                                       "cmp_index = ?")
                            .arg(QLatin1String(t))
                            .arg(IdxCnt),
                        {db::Value(gLeader)});
    if (oneTransaction) ObjDbs->CommitTrans();
}

void BM_RemoveTheLeader(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        PutBack();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = CpuSeconds();
        CMP_CTR().CmpCtrWrkDelete();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (gRemove.wall == 0 || wall < gRemove.wall) gRankBest = gRankWall;
        if (gRemove.cpu == 0 || CpuSeconds() - c0 < gRemove.cpu) gRankBestCpu = gRankCpu;
        gRemove.add(wall, CpuSeconds() - c0);
        state.PauseTiming();
        if (LstCmpCtr.NbrRec != kCompetitors - 1 || PlcCmp(1) == 0)
            std::fprintf(stderr, "the removal did not happen as planned\n");
        // The statements alone on the same tables.
        PutBack();
        const auto t1 = std::chrono::steady_clock::now();
        const double c1 = CpuSeconds();
        FreeAlone(true);
        gStatements.add(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count(),
            CpuSeconds() - c1);
        PutBack();
        const auto t2 = std::chrono::steady_clock::now();
        const double c2 = CpuSeconds();
        FreeAlone(false);
        gSingles.add(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t2).count(),
            CpuSeconds() - c2);
        state.ResumeTiming();
    }
    state.counters["competitors"] = kCompetitors;
}

BENCHMARK(BM_RemoveTheLeader)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (const int n = qEnvironmentVariableIntValue("KVR_BENCH_COMPETITORS"); n > 0)
        kCompetitors = std::min(n, 999);
    Setup();
    benchmark::RunSpecifiedBenchmarks();
    for (bool cpu : {false, true}) {
        const double all = cpu ? gRemove.cpu : gRemove.wall;
        const double alone = cpu ? gStatements.cpu : gStatements.wall;
        if (alone <= 0) continue;
        const double singles = cpu ? gSingles.cpu : gSingles.wall;
        std::printf("removing the leader (%s): end to end %.2f ms, of which the ranking of the "
                    "others %.2f ms; the four freeing statements alone: each on its own %.2f ms "
                    "(ratio %.2f), in one transaction %.2f ms (ratio %.2f); goal: within 2\n",
                    cpu ? "CPU time" : "clock", all * 1e3, (cpu ? gRankBestCpu : gRankBest) * 1e3,
                    singles * 1e3, all / singles, alone * 1e3, all / alone);
    }
    benchmark::Shutdown();
    ObjRst.reset();
    ObjDbs.reset();
    delete gDir;
    return 0;
}
