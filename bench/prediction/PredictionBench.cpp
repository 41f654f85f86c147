// One flight of a two-stage model with an engine delay and a fire delay, its engines of a few
// hundred samples as the engine files hold them, computed by AscMdlClcFlight; beside it, in the
// same run, the bare integration loop over the same samples and steps (samples already read,
// no tables). Reported: both times per flight and their ratio (goal: at most 2; one flight well
// under 1 ms).
#include "prediction/AscFlight.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using namespace kvr;
using Clock = std::chrono::steady_clock;

QString Curve(int n, int peak) {
    QString t;
    for (int k = 1; k <= n; ++k) {
        const int v = k < n / 10 ? peak * k / (n / 10) : peak - (peak / 2) * k / n;
        t += QLatin1Char(' ') + QString::number(v) + QLatin1Char(' ');
    }
    return t + QStringLiteral(" [mN per 0.01 sec]");
}

AscStages Model() {
    AscStages m;
    m.NbrStg = 2;
    const float wgt[3] = {0, 30, 25}, cww[3] = {0, 0.02f, 0.03f}, wrk[3] = {0, 3, 2.5f},
                dly[3] = {0, 1, 4};
    for (int s = 1; s <= 2; ++s) {
        m.WgtStg[s] = wgt[s];
        m.CwwStg[s] = cww[s];
        m.TimWrkStg[s] = wrk[s];
        m.TimDlyStg[s] = dly[s];
        m.EngWgtStg[s] = 40;
        m.PrpWgtStg[s] = 20;
        m.EmtWgtStg[s] = 15;
        m.PwrDiaStg[s] = Curve(static_cast<int>(wrk[s] * 100), s == 1 ? 16000 : 12000);
        std::vector<int32_t> p = ReadPwrDia(m.PwrDiaStg[s]);
        double imp = 0;
        for (int32_t v : p) imp += v * 0.01 / 1000;
        m.DiaImpStg[s] = static_cast<float>(imp);
    }
    m.DlyStg[2] = 0.5f;
    return m;
}

// The same steps without tables, texts or phases: the arithmetic the flight cannot do without.
double BareLoop(const std::vector<int32_t>* samples, const int* steps, int coast, const double* mass,
                const double* drag) {
    const double dt = 0.01;
    double h = 0, v = 25, sum = 0;
    for (int s = 1; s <= 2; ++s) {
        double m = mass[s];
        for (int r = 0; r < steps[s]; ++r) {
            const double P = r < static_cast<int>(samples[s].size()) ? samples[s][r] : 0;
            const double a = (P - 9.81 * m - drag[s] * v * std::fabs(v)) / m;
            h += (v + a * dt / 2) * dt;
            v += a * dt;
            m -= 0.0001 * P * dt;
            sum += h;
        }
    }
    for (int k = 0; k < 2 * coast; ++k) {  // counted, then computed
        const double a = (-9.81 * mass[2] - drag[2] * v * std::fabs(v)) / mass[2];
        h += (v + a * dt / 2) * dt;
        v += a * dt;
        sum += h;
    }
    return sum;
}

void BM_FlightBesideBareLoop(benchmark::State& state) {
    const AscStages m = Model();
    AscFlight f;
    f.AscMdlClcFlight(m, 0.01);
    std::vector<int32_t> samples[3] = {{}, ReadPwrDia(m.PwrDiaStg[1]), ReadPwrDia(m.PwrDiaStg[2])};
    int steps[3] = {0, 0, 0};
    for (int s = 1; s <= 2; ++s) steps[s] = f.NbrWrk[s] + f.NbrDly[s] + f.NbrFir[s];
    const double mass[3] = {0, 130, 65}, drag[3] = {0, 0.05, 0.03};
    double full = 0, bare = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f.AscMdlClcFlight(m, 0.01);
        benchmark::DoNotOptimize(f.HghCst.data());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(BareLoop(samples, steps, f.NbrCst, mass, drag));
        const auto t2 = Clock::now();
        full += std::chrono::duration<double, std::micro>(t1 - t0).count();
        bare += std::chrono::duration<double, std::micro>(t2 - t1).count();
        ++runs;
    }
    state.counters["flight_us"] = full / double(runs);
    state.counters["bare_us"] = bare / double(runs);
    state.counters["ratio"] = bare > 0 ? full / bare : 0;
    state.counters["steps"] = steps[1] + steps[2] + f.NbrCst;
}
BENCHMARK(BM_FlightBesideBareLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
