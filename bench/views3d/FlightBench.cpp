// One full frame of the flight view (SetRctTrack (1): the launch-point mark, the track's dots
// and the computed point's mark; the site's ground lines, symbols and numbers with the ring;
// the sight lines toward the flight) for 99 stations 150 m to 1,500 m out, flat and stereo,
// side by side with the window layer drawing as many plain lines as the frame makes drawing
// calls. The goal: well within the 0.02-s step of the camera loops.
#include "BenchCanvas.h"
#include "platform/ui/Form.h"
#include "platform/ui/Host.h"
#include "views3d/engine/Flight.h"
#include "views3d/engine/Projection.h"
#include "views3d/engine/Scene.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

using namespace kvr;
using namespace kvr::view3d;
using namespace kvr::viewbench;

// Points to the form local to main, so it is valid only while main runs, and has to be set before
// the benchmarks start.
CountingForm* gForm = nullptr;
Scene gScene;
Projection gPr;
Look gLook[2];
std::vector<Point3> gTrack, gEnds;
std::vector<int> gSteps;
// Index 0 is flat, 1 stereo. The frame benchmark leaves its drawing-call count here and the
// plain-line benchmark reads it as its line count.
long gCalls[2] = {0, 0};
double gFrame[2] = {0, 0}, gLines[2] = {0, 0};

// Arrays hold n + 1 entries because stations count from 1; entry 0 stays at the origin and serves
// as the launch point.
void MakeFlight() {
    const int n = 99;
    gScene.n = n;
    gScene.pos.assign(n + 1, {});
    gScene.chk.assign(n + 1, {});
    gScene.dstLnc.assign(n + 1, 0);
    gScene.dstNbr[1].assign(n + 1, 0);
    gScene.dstNbr[2].assign(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        // Radius grows evenly while the angle makes one full turn: i = 1 gives 150 m, i = 50 gives
        // 825 m, i = 99 gives 1,500 m.
        const double r = 150 + 1350.0 * (i - 1) / (n - 1), a = 2 * kPi * i / n;
        gScene.pos[i] = {r * std::sin(a), 3.0 * (i % 5), r * std::cos(a)};
        gScene.dstLnc[i] = int32_t(r);
    }
    // Needs a second loop, since a station's distance to its right neighbour uses a position the
    // first loop has not yet set.
    for (int i = 1; i <= n; ++i) {
        auto dist = [&](int j) {
            const Point3 &p = gScene.pos[i], &q = gScene.pos[j];
            return int32_t(std::hypot(p.x - q.x, p.z - q.z));
        };
        // The ring closes on itself: station 1 has station 99 before it, and station 99 has
        // station 1 after it.
        gScene.dstNbr[1][i] = dist(i == 1 ? n : i - 1);
        gScene.dstNbr[2][i] = dist(i == n ? 1 : i + 1);
    }
    gTrack = SyntheticTrack(120, -90, 350).pts;
    // Every station sees the computed point.
    gEnds.assign(n + 1, {});
    gSteps.assign(n + 1, 0);
    const Point3 top = gTrack.back();
    for (int i = 1; i <= n; ++i) {
        const Point3 s = gScene.pos[i];
        gEnds[i] = top;
        // One step per full 20 m of slant distance plus 2, but at least 9: 130 m gives 6 + 2 = 8,
        // raised to 9; 200 m gives 12.
        gSteps[i] = std::max(9, int(std::floor(std::hypot(top.x - s.x, top.y - s.y, top.z - s.z) / 20)) + 2);
    }
    gPr.camera = {1500, 1077, 1400, 23040, 8448, 7488};
    // Derived from the camera, so the camera must be filled in first.
    gPr.direction = ClcObsDirection(gPr.camera, {});
    gPr.krkFoc = 1500;
    gLook[1].modD3d = 1;
    gLook[1].colD3d[2][1] = 0x00FFFF;
    gLook[1].colD3d[2][2] = 0x0000FF;
    gLook[1].colD3d[1][1] = 0x00B3B3;
    gLook[1].colD3d[1][2] = 0x0000B3;
}

// Arg: 0 flat, 1 stereo.
void BM_FlightFrame(benchmark::State& state) {
    const int m = int(state.range(0));
    SceneState st;
    st.Size(gScene);
    // Stations are projected once, ahead of the timed loop, so this cost is not in the frame time.
    for (int i = 0; i <= gScene.n; ++i)
        ClcDrwPosition(gPr, gScene.pos[i], st.pos[i].lft, st.pos[i].top, st.pos[i].prl);
    std::vector<ScreenPoint> trk;
    gForm->SetAutoRedraw(true);
    for (auto _ : state) {
        // Clearing comes before the clock starts, and the counter restarts each pass so that it
        // holds one frame, not the sum of all.
        gForm->Cls();
        gForm->calls = 0;
        const auto t0 = std::chrono::steady_clock::now();
        DrwLncPoint(*gForm, gLook[m], st.pos[0], true);
        DrwTrackDots(*gForm, gLook[m], gPr, gTrack, trk, st.pos[0], true);
        // Reads the last entry of trk, so it has to follow DrwTrackDots, which receives that
        // vector.
        DrwGeoPoint(*gForm, gLook[m], trk.back(), true);
        DrwLncSite(*gForm, gLook[m], gPr, gScene, st, false, flat::GroundFlight);
        DrwRing(*gForm, gLook[m], gPr, gScene, st);
        DrwFlightVisLines(*gForm, gLook[m], gPr, gScene, st, gEnds, gSteps);
        Keep(gFrame[m], SecondsSince(t0));
        gCalls[m] = gForm->calls;
    }
}

// With no frame benchmark run before it, the count is 0 and no line is drawn. The fixed seed
// repeats the same line positions on every run.
void BM_PlainLines(benchmark::State& state) {
    const int m = int(state.range(0));
    std::mt19937 rnd(7);
    for (auto _ : state) Keep(gLines[m], PlainLines(*gForm, gCalls[m], rnd));
}

BENCHMARK(BM_FlightFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PlainLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is built, so this must come first; a value
    // already set is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ui::Host::Get().SetScreenSize(1024, 768);
    CountingForm form;
    // 15 form units per pixel: 1024 x 15 = 15360 and 768 x 15 = 11520, the whole screen.
    form.Move(0, 0, 15360, 11520);
    form.SetBackColor(0);
    form.Show();
    gForm = &form;
    MakeFlight();
    benchmark::RunSpecifiedBenchmarks();
    for (int m = 0; m <= 1; ++m)
        std::printf("%s: flight frame %.2f ms (%ld drawing calls), as many plain lines %.2f ms "
                    "(ratio %.2f); goal 20 ms\n",
                    m ? "stereo" : "flat", 1e3 * gFrame[m], gCalls[m], 1e3 * gLines[m],
                    gLines[m] > 0 ? gFrame[m] / gLines[m] : 0.0);
    benchmark::Shutdown();
    return 0;
}
