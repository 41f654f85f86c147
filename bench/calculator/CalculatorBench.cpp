// The calculator's one calculation of a flight: an ordinary flight of 300 m on the default
// site (some thousands of steps per pair), and the worst case, a near-parallel pair searched up
// to the top of 32767 m, on both builds. The protocol is written into a temporary home.
#include "calculator/HrEngine.h"
#include "calculator/HrState.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace kvr::hr;

void Setup(Build b, const QString& home) {
    HrState& h = Hr();
    h = HrState{};
    h.build = b;
    h.DirHom = home;
    h.FlnPrt = QStringLiteral("bench.dat");
    SetAngleConstants();
    ClcStcGeometry();
}

void Flight(benchmark::State& state, Build b, double a1, double a2, double g1, double g2,
            double g3) {
    QTemporaryDir home;
    Setup(b, home.path());
    Hr().AlpApg[1] = a1;
    Hr().AlpApg[2] = a2;
    Hr().GmaApg[1] = g1;
    Hr().GmaApg[2] = g2;
    Hr().GmaApg[3] = g3;
    for (auto _ : state) benchmark::DoNotOptimize(ClcDuoAltitudes());
}

void BM_OrdinaryFlightGerman(benchmark::State& s) { Flight(s, Build::German, 0, 0, 50, 50, 50); }
void BM_OrdinaryFlightEnglish(benchmark::State& s) { Flight(s, Build::English, 0, 0, 50, 50, 50); }
void BM_NearParallelToTheTopGerman(benchmark::State& s) {
    Flight(s, Build::German, -30, 30, 99.9, 99.9, 0);
}
void BM_NearParallelToTheTopEnglish(benchmark::State& s) {
    Flight(s, Build::English, -30, 30, 99.9, 99.9, 0);
}

BENCHMARK(BM_OrdinaryFlightGerman)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrdinaryFlightEnglish)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearParallelToTheTopGerman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearParallelToTheTopEnglish)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
