// The short cuts of the engine give what the long way gives: statements that share a parsed
// tree but not their numbers, whole numbers compared on their digits, compound lookups after
// every kind of change, and rows edited field by field.
#include "DbTestUtil.h"
#include "platform/dbase/Engine.h"

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <random>

using namespace kvr::db;
using namespace kvr::db::test;
using kvr::test::readBytes;
using kvr::test::writeBytes;

namespace {

const char* const kClcInsert =
    "INSERT INTO kvr_clc (cnt_index, cmp_index, fly_index, st1_index, st2_index, hgh, hrz_err, "
    "vtc_err, sts) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

// kvr_clc with rows of three contests, four competitors and three flights, two pairs each.
void FillPairs(Database& db) {
    CreateKvrTables(db);
    db.BeginTrans();
    int i = 0;
    for (int cnt = -3; cnt <= 3; cnt += 3)
        for (int cmp = 1; cmp <= 4; ++cmp)
            for (int fly = 1; fly <= 3; ++fly)
                for (int p = 1; p <= 2; ++p, ++i)
                    db.Execute(kClcInsert, {cnt, cmp, fly, p, p + 1, 100 + i, i % 4, i % 3,
                                            i % 5 == 0 ? "NC" : "OK"});
    db.CommitTrans();
}

const char* const kKeyRows =
    "SELECT st1_index, hgh, sts FROM kvr_clc WHERE cnt_index = ? AND cmp_index = ? AND "
    "fly_index = ?";
// The same rows by a condition that no index serves: every row is read and compared.
const char* const kScanRows =
    "SELECT st1_index, hgh, sts FROM kvr_clc WHERE (cnt_index = ? AND cmp_index = ? AND "
    "fly_index = ?) OR 1 = 0";

}  // namespace

TEST(DbaseStatements, TextsThatDifferOnlyInTheirNumbersGiveTheirOwnRows) {
    QTemporaryDir dir;
    auto db = Database::Open(dir.path());
    FillPairs(*db);
    // Each text runs on the connection that has seen the others, and on a new one.
    const char* const texts[] = {
        "SELECT hgh FROM kvr_clc WHERE cnt_index = 0 AND cmp_index = 2 AND fly_index = 3",
        "SELECT hgh FROM kvr_clc WHERE cnt_index = 3 AND cmp_index = 4 AND fly_index = 1",
        "SELECT hgh FROM kvr_clc WHERE cnt_index = 3 AND cmp_index = 44 AND fly_index = 1",
        "SELECT hgh FROM kvr_clc WHERE cnt_index =-3 AND cmp_index = 1 AND fly_index = 2",
        "SELECT hgh FROM kvr_clc WHERE cnt_index = - 3 AND cmp_index = 1 AND fly_index = 2",
        "SELECT hgh FROM kvr_clc WHERE cnt_index = 3.0 AND cmp_index = 1 AND fly_index = 2",
        "SELECT hgh FROM kvr_clc WHERE cnt_index = 2.5 AND cmp_index = 1 AND fly_index = 2",
        "SELECT hgh FROM kvr_clc WHERE cnt_index = 3e0 AND cmp_index = 1 AND fly_index = 2",
        "SELECT hgh FROM kvr_clc WHERE cnt_index = 99999999999999999999 AND cmp_index = 1 AND "
        "fly_index = 2",
        "SELECT hgh FROM kvr_clc WHERE hgh > 130 AND hgh < 135",
        "SELECT hgh FROM kvr_clc WHERE hgh > 110 AND hgh < 115",
        "SELECT hgh FROM kvr_clc WHERE hgh > .5e2 AND hgh < 1.02e2",
        "SELECT hgh FROM kvr_clc WHERE 130 < hgh AND 135 > hgh",
        "SELECT COUNT(*) FROM kvr_clc WHERE cmp_index = 2",
        "SELECT COUNT(*) FROM kvr_clc WHERE cmp_index = 3",
    };
    for (const char* t : texts) {
        const QString sql = QString::fromLatin1(t);
        auto fresh = Database::Open(dir.path());
        EXPECT_EQ(Query(*db, sql), Query(*fresh, sql)) << t;
    }
    EXPECT_EQ(Query(*db, QString::fromLatin1(texts[1])), QStringLiteral("166|167"));
    EXPECT_EQ(Query(*db, QString::fromLatin1(texts[4])), QStringLiteral("102|103"));

    // Numbers in changes: each statement adds its own.
    for (int add : {5, 7, -2}) {
        db->Execute(QStringLiteral("UPDATE kvr_clc SET hgh = hgh %1 %2, vtc_err = %3 WHERE "
                                   "cnt_index = 0 AND cmp_index = 1 AND fly_index = 1")
                        .arg(add < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                        .arg(std::abs(add))
                        .arg(add * 10));
        db->Execute(QStringLiteral("INSERT INTO kvr_clc (cnt_index, cmp_index, st1_index) VALUES "
                                   "(9, %1, %2)")
                        .arg(add)
                        .arg(-add));
    }
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT hgh, vtc_err FROM kvr_clc WHERE cnt_index = 0 AND "
                                        "cmp_index = 1 AND fly_index = 1")),
              QStringLiteral("134,-20|135,-20"));
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT cmp_index, st1_index FROM kvr_clc WHERE "
                                        "cnt_index = 9")),
              QStringLiteral("5,-5|7,-7|-2,2"));

    // A number the statement cannot hold is refused even when its text shape is known.
    const QString err = ErrorOf([&] {
        Query(*db, QStringLiteral("SELECT hgh FROM kvr_clc WHERE hgh > 1e999 AND hgh < 135"));
    });
    EXPECT_TRUE(err.contains(QLatin1String("out of range"))) << err.toStdString();
    EXPECT_TRUE(ErrorOf([&] {
                    Query(*db, QStringLiteral("SELECT hgh FROM kvr_clc WHERE hgh > 1x AND hgh < "
                                              "135"));
                }).contains(QLatin1String("runs into a name")));
    EXPECT_TRUE(ErrorOf([&] {
                    Query(*db, QStringLiteral("SELECT hgh FROM kvr_clc WHERE hgh > # AND hgh < "
                                              "135"));
                }).contains(QLatin1String("has no meaning")));
    // Errors quote the text as given, not the one its tree was parsed from.
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT hgh FROM kvr_clc WHERE hgh > ? AND hgh < 103"),
                    {100}),
              QStringLiteral("101|102"));
    EXPECT_TRUE(ErrorOf([&] {
                    Query(*db, QStringLiteral("SELECT hgh FROM kvr_clc WHERE hgh > ? AND hgh < "
                                              "135"));
                }).contains(QLatin1String("WHERE hgh > ? AND hgh < 135")));
}

// An UPDATE run again is bound anew where its table is not the one it was bound to: each run
// with its own numbers and parameters (of either kind), across a rollback and an index added,
// and after the table was made again with its columns in another order, by this connection
// or by another one.
TEST(DbaseStatements, AnUpdateRunAgainFollowsItsValuesAndItsTable) {
    QTemporaryDir dir;
    auto db = Database::Open(dir.path());
    auto make = [&](Database& on, bool swapped) {
        using C = ColumnDef;
        on.DropTable(QStringLiteral("t"), true);
        on.CreateTable({QStringLiteral("t"),
                        swapped ? std::vector<C>{{"b", ColType::Integer}, {"n", ColType::Integer}}
                                : std::vector<C>{{"n", ColType::Integer}, {"b", ColType::Integer}}});
        for (int n = 1; n <= 3; ++n)
            on.Execute(QStringLiteral("INSERT INTO t (n, b) VALUES (?, 0)"), {n});
    };
    const QString set = QStringLiteral("UPDATE t SET b = ? WHERE n = ?");
    const QString rows = QStringLiteral("SELECT n, b FROM t");
    make(*db, false);
    struct Run {
        Value b, n;
        int changed;
    };
    for (const Run& r : {Run{7, 1, 1}, Run{8, 2, 1}, Run{9, 2.5, 0}, Run{6, 3.0, 1},
                         Run{5, 2.0, 1}})
        EXPECT_EQ(db->Execute(set, {r.b, r.n}), r.changed) << r.n.toString().toStdString();
    EXPECT_EQ(Query(*db, rows), QStringLiteral("1,7|2,5|3,6"));
    db->Execute(QStringLiteral("UPDATE t SET b = 4 WHERE n = 1"));
    db->Execute(QStringLiteral("UPDATE t SET b = 3 WHERE n = 2"));
    EXPECT_EQ(Query(*db, rows), QStringLiteral("1,4|2,3|3,6"));

    db->BeginTrans();
    db->Execute(set, {1, 3});
    db->Rollback();
    db->Execute(set, {2, 1});
    db->CreateIndex(QStringLiteral("t"), QStringLiteral("n"));
    db->Execute(set, {1, 2});
    EXPECT_EQ(Query(*db, rows), QStringLiteral("1,2|2,1|3,6"));

    make(*db, true);
    db->Execute(set, {8, 3});
    EXPECT_EQ(Query(*db, rows), QStringLiteral("1,0|2,0|3,8"));
    auto other = Database::Open(dir.path());
    make(*other, false);
    db->Execute(set, {9, 2});
    EXPECT_EQ(Query(*db, rows), QStringLiteral("1,0|2,9|3,0"));
    make(*other, true);
    db->BeginTrans();
    db->Execute(set, {7, 1});
    db->Execute(set, {6, 3});
    db->CommitTrans();
    EXPECT_EQ(Query(*other, rows), QStringLiteral("1,7|2,0|3,6"));
}

TEST(DbaseFormat, WholeNumbersSpelledByOtherWritersCompareByTheirValue) {
    QTemporaryDir dir;
    {
        auto db = Database::Open(dir.path());
        db->CreateTable({QStringLiteral("odd"),
                         {{QStringLiteral("a"), ColType::Integer},
                          {QStringLiteral("b"), ColType::Long},
                          {QStringLiteral("c"), ColType::Integer},
                          {QStringLiteral("n"), ColType::Integer}}});
        db->CreateIndex(QStringLiteral("odd"), QStringLiteral("a"));
        db->CreateIndex(QStringLiteral("odd"), QStringLiteral("b"));
        for (int r = 0; r < 9; ++r)
            db->Execute(QStringLiteral("INSERT INTO odd (a, b, c, n) VALUES (1, 1, 1, ?)"), {r});
    }
    // Another program's spellings of 5 (a, c) and 7 (b), row by row, and its Nulls.
    const char* const a[] = {"5     ", "   005", "    +5", "   5.0", "******", "      ",
                             "    -5", "  5   ", "\0\0\0\0\0" "5"};
    const char* const b[] = {"7          ", "          7", "        007", "       +7.0",
                             "          7", "          7", "          7", "***********",
                             "          7"};
    const QString path = dir.filePath(QStringLiteral("ODD.DBF"));
    QByteArray f = readBytes(path);
    const int hl = uint8_t(f[8]) | uint8_t(f[9]) << 8, rl = uint8_t(f[10]) | uint8_t(f[11]) << 8;
    for (int r = 0; r < 9; ++r) {
        char* rec = f.data() + hl + r * rl;
        std::memcpy(rec + 1, a[r], 6);
        std::memcpy(rec + 7, b[r], 11);
        std::memcpy(rec + 18, a[r], 6);
    }
    writeBytes(path, f);

    auto db = Database::Open(dir.path());
    struct Case {
        const char* where;
        Params params;
        const char* rows;  // the n of the rows found
    } cases[] = {
        {"a = 5", {}, "0|1|2|3|7|8"},
        {"a = ?", {5}, "0|1|2|3|7|8"},
        {"a = 5.0", {}, "0|1|2|3|7|8"},
        {"c = 5", {}, "0|1|2|3|7|8"},
        {"a = -5", {}, "6"},
        {"a <> 5", {}, "6"},
        {"c < 0", {}, "6"},
        {"5 > c", {}, "6"},
        {"a IS NULL", {}, "4|5"},
        {"a = 5 AND b = 7", {}, "0|1|2|3|8"},
        {"b = ? AND a = ?", {7, 5}, "0|1|2|3|8"},
        {"a = 5 AND b = 7 AND c >= 5", {}, "0|1|2|3|8"},
        {"b = 7 AND c = -5", {}, "6"},
    };
    for (const Case& c : cases) {
        const QString sql =
            QStringLiteral("SELECT n FROM odd WHERE ") + QString::fromLatin1(c.where);
        EXPECT_EQ(Query(*db, sql, c.params), QString::fromLatin1(c.rows)) << c.where;
    }
    // A field that is no number at all is reported, through the index and without it.
    f[hl + 1] = 'x';
    f[hl + 18] = 'x';
    writeBytes(path, f);
    auto damaged = Database::Open(dir.path());
    for (const char* where : {"a = 5", "c = 5", "a = 5 AND b = 7"})
        EXPECT_TRUE(ErrorOf([&] {
                        Query(*damaged, QStringLiteral("SELECT n FROM odd WHERE ") +
                                            QString::fromLatin1(where));
                    }).contains(QLatin1String("damaged")))
            << where;
}

TEST(DbaseRecordsets, CompoundLookupsFollowEveryChange) {
    QTemporaryDir dir;
    auto db = Database::Open(dir.path());
    FillPairs(*db);
    std::mt19937 rng(2024);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto key = [&]() -> Params { return {3 * pick(-1, 1), pick(1, 4), pick(1, 3)}; };
    auto same = [&](Database& on, int step) {
        for (int k = 0; k < 6; ++k) {
            const Params p = key();
            ASSERT_EQ(Query(on, QString::fromLatin1(kKeyRows), p),
                      Query(on, QString::fromLatin1(kScanRows), p))
                << "step " << step << " key " << p[0].toInt() << "," << p[1].toInt() << ","
                << p[2].toInt();
        }
    };
    same(*db, -1);
    for (int step = 0; step < 240; ++step) {
        const bool txn = pick(0, 2) == 0;
        if (txn) db->BeginTrans();
        const Params k = key();
        switch (pick(0, 5)) {
        case 0:  // a flight's rows freed
            db->Execute(QStringLiteral("UPDATE kvr_clc SET cnt_index = 0 WHERE cnt_index = ? AND "
                                       "cmp_index = ? AND fly_index = ?"),
                        k);
            break;
        case 1:  // a free row taken or a row appended
            InsertFreeRow(*db, QStringLiteral("kvr_clc"),
                          {{QStringLiteral("cnt_index"), k[0]},
                           {QStringLiteral("cmp_index"), k[1]},
                           {QStringLiteral("fly_index"), k[2]},
                           {QStringLiteral("hgh"), 500 + step}});
            break;
        case 2: {  // rows moved to another key through a recordset
            auto rs = db->OpenRecordset(QString::fromLatin1("SELECT * FROM kvr_clc WHERE "
                                                            "cnt_index = ? AND cmp_index = ? AND "
                                                            "fly_index = ?"),
                                        OpenMode::Updatable, k);
            for (; !rs->Eof(); rs->MoveNext()) {
                rs->Edit();
                rs->SetField(QStringLiteral("fly_index"), pick(1, 3));
                rs->SetField(QStringLiteral("hgh"), step);
                rs->Update();
            }
            break;
        }
        case 3: {  // appended through a recordset
            auto rs = db->OpenRecordset(QStringLiteral("kvr_clc"), OpenMode::AppendOnly);
            rs->AddNew();
            for (int c = 0; c < 3; ++c) rs->SetField(c, k[size_t(c)]);
            rs->SetField(QStringLiteral("sts"), QStringLiteral("TL"));
            rs->Update();
            break;
        }
        case 4:  // a column beside the keys: the lookups stay as they are
            db->Execute(QStringLiteral("UPDATE kvr_clc SET hgh = hgh + 1 WHERE cmp_index = ?"),
                        {k[1]});
            break;
        default: {  // another connection changes the file under this one
            auto other = Database::Open(dir.path());
            if (txn) break;  // this connection holds the writer slot
            other->Execute(QStringLiteral("UPDATE kvr_clc SET cmp_index = ? WHERE cnt_index = ? "
                                          "AND cmp_index = ? AND fly_index = ?"),
                           {pick(1, 4), k[0], k[1], k[2]});
            break;
        }
        }
        if (txn) {
            same(*db, step);
            if (pick(0, 1))
                db->CommitTrans();
            else
                db->Rollback();
        }
        same(*db, step);
    }
    auto fresh = Database::Open(dir.path());
    same(*fresh, 999);
}

TEST(DbaseRecordsets, AnEditWritesItsFieldsOverTheRowAsItIsAtUpdate) {
    QTemporaryDir dir;
    auto db = Database::Open(dir.path());
    FillPairs(*db);
    const QString one = QStringLiteral("WHERE cnt_index = 3 AND cmp_index = 1 AND fly_index = 2");
    auto rs =
        db->OpenRecordset(QStringLiteral("SELECT * FROM kvr_clc ") + one, OpenMode::Updatable);
    ASSERT_EQ(rs->RecordCount(), 2);
    // Texts read row by row are each row's own, and follow a change of the row.
    EXPECT_EQ(rs->Field(QStringLiteral("sts")).toString(), QStringLiteral("NC"));
    rs->MoveNext();
    EXPECT_EQ(rs->Field(QStringLiteral("sts")).toString(), QStringLiteral("OK"));
    db->Execute(QStringLiteral("UPDATE kvr_clc SET sts = 'MX' ") + one + QStringLiteral(" AND "
                                                                           "st1_index = 2"));
    EXPECT_EQ(rs->Field(QStringLiteral("sts")).toString(), QStringLiteral("MX"));
    rs->MoveFirst();

    rs->Edit();
    rs->SetField(QStringLiteral("hgh"), 777);
    EXPECT_FALSE(ErrorOf([&] { rs->SetField(QStringLiteral("sts"), "TOO LONG"); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { rs->SetField(QStringLiteral("hrz_err"), 40000); }).isEmpty());
    rs->SetField(QStringLiteral("vtc_err"), Value());
    EXPECT_EQ(rs->Field(QStringLiteral("hgh")).toInt(), 777);
    EXPECT_TRUE(rs->IsNull(QStringLiteral("vtc_err")));
    // A statement changes the row between Edit and Update: what it wrote stays where the edit
    // set nothing.
    db->Execute(QStringLiteral("UPDATE kvr_clc SET sts = 'MN', hrz_err = 9, hgh = 1 ") + one +
                QStringLiteral(" AND st1_index = 1"));
    rs->Update();
    // An edit that sets what the row holds already changes nothing.
    rs->Edit();
    rs->SetField(QStringLiteral("hgh"), 777);
    rs->Update();
    rs->Close();
    auto again = Database::Open(dir.path());
    EXPECT_EQ(Query(*again, QStringLiteral("SELECT st1_index, hgh, hrz_err, vtc_err, sts FROM "
                                           "kvr_clc ") +
                                one),
              QStringLiteral("1,777,9,~,MN|2,151,3,0,MX"));
}

TEST(DbaseRecordsets, StoreFieldsWritesARowOnlyWhereItDiffers) {
    QTemporaryDir dir;
    auto db = Database::Open(dir.path());
    FillPairs(*db);
    const QString path = dir.filePath(QStringLiteral("KVR_CLC.DBF"));
    const QString one = QStringLiteral("WHERE cnt_index = 3 AND cmp_index = 1 AND fly_index = 2");
    auto rs =
        db->OpenRecordset(QStringLiteral("SELECT * FROM kvr_clc ") + one, OpenMode::Updatable);
    ASSERT_EQ(rs->RecordCount(), 2);
    const int fields[] = {3, 4, 5, 6, 7, 8};  // st1_index ... sts
    auto store = [&](std::vector<Value> values) {
        return rs->StoreFields(fields, values);
    };
    // The row as it is (row 50: pair 1-2, 150, errors 2 and 2, "NC"): nothing is written.
    const QByteArray before = readBytes(path);
    EXPECT_FALSE(store({1, 2, 150, 2, 2, "NC"}));
    EXPECT_FALSE(store({1, 2, 150, 2, 2, "NC  "}));  // trailing blanks are not stored
    EXPECT_EQ(readBytes(path), before);
    // A value that does not fit stores nothing, wherever it stands.
    EXPECT_FALSE(ErrorOf([&] { store({1, 2, 151, 2, 40000, "NC"}); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { store({1, 2, 151, 2, 2, "TOO LONG"}); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { store({1, 2, 151, QDate(2020, 1, 1), 2, "NC"}); }).isEmpty());
    EXPECT_EQ(readBytes(path), before);
    // Changed fields are written; the others keep their bytes.
    EXPECT_TRUE(store({1, 2, 150, 2, 2, "N"}));  // a text that begins like the stored one
    EXPECT_EQ(rs->Field(8).toString(), QStringLiteral("N"));
    EXPECT_TRUE(store({1, 2, 151, Value(), 2, "Ä"}));
    EXPECT_FALSE(store({1, 2, 151, Value(), 2, "Ä"}));
    rs->MoveNext();
    EXPECT_TRUE(store({7, 2, -151, 3, 0, "MX"}));
    // Not while the row is being edited, not on a read-only recordset.
    rs->Edit();
    EXPECT_FALSE(ErrorOf([&] { store({7, 2, -151, 3, 0, "MX"}); }).isEmpty());
    rs->CancelUpdate();
    auto ro = db->OpenRecordset(QStringLiteral("SELECT * FROM kvr_clc ") + one);
    EXPECT_FALSE(ErrorOf([&] { ro->StoreFields(fields, std::vector<Value>(6, Value(1))); })
                     .isEmpty());
    rs->Close();

    auto again = Database::Open(dir.path());
    EXPECT_EQ(Query(*again, QStringLiteral("SELECT st1_index, st2_index, hgh, hrz_err, vtc_err, "
                                           "sts FROM kvr_clc ") +
                                one),
              QString::fromUtf8("1,2,151,~,2,Ä|7,2,-151,3,0,MX"));
    // Bytes of another writer that read as the same number are written in our form.
    QByteArray f = readBytes(path);
    const int hl = uint8_t(f[8]) | uint8_t(f[9]) << 8, rl = uint8_t(f[10]) | uint8_t(f[11]) << 8;
    std::memcpy(f.data() + hl + 50 * rl + 19, "  +1  ", 6);  // st1_index of row 50
    writeBytes(path, f);
    auto other = Database::Open(dir.path());
    auto rs2 =
        other->OpenRecordset(QStringLiteral("SELECT * FROM kvr_clc ") + one, OpenMode::Updatable);
    EXPECT_EQ(rs2->Field(3).toInt(), 1);
    EXPECT_TRUE(rs2->StoreFields(fields, std::vector<Value>{1, 2, 151, Value(), 2, "Ä"}));
    rs2->Close();
    EXPECT_EQ(QByteArray(readBytes(path).constData() + hl + 50 * rl + 19, 6),
              QByteArray("     1"));
}

TEST(DbaseValues, AssignedNumbersAndTextsKeepTheirKind) {
    Value v;
    v = 5;
    EXPECT_EQ(v.kind(), Value::Kind::Int);
    v = int64_t(1) << 40;
    EXPECT_EQ(v.toInt(), int64_t(1) << 40);
    v = QStringLiteral("OK");
    EXPECT_EQ(v.kind(), Value::Kind::Text);
    // Other types go through their own constructors, not through a whole number.
    v = true;
    EXPECT_EQ(v.kind(), Value::Kind::Bool);
    v = 2.5;
    EXPECT_EQ(v.kind(), Value::Kind::Double);
    v = 0.5f;
    EXPECT_EQ(v.kind(), Value::Kind::Single);
    v = "text";
    EXPECT_EQ(v.kind(), Value::Kind::Text);
}

namespace {

// A table of 3,000 rows; grp = id % 10.
QByteArray FillMany(Database& db, const QString& path) {
    db.CreateTable({QStringLiteral("many"),
                    {{QStringLiteral("id"), ColType::Integer},
                     {QStringLiteral("grp"), ColType::Integer},
                     {QStringLiteral("v"), ColType::Long}}});
    db.CreateIndex(QStringLiteral("many"), QStringLiteral("grp"));
    db.BeginTrans();
    for (int i = 1; i <= 3000; ++i)
        db.Execute(QStringLiteral("INSERT INTO many (id, grp, v) VALUES (?, ?, ?)"),
                   {i, i % 10, i});
    db.CommitTrans();
    return readBytes(path);
}

// Every tenth row changed (300 runs of one row) and two rows appended.
void ScatteredChange(Database& db) {
    db.BeginTrans();
    db.Execute(QStringLiteral("UPDATE many SET v = v + 100000 WHERE grp = 3"));
    db.Execute(QStringLiteral("INSERT INTO many (id, grp, v) VALUES (3001, 1, 1)"));
    db.Execute(QStringLiteral("INSERT INTO many (id, grp, v) VALUES (3002, 2, 2)"));
}

const char* gStopStep = nullptr;
int gStopAt = 0, gWrites = 0;
struct Stopped {};
void StopAt(const char* step) {
    if (std::strcmp(step, "write") == 0) ++gWrites;
    if (gStopStep && std::strcmp(step, gStopStep) == 0 && --gStopAt == 0) throw Stopped{};
}

}  // namespace

TEST(DbaseCrash, ACommitOfManyScatteredRowsIsWrittenInFewSpansAndRolledBackWhole) {
    // Stopped at each step of its commit (as if the writer died there), the change is rolled
    // back to the bytes before by the next writer.
    const std::pair<const char*, int> steps[] = {
        {"journal", 1}, {"write", 1}, {"write", 2}, {"write", 3}, {"synced", 1}};
    for (const auto& [step, n] : steps) {
        SCOPED_TRACE(std::string(step) + " " + std::to_string(n));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MANY.DBF"));
        auto db = Database::Open(dir.path());
        const QByteArray before = FillMany(*db, path);
        ScatteredChange(*db);
        gStopStep = step;
        gStopAt = n;
        SetCommitHook(StopAt);
        bool stopped = false;
        try {
            db->CommitTrans();
        } catch (const Stopped&) {
            stopped = true;
        }
        SetCommitHook(nullptr);
        EXPECT_TRUE(stopped);
        db.reset();
        auto next = Database::Open(dir.path());
        EXPECT_EQ(readBytes(path), before);
        EXPECT_EQ(Query(*next, QStringLiteral("SELECT COUNT(*) FROM many WHERE v > 100000")),
                  QStringLiteral("0"));
    }

    // Through to its end: a handful of writes for 300 rows; a row between them that another
    // program changed meanwhile keeps that change.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MANY.DBF"));
    auto db = Database::Open(dir.path());
    FillMany(*db, path);
    ScatteredChange(*db);
    QByteArray f = readBytes(path);
    const int hl = uint8_t(f[8]) | uint8_t(f[9]) << 8, rl = uint8_t(f[10]) | uint8_t(f[11]) << 8;
    std::memcpy(f.data() + hl + 1499 * rl + 13, "       -777", 11);  // v of id 1500
    writeBytes(path, f);
    gStopStep = nullptr;
    gWrites = 0;
    SetCommitHook(StopAt);
    db->CommitTrans();
    SetCommitHook(nullptr);
    EXPECT_LT(gWrites, 12);
    auto again = Database::Open(dir.path());
    EXPECT_EQ(Query(*again, QStringLiteral("SELECT COUNT(*) FROM many WHERE v > 100000")),
              QStringLiteral("300"));
    EXPECT_EQ(Query(*again, QStringLiteral("SELECT v FROM many WHERE id = 1500 OR id = 1503 OR "
                                           "id = 3002")),
              QStringLiteral("-777|101503|2"));
}
