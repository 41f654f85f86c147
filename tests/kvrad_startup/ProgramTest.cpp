// The program kvr_ad itself, started headless in a temporary home: the first start in an empty
// home through its messages up to the bar and out again by Alt+F4, and a second start that only
// brings the running one to the front.
#include "common/TestUtil.h"
#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"
#include "platform/ui/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace kvr;

namespace {

QString KvrAd() { return QDir(test::binaryDir()).filePath(QStringLiteral("apps/kvr_ad")); }

QProcessEnvironment Env(const QString& keys, const QString& screenshot = QString()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KVR_SCREEN"), QStringLiteral("1024x768"));
    env.remove(QStringLiteral("KVR_TEST_AUTOQUIT"));
    env.remove(QStringLiteral("KVR_TEST_KEYS"));
    env.remove(QStringLiteral("KVR_TEST_SCREENSHOT"));
    if (!keys.isEmpty()) env.insert(QStringLiteral("KVR_TEST_KEYS"), keys);
    if (!screenshot.isEmpty()) env.insert(QStringLiteral("KVR_TEST_SCREENSHOT"), screenshot);
    return env;
}

void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(KvrAdProgram, FirstStartInAnEmptyHomeRunsUpToTheBarAndEndsWritingItsSettings) {
    QTemporaryDir home;
    Touch(home.filePath(QStringLiteral("KVR_AD.EXE")));
    // The first screen is kept in the build tree for a person to look at.
    const QString shot =
        QDir(test::binaryDir()).filePath(QStringLiteral("screenshots/kvr_ad.png"));
    QFile::remove(shot);
    QProcess p;
    // The three start-up messages (no settings file, no info file, a new database) are closed
    // by Enter; Alt+F4 then goes to the bar.
    p.setProcessEnvironment(Env(QStringLiteral("Enter Enter Enter Alt+F4"), shot));
    p.setWorkingDirectory(home.path());
    p.start(KvrAd(), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    ASSERT_TRUE(p.waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);

    for (const char* t : {"KVR_CNT.DBF", "KVR_STC.DBF", "KVR_CMP.DBF", "KVR_MSR.DBF",
                          "KVR_FLY.DBF", "KVR_CLC.DBF", "KVR_LCD.DBF"})
        EXPECT_FALSE(
            FindFile(home.filePath(QStringLiteral("DATA")), QString::fromLatin1(t)).isEmpty())
            << t;
    const QByteArray ini = test::readBytes(home.filePath(QStringLiteral("KVR.INI")));
    const QList<QByteArray> lines = ini.split('\n');
    ASSERT_GT(lines.size(), 60);
    EXPECT_EQ(lines[0], "[KVR]\r");
    EXPECT_EQ(lines[1], "LFT_KVR = 0 \r");
    EXPECT_EQ(lines[2], "TOP_KVR = 0 \r");
    EXPECT_EQ(lines[16], "LNG_KVR = ENG\r");
    const QByteArray data = QDir(home.path()).filePath(QStringLiteral("DATA")).toUtf8();
    EXPECT_EQ(lines[17], "DBS_KVR = " + data + "\r");
    EXPECT_EQ(lines[18], "IDX_CNT = 0 \r");
    // The opening zoom measured this machine: the budget is some positive number.
    ASSERT_TRUE(lines[19].startsWith("ZOM_STP = ")) << lines[19].toStdString();
    EXPECT_GT(Val(QString::fromLatin1(lines[19].mid(10))), 0);
    EXPECT_TRUE(ini.endsWith("COL_RGT = 255 \r\n\r\n"));
    EXPECT_EQ(ini.count("\r\n"), ini.count('\n')) << "CR LF throughout";

    const QImage img(shot);
    ASSERT_FALSE(img.isNull()) << "no screenshot " << qPrintable(shot);
    EXPECT_EQ(img.size(), QSize(1024, 768));
}

TEST(KvrAdProgram, ASecondStartBringsTheRunningBarToTheFrontAndEnds) {
    QTemporaryDir home;
    Touch(home.filePath(QStringLiteral("KVR_AD.EXE")));
    QProcess first;
    first.setProcessEnvironment(Env(QString()));
    first.setWorkingDirectory(home.path());
    first.start(KvrAd(), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    const QString name = ui::InstanceName(QStringLiteral("kvr_ad"), home.path());
    bool up = false;
    for (int i = 0; i < 200 && !up; ++i) {
        QLocalSocket s;
        s.connectToServer(name);
        up = s.waitForConnected(100);
        if (!up) QThread::msleep(50);
    }
    ASSERT_TRUE(up);

    const QString shot = home.filePath(QStringLiteral("second.png"));
    QProcess second;
    second.setProcessEnvironment(Env(QStringLiteral("Alt+F4"), shot));
    second.setWorkingDirectory(home.path());
    second.start(KvrAd(), {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(shot)) << "the second start showed a window";
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("KVR.INI"))))
        << "the second start wrote no settings";
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(10000);
}

}  // namespace
