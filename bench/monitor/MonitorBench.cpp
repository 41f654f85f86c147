// The result monitor on a contest of 999 competitors x 3 flights with 20 stations (their
// readings stored too) on real table files:
// - one MntLodContest, the reload at the end of every pass, against the 0.5 s pause before a
//   page (goal: below 0.2 of it);
// - the real kvrwatch program paging that contest, nothing changing, and on the idle black
//   screen after a failed first open: its CPU time over KVR_BENCH_SECONDS (default 60) of
//   wall time (goal: below 1 %, the idle screen near 0). KVR_BENCH_SECONDS=0 skips them.
#include "core/DataBase.h"
#include "core/Globals.h"
#include "monitor/MntCtr.h"
#include "monitor/MntLoad.h"
#include "monitor/MntStart.h"
#include "monitor/MntState.h"
#include "platform/files/FileSys.h"
#include "platform/ui/Host.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

#include <signal.h>
#include <unistd.h>

namespace {

using namespace kvr;

constexpr int kCompetitors = 999, kStations = 20;
QTemporaryDir* gHome = nullptr;
double gBestLoad = 0;

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

void Append(const char* table, int count, const std::function<void(db::Recordset&, int)>& each) {
    db::RecordsetPtr r = ObjDbs->OpenRecordset(QLatin1String(table), db::OpenMode::AppendOnly);
    for (int i = 0; i < count; ++i) {
        r->AddNew();
        each(*r, i);
        r->Update();
    }
    r->Close();
}

// The home: the program's file, KVR.INI, KVR.MNT and the database in DATA.
void MakeHome(const QString& home) {
    Write(home + QStringLiteral("/KVRWATCH.EXE"), {});
    Write(home + QStringLiteral("/KVR.INI"), "[KVR]\r\nDBS_KVR=DATA\r\nLNG_KVR=ENG\r\n");
    Write(home + QStringLiteral("/KVR.MNT"), " 1 \r\n");
    const QString dir = home + QStringLiteral("/DATA");
    QDir().mkpath(dir);
    ObjDbs = db::Database::Open(dir, QStringLiteral("dBase 5.0"));
    for (const SchemaTable& t : KvrSchema()) {
        ObjDbs->CreateTable(t.def);
        for (const QString& c : t.indexes) ObjDbs->CreateIndex(t.def.name, c);
    }
    ObjDbs->Execute(QStringLiteral("INSERT INTO kvr_cnt (cnt_index, titel, category) VALUES "
                                   "(1, 'Benchmark Cup', 'S6A')"));
    Append("kvr_stc", kStations, [](db::Recordset& r, int i) {
        r.SetField("cnt_index", 1);
        r.SetField("stc_index", i + 1);
        r.SetField("hrz_rct", 90);
        r.SetField("vtc_rct", 90);
        r.SetField("lft_stc", 9.0f);
        r.SetField("rgt_stc", -9.0f);
        r.SetField("vtc_lnc", 0.5f);
        r.SetField("dst_lnc", 300 + i);
    });
    const auto result = [](int c) { return 200 + (c * 37) % 400; };
    Append("kvr_cmp", kCompetitors, [&](db::Recordset& r, int i) {
        r.SetField("cnt_index", 1);
        r.SetField("cmp_index", i + 1);
        r.SetField("name", QStringLiteral("Competitor %1").arg(i + 1));
        r.SetField("name_add", "GER");
        r.SetField("result", result(i + 1));
        r.SetField("place", i == 0 ? 1 : i + 1);
    });
    Append("kvr_fly", 3 * kCompetitors, [&](db::Recordset& r, int i) {
        r.SetField("cnt_index", 1);
        r.SetField("cmp_index", i / 3 + 1);
        r.SetField("fly_index", i % 3 + 1);
        r.SetField("xxx", 40);
        r.SetField("zzz", -30);
        r.SetField("hgh", result(i / 3 + 1) - 5 * (i % 3));
        r.SetField("err", 2);
        r.SetField("sts", "OK");
    });
    Append("kvr_msr", 3 * kCompetitors * kStations, [](db::Recordset& r, int i) {
        r.SetField("cnt_index", 1);
        r.SetField("cmp_index", i / (3 * kStations) + 1);
        r.SetField("fly_index", (i / kStations) % 3 + 1);
        r.SetField("stc_index", i % kStations + 1);
        r.SetField("hrz_angle", 1.5f);
        r.SetField("vtc_angle", 40.25f);
    });
    ObjDbs.reset();
}

void BM_MntLodContest(benchmark::State& state) {
    mnt::MntCtr& w = mnt::MNT_CTR();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        mnt::MntLodContest(w.RecLstPct, [&w] { w.MntSetLayout(); });
        const double s = double(t.nsecsElapsed()) * 1e-9;
        if (gBestLoad == 0 || s < gBestLoad) gBestLoad = s;
        if (!TxtMsg.isEmpty() || mnt::NbrRec != kCompetitors) {
            state.SkipWithError(qPrintable(TxtMsg));
            break;
        }
    }
}
BENCHMARK(BM_MntLodContest)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// CPU seconds of the process so far (user and system), from /proc.
double ProcessCpu(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray s = f.readAll();
    const QList<QByteArray> v = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (v.size() < 13) return -1;
    return (v[11].toDouble() + v[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// Runs kvrwatch in the home for the seconds, the keys typed first; its CPU time over them.
double RunProgram(const QString& home, int seconds, const QString& keys = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KVR_SCREEN"), QStringLiteral("1024x768"));
    if (!keys.isEmpty()) env.insert(QStringLiteral("KVR_TEST_KEYS"), keys);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../../apps/kvrwatch"), {});
    if (!p.waitForStarted(10000)) return -1;
    QThread::sleep(3);  // the start-up is not part of the figure
    const double before = ProcessCpu(p.processId());
    QThread::sleep(unsigned(seconds));
    const double after = ProcessCpu(p.processId());
    ::kill(pid_t(p.processId()), SIGTERM);
    p.waitForFinished(5000);
    return before < 0 || after < 0 ? -1 : (after - before) / seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ui::Host::Get().SetScreenSize(1024, 768);
    ResetGlobals(ui::ScreenWidth(), ui::ScreenHeight());
    gHome = new QTemporaryDir;
    MakeHome(gHome->path());
    QDir::setCurrent(gHome->path());
    mnt::MntIniProgram();
    benchmark::RunSpecifiedBenchmarks();
    if (gBestLoad > 0)
        std::printf("MntLodContest of %d competitors x 3 flights, %d stations: %.1f ms, %.3f of "
                    "the 0.5 s page pause (goal: below 0.2)\n",
                    kCompetitors, kStations, gBestLoad * 1e3, gBestLoad / 0.5);
    mnt::MntClsDataBase();

    const int seconds = qEnvironmentVariableIsSet("KVR_BENCH_SECONDS")
                            ? qEnvironmentVariableIntValue("KVR_BENCH_SECONDS")
                            : 60;
    if (seconds > 0) {
        const double paging = RunProgram(gHome->path(), seconds);
        std::printf("kvrwatch paging the contest: CPU %.3f %% of %d s (goal: below 1 %%)\n",
                    100 * paging, seconds);
        QFile::remove(FindFile(gHome->path() + QStringLiteral("/DATA"), QStringLiteral("KVR_FLY.DBF")));
        // The message of the failed open closed, the black screen waits.
        const double idle = RunProgram(gHome->path(), seconds, QStringLiteral("Enter"));
        std::printf("kvrwatch on the idle black screen: CPU %.3f %% of %d s (goal: near 0)\n",
                    100 * idle, seconds);
    }
    benchmark::Shutdown();
    delete gHome;
    return 0;
}
