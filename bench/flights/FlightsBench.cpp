// A contest of 999 competitors x 3 flights with 20 stations (190 pairs a flight), recalculated
// by CntClcFlights on real table files, side by side with the same flights computed in memory
// only. Each recalculation is followed by the same flights computed in memory on the same site,
// so that both meet the same load of the machine; the figures are the shortest of the runs of
// each, by the clock and in CPU time of the process. KVR_BENCH_COMPETITORS sets a smaller field
// (for profiling runs).
#include "core/KitSlots.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "flights/AltitudeCalc.h"
#include "flights/FlightReadings.h"
#include "flights/Recalc.h"
#include "platform/files/Numbers.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"
#include "stations/StationArrays.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <time.h>

namespace {

using namespace kvr;

int kCompetitors = 999;
constexpr int kStations = 20;

struct Readings {
    float hrz[kStations + 1], vtc[kStations + 1];
};
std::vector<Readings> gReadings;  // (competitor - 1) * 3 + flight - 1
QTemporaryDir* gDir = nullptr;
// The shortest run of each: wall-clock seconds and CPU seconds.
struct Best {
    double wall = 0, cpu = 0;
    void add(double w, double c) {
        if (wall == 0 || w < wall) wall = w;
        if (cpu == 0 || c < cpu) cpu = c;
    }
};
Best gDb[3], gBeside[3], gMem, gStep;

double CpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

void PlaceStations() {
    ResetStationArrays();
    LstStcCtr.NbrRec = kStations;
    NbrDuo = int16_t(kStations * (kStations - 1) / 2);
    for (int k = 1; k <= kStations; ++k) {
        HrzRct[k] = VtcRct[k] = int16_t(k % 3 == 0 ? 100 : 90);
        AzmStc[k] = PiTwo * (k - 1) / kStations;
        const double d = 120 + 7 * (k % 5);
        XxxStc[k] = d * std::sin(AzmStc[k]);
        ZzzStc[k] = d * std::cos(AzmStc[k]);
        YyyStc[k] = (k % 4) - 1.5;
    }
}

// Readings of every station toward an apogee near the launch point, with the scatter of real
// instruments, two decimals as typed.
Readings Aim(std::mt19937& rng) {
    std::uniform_real_distribution<double> pos(-40, 40), high(200, 450), noise(-0.15, 0.15);
    const double x = pos(rng), z = pos(rng), h = high(rng);
    Readings r{};
    for (int k = 1; k <= kStations; ++k) {
        const double dx = x - XxxStc[k], dz = z - ZzzStc[k], dy = h - YyyStc[k];
        double hz = std::atan2(dx, dz) - (AzmStc[k] + Pi);
        while (hz <= -Pi) hz += PiTwo;
        while (hz > Pi) hz -= PiTwo;
        const double vt = std::atan2(dy, std::hypot(dx, dz));
        r.hrz[k] = float(RoundHalfEven((hz / PiHalf * HrzRct[k] + noise(rng)) * 100) / 100);
        r.vtc[k] = float(RoundHalfEven((vt / PiHalf * VtcRct[k] + noise(rng)) * 100) / 100);
    }
    return r;
}

void Setup() {
    ResetGlobals();
    ResetCompetitorArrays();
    KitCalls().showMessage = [] {
        std::fprintf(stderr, "message: %s\n", qPrintable(TxtMsg));
        TxtMsg.clear();
    };
    IdxCnt = 1;
    HrzErr = 3;
    VtcErr = 3;
    MinDuo = 5;
    NbrIgn = 5;
    HghErr = 5;
    PlaceStations();

    gDir = new QTemporaryDir;
    DbsKvr = gDir->path();
    ObjDbs = db::Database::Open(gDir->path(), ConDbs);
    for (const SchemaTable& t : KvrSchema()) {
        ObjDbs->CreateTable(t.def);
        for (const QString& c : t.indexes) ObjDbs->CreateIndex(t.def.name, c);
    }
    std::mt19937 rng(4711);
    ObjDbs->BeginTrans();
    for (int c = 1; c <= kCompetitors; ++c) {
        db::InsertFreeRow(*ObjDbs, "kvr_cmp",
                          {{"cnt_index", 1}, {"cmp_index", c},
                           {"name", QStringLiteral("Competitor %1").arg(c)}, {"name_add", "GER"},
                           {"result", 0}, {"place", 0}});
        for (int f = 1; f <= 3; ++f) {
            const Readings r = Aim(rng);
            gReadings.push_back(r);
            for (int k = 1; k <= kStations; ++k)
                db::InsertFreeRow(*ObjDbs, "kvr_msr",
                                  {{"cnt_index", 1}, {"cmp_index", c}, {"fly_index", f},
                                   {"stc_index", k}, {"hrz_angle", r.hrz[k]},
                                   {"vtc_angle", r.vtc[k]}});
            db::InsertFreeRow(*ObjDbs, "kvr_fly",
                              {{"cnt_index", 1}, {"cmp_index", c}, {"fly_index", f},
                               {"sts", "TL"}});
        }
    }
    ObjDbs->CommitTrans();
    CmpCtrLodList();
    LstCmpCtr.NrwLst = 20;
    // The first run writes the pair rows; the measured runs rewrite them, as in a contest.
    CntClcFlights();
}

// Each run follows a change of the site, as a recalculation does. Argument 1: station 1 was
// moved by 2 m (its pairs change, a tenth of them); argument 2: every station was raised or
// lowered by a metre (every pair row changes).
// Every flight computed in memory only, from the readings kept by the setup.
void ComputeInMemory(Best* into) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = CpuSeconds();
    for (const Readings& r : gReadings) {
        for (int k = 1; k <= kStations; ++k) {
            HrzAng[k] = r.hrz[k];
            VtcAng[k] = r.vtc[k];
        }
        FlightOutcome out = FlyClcCompute();
        benchmark::DoNotOptimize(out);
    }
    into->add(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
              CpuSeconds() - c0);
}

void BM_RecalcOnTables(benchmark::State& state) {
    double shift = 2;
    for (auto _ : state) {
        shift = -shift;
        if (state.range(0) == 1) {
            XxxStc[1] += shift;
        } else {
            for (int k = 1; k <= kStations; ++k) YyyStc[k] += shift / 2;
        }
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = CpuSeconds();
        CntClcFlights();
        gDb[state.range(0)].add(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
            CpuSeconds() - c0);
        state.PauseTiming();
        ComputeInMemory(&gBeside[state.range(0)]);
        state.ResumeTiming();
    }
    if (state.iterations() % 2) {  // the site as it was
        if (state.range(0) == 1) {
            XxxStc[1] -= shift;
        } else {
            for (int k = 1; k <= kStations; ++k) YyyStc[k] -= shift / 2;
        }
    }
    state.counters["flights"] = kCompetitors * 3;
}

void BM_ComputeInMemory(benchmark::State& state) {
    FlyStepwiseSearch = state.range(0) != 0;
    for (auto _ : state) ComputeInMemory(FlyStepwiseSearch ? &gStep : &gMem);
    FlyStepwiseSearch = false;
    state.counters["flights"] = kCompetitors * 3;
}

BENCHMARK(BM_RecalcOnTables)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(6);
// Argument 0: the search as the program runs it; 1: the stepwise reference search.
BENCHMARK(BM_ComputeInMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (const int n = qEnvironmentVariableIntValue("KVR_BENCH_COMPETITORS"); n > 0)
        kCompetitors = std::min(n, 999);
    Setup();
    benchmark::RunSpecifiedBenchmarks();
    for (int a : {1, 2}) {
        if (gDb[a].wall <= 0 || gBeside[a].wall <= 0) continue;
        for (bool cpu : {false, true}) {
            const double db = cpu ? gDb[a].cpu : gDb[a].wall;
            const double mem = cpu ? gBeside[a].cpu : gBeside[a].wall, share = db - mem;
            std::printf("%s (%s): on tables %.3f s, in memory %.3f s (ratio %.2f); the tables' "
                        "share %.3f s = %.2f x the arithmetic",
                        a == 1 ? "one station moved" : "every station moved",
                        cpu ? "CPU time" : "clock", db, mem, db / mem, share, share / mem);
            if (gStep.wall > 0) {
                const double step = cpu ? gStep.cpu : gStep.wall;
                std::printf(", %.2f x that of the stepwise search (%.3f s)", share / step, step);
            }
            std::printf("\n");
        }
    }
    benchmark::Shutdown();
    ObjRst.reset();
    ObjDbs.reset();
    delete gDir;
    return 0;
}
