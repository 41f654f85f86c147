// Crashes, a reader beside a writer, and the errors that make the program reconnect.
#include "DbFixture.h"
#include "DbTestUtil.h"
#include "platform/dbase/Engine.h"
#include "platform/dbase/Journal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <shapefil.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

using namespace kvr::db;
using namespace kvr::db::test;
using namespace kvr::db::fixture;
using kvr::test::readBytes;
using kvr::test::writeBytes;

namespace {

const QString kHelper = QStringLiteral(KVR_DBASE_HELPER);

int Helper(const QStringList& args, QByteArray* out = nullptr) {
    return kvr::test::runProgram(kHelper, args, out, 30000);
}

// A ledger with two log rows; returns the bytes of its two files.
std::pair<QByteArray, QByteArray> NewLedger(const QTemporaryDir& dir) {
    auto db = Database::Open(dir.path());
    CreateLedger(*db);
    AppendLog(*db, 1);
    AppendLog(*db, 2);
    return {readBytes(dir.filePath("ACCT.DBF")), readBytes(dir.filePath("LOG.DBF"))};
}

QString DbfreadCount(const QString& file) {
    return QString::fromUtf8(
               Python(QStringLiteral("import dbfread, sys\n"
                                     "print(sum(1 for r in dbfread.DBF(sys.argv[1])))\n"),
                      {file}))
        .trimmed();
}

// Breaks a ledger commit once its journal is written: ACCT.DBF gives its name to a directory
// (the engine writes on through its descriptor, but a restore cannot open the file) and the
// engine's descriptor of LOG.DBF becomes read-only (its first write fails).
QString gBreakDir;
void BreakAfterJournal(const char* step) {
    if (gBreakDir.isEmpty() || std::strcmp(step, "journal") != 0) return;
    QDir d(gBreakDir);
    gBreakDir.clear();
    const QString log = QFileInfo(d.filePath("LOG.DBF")).canonicalFilePath();
    const int ro = ::open(QFile::encodeName(log).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(ro, 0);
    int found = 0;
    for (int fd = 0; fd < 1024; ++fd) {
        if (fd == ro) continue;
        const QString target = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
        if (target == log && ::dup2(ro, fd) == fd) ++found;
    }
    ::close(ro);
    ASSERT_EQ(found, 1);
    ASSERT_TRUE(d.rename("ACCT.DBF", "ACCT.SAV"));
    ASSERT_TRUE(d.mkdir("ACCT.DBF"));
}

// Holds the address space near its present size: an allocation of gigabytes fails at once.
class AddressSpaceCap {
public:
    explicit AddressSpaceCap(rlim_t extra) {
        ::getrlimit(RLIMIT_AS, &old_);
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        rlimit cap = old_;
        cap.rlim_cur = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + extra;
        if (pages > 0 && cap.rlim_cur < old_.rlim_cur) ::setrlimit(RLIMIT_AS, &cap);
    }
    ~AddressSpaceCap() { ::setrlimit(RLIMIT_AS, &old_); }

private:
    rlimit old_{};
};

}  // namespace

TEST(DbaseCrash, AWriterKilledInItsCommitIsRolledBackToTheBytesBefore) {
    const std::pair<const char*, int> steps[] = {
        {"journal", 1}, {"write", 1}, {"write", 17}, {"write", 32}, {"synced", 1}};
    for (const auto& [step, n] : steps) {
        SCOPED_TRACE(std::string(step) + " " + std::to_string(n));
        QTemporaryDir dir;
        const auto [acct, log] = NewLedger(dir);
        EXPECT_EQ(Helper({"commit", dir.path(), step, QString::number(n)}), -3);  // killed

        // A reader sees the ledger as it was, and changes no byte.
        const QByteArray acctTorn = readBytes(dir.filePath("ACCT.DBF"));
        {
            auto reader = Database::Open(dir.path(), QStringLiteral("dbase iv"), true);
            int rows = 0;
            EXPECT_EQ(CheckLedger(*reader, &rows, true), QString());
            EXPECT_EQ(rows, 2);
        }
        EXPECT_EQ(readBytes(dir.filePath("ACCT.DBF")), acctTorn);

        // The next writer puts every byte back, and goes on working.
        auto db = Database::Open(dir.path());
        EXPECT_EQ(readBytes(dir.filePath("ACCT.DBF")), acct);
        EXPECT_EQ(readBytes(dir.filePath("LOG.DBF")), log);
        db->BeginTrans();
        Transfer(*db, 4, 5);
        AppendLog(*db, 3);
        db->CommitTrans();
        int rows = 0;
        EXPECT_EQ(CheckLedger(*db, &rows), QString());
        EXPECT_EQ(rows, 3);
    }
}

TEST(DbaseCrash, AWriterKilledInsideATransactionOrAnAppendLeavesEveryTableReadable) {
    QTemporaryDir dir;
    const auto [acct, log] = NewLedger(dir);

    // Killed while its transaction is open: nothing of it reached the files.
    QProcess open;
    open.start(kHelper, {"open", dir.path()});
    ASSERT_TRUE(open.waitForReadyRead(10000));
    EXPECT_EQ(open.readLine().trimmed(), QByteArray("ready"));
    open.kill();
    open.waitForFinished();
    EXPECT_EQ(readBytes(dir.filePath("ACCT.DBF")), acct);
    EXPECT_EQ(readBytes(dir.filePath("LOG.DBF")), log);

    // Killed while appending: before the row's deletion flag replaced the old end mark (a
    // reader that reads to the end mark sees no new row), and before the count.
    for (const char* n : {"1", "2"}) {
        EXPECT_EQ(Helper({"append", dir.path(), "write", n}), -3);
        if (QByteArray(n) == "1") {
            EXPECT_EQ(DbfreadCount(dir.filePath("LOG.DBF")), QStringLiteral("2"));
        }
        auto db = Database::Open(dir.path());
        int rows = 0;
        EXPECT_EQ(CheckLedger(*db, &rows, true), QString());
        EXPECT_EQ(rows, 2);
        DBFHandle h = DBFOpen(dir.filePath("LOG.DBF").toLocal8Bit().constData(), "rb");
        ASSERT_TRUE(h);
        EXPECT_EQ(DBFGetRecordCount(h), 2);
        DBFClose(h);
    }
    {
        auto db = Database::Open(dir.path());
        AppendLog(*db, 3);
    }
    EXPECT_EQ(DbfreadCount(dir.filePath("LOG.DBF")), QStringLiteral("3"));

    // Killed between a changed row's header and the row itself.
    EXPECT_EQ(Helper({"update", dir.path(), "write", "1"}), -3);
    auto db = Database::Open(dir.path());
    int rows = 0;
    EXPECT_EQ(CheckLedger(*db, &rows, true), QString());
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(Helper({"update", dir.path()}), 0);
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT bal FROM acct WHERE id = 7")), QStringLiteral("1"));
}

TEST(DbaseCrash, AWriterKilledAtRandomMomentsNeverLeavesAHalfTransaction) {
    QTemporaryDir dir;
    NewLedger(dir);
    std::mt19937 rng(11);
    int lastRows = 2;
    for (int round = 0; round < 8; ++round) {
        QProcess churn;
        churn.start(kHelper, {"churn", dir.path()});
        ASSERT_TRUE(churn.waitForReadyRead(10000));
        QThread::msleep(20 + rng() % 150);
        churn.kill();
        churn.waitForFinished();
        int rows = 0;
        {
            auto reader = Database::Open(dir.path(), {}, true);
            EXPECT_EQ(CheckLedger(*reader, &rows), QString()) << "round " << round;
        }
        auto db = Database::Open(dir.path());
        int after = 0;
        EXPECT_EQ(CheckLedger(*db, &after), QString()) << "round " << round;
        EXPECT_EQ(after, rows);
        EXPECT_GE(rows, lastRows);
        lastRows = rows;
    }
    EXPECT_EQ(DbfreadCount(dir.filePath("LOG.DBF")), QString::number(lastRows));
}

TEST(DbaseCrash, AFullDiskRefusesTheChangeAndKeepsTheTablesWhole) {
    QTemporaryDir dir;
    NewLedger(dir);
    QByteArray out;
    EXPECT_EQ(Helper({"full", dir.path()}, &out), 0);
    // The transaction failed in its commit and was undone; the appends stopped at the limit.
    EXPECT_TRUE(out.contains("refused 0: The changes could not be written")) << out.constData();
    int logged = 0;
    const int at = out.indexOf("log ");
    ASSERT_GE(at, 0) << out.constData();
    ASSERT_EQ(std::sscanf(out.constData() + at, "log %d", &logged), 1);
    EXPECT_GT(logged, 100);
    EXPECT_TRUE(out.mid(at).contains("nothing was changed")) << out.constData();
    auto db = Database::Open(dir.path());
    int rows = 0;
    EXPECT_EQ(CheckLedger(*db, &rows, true), QString());
    EXPECT_EQ(rows, logged);
    EXPECT_EQ(DbfreadCount(dir.filePath("LOG.DBF")), QString::number(logged));
}

TEST(DbaseCrash, AWriteThatFailsAndCannotBeUndoneLeavesItsJournalForTheNextWriter) {
    QTemporaryDir dir;
    const auto [acct, log] = NewLedger(dir);
    {
        auto db = Database::Open(dir.path());
        db->BeginTrans();
        Transfer(*db, 0, 1);
        Transfer(*db, 2, 3);
        AppendLog(*db, 3);
        gBreakDir = dir.path();
        SetCommitHook(BreakAfterJournal);
        bool lost = false;
        const QString err = ErrorOf([&] { db->CommitTrans(); }, &lost);
        SetCommitHook(nullptr);
        EXPECT_TRUE(err.contains(QLatin1String("ODBC"))) << err.toStdString();
        EXPECT_TRUE(lost);
    }
    // The transfers reached ACCT (now ACCT.SAV), the log row did not.
    EXPECT_NE(readBytes(dir.filePath("ACCT.SAV")), acct);
    EXPECT_EQ(readBytes(dir.filePath("LOG.DBF")), log);
    ASSERT_TRUE(QDir(dir.path()).rmdir("ACCT.DBF"));
    ASSERT_TRUE(QDir(dir.path()).rename("ACCT.SAV", "ACCT.DBF"));

    // A reader reads through the journal; the next writer puts the bytes back.
    {
        auto reader = Database::Open(dir.path(), QStringLiteral("dbase iv"), true);
        int rows = 0;
        EXPECT_EQ(CheckLedger(*reader, &rows, true), QString());
        EXPECT_EQ(rows, 2);
    }
    auto db = Database::Open(dir.path());
    EXPECT_EQ(readBytes(dir.filePath("ACCT.DBF")), acct);
    EXPECT_EQ(readBytes(dir.filePath("LOG.DBF")), log);
    int rows = 0;
    EXPECT_EQ(CheckLedger(*db, &rows, true), QString());
    EXPECT_EQ(rows, 2);
}

TEST(DbaseCrash, AJournalHeaderWithAnImpossibleLengthIsNoJournal) {
    QTemporaryDir dir;
    NewLedger(dir);
    QByteArray header(64, '\0');
    std::memcpy(header.data(), "KVRJNL01", 8);
    const uint32_t nonce = 0x12345678u, len = 0xFFFFFFF0u;
    std::memcpy(header.data() + 8, &nonce, 4);  // little-endian on the machines we build for
    std::memcpy(header.data() + 12, &len, 4);
    writeBytes(dir.filePath(QString::fromLatin1(kJournalName)), header + QByteArray(200, 'x'));

    AddressSpaceCap cap(rlim_t(1) << 30);
    {
        auto reader = Database::Open(dir.path(), QStringLiteral("dbase iv"), true);
        int rows = 0;
        EXPECT_EQ(CheckLedger(*reader, &rows, true), QString());
        EXPECT_EQ(rows, 2);
    }
    auto db = Database::Open(dir.path());
    AppendLog(*db, 3);
    int rows = 0;
    EXPECT_EQ(CheckLedger(*db, &rows, true), QString());
    EXPECT_EQ(rows, 3);
}

TEST(DbaseConcurrency, AReaderBesideAWriterNeverSeesATornRowOrAHalfChange) {
    QTemporaryDir dir;
    NewLedger(dir);
    QProcess writer, reader;
    writer.start(kHelper, {"writer", dir.path(), "3000"});
    ASSERT_TRUE(writer.waitForReadyRead(10000));  // "started"
    reader.start(kHelper, {"reader", dir.path(), "2500"});
    // This process reads too, through the same engine.
    auto mine = Database::Open(dir.path(), QStringLiteral("dbase iv"), true);
    QElapsedTimer clock;
    clock.start();
    int loops = 0;
    while (clock.elapsed() < 2000) {
        ASSERT_EQ(CheckLedger(*mine), QString());
        ++loops;
    }
    ASSERT_TRUE(reader.waitForFinished(20000));
    ASSERT_TRUE(writer.waitForFinished(20000));
    const QByteArray readerOut = reader.readAllStandardOutput();
    const QByteArray writerOut = writer.readAllStandardOutput();
    EXPECT_EQ(reader.exitCode(), 0) << readerOut.constData();
    EXPECT_EQ(writer.exitCode(), 0) << writerOut.constData();
    // Both really ran at the same time: the reader saw the log grow, the writer was not held up.
    int rloops = 0, first = 0, last = 0, ops = 0, written = 0;
    ASSERT_EQ(std::sscanf(readerOut.constData(), "loops %d log %d %d", &rloops, &first, &last), 3)
        << readerOut.constData();
    ASSERT_EQ(std::sscanf(writerOut.constData() + writerOut.indexOf("ops"), "ops %d log %d", &ops,
                          &written),
              2)
        << writerOut.constData();
    EXPECT_GT(rloops, 20);
    EXPECT_GT(loops, 20);
    EXPECT_LT(first, last);
    EXPECT_GT(ops, 20);
    int rows = 0;
    EXPECT_EQ(CheckLedger(*mine, &rows), QString());
    EXPECT_EQ(rows, written);
}

TEST(DbaseConnection, LostDirectoryAndLockTimeoutCarryOdbc) {
    QTemporaryDir parent;
    const QString dir = parent.filePath(QStringLiteral("DATA"));
    QDir().mkpath(dir);
    auto db = Database::Open(dir);
    CreateLedger(*db);

    // Another program holds the data lock: readers and writers give up after the timeout.
    const int old = LockTimeout();
    SetLockTimeout(300);
    const int fd =
        ::open(QFile::encodeName(QDir(dir).filePath(QString::fromLatin1(kJournalName))).constData(),
               O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = int(LockSlot::Data);
    fl.l_len = 1;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
    bool lost = false;
    EXPECT_TRUE(ErrorOf([&] { Query(*db, QStringLiteral("SELECT * FROM acct")); }, &lost)
                    .contains(QLatin1String("ODBC")));
    EXPECT_TRUE(lost);
    EXPECT_TRUE(ErrorOf([&] {
                    db->Execute(QStringLiteral("UPDATE acct SET bal = 1, neg = -1 WHERE id = 1"));
                }).contains(QLatin1String("ODBC")));
    ::close(fd);  // the lock goes with the descriptor
    SetLockTimeout(old);
    EXPECT_EQ(CheckLedger(*db), QString());

    // The directory vanishes under an open database.
    ASSERT_TRUE(QDir(dir).removeRecursively());
    lost = false;
    EXPECT_TRUE(ErrorOf([&] { Query(*db, QStringLiteral("SELECT * FROM acct")); }, &lost)
                    .contains(QLatin1String("ODBC")));
    EXPECT_TRUE(lost);
    EXPECT_TRUE(ErrorOf([&] {
                    db->Execute(QStringLiteral("UPDATE acct SET bal = 0"));
                }).contains(QLatin1String("ODBC")));
    EXPECT_TRUE(ErrorOf([&] { Database::Open(dir); }).contains(QLatin1String("ODBC")));
    // A missing table in a present directory is an ordinary error.
    QDir().mkpath(dir);
    auto fresh = Database::Open(dir);
    EXPECT_FALSE(ErrorOf([&] {
                     Query(*fresh, QStringLiteral("SELECT * FROM acct"));
                 }).contains(QLatin1String("ODBC")));
}
