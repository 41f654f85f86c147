/*
 * Checks how start-up finds, tests, opens or creates the database directory, how its seven tables
 * are laid out, and how database errors are reported. A test sets the globals that stand for the
 * settings, mainly DbsKvr and IdxCnt, runs OpnDataBase or CrtDataBase, and then reads the outcome
 * from the same globals, from the collected messages and from the files on disk. StsDbs carries
 * the result: 0 for no usable database, 1 for one without contests, 2 for one that holds a
 * contest. Since this state is global, each further start-up within a test comes after
 * ResetGlobals, and HomKvr must be set again before it.
 */
#include "common/TestUtil.h"
#include "core/KitSlots.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/Messages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvr;
using kvr::test::readBytes;
using kvr::test::writeBytes;

namespace {

// The order must match KvrSchema(), because the read-back test pairs both lists by position. The
// upper-case spelling matters too: created files are looked up under exactly these names.
const QStringList kFiles = {"KVR_CNT.DBF", "KVR_STC.DBF", "KVR_MSR.DBF", "KVR_CLC.DBF",
                            "KVR_FLY.DBF", "KVR_CMP.DBF", "KVR_LCD.DBF"};

// Gives each test its own temporary home and records what start-up would show to the user, so
// texts and their number can be compared exactly.
class DataBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ResetGlobals();
        HomKvr = home.path();
        messages.clear();
        barInfo.clear();
        // The text is taken over and TxtMsg then emptied, as though the user had closed the
        // message. A later check that TxtMsg is empty therefore finds only text that was set but
        // not shown.
        KitCalls().showMessage = [this] {
            messages << TxtMsg;
            TxtMsg.clear();
        };
        KitCalls().writeBarInfo = [this](const QString& t) { barInfo << t; };
    }
    void TearDown() override {
        ResetGlobals();
    }
    // Creates missing parent directories as well, so a nested name such as "drive_d/KVR" works.
    // The result is the full path below home.
    QString sub(const QString& name) {
        QDir().mkpath(home.filePath(name));
        return home.filePath(name);
    }
    // Only builds the path. Tests rely on the directory not existing until start-up creates it or
    // a test puts something in its place.
    QString defaultDir() const { return home.filePath("DATA"); }
    // A fresh database of the seven empty tables in dir.
    void create(const QString& dir) {
        // The tables come from start-up itself, which creates them because dir holds none yet.
        // Status 1 confirms this before the test goes on to alter the files.
        DbsKvr = dir;
        OpnDataBase();
        ASSERT_EQ(StsDbs, 1) << qPrintable(messages.join('|'));
        // Drops the traces of the creation, including its message and bar text, so a caller can
        // expect empty lists from its own run. DbsKvr has to be set again by the caller.
        ResetGlobals();
        HomKvr = home.path();
        messages.clear();
        barInfo.clear();
    }
    // Deleted together with its contents when the fixture is destroyed. GoogleTest builds a new
    // fixture for each test, so no files pass from one test to the next.
    QTemporaryDir home;
    QStringList messages, barInfo;
};

TEST_F(DataBaseTest, EmptySettingCreatesTheDefaultDirectoryAndTables) {
    // A contest number left in the settings cannot exist in a new database, so start-up has to set
    // it back to 0.
    IdxCnt = 4;
    OpnDataBase();
    EXPECT_EQ(StsDbs, 1);
    EXPECT_EQ(IdxCnt, 0);
    EXPECT_EQ(DbsKvr, defaultDir());
    // Comparing whole lists also proves the count: one bar text and one message, nothing besides.
    EXPECT_EQ(barInfo, QStringList{"Creating New DataBase ..."});
    EXPECT_EQ(messages, QStringList{"KVR-DataBase not found. An empty KVR-DataBase was created "
                                    "in  [" + defaultDir() + "]."});
    ASSERT_TRUE(ObjDbs);
    QStringList files = QDir(defaultDir()).entryList(QDir::Files);
    for (const QString& f : kFiles) EXPECT_TRUE(files.contains(f)) << qPrintable(f);
    // QQQ.DIR is the file name used by the write test, which must clean up after itself.
    EXPECT_FALSE(QFile::exists(defaultDir() + "/QQQ.DIR"));
}

TEST_F(DataBaseTest, TrailingBackslashIsDropped) {
    const QString dir = sub("db");
    // The setting itself is rewritten without the backslash, and the message shows the shortened
    // form too.
    DbsKvr = dir + "\\";
    OpnDataBase();
    EXPECT_EQ(StsDbs, 1);
    EXPECT_EQ(DbsKvr, dir);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith("created in  [" + dir + "]."));
}

TEST_F(DataBaseTest, SevenTablesWithOnlyFreedContestsAreEmpty) {
    const QString dir = sub("db");
    create(dir);
    {
        // The inner block closes this connection before start-up opens the same files.
        auto db = db::Database::Open(dir, "dBase 5.0");
        db::InsertFreeRow(*db, "kvr_cnt", {{"cnt_index", 3}, {"titel", "Alt"}});
        // A contest is freed by setting its cnt_index to 0 while its row stays in the file.
        // Counting rows would find one contest here; counting those with an index above 0 finds
        // none, hence status 1 and IdxCnt going from 3 to 0.
        db->Execute("UPDATE kvr_cnt SET cnt_index = 0 WHERE cnt_index = 3");
    }
    DbsKvr = dir;
    IdxCnt = 3;
    OpnDataBase();
    EXPECT_EQ(StsDbs, 1);
    EXPECT_EQ(IdxCnt, 0);
    // No message and no bar text means that the existing tables were opened and not created anew.
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
    EXPECT_TRUE(barInfo.isEmpty());

    {
        auto db = db::Database::Open(dir, "dBase 5.0");
        db::InsertFreeRow(*db, "kvr_cnt", {{"cnt_index", 7}, {"titel", "Cup"}});
    }
    ResetGlobals();
    HomKvr = home.path();
    DbsKvr = dir;
    IdxCnt = 5;  // the settings' contest stays; loading it is the contest loader's business
    OpnDataBase();
    // One row with index 7 is enough for status 2. No contest 5 exists, yet IdxCnt keeps its 5,
    // because start-up only asks whether there is a contest.
    EXPECT_EQ(StsDbs, 2);
    EXPECT_EQ(IdxCnt, 5);
    EXPECT_TRUE(messages.isEmpty());
    // The recordset used to look for contests must not stay behind in the global.
    EXPECT_FALSE(ObjRst);
}

TEST_F(DataBaseTest, UnreadableContestTableLeavesNoUsableDatabase) {
    const QString dir = sub("db");
    create(dir);
    // All seven files are still present, so the check for a complete set passes and the failure
    // comes from reading the table. The wording is left open; only some reason has to be shown.
    writeBytes(dir + "/KVR_CNT.DBF", "this is no table file at all");
    DbsKvr = dir;
    OpnDataBase();
    EXPECT_EQ(StsDbs, 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(messages[0].isEmpty());
    EXPECT_FALSE(ObjRst);
}

TEST_F(DataBaseTest, TableFilesAreFoundWithoutRegardToCase) {
    const QString dir = sub("db");
    create(dir);
    // On a case-sensitive file system these are different names. If the search missed them,
    // start-up would take the directory for empty and report a creation, which the empty message
    // list below rules out.
    for (const QString& f : kFiles)
        ASSERT_TRUE(QFile::rename(dir + "/" + f, dir + "/" + f.toLower()));
    DbsKvr = dir;
    OpnDataBase();
    EXPECT_EQ(StsDbs, 1);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
}

TEST_F(DataBaseTest, TwoOfSevenFilesAreCorrupt) {
    const QString full = sub("full"), part = sub("part");
    create(full);
    // Two files are neither none, which would lead to creation, nor all seven, which would be
    // opened. An incomplete set is refused so that the user's remaining data is not overwritten.
    for (const char* f : {"KVR_CNT.DBF", "KVR_STC.DBF"})
        ASSERT_TRUE(QFile::copy(full + "/" + f, part + "/" + f));
    DbsKvr = part;
    OpnDataBase();
    EXPECT_EQ(StsDbs, 0);
    EXPECT_EQ(messages, QStringList{"KVR-DataBase in  [" + part + "]  is corrupt. Please copy your "
                                    "DataBase-BackUp to this Directory or delete all Files with "
                                    "Extension 'DBF' and start again."});
    EXPECT_EQ(QDir(part).entryList({"*.DBF"}, QDir::Files).size(), 2);  // nothing created
}

TEST_F(DataBaseTest, FloppyDrivesAreRefusedOtherPathsAreNot) {
    struct Case {
        QString value;
        QString shown;
    };
    // Covers a path, a bare drive and a drive root, in both cases of the letter. The message
    // repeats the letter as it was typed: "b:" is shown as [b].
    for (const Case& c : {Case{"A:\\KVR", "A"}, Case{"b:", "b"}, Case{"a:\\", "a"}}) {
        SCOPED_TRACE(qPrintable(c.value));
        ResetGlobals();
        HomKvr = home.path();
        messages.clear();
        DbsKvr = c.value;
        OpnDataBase();
        EXPECT_EQ(StsDbs, 0);
        EXPECT_EQ(messages,
                  QStringList{"Can not work with DataBase on temporary Drive  [" + c.shown + "]."});
        EXPECT_FALSE(ObjDbs);
    }
    // A refused drive ends start-up. Unlike a missing directory, it does not lead to the default
    // directory.
    EXPECT_FALSE(QDir(defaultDir()).exists());

    // A relative name that begins with A is a directory, not a drive: it is missing here, so the
    // default directory takes its place.
    ResetGlobals();
    HomKvr = home.path();
    messages.clear();
    DbsKvr = "Archiv";
    OpnDataBase();
    EXPECT_EQ(StsDbs, 1);
    // The second message is the one about the newly created database, since the default directory
    // did not exist either.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], "Path for KVR-DataBase  [Archiv]  not found. Will Continue with "
                           "KVR-DefaultDirectory  [" + defaultDir() + "].");
    EXPECT_EQ(DbsKvr, defaultDir());
}

TEST_F(DataBaseTest, RelativeAndMappedDrivePathsOpenTheirDirectory) {
    const QString rel = sub("Archiv");
    create(rel);
    // A relative setting is resolved against HomKvr, so this opens the directory created above.
    // DbsKvr keeps the short form and is not replaced by the full path.
    DbsKvr = "Archiv";
    OpnDataBase();
    EXPECT_EQ(StsDbs, 1);
    EXPECT_EQ(DbsKvr, "Archiv");
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));

    const QString d = sub("drive_d/KVR");
    // The variable KVR_DRIVE_D names the directory that stands for drive D, so "D:\KVR\" leads to
    // drive_d/KVR below home.
    qputenv("KVR_DRIVE_D", home.filePath("drive_d").toUtf8());
    ResetGlobals();
    HomKvr = home.path();
    DbsKvr = "D:\\KVR\\";
    OpnDataBase();
    // The environment belongs to the whole process; a mapping left set would reach the tests that
    // run later.
    qunsetenv("KVR_DRIVE_D");
    EXPECT_EQ(StsDbs, 1);
    EXPECT_EQ(DbsKvr, "D:\\KVR");
    // The setting keeps its drive form, so only the file on disk shows that the mapped directory
    // was really used.
    EXPECT_TRUE(QFile::exists(d + "/KVR_CNT.DBF"));
}

TEST_F(DataBaseTest, UnavailableDriveFallsBackToTheHome) {
    // Makes sure that no mapping from outside turns Q into an available drive.
    qunsetenv("KVR_DRIVE_Q");
    DbsKvr = "Q:\\KVR";
    OpnDataBase();
    EXPECT_EQ(StsDbs, 1);
    // A missing drive falls back to the home directory itself, whereas a missing directory falls
    // back to DATA below it. The tables therefore lie directly in home.
    EXPECT_EQ(DbsKvr, home.path());
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], "Drive  [Q]  for DataBase Access not available. Will Continue with "
                           "KVR-HomeDrive  [/].");
    EXPECT_TRUE(QFile::exists(home.filePath("KVR_CNT.DBF")));
}

TEST_F(DataBaseTest, UnwritableDirectoryIsRefused) {
    // Root writes everywhere permission bits allow nothing; /proc takes no new file from anyone.
    QFile probe("/proc/kvr_probe");
    // The test needs a place where creating a file fails. If /proc is absent or accepts the probe,
    // the condition cannot be produced and the test is skipped.
    if (!QDir("/proc").exists() || probe.open(QIODevice::WriteOnly)) GTEST_SKIP() << "no /proc";
    DbsKvr = "/proc";
    OpnDataBase();
    EXPECT_EQ(StsDbs, 0);
    EXPECT_EQ(messages, QStringList{"Directory for KVR-DataBase  [/proc]  is write-protected for "
                                    "this User. Can not open KVR-DataBase!"});
    EXPECT_FALSE(ObjDbs);
}

TEST_F(DataBaseTest, AFileWhereTheDirectoryShouldBeEndsStartUp) {
    // With a plain file named DATA in the way, the directory can be neither found nor created. The
    // file has to survive the attempt unchanged.
    writeBytes(defaultDir(), "not a directory");
    OpnDataBase();
    EXPECT_EQ(StsDbs, 0);
    EXPECT_EQ(messages, QStringList{"Directory for KVR-DataBase  [" + defaultDir() +
                                    "]  could not be created. Can not open KVR-DataBase!"});
    EXPECT_EQ(readBytes(defaultDir()), QByteArray("not a directory"));

    // The same for a missing directory of the settings: it falls back to the default first.
    messages.clear();
    ResetGlobals();
    HomKvr = home.path();
    DbsKvr = home.filePath("gone");
    OpnDataBase();
    EXPECT_EQ(StsDbs, 0);
    // The first message reports the missing path, the second the default directory that could not
    // be created because the file is still there.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith("Path for KVR-DataBase  [" + home.filePath("gone") +
                                       "]  not found."));
}

TEST_F(DataBaseTest, WriteTestLeavesAForeignQqqFileAlone) {
    const QString dir = sub("db");
    writeBytes(dir + "/QQQ.DIR", "keep me");
    DbsKvr = dir;
    OpnDataBase();
    EXPECT_EQ(StsDbs, 1);
    EXPECT_EQ(readBytes(dir + "/QQQ.DIR"), QByteArray("keep me"));
    // Hidden files are listed as well, so a test file left under a similar name would also be
    // noticed.
    EXPECT_EQ(QDir(dir).entryList({"QQQ*"}, QDir::Files | QDir::Hidden), QStringList{"QQQ.DIR"});
}

TEST_F(DataBaseTest, CreatedTablesReadBackWithAnotherReader) {
    const QString dir = sub("db");
    create(dir);
    // Prints one JSON object keyed by file name, holding the field descriptions and the row
    // values. With "-c", argv[0] is "-c" itself, so argv[1] is the directory and the table names
    // start at argv[2].
    const char* script = R"PY(
import json, sys, dbfread
out = {}
for name in sys.argv[2:]:
    t = dbfread.DBF(sys.argv[1] + '/' + name, load=True)
    out[name] = {
        'fields': [[f.name, f.type, f.length, f.decimal_count] for f in t.fields],
        'rows': [list(r.values()) for r in t.records],
    }
print(json.dumps(out))
)PY";
    QByteArray out;
    QStringList args{"-c", script, dir};
    args += kFiles;
    ASSERT_EQ(kvr::test::runProgram(kvr::test::debianPython(), args, &out), 0);
    const QJsonObject all = QJsonDocument::fromJson(out).object();
    ASSERT_EQ(all.size(), 7) << out.constData();

    int t = 0;
    for (const SchemaTable& table : KvrSchema()) {
        SCOPED_TRACE(qPrintable(table.def.name));
        ASSERT_EQ(table.fileName(), kFiles[t++]);
        const QJsonObject o = all[table.fileName()].toObject();
        const QJsonArray fields = o["fields"].toArray();
        ASSERT_EQ(fields.size(), int(table.def.columns.size()));
        for (int i = 0; i < fields.size(); ++i) {
            const db::ColumnDef& c = table.def.columns[size_t(i)];
            const QJsonArray f = fields[i].toArray();
            SCOPED_TRACE(qPrintable(c.name));
            // A DBF field name holds at most ten characters, so longer column names are compared
            // by their first ten, without regard to case.
            EXPECT_EQ(f[0].toString().toLower(), c.name.left(10).toLower());
            const QString type = f[1].toString();
            const int len = f[2].toInt(), dec = f[3].toInt();
            const QString form = QString("%1%2,%3").arg(type).arg(len).arg(dec);
            switch (c.type) {
            // Widths include the sign: -32768 takes 6 characters and -2147483648 takes 11.
            case db::ColType::Integer: EXPECT_EQ(form, "N6,0"); break;
            case db::ColType::Long: EXPECT_EQ(form, "N11,0"); break;
            case db::ColType::Single:
                EXPECT_TRUE(type == "N" || type == "F");
                // The point takes a place only when there are decimals. A field of length 11 with
                // decimals leaves 11 - 1 - 1 = 9 digits, and one without decimals needs a length
                // of 10.
                EXPECT_GE(len - (dec > 0 ? 1 : 0) - 1, 9);  // 9 digits besides sign and point
                break;
            case db::ColType::Date: EXPECT_EQ(type, "D"); break;
            case db::ColType::Boolean: EXPECT_EQ(type, "L"); break;
            case db::ColType::Text: EXPECT_EQ(form, QString("C%1,0").arg(c.size)); break;
            }
        }
        // The index columns carry the index mark in their field descriptors.
        const QByteArray bytes = kvr::test::readBytes(dir + "/" + table.fileName());
        for (size_t i = 0; i < table.def.columns.size(); ++i) {
            // The file header takes 32 bytes and each field descriptor another 32, with the mark
            // in the last byte of the descriptor. Column 0 thus has it at 32 + 0 + 31 = 63, column
            // 1 at 95.
            const qsizetype flag = 32 + 32 * qsizetype(i) + 31;
            ASSERT_LT(flag, bytes.size());
            EXPECT_EQ(bytes[flag] != 0, table.indexes.contains(table.def.columns[i].name))
                << qPrintable(table.def.columns[i].name);
        }
        const QJsonArray rows = o["rows"].toArray();
        // Only the nations table is filled on creation; the others must come out without rows.
        if (table.def.name != "kvr_lcd") {
            EXPECT_EQ(rows.size(), 0);
            continue;
        }
        ASSERT_EQ(rows.size(), 18);
        const auto& nations = KvrNations();
        for (int i = 0; i < 18; ++i) {
            const QJsonArray r = rows[i].toArray();
            EXPECT_EQ(r[0].toString(), nations[size_t(i)].lcd);
            EXPECT_EQ(r[1].toString(), nations[size_t(i)].ger);
            EXPECT_EQ(r[2].toString(), nations[size_t(i)].eng);
        }
        // These literals do not depend on KvrNations(), so they also catch a wrong entry or a
        // shifted order there. The names with ß and ä show that another program decodes the stored
        // text correctly.
        EXPECT_EQ(rows[3].toArray()[1].toString(), QString::fromUtf8("Großbritannien"));
        EXPECT_EQ(rows[6].toArray()[1].toString(), "Lettland");
        EXPECT_EQ(rows[11].toArray()[1].toString(), QString::fromUtf8("Rumänien"));
        EXPECT_EQ(rows[16].toArray()[1].toString(), "Vereinigte Staaten von Amerika");
    }
}

// Pins the schema as literal text, because existing database files depend on these names and their
// order. It needs neither directory nor globals, so it runs without the fixture.
TEST(Schema, TablesColumnsAndIndexesInOrder) {
    QStringList names;
    for (const SchemaTable& t : KvrSchema()) names << t.def.name;
    EXPECT_EQ(names, (QStringList{"kvr_cnt", "kvr_stc", "kvr_msr", "kvr_clc", "kvr_fly",
                                  "kvr_cmp", "kvr_lcd"}));
    // Dereferences the lookup without a check, so it may be called only with known tables. Names
    // in upper and lower case are both used, as the lookup ignores case.
    const auto cols = [](const char* table) {
        QStringList c;
        for (const db::ColumnDef& d : KvrSchemaTable(table)->def.columns) c << d.name;
        return c.join(',');
    };
    EXPECT_EQ(cols("KVR_CNT"), "cnt_index,titel,location,date,category,director,jury,hrz_err,"
                               "vtc_err,min_duo,nbr_ign,hgh_err,xxx_obs,zzz_obs,yyy_obs,wdt_foc,"
                               "lft_scc,top_scc,div_001");
    EXPECT_EQ(cols("kvr_stc"), "cnt_index,stc_index,stc_typ,hrz_rct,hrz_prc,vtc_rct,vtc_prc,"
                               "lft_stc,rgt_stc,vtc_lnc,dst_lnc");
    EXPECT_EQ(cols("kvr_msr"), "cnt_index,cmp_index,fly_index,stc_index,hrz_angle,vtc_angle");
    EXPECT_EQ(cols("kvr_clc"), "cnt_index,cmp_index,fly_index,st1_index,st2_index,hgh,hrz_err,"
                               "vtc_err,sts");
    EXPECT_EQ(cols("kvr_fly"), "cnt_index,cmp_index,fly_index,xxx,zzz,hgh,err,sts,xxx_obs,"
                               "zzz_obs,yyy_obs,wdt_foc,lft_scc,top_scc");
    EXPECT_EQ(cols("kvr_cmp"), "cnt_index,cmp_index,name,name_add,result,place");
    EXPECT_EQ(cols("kvr_lcd"), "lcd,ger,eng");
    EXPECT_EQ(KvrSchemaTable("kvr_cnt")->indexes, (QStringList{"cnt_index", "titel", "date"}));
    EXPECT_EQ(KvrSchemaTable("kvr_msr")->indexes,
              (QStringList{"cnt_index", "cmp_index", "fly_index", "stc_index"}));
    EXPECT_EQ(KvrSchemaTable("kvr_cmp")->indexes, (QStringList{"cnt_index", "cmp_index", "name"}));
    EXPECT_EQ(KvrSchemaTable("kvr_lcd")->indexes, QStringList{"lcd"});
    EXPECT_EQ(KvrSchemaTable("kvr_stc")->indexes, (QStringList{"cnt_index", "stc_index"}));
    EXPECT_EQ(KvrSchemaTable("kvr_clc")->indexes,
              (QStringList{"cnt_index", "cmp_index", "fly_index"}));
    EXPECT_EQ(KvrSchemaTable("kvr_fly")->indexes, (QStringList{"cnt_index", "cmp_index"}));
    // An unknown table gives a null pointer, not an exception.
    EXPECT_EQ(KvrSchemaTable("nothing"), nullptr);
}

TEST_F(DataBaseTest, CreatingOverAnOpenDatabaseReplacesTheTables) {
    const QString dir = sub("db");
    create(dir);
    DbsKvr = dir;
    ObjDbs = db::Database::Open(dir, "dBase 5.0");
    // This row marks the old tables. If it can still be found after the creation, they were kept.
    db::InsertFreeRow(*ObjDbs, "kvr_cmp", {{"cnt_index", 1}, {"name", "Meier"}});
    StsDbs = 2;
    CrtDataBase();
    EXPECT_EQ(StsDbs, 1);
    EXPECT_EQ(TxtMsg, "");
    auto rs = ObjDbs->OpenRecordset("SELECT * FROM kvr_cmp WHERE cnt_index > 0 ");
    EXPECT_TRUE(rs->Eof());
    rs = ObjDbs->OpenRecordset("SELECT * FROM kvr_lcd");
    // 18 rows and not 36: the nations were written to a new table and not added to the old one.
    EXPECT_EQ(rs->RecordCount(), 18);
}

TEST_F(DataBaseTest, FailedCreationLeavesNoPartialSetAndSaysWhy) {
    const QString dir = sub("db");
    DbsKvr = dir;
    ObjDbs = db::Database::Open(dir, "dBase 5.0");
    // A directory in the place of the fourth table's file makes its creation fail.
    QDir().mkdir(dir + "/KVR_CLC.DBF");
    // The three tables before KVR_CLC in schema order have been created by the time the fourth
    // fails, and must be removed again. Otherwise the next start-up would find an incomplete set
    // and call it corrupt.
    CrtDataBase();
    EXPECT_EQ(StsDbs, 0);
    // CrtDataBase leaves the reason in TxtMsg for its caller; it reaches the message list only
    // through OpnDataBase, as the second half shows.
    EXPECT_TRUE(TxtMsg.startsWith("KVR-DataBase could not be created in  [" + dir + "]  ("))
        << qPrintable(TxtMsg);
    // The blocking directory also matches the pattern, but QDir::Files leaves it out of the list.
    EXPECT_EQ(QDir(dir).entryList({"*.DBF"}, QDir::Files), QStringList{});

    // Through the start-up the reason is shown and the database is unusable.
    TxtMsg.clear();
    ResetGlobals();
    HomKvr = home.path();
    // The blocking directory is still there, so start-up finds no table files, tries to create
    // them and fails in the same way.
    DbsKvr = dir;
    OpnDataBase();
    EXPECT_EQ(StsDbs, 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("KVR-DataBase could not be created in  ["));
}

TEST_F(DataBaseTest, ErrorReportShowsTheTextOrReconnects) {
    const QString dir = sub("db");
    create(dir);
    DbsKvr = dir;
    ObjDbs = db::Database::Open(dir, "dBase 5.0");
    StsDbs = 2;

    // Kept to tell the two outcomes apart: a plain error leaves the database object in place,
    // while a connection error replaces it.
    db::Database* before = ObjDbs.get();
    DbsErrHandler(2, QString("Field 'name' is too long"));
    // Connection errors are recognised by "ODBC" in capitals. This text has it in lower case and
    // is shown like any other, whatever the kind passed with it.
    DbsErrHandler(1, QString("odbc: lower case is no connection error"));
    EXPECT_EQ(messages, (QStringList{"Field 'name' is too long",
                                     "odbc: lower case is no connection error"}));
    EXPECT_EQ(ObjDbs.get(), before);
    EXPECT_EQ(TxtMsg, "");

    // Pairs the kind of the failed operation and the language with the text shown after a
    // successful reconnection: 1 reading, 2 updating, 3 inserting, 4 removing.
    struct Case {
        int kind;
        const char* lng;
        QString text;
    };
    const std::vector<Case> cases = {
        {1, "ENG", "- Access Failed -"},
        {2, "ENG", "- Update Failed -"},
        {3, "ENG", "- Insert Failed -"},
        {4, "ENG", "- Remove Failed -"},
        {1, "GER", "- Die DatenErmittlung ist fehlgeschlagen -"},
        {2, "GER", "- Die Daten konnten nicht aktualisiert werden -"},
        {3, "GER", QString::fromUtf8("- Die Daten konnten nicht hinzugefügt werden -")},
        {4, "GER", QString::fromUtf8("- Die Daten konnten nicht gelöscht werden -")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        messages.clear();
        LngKvr = c.lng;
        // Opened on the database that the reconnection is about to replace, as happens when a
        // caller fails halfway through reading.
        ObjRst = ObjDbs->OpenRecordset("SELECT * FROM kvr_lcd");
        DbsErrHandler(c.kind, db::DbError("[ODBC dBase] file is locked", true));
        // The driver's own text is not shown; the user sees only the general sentence for the kind
        // of operation.
        EXPECT_EQ(messages, QStringList{c.text});
        ASSERT_TRUE(ObjDbs);
        ASSERT_TRUE(ObjRst);  // the caller's recordset of the old database can still close
        EXPECT_NO_THROW(ObjRst->Close());
        ObjRst.reset();
        EXPECT_EQ(StsDbs, 2);
    }
    // The database works after reconnecting.
    auto rs = ObjDbs->OpenRecordset("SELECT * FROM kvr_lcd");
    EXPECT_EQ(rs->RecordCount(), 18);
}

TEST_F(DataBaseTest, ErrorReportWhenTheDatabaseIsGone) {
    const QString dir = sub("db");
    create(dir);
    DbsKvr = dir;
    ObjDbs = db::Database::Open(dir, "dBase 5.0");
    StsDbs = 2;
    // With the directory gone, a reconnection has nothing to open, so the handler reaches its last
    // branch.
    ASSERT_TRUE(QDir(dir).removeRecursively());
    // The layer's own error for the lost directory leads to the reconnection, which fails.
    bool thrown = false;
    // The error is produced by the database layer itself, which ties its real wording to the
    // "ODBC" mark the handler looks for.
    try {
        ObjDbs->OpenRecordset("SELECT * FROM kvr_cnt WHERE cnt_index > 0 ");
    } catch (const db::DbError& e) {
        thrown = true;
        EXPECT_TRUE(e.text().contains("ODBC")) << qPrintable(e.text());
        DbsErrHandler(1, e);
    }
    // Without this check the test could pass over the catch block unnoticed if the query did not
    // fail.
    EXPECT_TRUE(thrown);
    LngKvr = "GER";
    // Kind 3 instead of 1 makes no difference here: once reconnecting fails, the text depends on
    // the language alone.
    DbsErrHandler(3, QString("ODBC: directory not found"));
    EXPECT_EQ(messages,
              (QStringList{"KVR-DataBase is not more available. Don't know what You done with "
                           "her, but now You can not continue work in KVR.",
                           QString::fromUtf8("Die KVR-DatenBank ist nicht mehr verfügbar. Weiß der "
                                             "Geier, was Sie da angestellt haben, aber Sie können "
                                             "die Arbeit mit KVR nicht fortsetzen.")}));
    // The handler reports the loss but leaves StsDbs as it was.
    EXPECT_EQ(StsDbs, 2);
    EXPECT_EQ(TxtMsg, "");
}

// Called with the kind alone, the handler takes its text from the exception in flight, so this
// form belongs inside a catch block.
TEST_F(DataBaseTest, ErrorReportOfTheErrorBeingHandled) {
    try {
        throw db::DbError("Value out of range for hgh");
    } catch (const db::DbError&) {
        DbsErrHandler(2);
    }
    try {
        throw std::runtime_error("bad thing");
    } catch (...) {
        // The block catches without a name, yet the message is "bad thing": the handler gets at
        // the current exception itself and also reads the text of standard exceptions, not only
        // that of DbError.
        DbsErrHandler(1);
    }
    EXPECT_EQ(messages, (QStringList{"Value out of range for hgh", "bad thing"}));
}

}  // namespace
