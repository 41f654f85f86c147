// Each form of a desktop-hosted program is a window of its own: when a modal one closes, the
// window system's focus goes back to the form that takes the keys again, also on an X server
// without a window manager (the helper runs on an Xvfb of its own).
#include "common/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(DesktopHost, ClosingAModalWindowGivesTheFocusBackToTheWindowBelow) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) GTEST_SKIP() << "no Xvfb on this machine";
    int n = 140;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
           QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
        ++n;
    const QString display = QStringLiteral(":%1").arg(n);
    QProcess server;
    server.start(xvfb, {display, QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted(10000));
    for (int i = 0; i < 100 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); ++i)
        QThread::msleep(50);
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("KVR_SCREEN"));
    helper.setProcessEnvironment(env);
    helper.start(QStringLiteral(KVR_DESKTOP_FOCUS_HELPER), {});
    ASSERT_TRUE(helper.waitForStarted(10000));
    const bool ended = helper.waitForFinished(30000);
    const QString out = QString::fromLocal8Bit(helper.readAllStandardOutput() +
                                               helper.readAllStandardError());
    if (!ended) helper.kill();
    server.terminate();
    server.waitForFinished(5000);
    ASSERT_TRUE(ended) << qPrintable(out);
    if (helper.exitCode() == 2) GTEST_SKIP() << qPrintable(out);
    EXPECT_EQ(helper.exitCode(), 0) << qPrintable(out);
}

}  // namespace
