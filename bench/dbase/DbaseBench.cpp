// The database layer on a table shaped like the pair results (kvr_clc) with 150,000 rows:
// appending, the freeing UPDATE of one flight's pairs, the key SELECT of one flight, and a
// full sequential read beside shapelib reading the same file.
#include "platform/dbase/Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

using namespace kvr::db;

namespace {

constexpr int kContests = 10, kCompetitors = 500, kFlights = 3, kPairs = 10;
constexpr int kRows = kContests * kCompetitors * kFlights * kPairs;  // 150,000

TableDef ClcTable(const QString& name) {
    return {name,
            {{"cnt_index", ColType::Integer},
             {"cmp_index", ColType::Integer},
             {"fly_index", ColType::Integer},
             {"st1_index", ColType::Integer},
             {"st2_index", ColType::Integer},
             {"hgh", ColType::Integer},
             {"hrz_err", ColType::Integer},
             {"vtc_err", ColType::Integer},
             {"sts", ColType::Text, 2}}};
}

const char* kInsert =
    "INSERT INTO kvr_clc (cnt_index, cmp_index, fly_index, st1_index, st2_index, hgh, hrz_err, "
    "vtc_err, sts) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

Params RowParams(int i) {
    const int pair = i % kPairs, flight = i / kPairs % kFlights + 1;
    const int cmp = i / (kPairs * kFlights) % kCompetitors + 1;
    const int cnt = i / (kPairs * kFlights * kCompetitors) + 1;
    return {cnt, cmp, flight, 1 + pair / 4, 2 + pair % 4, 300 + i % 200, i % 7, i % 5, "OK"};
}

// Bytes this process has written so far (all files).
int64_t WrittenBytes() {
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t v = 0;
    while (io >> key >> v)
        if (key == "wchar:") return v;
    return 0;
}

// The master tables, built once: KVR_CLC.DBF with its three indexes, and SCAN.DBF, the same
// rows without indexes.
struct Master {
    QTemporaryDir dir;
    Master() {
        auto db = Database::Open(dir.path());
        db->CreateTable(ClcTable("kvr_clc"));
        for (const char* c : {"cnt_index", "cmp_index", "fly_index"}) db->CreateIndex("kvr_clc", c);
        db->BeginTrans();
        for (int i = 0; i < kRows; ++i) db->Execute(kInsert, RowParams(i));
        db->CommitTrans();
        db->CreateTable(ClcTable("scan"));
        db->BeginTrans();
        for (int i = 0; i < kRows; ++i)
            db->Execute(QString::fromLatin1(kInsert).replace("kvr_clc", "scan"), RowParams(i));
        db->CommitTrans();
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

Master& TheMaster() {
    static Master m;
    return m;
}

// A fresh copy of the master tables in a directory of its own.
struct Copy {
    QTemporaryDir dir;
    Copy() {
        for (const char* f : {"KVR_CLC.DBF", "SCAN.DBF"})
            QFile::copy(TheMaster().file(f), dir.filePath(QString::fromLatin1(f)));
    }
};

// Every statement is on the disk when it returns (two syncs an append), so a tenth of the
// rows is enough to give its rate.
constexpr int kStatementRows = kRows / 10;
void BM_Append15000Rows_EachItsOwnStatement(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        auto db = Database::Open(dir.path());
        db->CreateTable(ClcTable("kvr_clc"));
        for (const char* c : {"cnt_index", "cmp_index", "fly_index"}) db->CreateIndex("kvr_clc", c);
        for (int i = 0; i < kStatementRows; ++i) db->Execute(kInsert, RowParams(i));
    }
    state.SetItemsProcessed(state.iterations() * kStatementRows);
}
BENCHMARK(BM_Append15000Rows_EachItsOwnStatement)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Append150000Rows_OneTransaction(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        auto db = Database::Open(dir.path());
        db->CreateTable(ClcTable("kvr_clc"));
        for (const char* c : {"cnt_index", "cmp_index", "fly_index"}) db->CreateIndex("kvr_clc", c);
        db->BeginTrans();
        for (int i = 0; i < kRows; ++i) db->Execute(kInsert, RowParams(i));
        db->CommitTrans();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Append150000Rows_OneTransaction)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Append150000Rows_Shapelib(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        DBFHandle h = DBFCreate(dir.filePath("SHP.DBF").toLocal8Bit().constData());
        const char* names[] = {"CNT_INDEX", "CMP_INDEX", "FLY_INDEX", "ST1_INDEX",
                               "ST2_INDEX", "HGH",       "HRZ_ERR",   "VTC_ERR"};
        for (const char* n : names) DBFAddField(h, n, FTInteger, 6, 0);
        DBFAddField(h, "STS", FTString, 2, 0);
        for (int i = 0; i < kRows; ++i) {
            const Params p = RowParams(i);
            for (int f = 0; f < 8; ++f)
                DBFWriteIntegerAttribute(h, i, f, int(p[size_t(f)].toInt()));
            DBFWriteStringAttribute(h, i, 8, "OK");
        }
        DBFClose(h);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Append150000Rows_Shapelib)->Unit(benchmark::kMillisecond)->Iterations(1);

// 3,000 freeing UPDATEs by (contest, competitor, flight), each its own statement, as the
// flight store runs them; each frees the 10 pair rows of one flight.
void BM_FreeingUpdate(benchmark::State& state) {
    Copy copy;
    auto db = Database::Open(copy.dir.path());
    db->OpenRecordset("SELECT COUNT(*) FROM kvr_clc WHERE cnt_index = 1");  // loads the table
    int k = 0, freed = 0;
    const int64_t before = WrittenBytes();
    for (auto _ : state) {
        const int flight = k % kFlights + 1, cmp = k / kFlights % kCompetitors + 1;
        const int cnt = k / (kFlights * kCompetitors) % kContests + 1;
        freed += db->Execute(QStringLiteral("UPDATE kvr_clc SET cnt_index = 0 WHERE cnt_index = %1 "
                                            "AND cmp_index = %2 AND fly_index = %3")
                                 .arg(cnt)
                                 .arg(cmp)
                                 .arg(flight));
        ++k;
    }
    state.counters["rows_freed_per_update"] = double(freed) / double(state.iterations());
    state.counters["bytes_written_per_update"] =
        double(WrittenBytes() - before) / double(state.iterations());
}
BENCHMARK(BM_FreeingUpdate)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void KeySelect(benchmark::State& state, const char* table) {
    Copy copy;
    auto db = Database::Open(copy.dir.path());
    const QString sql = QStringLiteral(
                            "SELECT * FROM %1 WHERE cnt_index = ? AND cmp_index = ? AND "
                            "fly_index = ?")
                            .arg(QString::fromLatin1(table));
    db->OpenRecordset(sql, OpenMode::ReadOnly, {1, 1, 1});  // loads the table and its indexes
    int k = 0;
    int64_t rows = 0;
    for (auto _ : state) {
        const int flight = k % kFlights + 1, cmp = (k * 7) % kCompetitors + 1;
        const int cnt = k % kContests + 1;
        auto rs = db->OpenRecordset(sql, OpenMode::ReadOnly, {cnt, cmp, flight});
        for (; !rs->Eof(); rs->MoveNext()) {
            for (int f = 0; f < rs->FieldCount(); ++f) benchmark::DoNotOptimize(rs->Field(f));
            ++rows;
        }
        ++k;
    }
    state.counters["rows_per_select"] = double(rows) / double(state.iterations());
}

// 3,000 key SELECTs of one flight's pair rows, through the indexes.
void BM_KeySelect_Indexed(benchmark::State& state) { KeySelect(state, "kvr_clc"); }
BENCHMARK(BM_KeySelect_Indexed)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The same SELECT on the same rows without indexes: a full scan each time.
void BM_KeySelect_FullScan(benchmark::State& state) { KeySelect(state, "scan"); }
BENCHMARK(BM_KeySelect_FullScan)->Unit(benchmark::kMicrosecond)->Iterations(100);

int64_t ReadAllOurs(Database& db) {
    int64_t sum = 0;
    auto rs = db.OpenRecordset("SELECT * FROM kvr_clc");
    for (; !rs->Eof(); rs->MoveNext()) {
        for (int f = 0; f < 8; ++f) sum += rs->Field(f).toInt();
        sum += rs->Field(8).toString().size();
    }
    return sum;
}

// One full sequential read of every field of every row, opening the file first.
void BM_SequentialRead_Ours(benchmark::State& state) {
    Copy copy;
    for (auto _ : state) {
        auto db = Database::Open(copy.dir.path(), "dbase iv", true);
        benchmark::DoNotOptimize(ReadAllOurs(*db));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SequentialRead_Ours)->Unit(benchmark::kMillisecond);

// The same read again on a connection that has the table already.
void BM_SequentialRead_OursCached(benchmark::State& state) {
    Copy copy;
    auto db = Database::Open(copy.dir.path(), "dbase iv", true);
    ReadAllOurs(*db);
    for (auto _ : state) benchmark::DoNotOptimize(ReadAllOurs(*db));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SequentialRead_OursCached)->Unit(benchmark::kMillisecond);

void BM_SequentialRead_Shapelib(benchmark::State& state) {
    Copy copy;
    const QByteArray path = copy.dir.filePath("KVR_CLC.DBF").toLocal8Bit();
    for (auto _ : state) {
        DBFHandle h = DBFOpen(path.constData(), "rb");
        const int n = DBFGetRecordCount(h);
        int64_t sum = 0;
        for (int r = 0; r < n; ++r) {
            for (int f = 0; f < 8; ++f) sum += DBFReadIntegerAttribute(h, r, f);
            sum += int64_t(std::strlen(DBFReadStringAttribute(h, r, 8)));
        }
        DBFClose(h);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SequentialRead_Shapelib)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
