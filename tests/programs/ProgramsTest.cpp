// The five programs start on the offscreen platform, show their first form and end with exit
// code 0 on Alt+F4; Kvr_ad runs once per home; the programs find their home directory, also
// in a home laid out by cmake --install. A screenshot of each first screen goes to
// <build>/screenshots/<program>.png.
#include "common/TestUtil.h"
#include "platform/files/Home.h"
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

QString ProgramPath(const QString& name) {
    return QDir(test::binaryDir()).filePath(QStringLiteral("apps/") + name);
}

QProcessEnvironment TestEnv(int autoQuitMs, const QString& screenshot) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KVR_SCREEN"), QStringLiteral("1024x768"));
    if (autoQuitMs >= 0) env.insert(QStringLiteral("KVR_TEST_AUTOQUIT"), QString::number(autoQuitMs));
    else env.remove(QStringLiteral("KVR_TEST_AUTOQUIT"));
    if (!screenshot.isEmpty()) env.insert(QStringLiteral("KVR_TEST_SCREENSHOT"), screenshot);
    else env.remove(QStringLiteral("KVR_TEST_SCREENSHOT"));
    return env;
}

void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

struct Program {
    const char* name;
    const char* ownFile;    // a file of that name makes a directory its home
    unsigned int centre;    // colour in the middle of the first screen
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

class Programs : public ::testing::TestWithParam<Program> {};

TEST_P(Programs, StartShowTheFirstFormAndEndWithCodeZeroOnAltF4) {
    const Program& p = GetParam();
    QTemporaryDir home;
    Touch(home.filePath(QString::fromLatin1(p.ownFile)));
    const QString shot = QDir(test::binaryDir()).filePath(QStringLiteral("screenshots/") +
                                                          QString::fromLatin1(p.name) +
                                                          QStringLiteral(".png"));
    QFile::remove(shot);
    QProcess proc;
    proc.setProcessEnvironment(TestEnv(500, shot));
    proc.setWorkingDirectory(home.path());
    proc.start(ProgramPath(QString::fromLatin1(p.name)), {});
    ASSERT_TRUE(proc.waitForStarted(10000));
    ASSERT_TRUE(proc.waitForFinished(30000)) << "the program did not end on Alt+F4";
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(proc.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("home=") + QDir::toNativeSeparators(home.path())))
        << qPrintable(out);
    const QImage img(shot);
    ASSERT_FALSE(img.isNull()) << "no screenshot " << qPrintable(shot);
    EXPECT_EQ(img.size(), QSize(1024, 768));
    EXPECT_EQ(img.pixel(512, 300) & 0xFFFFFF, p.centre);
    // The caption is drawn across the middle of the first form, on the form's back colour.
    const QRgb back = img.pixel(320, 380);
    int ink = 0;
    for (int y = 360; y < 400; ++y)
        for (int x = 300; x < 724; ++x) ink += img.pixel(x, y) != back;
    EXPECT_GT(ink, 100);
}

INSTANTIATE_TEST_SUITE_P(
    All, Programs,
    // Kvr_ad's start-up goes through its start-up messages first; tests/core_startup runs it.
    ::testing::Values(Program{"kvrwatch", "KVRWATCH.EXE", 0x000000},
                      Program{"kvrhr_de", "KVR_HR.INI", 0xC0C0C0},
                      Program{"kvrhr_en", "KVR_HR.INI", 0xC0C0C0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AscPr, ShowsItsFirstScreenMakesItsDirectoriesAndEndsWithCodeZeroOnAltF4) {
    QTemporaryDir home;
    Touch(home.filePath(QStringLiteral("ASC_PR.EXE")));
    const QString shot = QDir(test::binaryDir()).filePath(QStringLiteral("screenshots/asc_pr.png"));
    QFile::remove(shot);
    QProcess proc;
    proc.setProcessEnvironment(TestEnv(500, shot));
    proc.setWorkingDirectory(home.path());
    proc.start(ProgramPath(QStringLiteral("asc_pr")), {});
    ASSERT_TRUE(proc.waitForStarted(10000));
    ASSERT_TRUE(proc.waitForFinished(30000)) << "the program did not end on Alt+F4";
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(proc.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("home=") + QDir::toNativeSeparators(home.path())))
        << qPrintable(out);
    for (const char* d : {"MODELS", "ENGINES", "DIAGS"})
        EXPECT_TRUE(QDir(home.filePath(QLatin1String(d))).exists()) << d;
    const QImage img(shot);
    ASSERT_FALSE(img.isNull()) << "no screenshot " << qPrintable(shot);
    EXPECT_EQ(img.size(), QSize(1024, 768));
    const auto count = [&](QRect r, auto pred) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += pred(img.pixel(x, y) & 0xFFFFFF);
        return n;
    };
    const auto yellow = [](QRgb p) { return p == 0xFFFF00; };  // QRgb is 0xRRGGBB
    const auto cyan = [](QRgb p) { return p == 0x00FFFF; };
    EXPECT_EQ(img.pixel(512, 300) & 0xFFFFFF, 0x000000u);  // the empty black window
    // The title at the top right: its right edge 40 pixels from the screen's, top 20.
    EXPECT_GT(count(QRect(720, 20, 264, 35), yellow), 100);
    EXPECT_EQ(count(QRect(0, 20, 700, 35), yellow), 0);
    // Four icons 60 pixels above the bottom (1, 2, 11 and 12): their yellow glyphs.
    int icons = 0;
    for (int x0 = 0; x0 < 1024; x0 += 8) icons += count(QRect(x0, 712, 8, 28), yellow) > 0;
    EXPECT_GT(icons, 8);
    EXPECT_EQ(count(QRect(900, 712, 124, 28), yellow), 0);  // the exit icon is hidden
    // The welcome on the info line in cyan along the bottom.
    EXPECT_GT(count(QRect(6, 748, 600, 20), cyan), 100);
}

TEST(KvrAd, ASecondStartAsksTheFirstToComeToTheFrontAndEnds) {
    QTemporaryDir home;
    Touch(home.filePath(QStringLiteral("kvr_ad")));
    QProcess first;
    first.setProcessEnvironment(TestEnv(-1, QString()));
    first.setWorkingDirectory(home.path());
    first.start(ProgramPath(QStringLiteral("kvr_ad")), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // Wait until the first instance answers on its endpoint.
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
    second.setProcessEnvironment(TestEnv(3000, shot));
    second.setWorkingDirectory(home.path());
    second.start(ProgramPath(QStringLiteral("kvr_ad")), {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(shot)) << "the second start showed a window";
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(10000);
}

TEST(Home, FoundByThePatternInTheCurrentThenTheProgramsDirectory) {
    QTemporaryDir cwd, own;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    struct Case {
        QString file;
        QString pattern;
        bool matches;
    };
    const Case cases[] = {
        {"KVR_AD.EXE", "KVR_??.EXE", true}, {"kvr_ad", "KVR_??.EXE", true},
        {"Kvr_Ad.exe", "KVR_??.EXE", true}, {"kvr_adx", "KVR_??.EXE", false},
        {"kvr_hr.ini", "KVR_??.EXE", false}, {"kvrwatch", "KVR?????.EXE", true},
        {"kvr_info.ger", "KVR?????.EXE", false}, {"KVR_HR.INI", "KVR_HR.INI", true},
    };
    for (const Case& c : cases) {
        QTemporaryDir d;
        Touch(d.filePath(c.file));
        EXPECT_EQ(DirHoldsProgram(d.path(), c.pattern), c.matches)
            << qPrintable(c.file) << " " << qPrintable(c.pattern);
    }
    // A directory of that name does not count.
    QDir(cwd.path()).mkdir(QStringLiteral("kvr_ad"));
    EXPECT_EQ(FindHomeDir(QStringLiteral("KVR_??.EXE"), own.path()), QString());
    Touch(own.filePath(QStringLiteral("kvr_ad")));
    EXPECT_EQ(FindHomeDir(QStringLiteral("KVR_??.EXE"), own.path()), QDir(own.path()).absolutePath());
    Touch(cwd.filePath(QStringLiteral("KVR_AD.EXE")));
    EXPECT_EQ(FindHomeDir(QStringLiteral("KVR_??.EXE"), own.path()), QDir::currentPath());
    QDir::setCurrent(before);
}

TEST(Install, LaysOutAHomeWhereTheProgramsFindThemselves) {
    QTemporaryDir prefix;
    QProcess install;
    install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), test::binaryDir(),
                                            QStringLiteral("--prefix"), prefix.path()});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    for (const char* p : {"kvr_ad", "kvrwatch", "kvrhr_de", "kvrhr_en", "asc_pr"})
        EXPECT_TRUE(QFileInfo(prefix.filePath(QString::fromLatin1(p))).isExecutable()) << p;
    for (const char* f : {"KVR.PCT", "KVR_INFO.ENG", "KVR_INFO.GER"})
        EXPECT_GT(QFileInfo(prefix.filePath(QString::fromLatin1(f))).size(), 0) << f;
    EXPECT_TRUE(QFileInfo(prefix.filePath(QStringLiteral("A"))).isDir());
    for (const char* f : {"MODELS/MDL00001.DAT", "ENGINES/ENG00001.DAT", "ENGINES/ENG00002.DAT"})
        EXPECT_GT(QFileInfo(prefix.filePath(QString::fromLatin1(f))).size(), 0) << f;
    // Started from elsewhere, an installed program finds its home next to itself.
    QProcess run;
    run.setProcessEnvironment(TestEnv(200, QString()));
    run.setWorkingDirectory(QDir::rootPath());
    run.start(prefix.filePath(QStringLiteral("kvrwatch")), {});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(run.readAllStandardOutput())
                    .contains(QStringLiteral("home=") + QDir::toNativeSeparators(prefix.path())));
}

}  // namespace
