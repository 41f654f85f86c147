// KVR_SCREEN: sizes a screen can have are taken, larger ones refused with a line on standard
// error, and the program then runs on the real screen.
#include "common/TestUtil.h"
#include "platform/ui/Host.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvr;

namespace {

// Checks ScreenSetting directly, then the whole program started as a child process with KVR_SCREEN
// set. The function answers in two parts, a size and a refusal text: a usable value gives just the
// size, one with a side over 16384 just the text, and a value that is no size neither. The child
// run shows what follows from a refusal, through its error output and a screenshot.
TEST(ScreenSetting, SizesBeyondSixteenThousandPixelsASideAreRefused) {
    const struct {
        const char* value;
        // An empty brace gives the default QSize, which is -1 by -1 and not 0 by 0.
        QSize size;
        bool refused;
    } cases[] = {
        {"1024x768", {1024, 768}, false},
        {"16384X16384", {16384, 16384}, false},
        {"16385x768", {}, true},
        {"1024x16385", {}, true},
        {"100000x100000", {}, true},
        {"99999999999x1", {}, true},
        {"0x768", {}, false},
        {"1024", {}, false},
        {"axb", {}, false},
        {"", {}, false},
    };
    for (const auto& c : cases) {
        QString refusal;
        EXPECT_EQ(ui::ScreenSetting(QString::fromLatin1(c.value), &refusal), c.size) << c.value;
        EXPECT_EQ(!refusal.isEmpty(), c.refused) << c.value;
        if (c.refused) {
            EXPECT_TRUE(refusal.startsWith(QStringLiteral("KVR_SCREEN=") +
                                           QString::fromLatin1(c.value) +
                                           QStringLiteral(" refused")))
                << qPrintable(refusal);
        }
    }
}

TEST(ScreenSetting, TheProgramWithAnOversizedScreenSaysSoAndRunsOnTheRealOne) {
    QTemporaryDir home;
    test::writeBytes(home.filePath(QStringLiteral("KVR_AD.EXE")), QByteArray());
    const QString shot = home.filePath(QStringLiteral("shot.png"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display is needed with this platform plugin.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KVR_SCREEN"), QStringLiteral("100000x100000"));
    // Alt+F4 comes last to end the program; otherwise the wait below would run into its 60
    // seconds.
    env.insert(QStringLiteral("KVR_TEST_KEYS"), QStringLiteral("Enter Enter Enter Alt+F4"));
    env.insert(QStringLiteral("KVR_TEST_SCREENSHOT"), shot);
    env.remove(QStringLiteral("KVR_TEST_AUTOQUIT"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home.path());
    p.start(QDir(test::binaryDir()).filePath(QStringLiteral("apps/kvr_ad")), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    ASSERT_TRUE(p.waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(p.exitCode(), 0);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral(
        "KVR_SCREEN=100000x100000 refused: at most 16384 pixels a side; the real screen is "
        "used.")))
        << qPrintable(err);
    const QImage img(shot);
    // Fatal, because a missing screenshot loads as a null image of width 0, which would pass both
    // limits below.
    ASSERT_FALSE(img.isNull());
    EXPECT_LE(img.width(), 16384);
    EXPECT_LE(img.height(), 16384);
}

}  // namespace
