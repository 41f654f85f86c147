/*
 * Checks how the program finds its home directory, reads KVR.INI with its fallbacks, and settles
 * on an info file, all on real files in a temporary directory. The fixture fills the showMessage
 * slot with a function that moves TxtMsg into a list, so a test compares the complete sequence of
 * messages. Results land in globals such as HomKvr, LngKvr and ColD3d, which outlive a test.
 */
#include "common/TestUtil.h"
#include "core/KitSlots.h"
#include "core/Globals.h"
#include "kvrad/IniProgram.h"
#include "core/Messages.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace kvr;
using kvr::test::writeBytes;

namespace {

class IniProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        messages.clear();
        KitCalls().showMessage = [this] {
            messages << TxtMsg;
            TxtMsg.clear();
        };
    }
    QString dir(const QString& name) {
        QDir().mkpath(root.filePath(name));
        return root.filePath(name);
    }
    void touch(const QString& path, const QByteArray& bytes = {}) { writeBytes(path, bytes); }
    QTemporaryDir root;
    QStringList messages;
};

TEST_F(IniProgramTest, HomeSearchOrderAndNames) {
    const QString cur = dir("cur"), own = dir("own"), fb = dir("fallback");
    touch(own + "/KVR_AD.EXE");
    touch(fb + "/kvr_ad");
    EXPECT_EQ(FindHomeDirectory(KvrAdPattern, {cur, own, fb}), own);
    touch(cur + "/kvr_ad");  // without ".exe", lower case: found first
    EXPECT_EQ(FindHomeDirectory(KvrAdPattern, {cur, own, fb}), cur);

    const QString wrong = dir("wrong");
    // Near misses on the pattern: an extra suffix, one letter too few and one too many.
    touch(wrong + "/kvr_ad.exe.bak");
    touch(wrong + "/kvr_a");
    touch(wrong + "/kvr_adx");
    QDir().mkdir(wrong + "/KVR_AD");  // a directory is no program file
    EXPECT_FALSE(HoldsProgram(wrong, KvrAdPattern));
    // A candidate that does not exist or is empty is passed over, and a search without a hit
    // returns an empty string.
    EXPECT_EQ(FindHomeDirectory(KvrAdPattern, {wrong, root.filePath("missing"), ""}), QString());
    // The result monitor's pattern finds its own file.
    touch(wrong + "/Kvrwatch");
    EXPECT_TRUE(HoldsProgram(wrong, "KVR?????.EXE"));
    // A relative directory comes back absolute and clean.
    EXPECT_TRUE(QDir::isAbsolutePath(FindHomeDirectory(KvrAdPattern, {own + "/../own/."})));
    EXPECT_EQ(FindHomeDirectory(KvrAdPattern, {own + "/../own/."}), own);
}

TEST_F(IniProgramTest, HomeNotFoundEndsWithItsMessage) {
    EXPECT_FALSE(IniProgram(15360, 11520, {dir("empty")}));
    EXPECT_EQ(messages, QStringList{"- So Sorry! - KVR-HomeDirectory not found -"});
}

TEST_F(IniProgramTest, StartsWithDefaultsAndTellsWhy) {
    const QString home = dir("home");
    touch(home + "/kvr_ad");
    // With the English info file present, no second message joins the list below.
    touch(home + "/kvr_info.eng");
    ASSERT_TRUE(IniProgram(19200, 14400, {home}));
    EXPECT_EQ(HomKvr, home);
    EXPECT_EQ(messages,
              QStringList{"- File KVR.INI not found. Starting with default Settings -"});
    EXPECT_EQ(TxtMsg, "");
    // Constants are these exact values, not the library's pi.
    EXPECT_EQ(Pi, 3.14159265358979);
    EXPECT_NE(Pi, M_PI);
    EXPECT_EQ(PiTwo, 6.28318530717958);
    // EXPECT_EQ on doubles compares exactly, so half pi must match the library's value to the last
    // bit although Pi itself must differ from it.
    EXPECT_EQ(PiHalf, 2 * std::atan(1.0));
    EXPECT_EQ(WdtFocCnt, 28800);
    EXPECT_EQ(LftSccCnt, 10560);
    EXPECT_EQ(TopSccCnt, 9360);
    // A full channel of 255 times 0.7 is 178.5, cut to 178, which is 0xB2.
    EXPECT_EQ(ColD3d[1][1], 0x00B2B2);
    EXPECT_EQ(ColD3d[1][2], 0x0000B2);

    messages.clear();
    // A file without a [KVR] section counts as invalid, yet the start still succeeds.
    touch(home + "/KVR.INI", "[CONTEST]\r\n");
    ASSERT_TRUE(IniProgram(15360, 11520, {home}));
    EXPECT_EQ(messages,
              QStringList{"- File KVR.INI is invalid - Starting with default Settings -"});

    messages.clear();
    // 1193046 is 0x123456, so the channels 18, 52 and 86 become 12, 36 and 60.
    touch(home + "/KVR.INI", "[KVR]\r\nLNG_KVR = ENG\r\n\r\n[VIEWS]\r\nCOL_LFT = 1193046 \r\n");
    ASSERT_TRUE(IniProgram(15360, 11520, {home}));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(ColD3d[1][1], 0x0C243C);  // 0x12, 0x34, 0x56 each times 0.7, cut
}

TEST_F(IniProgramTest, InfoFileOfTheLanguage) {
    struct Case {
        const char* asked;
        QStringList files;
        const char* language;
        QString message;  // empty: none
    };
    // German and English replace each other when only the other's file is there, with the message
    // in the language asked for. With neither file, or for a third language, LngKvr stays and the
    // message is English.
    const std::vector<Case> cases = {
        {"ENG", {"kvr_info.ger"}, "GER",
         "Info-File  [KVR_INFO.ENG]  not found. InformationText will come in German."},
        {"GER", {"kvr_info.eng"}, "ENG",
         QString::fromUtf8("Die InfoDatei  [KVR_INFO.GER]  ist nicht verfügbar. Alle InfoTexte "
                           "werden in Englisch ausgegeben.")},
        {"GER", {}, "GER", "Info-File  [KVR_INFO.GER]  not found."},
        {"ENG", {}, "ENG", "Info-File  [KVR_INFO.ENG]  not found."},
        {"FRA", {"kvr_info.eng"}, "FRA", "Info-File  [KVR_INFO.FRA]  not found."},
        {"ENG", {"KVR_INFO.ENG", "kvr_info.ger"}, "ENG", ""},
        {"GER", {"Kvr_Info.Ger"}, "GER", ""},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i);
        // A directory per case keeps the files of one case from deciding the next.
        const QString home = dir(QString("h%1").arg(i++));
        for (const QString& f : c.files) touch(home + "/" + f);
        HomKvr = home;
        LngKvr = c.asked;
        messages.clear();
        IniCheckInfoFile();
        EXPECT_EQ(LngKvr, c.language);
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    }
}

}  // namespace
