// One full frame of the site view (ground lines, stations, numbers, launcher, sight lines into
// the persistent picture) for 99 stations 150 m to 1,500 m out, flat and stereo, side by side
// with the window layer drawing as many plain lines as the frame makes drawing calls; and one
// camera pass's step redraw (horizon aside: every symbol and number erased, projected, drawn).
// The goal: both well within the 0.02-s step of the loops.
#include "BenchCanvas.h"
#include "platform/ui/Form.h"
#include "platform/ui/Host.h"
#include "views3d/engine/Projection.h"
#include "views3d/engine/Scene.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

using namespace kvr;
using namespace kvr::view3d;
using namespace kvr::viewbench;

CountingForm* gForm = nullptr;
Scene gScene;
Projection gPr;
Look gLook[2];
long gCalls[2] = {0, 0};
double gFrame[2] = {0, 0}, gLines[2] = {0, 0}, gStep[2] = {0, 0};

void MakeSite() {
    const int n = 99;
    gScene.n = n;
    gScene.pos.assign(n + 1, {});
    gScene.chk.assign(n + 1, {});
    gScene.dstLnc.assign(n + 1, 0);
    gScene.dstNbr[1].assign(n + 1, 0);
    gScene.dstNbr[2].assign(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        const double r = 150 + 1350.0 * (i - 1) / (n - 1), a = 2 * kPi * i / n;
        gScene.pos[i] = {r * std::sin(a), 3.0 * (i % 5), r * std::cos(a)};
        gScene.chk[i] = {gScene.pos[i].x + 4, gScene.pos[i].y, gScene.pos[i].z - 3};
        gScene.dstLnc[i] = int32_t(r);
    }
    for (int i = 1; i <= n; ++i) {
        auto dist = [&](int j) {
            const Point3 &p = gScene.pos[i], &q = gScene.pos[j];
            return int32_t(std::hypot(p.x - q.x, p.z - q.z));
        };
        gScene.dstNbr[1][i] = dist(i == 1 ? n : i - 1);
        gScene.dstNbr[2][i] = dist(i == n ? 1 : i + 1);
    }
    gScene.dbtStc = QStringLiteral(" 3, 40, 77,");
    gPr.camera = {1500, 1077, 1400, 23040, 8448, 7488};
    gPr.direction = ClcObsDirection(gPr.camera, {});
    gPr.krkFoc = 1500;
    gLook[1].modD3d = 1;
    gLook[1].colD3d[2][1] = 0x00FFFF;
    gLook[1].colD3d[2][2] = 0x0000FF;
    gLook[1].colD3d[1][1] = 0x00B3B3;
    gLook[1].colD3d[1][2] = 0x0000B3;
}

SceneState Projected() {
    SceneState st;
    st.Size(gScene);
    for (int i = 0; i <= gScene.n; ++i)
        ClcDrwPosition(gPr, gScene.pos[i], st.pos[i].lft, st.pos[i].top, st.pos[i].prl);
    return st;
}

// Arg: 0 flat, 1 stereo.
void BM_SiteFrame(benchmark::State& state) {
    const int m = int(state.range(0));
    SceneState st = Projected();
    gForm->SetAutoRedraw(true);
    for (auto _ : state) {
        gForm->Cls();
        gForm->calls = 0;
        const auto t0 = std::chrono::steady_clock::now();
        DrwLncSite(*gForm, gLook[m], gPr, gScene, st);
        DrwVisLines(*gForm, gLook[m], gPr, gScene, st, {});
        Keep(gFrame[m], SecondsSince(t0));
        gCalls[m] = gForm->calls;
    }
}

// As many plain lines of the same length as a frame's dashes as the frame made drawing calls.
void BM_PlainLines(benchmark::State& state) {
    const int m = int(state.range(0));
    std::mt19937 rnd(7);
    for (auto _ : state) Keep(gLines[m], PlainLines(*gForm, gCalls[m], rnd));
}

// One pass of a camera loop: the moving elements erased, projected again and drawn, on the
// screen only.
void BM_StepRedraw(benchmark::State& state) {
    const int m = int(state.range(0));
    SceneState st = Projected();
    gForm->SetAutoRedraw(false);
    Projection pr = gPr;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        pr.direction.azmObs = WrapAngle(pr.direction.azmObs - 0.002);
        DrwLncPosition(*gForm, gLook[m], st.pos[0], false);
        ClcDrwPosition(pr, gScene.pos[0], st.pos[0].lft, st.pos[0].top, st.pos[0].prl);
        DrwLncPosition(*gForm, gLook[m], st.pos[0], true);
        for (int i = 1; i <= gScene.n; ++i) {
            ScreenPoint& p = st.pos[i];
            DrwStcNumber(*gForm, gLook[m], st, i, false);
            DrwStation(*gForm, gLook[m], p.lft, p.top, p.prl, st.pos[0].lft, false);
            ClcDrwPosition(pr, gScene.pos[i], p.lft, p.top, p.prl);
            DrwStation(*gForm, gLook[m], p.lft, p.top, p.prl, st.pos[0].lft, true);
            DrwStcNumber(*gForm, gLook[m], st, i, true);
            DrwLncPosition(*gForm, gLook[m], st.pos[0], true);
        }
        Keep(gStep[m], SecondsSince(t0));
    }
}

BENCHMARK(BM_SiteFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PlainLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StepRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ui::Host::Get().SetScreenSize(1024, 768);
    CountingForm form;
    form.Move(0, 0, 15360, 11520);
    form.SetBackColor(0);
    form.Show();
    gForm = &form;
    MakeSite();
    benchmark::RunSpecifiedBenchmarks();
    for (int m = 0; m <= 1; ++m)
        std::printf("%s: frame %.2f ms (%ld drawing calls), as many plain lines %.2f ms (ratio "
                    "%.2f); step redraw %.2f ms; goal 20 ms\n",
                    m ? "stereo" : "flat", 1e3 * gFrame[m], gCalls[m], 1e3 * gLines[m],
                    gLines[m] > 0 ? gFrame[m] / gLines[m] : 0.0, 1e3 * gStep[m]);
    benchmark::Shutdown();
    return 0;
}
