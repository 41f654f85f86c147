// KVR_HR.INI and the day's protocol: formats byte for byte, defaults, and the failures a user
// can meet (an unreadable or unwritable settings file, a protocol that cannot be written).
#include "calculator/HrEngine.h"
#include "calculator/HrIni.h"
#include "calculator/HrProtocol.h"
#include "calculator/HrState.h"
#include "common/WindowTesting.h"
#include "platform/files/Cp1252.h"
#include "platform/ui/Env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::hr;

namespace {

// The file is opened without QIODevice::Text, so Qt leaves line ends alone and CR LF or a bare LF
// reaches the disk as given. A failed ASSERT returns from this helper, not from the test that
// called it.
void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives an empty array, the same as an empty file; a comparison with
// expected text then fails instead of crashing.
QByteArray Get(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Each Home has its own temporary folder, removed with the object, and pins the clock to 5 March
// 2026, which gives the file name 20260305.dat. Build and clock are global, so a second Home in
// one test changes them for the first as well. The folder is not put into the state here:
// LodIniData has to be called with it first.
struct Home {
    QTemporaryDir dir;
    explicit Home(Build b = Build::German) {
        wintest::FreshScreen();
        Hr().build = b;
        ui::SetNowSource([] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0)); });
    }
    QString Ini() const { return dir.filePath(QStringLiteral("KVR_HR.INI")); }
};

// The bytes are compared after a load and a save, so the uneven spacing matters: a blank stands
// where a minus would, whole-number fields end in a blank before CR LF, and a fraction below one
// has no leading zero (-.5).
const char* const kWritten =
    "[HEIGHT-RECKONER]\r\nLFT_CTR = 1320 \r\nTOP_CTR = 900 \r\nLFT_STC = 2220 \r\n"
    "TOP_STC = 1800 \r\nLFT_LOC = 1770 \r\nTOP_LOC = 1350 \r\nLFT_MSR = 870 \r\n"
    "TOP_MSR = 450 \r\n\r\n"
    "[STATION 1]\r\nRCT_HRZ = 90 \r\nRCT_VTC = 100 \r\nLFT_HRZ = 12.5\r\nRGT_HRZ =-30\r\n"
    "GMA_LNC =-1.25\r\nDST_LNC = 300\r\nALP_APG = 10.5\r\nGMA_APG = 45\r\n\r\n"
    "[STATION 2]\r\nRCT_HRZ = 100 \r\nRCT_VTC = 90 \r\nLFT_HRZ = 33.3333\r\n"
    "RGT_HRZ =-33.3333\r\nGMA_LNC = 0\r\nDST_LNC = 412.75\r\nALP_APG =-.5\r\n"
    "GMA_APG = 0\r\n\r\n"
    "[STATION 3]\r\nRCT_HRZ = 90 \r\nRCT_VTC = 100 \r\nLFT_HRZ = 30\r\nRGT_HRZ =-30\r\n"
    "GMA_LNC = 2\r\nDST_LNC = 300\r\nALP_APG = 0\r\nGMA_APG = 50\r\n\r\n\r\n";

TEST(Settings, AWrittenFileReadsBackToTheSameBytes) {
    Home h;
    Put(h.Ini(), kWritten);
    // An empty string means success; otherwise the text is the message for the user.
    EXPECT_EQ(LodIniData(h.dir.path()), QString());
    EXPECT_EQ(Hr().LftHrz[1], 12.5f);
    EXPECT_EQ(Hr().DstLnc[2], 412.75);
    EXPECT_EQ(Hr().LFT_MSR, 870);
    // SavIniData takes no path: it writes to the folder that the last LodIniData was given.
    EXPECT_EQ(SavIniData(), QString());
    EXPECT_EQ(Get(h.Ini()), QByteArray(kWritten));
}

TEST(Settings, NoFileGivesTheDefaultsOfEachBuild) {
    for (Build b : {Build::German, Build::English}) {
        // A new Home per pass means an empty folder, so the English build also starts without a
        // settings file.
        Home h(b);
        EXPECT_EQ(LodIniData(h.dir.path()), QString());
        const HrState& s = Hr();
        // Centred by the designed size, not the size at run time.
        EXPECT_EQ(s.LFT_CTR, b == Build::German ? 3608 : 3930);
        EXPECT_EQ(s.TOP_CTR, 2842);
        // The other windows are placed relative to the main one: for the German build 3608 + 900 =
        // 4508, 2842 + 450 = 3292 and 3608 - 450 = 3158.
        EXPECT_EQ(s.LFT_STC, s.LFT_CTR + 900);
        EXPECT_EQ(s.TOP_LOC, s.TOP_CTR + 450);
        EXPECT_EQ(s.LFT_MSR, s.LFT_CTR - 450);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(s.RctHrz[i], 90);
            EXPECT_EQ(s.RctVtc[i], 100);
            EXPECT_EQ(s.LftHrz[i], 30);
            EXPECT_EQ(s.RgtHrz[i], -30);
            EXPECT_EQ(s.DstLnc[i], 300);
        }
        EXPECT_EQ(s.DifCrc, 0);
        EXPECT_EQ(s.FlnPrt, QStringLiteral("20260305.dat"));
        EXPECT_EQ(s.DtmPrt, QStringLiteral("05.03.2026"));
        EXPECT_EQ(s.DirHom, h.dir.path());
    }
}

TEST(Settings, ReadingRules) {
    Home h;
    // LF only, lower-case headers, a decimal comma, zeros, a header without its blank, a
    // window section whose main position adds up to 0, garbage and values beyond their type.
    Put(h.Ini(),
        "[height-reckoner]\nLFT_CTR = 100\nTOP_CTR =-100\nLFT_STC = 5\n\n"
        "[station 1]\nlft_hrz = 12,5\nDST_LNC = 0\nGMA_LNC = 0\nRCT_HRZ = 100\n"
        "ALP_APG = 7.25\r\n\n"
        "[STATION2]\nLFT_HRZ = 44\n\n"
        "[STATION 3]\nRGT_HRZ = garbage\nDST_LNC = 40000\nRCT_VTC = 99999\n"
        "LFT_HRZ = 1e39\n");
    EXPECT_EQ(LodIniData(h.dir.path()), QString());
    const HrState& s = Hr();
    EXPECT_EQ(s.LFT_CTR, 3608);  // 100 and -100: the defaults
    // The 5 in the file is dropped too; the default main position decides.
    EXPECT_EQ(s.LFT_STC, 3608 + 900);
    // The file's decimal sign is the point whatever the window shows, so reading "12,5" stops at
    // the comma.
    EXPECT_EQ(s.LftHrz[1], 12);
    // A distance of 0 is replaced by the default, while the 0 for GMA_LNC below is a valid value
    // and stays.
    EXPECT_EQ(s.DstLnc[1], 300);
    EXPECT_EQ(s.GmaLnc[1], 0);
    EXPECT_EQ(s.RctHrz[1], 100);
    EXPECT_EQ(s.AlpApg[1], 7.25);
    EXPECT_EQ(s.LftHrz[2], 30);  // "[STATION2]" is not station 2
    EXPECT_EQ(s.RgtHrz[3], -30);
    EXPECT_EQ(s.DstLnc[3], 300);
    EXPECT_EQ(s.RctVtc[3], 100);
    // 1e39 is above the largest 32-bit float, about 3.4e38, so the default stays.
    EXPECT_EQ(s.LftHrz[3], 30);
}

TEST(Settings, SectionAndKeyReaders) {
    const QString t = QStringLiteral("[A]\r\nX = 1 \r\n[B]\r\nX= 2\nY\n[C]");
    // The section name is matched without regard to case, and the line feed before the next header
    // is not part of the result.
    EXPECT_EQ(GetSctText(t, QStringLiteral("b")), QStringLiteral("X= 2\nY"));
    EXPECT_EQ(GetSctText(t, QStringLiteral("C")), QString());  // no line feed after it
    EXPECT_EQ(GetSctText(t, QStringLiteral("D")), QString());
    // Key names ignore case as well, and the blanks around the value are cut: " 1 " gives "1".
    EXPECT_EQ(GetKeyValue(GetSctText(t, QStringLiteral("A")), QStringLiteral("x")),
              QStringLiteral("1"));
    EXPECT_EQ(GetKeyValue(QStringLiteral("X= 2\nY"), QStringLiteral("X")), QStringLiteral("2"));
    // A key without an equals sign gives the same empty result as a missing value.
    EXPECT_EQ(GetKeyValue(QStringLiteral("Y\n"), QStringLiteral("Y")), QString());
}

TEST(Settings, AnUnreadableFileIsReportedAndKeptAndAnUnwritableHomeIsReported) {
    Home h;
    // A directory of that name exists but cannot be opened as a file, which holds even for an
    // account that ignores permission bits.
    ASSERT_TRUE(QDir().mkdir(h.Ini()));  // there, but no file that can be read
    const QString msg = LodIniData(h.dir.path());
    EXPECT_TRUE(msg.contains(QStringLiteral("KVR_HR.INI"))) << qPrintable(msg);
    EXPECT_EQ(Hr().DstLnc[1], 300);
    // After the failed read the save reports success but leaves what is there untouched.
    EXPECT_EQ(SavIniData(), QString());
    EXPECT_TRUE(QFileInfo(h.Ini()).isDir());

    Home gone;
    // A missing folder counts as a missing file, so the load says nothing and the save is the
    // first to fail.
    EXPECT_EQ(LodIniData(gone.dir.filePath(QStringLiteral("missing"))), QString());
    EXPECT_TRUE(SavIniData().startsWith(
        QString::fromUtf8("Die Einstellungen konnten nicht in ")));
}

// The degree sign is the single Windows-1252 byte B0, not the two bytes of UTF-8. As in the
// settings, a blank stands where a minus would.
const char* const kStation =
    "Rechter Winkel der horizontalen Messung:\t 90 \xB0\r\n"
    "Rechter Winkel der vertikalen Messung:\t 100 \xB0\r\n"
    "HorizontalWinkel zur linken NachbarStation:\t 30 \xB0\r\n"
    "HorizontalWinkel zur rechten NachbarStation:\t-30 \xB0\r\n"
    "VertikalWinkel zur Startstelle:\t 0\xB0\r\n"
    "Abstand zur Startstelle:\t 250m\r\n";

TEST(Protocol, TheDaysFirstCalculationWritesHeaderAndLineTheNextAppends) {
    for (Build b : {Build::German, Build::English}) {
        // The new folder has no file for the day yet, so each build has to write the header again.
        Home h(b);
        LodIniData(h.dir.path());
        for (int i = 1; i <= 3; ++i) {
            Hr().DstLnc[i] = 250;
            Hr().GmaApg[i] = 50;
        }
        // The distances were changed after the load, so the station geometry is worked out again
        // before the pairs.
        ClcStcGeometry();
        EXPECT_EQ(ClcDuoAltitudes(), QString());
        // With a vertical right angle of 100, a bearing of 50 is 45 degrees with tangent 1, so the
        // height equals the distance of 250 m; the English build is expected to give 249 m. The
        // columns are two bearings per station, then three pairs, then the rating.
        const QByteArray line = b == Build::German
                                    ? "\t\t0\xB0\t50\xB0\t\t\t0\xB0\t50\xB0\t\t\t0\xB0\t50\xB0\t"
                                      "250m\t0\xB0\t0\xB0\tOK\t250m\t0\xB0\t0\xB0\tOK\t"
                                      "250m\t0\xB0\t0\xB0\tOK\t250m\t0m\t0%\tOK\t\r\n"
                                    : "\t\t0\xB0\t50\xB0\t\t\t0\xB0\t50\xB0\t\t\t0\xB0\t50\xB0\t"
                                      "249m\t0\xB0\t0\xB0\tOK\t249m\t0\xB0\t0\xB0\tOK\t"
                                      "249m\t0\xB0\t0\xB0\tOK\t249m\t0m\t0%\tOK\t\r\n";
        QByteArray header = "Protokoll vom 05.03.2026\r\n";
        // The S after \xDF ends the hex escape; a letter from A to F there would be read as part
        // of it.
        for (int i = 1; i <= 3; ++i)
            header += "Me\xDFStation " + QByteArray::number(i) + " \r\n" + kStation;
        header += "\r\nWinkelDifferenz zum Volllkreis:\t 0 \xB0\r\n";
        const QString file = h.dir.filePath(QStringLiteral("20260305.dat"));
        EXPECT_EQ(Get(file), header + line);

        // A second calculation, station 3 without its vertical bearing: one line more.
        Hr().GmaApg[3] = 0;
        EXPECT_EQ(ClcDuoAltitudes(), QString());
        // Both pairs that use station 3 become four dashes each, and the rating rests on the
        // remaining pair.
        const QByteArray second = b == Build::German
                                      ? "\t\t0\xB0\t50\xB0\t\t\t0\xB0\t50\xB0\t\t\t0\xB0\t0\xB0\t"
                                        "250m\t0\xB0\t0\xB0\tOK\t-\t-\t-\t-\t-\t-\t-\t-\t"
                                        "250m\t0m\t0%\tOK\t\r\n"
                                      : "\t\t0\xB0\t50\xB0\t\t\t0\xB0\t50\xB0\t\t\t0\xB0\t0\xB0\t"
                                        "249m\t0\xB0\t0\xB0\tOK\t-\t-\t-\t-\t-\t-\t-\t-\t"
                                        "249m\t0m\t0%\tOK\t\r\n";
        EXPECT_EQ(Get(file), header + line + second);

        // No OK pair: no line.
        for (int i = 1; i <= 3; ++i) Hr().GmaApg[i] = 0;
        // Having nothing to record is not a failure, so no message comes back.
        EXPECT_EQ(ClcDuoAltitudes(), QString());
        EXPECT_EQ(Get(file).size(), (header + line + second).size());
    }
}

TEST(Protocol, AProtocolThatCannotBeWrittenIsReportedAndTheResultsStay) {
    Home h;
    LodIniData(h.dir.path());
    for (int i = 1; i <= 3; ++i) Hr().GmaApg[i] = 50;
    // The day's file cannot be appended to (a directory of that name) ...
    ASSERT_TRUE(QDir().mkdir(h.dir.filePath(QStringLiteral("20260305.dat"))));
    QString msg = ClcDuoAltitudes();
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Das Protokoll "))) << qPrintable(msg);
    EXPECT_TRUE(msg.contains(QStringLiteral("20260305.dat")));
    // The calculation is finished before the protocol is tried, so a failed write does not cost
    // the result: 300 m away at 50 gives 300 m.
    EXPECT_EQ(Hr().ResSts, 1);
    EXPECT_EQ(Hr().ResHgh, 300);
    // ... nor created (the home is gone).
    Hr().DirHom = h.dir.filePath(QStringLiteral("gone"));
    // The build is read when the message is made, so switching it without a reload changes the
    // language.
    Hr().build = Build::English;
    msg = ClcDuoAltitudes();
    EXPECT_TRUE(msg.startsWith(QStringLiteral("The protocol "))) << qPrintable(msg);
}

}  // namespace
