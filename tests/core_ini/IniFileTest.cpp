/*
 * Checks how settings pass between the globals and KVR.INI in both directions. GetIniSection cuts
 * a section's body out of the text and GetIniValue takes one key from it; both are tested on bare
 * strings. LodIniFile then runs on small files in a temporary home, and SavIniFile on changed
 * globals, its output compared byte for byte or loaded again. The settings are shared globals, so
 * ResetGlobals has to run before a load whose defaults matter, and HomKvr is set after it.
 */
#include "common/TestUtil.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Messages.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>

using namespace kvr;
using kvr::test::readBytes;
using kvr::test::writeBytes;

namespace {

// Gives each test an empty home of its own. HomKvr is set after the reset, so that loading and
// saving go to the temporary directory.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ResetGlobals();
        HomKvr = home.path();
    }
    QString iniPath() const { return home.filePath("KVR.INI"); }
    QTemporaryDir home;
};

TEST(IniReaders, SectionAndValueQuirks) {
    const QString text = QString::fromUtf8(
        "x\r\n[Kvr]\r\nLFT_KVR = 1 \r\n[contest]\r\nNRW_LST = 4 \r\n\r\n[VIEWS]\r\n[FLIGHTS]\r\n"
        "LFT_CTR = 8 \r\n");
    // The body keeps the text's case and begins with a line feed.
    EXPECT_EQ(GetIniSection(text, "KVR"), QString("\nLFT_KVR = 1 \r\n"));
    // A body ends before the next section line; the blank line between the two still belongs to
    // it.
    EXPECT_EQ(GetIniSection(text, "CONTEST"), QString("\nNRW_LST = 4 \r\n\r\n"));
    // A section line right after another one belongs to its body.
    EXPECT_EQ(GetIniSection(text, "VIEWS"), QString("\n[FLIGHTS]\r\nLFT_CTR = 8 \r\n"));
    EXPECT_EQ(GetIniSection(text, "RESULTS"), QString());
    EXPECT_EQ(GetIniSection("[KVR]", "KVR"), QString());  // nothing after the section line

    // The value is trimmed first and cut at "'." afterwards, which leaves the blank in front of
    // the comment: "120 '. left edge" becomes "120 ".
    EXPECT_EQ(GetIniValue("\nLFT_KVR= 120 '. left edge\r\n", "LFT_KVR"), QString("120 "));
    EXPECT_EQ(GetIniValue("\nlng_kvr =  ger \r\n", "LNG_KVR"), QString("ger"));
    // A key is found by its beginning and the first hit wins: LFT_KVRX answers for LFT_KVR and
    // gives 5, not 6.
    EXPECT_EQ(GetIniValue("\nLFT_KVRX = 5\r\nLFT_KVR = 6\r\n", "LFT_KVR"), QString("5"));
    // The "=" is searched from the key onwards, across line ends. LFT_KVR has none in its line, so
    // it gets the 6 of TOP_KVR.
    EXPECT_EQ(GetIniValue("\nLFT_KVR\r\nTOP_KVR = 6\r\n", "LFT_KVR"), QString("6"));
    EXPECT_EQ(GetIniValue("\nLFT_KVR = 6", "TOP_KVR"), QString());
    // Without an "=" behind the key the value is empty. A last line without a line end, as in the
    // next check, is read to the end of the text.
    EXPECT_EQ(GetIniValue("\nLFT_KVR 6", "LFT_KVR"), QString());
    EXPECT_EQ(GetIniValue("\nLFT_KVR = 6", "LFT_KVR"), QString("6"));
    // Positions found in the upper-cased text must fit the original: "ß" stays one character.
    EXPECT_EQ(GetIniValue(QString::fromUtf8("\nSTRAßE = ßß\r\nDBS_KVR = C:\\Maß\r\n"), "DBS_KVR"),
              QString::fromUtf8("C:\\Maß"));
    EXPECT_EQ(GetIniSection(QString::fromUtf8("ßßßß\r\n[KVR]\r\nA=1\r\n"), "KVR"),
              QString("\nA=1\r\n"));
}

// One row of the reading table; check runs after the load. The file is optional because a missing
// file and an empty one give different messages, "not found" and "is invalid".
struct IniCase {
    const char* name;
    std::optional<QByteArray> file;  // nullopt: no file
    QString message;                 // TxtMsg afterwards
    std::function<void()> check;
};

TEST_F(IniFileTest, ReadingTable) {
    const std::vector<IniCase> cases = {
        {"missing file", std::nullopt, "- File KVR.INI not found.",
         [] {
             EXPECT_EQ(LftSet, 4140);
             EXPECT_EQ(LngKvr, "ENG");
             EXPECT_EQ(IdxCnt, 1);
         }},
        {"no KVR section", QByteArray("[CONTEST]\r\nNRW_LST = 20 \r\n\r\n"),
         "- File KVR.INI is invalid -", [] { EXPECT_EQ(NrwCntLst, 9); }},
        {"empty file", QByteArray(), "- File KVR.INI is invalid -", [] {}},
        {"lower-case section and keys", QByteArray("[kvr]\r\nlft_kvr = 120 \r\n"), "",
         [] { EXPECT_EQ(LftKvr, 120); }},
        {"missing keys in a present section",
         QByteArray("[KVR]\r\nLFT_KVR = 7 \r\n\r\n[STATIONS]\r\nTOP_CTR = 100 \r\n\r\n"), "",
         [] {
             EXPECT_EQ(LftKvr, 7);
             // A key missing from a section that is there reads as 0 or empty, not as its default:
             // LFT_SET gives 0 here but 4140 without a file. The repairs then work on that value,
             // so the language becomes GER, where the default is ENG, and the row counts rise to
             // 3.
             EXPECT_EQ(LftSet, 0);
             EXPECT_EQ(LftStp, 0);
             EXPECT_EQ(LngKvr, "GER");
             EXPECT_EQ(DbsKvr, "");
             EXPECT_EQ(IdxCnt, 1);
             EXPECT_EQ(ZomStp, 50000000000.0);
             EXPECT_EQ(ColRec, 0xFFFFFF);  // text and background both 0: white on black
             EXPECT_EQ(ColLst, 0);
             EXPECT_EQ(ColFrm, 0x00FFFF);
             EXPECT_EQ(LstStcCtr.Lft, 0);
             EXPECT_EQ(LstStcCtr.Top, 100);
             EXPECT_EQ(LstStcCtr.NrwLst, 3);
             EXPECT_EQ(NrwStcLst, 3);
             EXPECT_EQ(LftStcErr, 0);
             // Missing sections keep their defaults.
             EXPECT_EQ(LftCntLst, 3930);
             EXPECT_EQ(NrwCntLst, 9);
             EXPECT_EQ(LstCmpCtr.NrwLst, 12);
             EXPECT_EQ(StpIst, 142);
             EXPECT_EQ(ColD3d[2][1], 0x00FFFF);
         }},
        {"repairs",
         QByteArray("[KVR]\r\nLNG_KVR =\r\nIDX_CNT = 0 \r\nZOM_STP = 0\r\nCOL_REC = 5 \r\n"
                    "COL_LST = 6 \r\nCOL_FRM = 7 \r\n\r\n[CONTEST]\r\nNRW_LST = 2 \r\n"
                    "NRW_IMP =-5 \r\n\r\n[RESULTS]\r\nNRW_CTR = 1 \r\nNRW_LOD = 3 \r\n\r\n"
                    "[VIEWS]\r\nSTP_IST = 0 \r\nKRK_FOC = 0 \r\nCOL_LFT = 0 \r\nCOL_RGT = abc\r\n"),
         "",
         [] {
             EXPECT_EQ(LngKvr, "GER");
             EXPECT_EQ(IdxCnt, 1);
             EXPECT_EQ(ZomStp, 50000000000.0);
             EXPECT_EQ(ColRec, 5);
             EXPECT_EQ(ColLst, 6);
             EXPECT_EQ(ColFrm, 7);
             // Row counts have a lower bound of 3. The values 2, -5 and 1 are lifted to it, and
             // the 3 of NRW_LOD already stands on it.
             EXPECT_EQ(NrwCntLst, 3);
             EXPECT_EQ(NrwCntImp, 3);
             EXPECT_EQ(LstCmpCtr.NrwLst, 3);
             EXPECT_EQ(NrwCmpLod, 3);
             EXPECT_EQ(StpIst, 140);
             EXPECT_EQ(KrkFoc, 140);
             // COL_LFT is 0 and the "abc" of COL_RGT reads as 0; the two are replaced by different
             // colours.
             EXPECT_EQ(ColD3d[2][1], 65535);
             EXPECT_EQ(ColD3d[2][2], 255);
         }},
        {"colour repair turns the frame yellow",
         QByteArray("[KVR]\r\nCOL_REC = 65535 \r\nCOL_FRM = 0 \r\nCOL_LST = 65535 \r\n"), "",
         [] {
             // Text and background are both 65535 and could not be told apart, so they become
             // white on black. The frame's 0 would vanish on that black and turns yellow; in the
             // next row 255 differs from it and is kept.
             EXPECT_EQ(ColLst, 0);
             EXPECT_EQ(ColRec, 0xFFFFFF);
             EXPECT_EQ(ColFrm, 0x00FFFF);
         }},
        {"colour repair keeps another frame colour",
         QByteArray("[KVR]\r\nCOL_REC = 65535 \r\nCOL_FRM = 255 \r\nCOL_LST = 65535 \r\n"), "",
         [] {
             EXPECT_EQ(ColRec, 0xFFFFFF);
             EXPECT_EQ(ColFrm, 255);
         }},
        {"comment after '.",
         QByteArray("[KVR]\r\nLFT_KVR= 120 '. the bar's left edge\r\n"
                    "DBS_KVR = D:\\Kvr Data '. where\r\n"),
         "",
         [] {
             EXPECT_EQ(LftKvr, 120);
             EXPECT_EQ(DbsKvr, "D:\\Kvr Data ");  // cut, not trimmed again
         }},
        {"LF-only lines",
         QByteArray("[KVR]\nLFT_KVR = 12 \nDBS_KVR = /srv/kvr data\nLNG_KVR = GER\n\n"
                    "[STATIONS]\nNRW_CTR = 7 \nLFT_CTR = 50\n"),
         "",
         [] {
             EXPECT_EQ(LftKvr, 12);
             EXPECT_EQ(DbsKvr, "/srv/kvr data");
             EXPECT_EQ(LngKvr, "GER");
             EXPECT_EQ(LstStcCtr.NrwLst, 7);
             EXPECT_EQ(LstStcCtr.Lft, 50);
         }},
        {"Windows-1252 path",
         QByteArray("[KVR]\r\nDBS_KVR = C:\\M\xFC" "ller\\Stra\xDF" "e\r\n"), "",
         [] { EXPECT_EQ(DbsKvr, QString::fromUtf8("C:\\Müller\\Straße")); }},
        {"values beyond their types are clamped",
         QByteArray("[KVR]\r\nLFT_KVR = 99999 \r\nTOP_KVR = -1E30 \r\nCOL_REC = 99999999999 \r\n"
                    "IDX_CNT = 40000 \r\nZOM_STP = 1E999\r\n"),
         "",
         [] {
             // Positions and IDX_CNT are held to the 16-bit range, colours to the 32-bit one:
             // 99999 becomes 32767, -1E30 becomes -32768 and 99999999999 becomes 2147483647. 1E999
             // is beyond a double and must not come through as infinity.
             EXPECT_EQ(LftKvr, 32767);
             EXPECT_EQ(TopKvr, -32768);
             EXPECT_EQ(ColRec, 2147483647);
             EXPECT_EQ(IdxCnt, 32767);
             EXPECT_TRUE(std::isfinite(ZomStp));
         }},
        {"row counts beyond the keys' 99 are cut back",
         QByteArray("[KVR]\r\nLFT_KVR = 0 \r\n\r\n[CONTEST]\r\nNRW_LST = 30000 \r\n"
                    "NRW_IMP = 99 \r\n\r\n[STATIONS]\r\nNRW_CTR = 5000 \r\nNRW_LST = 100 \r\n"
                    "\r\n[RESULTS]\r\nNRW_CTR = 32767 \r\nNRW_LOD = 42 \r\n"),
         "",
         [] {
             EXPECT_EQ(NrwCntLst, 99);
             EXPECT_EQ(NrwCntImp, 99);
             EXPECT_EQ(LstStcCtr.NrwLst, 99);
             EXPECT_EQ(NrwStcLst, 99);
             EXPECT_EQ(LstCmpCtr.NrwLst, 99);
             EXPECT_EQ(NrwCmpLod, 42);
         }},
        {"numbers read by their leading digits",
         QByteArray("[KVR]\r\nLFT_KVR = 12abc \r\nTOP_KVR = 2.5\r\nLFT_SET = 3.5\r\n"
                    "ZOM_STP = 2.5E3\r\n"),
         "",
         [] {
             // Reading stops at the first character that cannot belong to the number, so "12abc"
             // gives 12. An exponent does belong to it: 2.5E3 gives 2500.
             EXPECT_EQ(LftKvr, 12);
             EXPECT_EQ(TopKvr, 2);  // half to even
             EXPECT_EQ(LftSet, 4);
             EXPECT_EQ(ZomStp, 2500.0);
         }},
    };
    for (const IniCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture and one home. Without the reset, values and messages of the
        // row before could pass for defaults, and without the removal a row that has no file could
        // find the previous one.
        ResetGlobals();
        HomKvr = home.path();
        QFile::remove(iniPath());
        if (c.file) writeBytes(iniPath(), *c.file);
        LodIniFile();
        EXPECT_EQ(TxtMsg, c.message);
        c.check();
    }
}

TEST_F(IniFileTest, FoundWithoutRegardToCase) {
    writeBytes(home.filePath("kvr.ini"), "[KVR]\r\nLFT_KVR = 3 \r\n");
    LodIniFile();
    EXPECT_EQ(TxtMsg, "");
    EXPECT_EQ(LftKvr, 3);
    // The save has to replace the file under the spelling it was found with. A second KVR.INI
    // beside it would show in the list of files.
    LftKvr = 4;
    ASSERT_TRUE(SavIniFile());
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"kvr.ini"});
}

TEST_F(IniFileTest, WritesTheExactLayout) {
    LftKvr = 2085;
    TopKvr = -30;
    DbsKvr = QString::fromUtf8("D:\\Wettkampf Daten\\Müller");
    ModD3d = 1;
    LstStcCtr.NrwLst = 8;
    ColD3d[2][1] = 16776960;
    ASSERT_TRUE(SavIniFile());
    // A positive number has a blank before it, a negative one the minus in its place, as in
    // "TOP_KVR =-30 ". Most lines with a number also end in a blank, but ZOM_STP and MOD_D3D do
    // not. The order of the keys and the blank line closing a section are part of the comparison,
    // and "ü" is the single byte FC.
    const QByteArray expected =
        "[KVR]\r\n"
        "LFT_KVR = 2085 \r\n"
        "TOP_KVR =-30 \r\n"
        "LFT_SET = 4140 \r\n"
        "TOP_SET = 4650 \r\n"
        "COL_REC = 16776960 \r\n"
        "BLD_REC = 0 \r\n"
        "COL_FRM = 65535 \r\n"
        "BLD_FRM = 0 \r\n"
        "COL_LST = 0 \r\n"
        "LFT_STP = 5745 \r\n"
        "TOP_STP = 4410 \r\n"
        "LFT_ASK = 4095 \r\n"
        "TOP_ASK = 4545 \r\n"
        "LFT_INF = 2460 \r\n"
        "TOP_INF = 3945 \r\n"
        "LNG_KVR = ENG\r\n"
        "DBS_KVR = D:\\Wettkampf Daten\\M\xFCller\r\n"
        "IDX_CNT = 1 \r\n"
        "ZOM_STP = 1000000000\r\n"
        "MOD_D3D = 1\r\n"
        "\r\n"
        "[CONTEST]\r\n"
        "LFT_LST = 3930 \r\n"
        "TOP_LST = 2460 \r\n"
        "NRW_LST = 9 \r\n"
        "NRW_IMP = 10 \r\n"
        "LFT_EDT = 5205 \r\n"
        "TOP_EDT = 2985 \r\n"
        "\r\n"
        "[STATIONS]\r\n"
        "LFT_CTR = 1740 \r\n"
        "TOP_CTR = 3000 \r\n"
        "NRW_CTR = 8 \r\n"
        "LFT_EDT = 6000 \r\n"
        "TOP_EDT = 3825 \r\n"
        "LFT_LST = 7695 \r\n"
        "TOP_LST = 2475 \r\n"
        "NRW_LST = 5 \r\n"
        "LFT_ERR = 4440 \r\n"
        "TOP_ERR = 3195 \r\n"
        "\r\n"
        "[RESULTS]\r\n"
        "LFT_CTR = 6690 \r\n"
        "TOP_CTR = 1635 \r\n"
        "NRW_CTR = 12 \r\n"
        "LFT_EDT = 4455 \r\n"
        "TOP_EDT = 5955 \r\n"
        "LFT_LOD = 3150 \r\n"
        "TOP_LOD = 2445 \r\n"
        "NRW_LOD = 7 \r\n"
        "\r\n"
        "[FLIGHTS]\r\n"
        "LFT_CTR = 180 \r\n"
        "TOP_CTR = 6645 \r\n"
        "\r\n"
        "[CALCULATIONS]\r\n"
        "LFT_CTR = 8145 \r\n"
        "TOP_CTR = 5910 \r\n"
        "\r\n"
        "[VIEWS]\r\n"
        "STP_IST = 142 \r\n"
        "KRK_FOC = 1500 \r\n"
        "COL_LFT = 16776960 \r\n"
        "COL_RGT = 255 \r\n"
        "\r\n";
    EXPECT_EQ(readBytes(iniPath()), expected);
}

TEST_F(IniFileTest, ZoomBudgetAndOutOfRangeValuesAreWrittenReadably) {
    ZomStp = 50000000000.0;
    LftKvr = 40000;  // a bar dragged far off: written as the nearest value of the key
    ModD3d = -1;
    ASSERT_TRUE(SavIniFile());
    QString text = QString::fromLatin1(readBytes(iniPath()));
    EXPECT_TRUE(text.contains("\r\nZOM_STP = 50000000000\r\n"));
    EXPECT_TRUE(text.contains("\r\nLFT_KVR = 32767 \r\n"));
    EXPECT_TRUE(text.contains("\r\nMOD_D3D =-1\r\n"));
    // 1e15 goes out with an exponent, where 50000000000 above had plain digits. Loading after a
    // reset shows that the reader understands this form too.
    ZomStp = 1e15;
    ASSERT_TRUE(SavIniFile());
    text = QString::fromLatin1(readBytes(iniPath()));
    EXPECT_TRUE(text.contains("\r\nZOM_STP = 1E+15\r\n")) << qPrintable(text);
    ResetGlobals();
    HomKvr = home.path();
    LodIniFile();
    EXPECT_EQ(ZomStp, 1e15);
}

TEST_F(IniFileTest, RoundTripKeepsEverySetting) {
    // Change every key away from its default (and from its repairs).
    int n = 10;
    // Running numbers from 10 to 53 give each of these settings its own value, so two keys written
    // or read crosswise show up. They also keep clear of the repairs: the row counts lie between 3
    // and 99.
    for (int* g : {&LftKvr, &TopKvr, &LftSet, &TopSet, &BldRec, &BldFrm, &LftStp, &TopStp,
                   &LftAsk, &TopAsk, &LftInf, &TopInf, &IdxCnt, &ModD3d, &LftCntLst, &TopCntLst,
                   &NrwCntLst, &NrwCntImp, &LftCntEdt, &TopCntEdt, &LstStcCtr.Lft, &LstStcCtr.Top,
                   &LstStcCtr.NrwLst, &LftStcEdt, &TopStcEdt, &LftStcLst, &TopStcLst, &NrwStcLst,
                   &LftStcErr, &TopStcErr, &LstCmpCtr.Lft, &LstCmpCtr.Top, &LstCmpCtr.NrwLst,
                   &LftCmpEdt, &TopCmpEdt, &LftCmpLod, &TopCmpLod, &NrwCmpLod, &LstMsrCtr.Lft,
                   &LstMsrCtr.Top, &LstClcCtr.Lft, &LstClcCtr.Top, &StpIst, &KrkFoc})
        *g = n++;
    TopKvr = -1200;
    ColRec = 0x123456;
    ColFrm = 0x654321;
    ColLst = 0x0000AA;
    ColD3d[2][1] = 0x00FF00;
    ColD3d[2][2] = 0xFF0000;
    ZomStp = 123456.75;
    LngKvr = "GER";
    DbsKvr = QString::fromUtf8("  D:\\Kvr Daten\\Größe  ");
    ASSERT_TRUE(SavIniFile());
    // The whole text is kept and compared after the load, which covers the stored keys in one
    // step.
    const QString before = IniFileText();

    ResetGlobals();
    HomKvr = home.path();
    LodIniFile();
    EXPECT_EQ(TxtMsg, "");
    // Leading and trailing blanks of the path are lost; case and inner blanks stay.
    EXPECT_EQ(DbsKvr, QString::fromUtf8("D:\\Kvr Daten\\Größe"));
    // The blanks lost in loading are put back, as otherwise the DBS_KVR line would make the two
    // texts differ.
    DbsKvr = QString::fromUtf8("  D:\\Kvr Daten\\Größe  ");
    EXPECT_EQ(IniFileText(), before);
    EXPECT_EQ(TopKvr, -1200);
    EXPECT_EQ(ZomStp, 123456.75);
    EXPECT_EQ(LstMsrCtr.NrwLst, 3);  // not stored
}

TEST_F(IniFileTest, DefaultDatabaseUnderAHomeTheCodePageCannotHoldReadsBackAsTheDefault) {
    // "ř" has no code in 1252: written as it is, the path would read back with '?'.
    HomKvr = home.filePath(QString::fromUtf8("Jiří"));
    ASSERT_TRUE(QDir().mkpath(HomKvr));
    DbsKvr = HomKvr + "/DATA";
    ASSERT_TRUE(SavIniFile());
    // The default path goes out as a blank value, so the load gives an empty DbsKvr instead of a
    // path with a "?" in it.
    EXPECT_TRUE(readBytes(HomKvr + "/KVR.INI").contains("\r\nDBS_KVR = \r\n"));
    LodIniFile();
    EXPECT_EQ(DbsKvr, "");  // the database connection makes it the home's DATA directory

    // A directory of the user's own is written as it stands.
    DbsKvr = QString::fromUtf8("/srv/Größe");
    ASSERT_TRUE(SavIniFile());
    LodIniFile();
    EXPECT_EQ(DbsKvr, QString::fromUtf8("/srv/Größe"));
}

TEST_F(IniFileTest, FailedWriteKeepsTheOldFileAndSaysSo) {
    const QByteArray old = "[KVR]\r\nLFT_KVR = 1 \r\n";
    writeBytes(iniPath(), old);
    // A file-size limit below the new file's size stands in for a full disk.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that SavIniFile can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Just the soft limit is lowered, because an unprivileged process could not raise the hard one
    // again. The full layout needs more than these 200 bytes.
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is checked after limit and handler are restored: the limit holds for the whole
    // process and would also hit test output going to a file.
    const bool ok = SavIniFile();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_TRUE(TxtMsg.startsWith("- File KVR.INI could not be written (")) << qPrintable(TxtMsg);
    EXPECT_EQ(readBytes(iniPath()), old);
    // Hidden files are listed too, so a temporary file left behind by the failed write would be
    // noticed.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KVR.INI"});

    // Cleared so that the message of the first failure cannot pass for the second, which has to
    // come in German and for a directory that does not exist.
    TxtMsg.clear();
    LngKvr = "GER";
    HomKvr = home.filePath("missing/dir");
    EXPECT_FALSE(SavIniFile());
    EXPECT_TRUE(TxtMsg.startsWith("- Die Datei KVR.INI konnte nicht geschrieben werden ("));
}

}  // namespace
