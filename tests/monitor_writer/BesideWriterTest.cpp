// The monitor beside a writer: while a helper program rewrites every column of two contests in
// transactions and names the one on the board in KVR.MNT (as Kvr_ad loads another contest), the
// monitor's loads in this process and the real kvrwatch read on. Every row read is whole (all
// its columns from one transaction), both contests come on the board, a writer killed half way
// through a commit is never seen, kvrwatch ends with 0 on Esc and no file changes by it.
#include "common/ContestRows.h"
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "monitor/MntCtr.h"
#include "monitor/MntLoad.h"
#include "monitor/MntStart.h"
#include "monitor/MntState.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <set>

using namespace kvr;
using namespace kvr::test;

namespace {

constexpr int kCompetitors = 8;

QString Field(const QString& line, int k) {
    int start = 0;
    for (int j = 1; j < k; ++j) start = int(line.indexOf(QChar(j), start)) + 1;
    return line.mid(start, line.indexOf(QChar(k), start) - start);
}

// Whether the line is whole: name, addition, result and place of one set, and each flight's
// altitude, deviation and status of one set. The set of the competitor row, or -1.
int WholeSet(const QString& line, QString* why) {
    const int cmp = Field(line, 1).toInt();
    const QString name = Field(line, 2);
    const int s = name == QLatin1String("Alpha") ? 0 : name == QLatin1String("Beta") ? 1 : -1;
    const int base = s == 0 ? 300 : 500;
    if (s < 0 || Field(line, 3) != name.left(3) || Field(line, 13).toInt() != cmp + base ||
        Field(line, 14).toInt() != s + 1) {
        *why = QStringLiteral("competitor columns of two sets");
        return -1;
    }
    for (int f = 1; f <= 3; ++f) {
        const QString sts = Field(line, 3 * f + 3);
        const int fs = sts == QLatin1String("OK") ? 0 : sts == QLatin1String("NC") ? 1 : -1;
        if (fs < 0 || Field(line, 3 * f + 1).toInt() != cmp + (fs == 0 ? 300 : 500) ||
            Field(line, 3 * f + 2).toInt() != fs + 1) {
            *why = QStringLiteral("flight %1 of two sets").arg(f);
            return -1;
        }
    }
    return s;
}

// Names, sizes and change times of every file under the directory.
std::map<QString, QString> Files(const QString& dir) {
    std::map<QString, QString> m;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        m[fi.filePath()] = QString::number(fi.size()) + QLatin1Char(' ') +
                           fi.lastModified().toString(Qt::ISODateWithMs);
    }
    return m;
}

QString BuildPath(const QString& rel) { return QDir(test::binaryDir()).filePath(rel); }

TEST(BesideWriter, EveryRowIsWholeAndAKilledWritersHalfCommitIsNeverSeen) {
    ui::Host::Get().SetScreenSize(1024, 768);
    ResetGlobals(15360, 11520);
    SteppingClock(1);
    ProgramHome home({QStringLiteral("KVRWATCH.EXE")});
    home.WriteIni("DBS_KVR=DATA\r\nLNG_KVR=ENG");
    writeBytes(home.file(QStringLiteral("KVR.MNT")), " 1 \r\n");
    TempDatabase::MakeTables(home.file(QStringLiteral("DATA")), [] {
        for (int c = 1; c <= 2; ++c) {
            InsertContest(c, c == 1 ? "First" : "Second");
            for (int i = 1; i <= kCompetitors; ++i) {
                TempDatabase::insert(QStringLiteral("kvr_cmp"),
                                     {{"cnt_index", c}, {"cmp_index", i}, {"name", "Alpha"},
                                      {"name_add", "Alp"}, {"result", 300 + i}, {"place", 1}});
                for (int f = 1; f <= 3; ++f)
                    TempDatabase::insert(QStringLiteral("kvr_fly"),
                                         {{"cnt_index", c}, {"cmp_index", i}, {"fly_index", f},
                                          {"hgh", 300 + i}, {"err", 1}, {"sts", "OK"},
                                          {"xxx", 10}, {"zzz", 10}});
            }
        }
    });

    QProcess writer;
    writer.start(BuildPath(QStringLiteral("tests/monitor_writer/kvr_writer_helper")),
                 {home.path(), QStringLiteral("loop")});
    ASSERT_TRUE(writer.waitForStarted(10000));
    ASSERT_TRUE(writer.waitForReadyRead(10000));
    const std::map<QString, QString> withWriter = Files(home.path());

    // The real monitor pages beside it and ends on Esc after about nine seconds.
    QProcess watch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KVR_SCREEN"), QStringLiteral("1024x768"));
    env.insert(QStringLiteral("KVR_TEST_KEYS"),
               QString(QStringLiteral("Space ")).repeated(60) + QStringLiteral("Esc"));
    env.remove(QStringLiteral("KVR_TEST_AUTOQUIT"));
    env.remove(QStringLiteral("KVR_TEST_SCREENSHOT"));
    watch.setProcessEnvironment(env);
    watch.setWorkingDirectory(home.path());
    watch.start(BuildPath(QStringLiteral("apps/kvrwatch")), {});
    ASSERT_TRUE(watch.waitForStarted(10000));

    // This process's loads meanwhile.
    mnt::MntIniProgram();
    std::set<int> contests, sets;
    int loads = 0, failures = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        mnt::MntLodContest(mnt::MNT_CTR().RecLstPct, {});
        if (!TxtMsg.isEmpty()) {
            // KVR.MNT caught between its truncation and its new text, or a lost reading.
            ++failures;
            TxtMsg.clear();
            continue;
        }
        ++loads;
        contests.insert(IdxCnt);
        ASSERT_EQ(mnt::NbrRec, kCompetitors);
        for (int i = 1; i <= mnt::NbrRec; ++i) {
            QString why;
            const int s = WholeSet(mnt::TxtRec[i], &why);
            ASSERT_GE(s, 0) << qPrintable(why) << ": " << qPrintable(mnt::TxtRec[i]);
            sets.insert(s);
        }
    }
    EXPECT_GT(loads, 20);
    EXPECT_LT(failures, loads);
    EXPECT_EQ(contests, (std::set<int>{1, 2}));
    EXPECT_EQ(sets, (std::set<int>{0, 1}));
    ::kill(pid_t(writer.processId()), SIGKILL);
    writer.waitForFinished(5000);

    // A writer killed while it writes its commit into the table files.
    writeBytes(home.file(QStringLiteral("KVR.MNT")), " 1 \r\n");
    QProcess crash;
    crash.start(BuildPath(QStringLiteral("tests/monitor_writer/kvr_writer_helper")),
                {home.path(), QStringLiteral("crash")});
    ASSERT_TRUE(crash.waitForFinished(10000));
    EXPECT_EQ(crash.exitStatus(), QProcess::CrashExit);
    for (int i = 0; i < 20; ++i) {
        mnt::MntLodContest(mnt::MNT_CTR().RecLstPct, {});
        ASSERT_EQ(TxtMsg, QString());
        ASSERT_EQ(IdxCnt, 1);
        for (int r = 1; r <= mnt::NbrRec; ++r) {
            QString why;
            ASSERT_GE(WholeSet(mnt::TxtRec[r], &why), 0) << qPrintable(mnt::TxtRec[r]);
        }
    }
    mnt::MntClsDataBase();

    ASSERT_TRUE(watch.waitForFinished(30000)) << "kvrwatch did not end on Esc";
    EXPECT_EQ(watch.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(watch.exitCode(), 0);
    // Nothing but the writers changed a file: the settings, the program file and the database
    // directory hold what they held beside the writer, less what the writers changed.
    const std::map<QString, QString> after = Files(home.path());
    for (const auto& [path, stamp] : after) {
        // The writer killed above may leave the temporary file of a KVR.MNT it was writing.
        if (QFileInfo(path).fileName().startsWith(QLatin1String("KVR.MNT."))) continue;
        EXPECT_TRUE(withWriter.count(path)) << "a new file " << qPrintable(path);
        const bool own = path.endsWith(QLatin1String("KVR.INI")) ||
                         path.endsWith(QLatin1String("KVRWATCH.EXE"));
        if (own && withWriter.count(path)) {
            EXPECT_EQ(stamp, withWriter.at(path)) << qPrintable(path);
        }
    }
}

}  // namespace
