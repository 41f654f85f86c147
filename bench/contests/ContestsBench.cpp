// A contest of 999 competitors x 3 flights with 20 stations (633,387 rows in six tables) carried
// by its contest data file: the export command writing the file, the import into a database
// without the contest and again over it (its freed rows reused), beside the database layer's
// raw append of the same rows in one transaction. One run of each, in that order; the figures
// are the clock's and the process's CPU time. An import over the same rows finds them as they
// are and rewrites none; a last run imports the contest changed in every reading.
#include "contests/ContestFile.h"
#include "core/DataBase.h"
#include "core/FormChrome.h"
#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/KitSlots.h"

#include "platform/files/FileSys.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <time.h>

namespace {

using namespace kvr;
using db::Value;

constexpr int kCompetitors = 999, kStations = 20;

// The process clock adds up the CPU time of its threads and leaves out waiting, so this figure can
// lie above or below the wall time of the same run.
double CpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

struct Timing {
    double wall = 0, cpu = 0;
};
// Measure overwrites these. A benchmark left out by a filter leaves its entry at zero, and main
// still prints its line.
Timing gExport, gImportNew, gImportOver, gImportChanged, gRaw;
int64_t gFileSize = 0;
int gRows = 0;

// The rows of the contest, table by table, columns in schema order (cnt_index first).
struct TableRows {
    QString table;
    std::vector<std::vector<Value>> rows;
};
std::vector<TableRows> gContest;

QTemporaryDir* gHome = nullptr;
QString gSource, gTarget, gDriveA;

std::vector<TableRows> MakeContest() {
    // The fixed seed gives the same contest on each run of the program. The draws inside a braced
    // row are taken left to right, so moving a field or a loop changes the values that follow.
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> angle(-60, 60), noise(-1, 1);
    std::vector<TableRows> t(6);
    const char* names[6] = {"kvr_cnt", "kvr_stc", "kvr_cmp", "kvr_fly", "kvr_msr", "kvr_clc"};
    for (int i = 0; i < 6; ++i) t[size_t(i)].table = QString::fromLatin1(names[i]);
    t[0].rows.push_back({1, "Altitude Championship", "Launch Field North", QDate(2005, 5, 14),
                         "S1B", "Ann Lee", "Jan Berg", 3, 3, 5, 5, 5, 1500, 1400, 1077, 1.5f,
                         0.55f, 0.65f, Value()});
    // Station 4, for example, gets 70.75, -71.25, 0.5 and 120 in its last four columns.
    for (int s = 1; s <= kStations; ++s)
        t[1].rows.push_back({1, s, "Theo 020", 90, 0.05f, 90, 0.05f, float(18.0 * s - 1.25),
                             float(-18.0 * s + 0.75), float(0.5 * (s % 3)), 100 + 5 * s});
    for (int c = 1; c <= kCompetitors; ++c) {
        t[2].rows.push_back({1, c, QStringLiteral("Competitor %1").arg(c), "GER", 300 + c % 200,
                             c});
        for (int f = 1; f <= 3; ++f) {
            // The conversion to int cuts toward zero, so the first two drawn values stay within 40
            // of zero and the third within 5.
            t[3].rows.push_back({1, c, f, int(noise(rng) * 40), int(noise(rng) * 40),
                                 300 + (c * f) % 150, int(noise(rng) * 5), "OK", Value(),
                                 Value(), Value(), Value(), Value(), Value()});
            // Both angles are rounded to two decimals. The second is folded from -60..60 into
            // 0..60: a draw of 20 becomes 40.
            for (int s = 1; s <= kStations; ++s)
                t[4].rows.push_back({1, c, f, s, float(std::round(angle(rng) * 100) / 100),
                                     float(std::round((angle(rng) + 60) / 2 * 100) / 100)});
            // Pairs run with a < b, 20 * 19 / 2 = 190 per flight, which makes 569,430 rows, about
            // nine tenths of the contest. Stations 3 and 4 add up to 7, so their pair is marked
            // NC.
            for (int a = 1; a < kStations; ++a)
                for (int b = a + 1; b <= kStations; ++b)
                    t[5].rows.push_back({1, c, f, a, b, 280 + (a * b + c) % 60,
                                         int(noise(rng) * 3), int(noise(rng) * 3),
                                         (a + b) % 7 ? "OK" : "NC"});
        }
    }
    return t;
}

// The rows appended to the tables of the open database in one transaction.
void AppendRows(const std::vector<TableRows>& contest) {
    ObjDbs->BeginTrans();
    for (const TableRows& t : contest) {
        db::RecordsetPtr rs = ObjDbs->OpenRecordset(t.table, db::OpenMode::AppendOnly);
        for (const auto& row : t.rows) {
            rs->AddNew();
            // Values go in by position, so a row built in MakeContest must follow the column order
            // of its table in KvrSchema.
            for (size_t i = 0; i < row.size(); ++i) rs->SetField(int(i), row[i]);
            rs->Update();
        }
    }
    ObjDbs->CommitTrans();
}

// Leaves ObjDbs open on the new database; the caller fills it or resets it. The indexes are
// created before any row is appended, for the source and the raw append alike.
void MakeDatabase(const QString& dir) {
    QDir().mkpath(dir);
    ObjDbs = db::Database::Open(dir, ConDbs);
    for (const SchemaTable& t : KvrSchema()) {
        ObjDbs->CreateTable(t.def);
        for (const QString& c : t.indexes) ObjDbs->CreateIndex(t.def.name, c);
    }
}

// Runs f once and replaces the figures in `into`, so with several iterations the last one would
// stand. An f that gives up early is timed like a complete one, so a message on stderr means the
// figure can't be used.
template <class F>
void Measure(Timing* into, F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = CpuSeconds();
    f();
    into->wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    into->cpu = CpuSeconds() - c0;
}

void Setup() {
    ResetGlobals();
    // Messages go to stderr and questions are answered at once with "+", so that a run without a
    // user does not wait.
    KitCalls().showMessage = [] {
        std::fprintf(stderr, "message: %s\n", qPrintable(TxtMsg));
        TxtMsg.clear();
    };
    KitCalls().askQuestion = [] { TxtAsk = QStringLiteral("+"); };
    gHome = new QTemporaryDir;
    HomKvr = gHome->path();
    gDriveA = gHome->filePath(QStringLiteral("A"));
    QDir().mkpath(gDriveA);
    // The export takes its drive from the environment, and the benchmarks look for the written
    // file in this same directory.
    qputenv("KVR_DRIVE_A", QFile::encodeName(gDriveA));
    gSource = gHome->filePath(QStringLiteral("SOURCE"));
    gTarget = gHome->filePath(QStringLiteral("TARGET"));
    gContest = MakeContest();
    for (const TableRows& t : gContest) gRows += int(t.rows.size());
    // The source gets the whole contest, the target just empty tables, so that the first import
    // meets no stored contest.
    MakeDatabase(gSource);
    AppendRows(gContest);
    ObjDbs.reset();
    MakeDatabase(gTarget);
    ObjDbs.reset();
}

void BM_Export(benchmark::State& state) {
    ChromeForm list;
    list.Show();
    list.Move(600, 600, 7200, 3000);
    DrwInfPanel(list);
    for (auto _ : state) {
        ObjDbs = db::Database::Open(gSource, ConDbs);
        // Its tables read once, as the program has them after loading the contest.
        CntFileText warm = WrtCntFile(1);
        benchmark::DoNotOptimize(warm);
        // Opening the database and the warming read stay outside these figures, though the
        // benchmark library's own time includes them.
        Measure(&gExport, [&] { CntLstWrkExport(list, 1); });
        ObjDbs.reset();
    }
    // The name matches the contest date set in MakeContest, 14 May 2005. A change of that date
    // concerns this name and the default name in ImportInto too.
    gFileSize = QFileInfo(QDir(gDriveA).filePath(QStringLiteral("14052005.CNT"))).size();
    list.Unload();
}

// The import's work: the file read and checked whole, the contest key, the rows stored.
void ImportInto(bool over, Timing* into, const QString& name = QStringLiteral("14052005.CNT")) {
    ObjDbs = db::Database::Open(gTarget, ConDbs);
    // Touches the largest table before the clock starts.
    ObjDbs->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM kvr_clc"));
    const QString path = QDir(gDriveA).filePath(name);
    Measure(into, [&] {
        CntReading r = RedCntFile(path, path);
        if (!r.file) {
            std::fprintf(stderr, "%s\n", qPrintable(r.message));
            return;
        }
        int index = 0;
        {
            // A contest is recognised by title, location, category and date together; rows with
            // cnt_index 0 are passed over.
            db::RecordsetPtr k = ObjDbs->OpenRecordset(
                QStringLiteral("SELECT cnt_index FROM kvr_cnt WHERE cnt_index > 0 AND titel = ? "
                               "AND location = ? AND category = ? AND date = ?"),
                db::OpenMode::ReadOnly, {r.file->ttl, r.file->loc, r.file->ctg, r.file->date});
            if (!k->Eof()) index = int(k->Field(0).toInt());
        }
        // A contest found or missing against expectation is just reported, and the import goes on.
        // It happens when the benchmarks run in another order or some are filtered out.
        if ((index != 0) != over) std::fprintf(stderr, "unexpected contest key\n");
        // Index 1 is free here, as the target starts without a contest.
        if (index == 0) index = 1;
        if (const auto failure = StoCntFile(*r.file, index, over))
            std::fprintf(stderr, "import failed: %s\n", qPrintable(failure->text));
    });
    ObjDbs.reset();
}

void BM_ImportIntoADatabaseWithoutIt(benchmark::State& state) {
    for (auto _ : state) ImportInto(false, &gImportNew);
}

void BM_ImportOverItFreedRowsReused(benchmark::State& state) {
    for (auto _ : state) ImportInto(true, &gImportOver);
}

// The contest changed in every reading and pair height, exported again and imported over
// the stored one: each of its rows is rewritten.
void BM_ImportOverItChanged(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ObjDbs = db::Database::Open(gSource, ConDbs);
        // The source database stays changed, so a second iteration would shift the values by one
        // more. The title, location, category and date are untouched, so the import still finds
        // the stored contest.
        ObjDbs->Execute(QStringLiteral("UPDATE kvr_msr SET hrz_angle = hrz_angle + 1 WHERE "
                                       "cnt_index = 1"));
        ObjDbs->Execute(QStringLiteral("UPDATE kvr_clc SET hgh = hgh + 1 WHERE cnt_index = 1"));
        const CntFileText file = WrtCntFile(1);
        ObjDbs.reset();
        QFile out(QDir(gDriveA).filePath(QStringLiteral("CHANGED.CNT")));
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size())
            std::fprintf(stderr, "the changed file was not written\n");
        // Closing flushes the buffered bytes before ImportInto reads the file by its path.
        out.close();
        state.ResumeTiming();
        ImportInto(true, &gImportChanged, QStringLiteral("CHANGED.CNT"));
    }
}

void BM_RawAppendOfTheSameRows(benchmark::State& state) {
    for (auto _ : state) {
        const QString dir = gHome->filePath(QStringLiteral("RAW"));
        MakeDatabase(dir);
        // gContest still holds the rows as first made, since the updates above touch the source
        // database alone. Creating the tables is not timed.
        Measure(&gRaw, [] { AppendRows(gContest); });
        ObjDbs.reset();
    }
}

// Registration order is run order, and it matters: the export writes the file that the imports
// read, and the first import stores the contest that the next two go over.
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportIntoADatabaseWithoutIt)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportOverItFreedRowsReused)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportOverItChanged)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RawAppendOfTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when QApplication is constructed, so the default must be set before
    // that. A platform chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Setup();
    benchmark::RunSpecifiedBenchmarks();
    std::printf("rows %d, file %lld bytes\n", gRows, static_cast<long long>(gFileSize));
    // The entries refer to the global timings, which are complete by now. With 3 s against 2 s for
    // the raw append a line shows 1.50 x; without a raw figure the ratio is printed as 0.
    const struct {
        const char* name;
        const Timing& t;
    } lines[] = {{"export", gExport},
                 {"import into a database without it", gImportNew},
                 {"import over it (freed rows reused)", gImportOver},
                 {"import over it, every reading changed", gImportChanged},
                 {"raw append of the same rows", gRaw}};
    for (const auto& l : lines)
        std::printf("%-38s %7.3f s clock, %7.3f s CPU; %.2f x / %.2f x the raw append\n", l.name,
                    l.t.wall, l.t.cpu, gRaw.wall > 0 ? l.t.wall / gRaw.wall : 0,
                    gRaw.cpu > 0 ? l.t.cpu / gRaw.cpu : 0);
    std::printf("goals: import at most 2 x, export at most 1 x the raw append\n");
    benchmark::Shutdown();
    // The recordset goes before its database, and both before the temporary directory, whose
    // deletion removes the table files.
    ObjRst.reset();
    ObjDbs.reset();
    delete gHome;
    return 0;
}
