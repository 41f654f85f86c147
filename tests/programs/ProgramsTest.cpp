// The five programs start on the offscreen platform, show their first screen and end with exit
// code 0 on Alt+F4 (Kvrwatch with the board of a real contest); Kvr_ad runs once per home; the
// programs find their home directory, also in a home laid out by cmake --install. A screenshot of each first screen goes to
// <build>/screenshots/<program>.png.
#include "common/ContestRows.h"
#include "common/TestUtil.h"
#include "platform/files/Home.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/Types.h"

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

// Kvrwatch in a home beside Kvr_ad's settings, database and KVR.MNT: its first screen is the
// board of the contest that KVR.MNT names, on black, with the title, the headings and the rows.
TEST(KvrWatch, ShowsTheBoardOfTheNamedContestAndEndsWithCodeZeroOnAltF4) {
    QTemporaryDir home;
    Touch(home.filePath(QStringLiteral("KVRWATCH.EXE")));
    test::writeBytes(home.filePath(QStringLiteral("KVR.INI")),
                     "[KVR]\r\nDBS_KVR=DATA\\\r\nLNG_KVR=ENG\r\n");
    test::writeBytes(home.filePath(QStringLiteral("KVR.MNT")), " 2 \r\n");
    test::TempDatabase::MakeTables(home.filePath(QStringLiteral("DATA")), [] {
        test::InsertContest(2, "Board Cup", "S6A");
        for (int i = 1; i <= 3; ++i)
            test::TempDatabase::insert(QStringLiteral("kvr_cmp"),
                                       {{"cnt_index", 2}, {"cmp_index", i}, {"name", "Name"},
                                        {"name_add", "Club"}, {"result", 100 * i},
                                        {"place", 4 - i}});
    });
    const auto before = test::readBytes(home.filePath(QStringLiteral("DATA/KVR_CMP.DBF")));
    const QString shot = QDir(test::binaryDir()).filePath(QStringLiteral("screenshots/kvrwatch.png"));
    QFile::remove(shot);
    QProcess proc;
    proc.setProcessEnvironment(TestEnv(2500, shot));
    proc.setWorkingDirectory(home.path());
    proc.start(ProgramPath(QStringLiteral("kvrwatch")), {});
    ASSERT_TRUE(proc.waitForStarted(10000));
    ASSERT_TRUE(proc.waitForFinished(30000)) << "the program did not end on Alt+F4";
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
    const QImage img(shot);
    ASSERT_FALSE(img.isNull()) << "no screenshot " << qPrintable(shot);
    ASSERT_EQ(img.size(), QSize(1024, 768));
    const auto count = [&img](int x1, int y1, int x2, int y2, QRgb c) {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += (img.pixel(x, y) & 0xFFFFFF) == c;
        return n;
    };
    EXPECT_EQ(img.pixel(512, 600) & 0xFFFFFF, 0x000000u);  // black below the rows
    EXPECT_GT(count(0, 0, 900, 60, 0xFF0000), 50);          // the title in red
    EXPECT_GT(count(0, 60, 1024, 140, 0x00FFFF), 20);       // "Competitor" and the numbers
    EXPECT_GT(count(0, 60, 1024, 140, 0xFFFF00), 20);       // "Result"
    EXPECT_GT(count(0, 140, 1024, 240, 0x00FFFF), 50);      // the rows' start numbers, names
    EXPECT_GT(count(0, 140, 1024, 240, 0xFFFF00), 50);      // and results
    EXPECT_GT(count(930, 0, 1024, 60, 0x000000), 0);        // the header picture's corner
    // The monitor only reads.
    EXPECT_EQ(test::readBytes(home.filePath(QStringLiteral("DATA/KVR_CMP.DBF"))), before);
    EXPECT_EQ(test::readBytes(home.filePath(QStringLiteral("KVR.MNT"))), QByteArray(" 2 \r\n"));
}


// The calculator opens its main window where a fresh settings file puts it (centred by the
// designed size of its build) with the editor over station 1's horizontal bearing and every
// status icon not OK, and writes its settings when Alt+F4 ends it.
struct Calculator {
    const char* name;
    int left;  // twips
};

void PrintTo(const Calculator& c, std::ostream* os) { *os << c.name; }

class Calculators : public ::testing::TestWithParam<Calculator> {};

TEST_P(Calculators, ShowTheMainWindowAndWriteTheSettingsOnAltF4) {
    const Calculator& c = GetParam();
    QTemporaryDir home;
    Touch(home.filePath(QStringLiteral("KVR_HR.INI")));
    const QString shot = QDir(test::binaryDir()).filePath(QStringLiteral("screenshots/") +
                                                          QString::fromLatin1(c.name) +
                                                          QStringLiteral(".png"));
    QFile::remove(shot);
    QProcess proc;
    proc.setProcessEnvironment(TestEnv(800, shot));
    proc.setWorkingDirectory(home.path());
    proc.start(ProgramPath(QString::fromLatin1(c.name)), {});
    ASSERT_TRUE(proc.waitForStarted(10000));
    ASSERT_TRUE(proc.waitForFinished(30000)) << "the program did not end on Alt+F4";
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
    const QImage img(shot);
    ASSERT_FALSE(img.isNull()) << "no screenshot " << qPrintable(shot);
    const auto at = [&](double x, double y) {
        return img.pixel(ui::TwipsToPixels(c.left + x), ui::TwipsToPixels(2842 + y)) & 0xFFFFFF;
    };
    EXPECT_EQ(at(4000, 1000), 0xC0C0C0u);        // the window's light grey
    EXPECT_EQ(at(3300, 1560), 0xFFFFFFu);        // the editor over station 1, horizontal
    // The rating's status and pair 1/2's: not OK, red.
    for (double y : {4747.0, 4747.0 - 1560 + 660}) {
        EXPECT_GT(qRed(at(7042, y)), 0xB0) << y;
        EXPECT_LT(qGreen(at(7042, y)), 0x40) << y;
    }
    EXPECT_EQ(img.pixel(ui::TwipsToPixels(c.left - 300), 300) & 0xFFFFFF, 0u);  // no stub screen
    QFile ini(home.filePath(QStringLiteral("KVR_HR.INI")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.startsWith("[HEIGHT-RECKONER]\r\nLFT_CTR = " + QByteArray::number(c.left)))
        << text.constData();
    EXPECT_TRUE(text.contains("[STATION 3]\r\nRCT_HRZ = 90 \r\n"));
}

INSTANTIATE_TEST_SUITE_P(Both, Calculators,
                         ::testing::Values(Calculator{"kvrhr_de", 3608},
                                           Calculator{"kvrhr_en", 3930}),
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
