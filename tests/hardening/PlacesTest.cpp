// Stored places that would put a window wholly off the screen: the bar, the settings window,
// the message window and the info window open at their default places instead, and store them.
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/WindowTesting.h"
#include "core/IniFile.h"
#include "core/KvrInf.h"
#include "core/KvrStp.h"
#include "kvrad/KvrAd.h"
#include "kvrad/KvrCtr.h"
#include "kvrad/KvrLod.h"
#include "kvrad/KvrScr.h"
#include "kvrad/KvrSet.h"

#include <gtest/gtest.h>

using namespace kvr;
using wintest::WhileModal;

namespace {

// Each test writes a KVR.INI holding a place, loads it into the program's globals, opens the
// window and compares two places: where the form stands and what the globals hold afterwards. Read
// has to run before a window opens, since the place travels from file to form through those
// globals. The windows are shared objects that outlive a test, which is why the fixture unloads
// them each time.
struct Place {
    int left, top;
    bool operator==(const Place&) const = default;
};
// GoogleTest prints a failed comparison through this operator; without it a Place would appear as
// raw bytes.
std::ostream& operator<<(std::ostream& o, const Place& p) {
    return o << "(" << p.left << ", " << p.top << ")";
}

class Places : public ::testing::Test {
protected:
    void SetUp() override { wintest::FreshScreen(); }
    void TearDown() override {
        if (KVR_SET().IsLoaded()) KVR_SET().Unload();
        KVR_CTR().Unload();
        KVR_SCR().Unload();
        KVR_LOD().Unload();
        // Last, so that the windows above still have their database while they unload.
        ObjDbs.reset();
    }
    // Reads the keys through the settings file, as a start does.
    void Read(const QByteArray& keys) {
        // LodIniFile takes no path: it finds the file through HomKvr, which therefore has to be
        // set first.
        HomKvr = home_.path();
        home_.WriteIni(keys);
        LodIniFile();
        ASSERT_TRUE(TxtMsg.isEmpty());
    }
    test::ProgramHome home_;
};

TEST_F(Places, TheMessageAndInfoWindowsOffTheScreenOpenAtTheirDefaults) {
    struct Case {
        const char* keys;
        bool info;
        // The default replaces both coordinates: a left of 300 becomes 5745 when the top is
        // -32768. A top of -600 is only pulled back to 0, and the left stays 300.
        Place expected;
    } cases[] = {
        {"LFT_STP = 300\r\nTOP_STP = -32768\r\n", false, {5745, 4410}},
        {"LFT_STP = 32767\r\nTOP_STP = 300\r\n", false, {5745, 4410}},
        {"LFT_INF = 300\r\nTOP_INF = 32767\r\n", true, {2460, 3945}},
        {"LFT_INF = -1e308\r\nTOP_INF = 300\r\n", true, {0, 300}},  // pulled back to 0: seen
        // A place partly on the screen is the Parts' own: pulled back by their rules only.
        {"LFT_STP = 300\r\nTOP_STP = -600\r\n", false, {300, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        wintest::FreshScreen();
        Read(c.keys);
        Place shown{}, stored{};
        if (c.info) {
            test::writeBytes(home_.file(QStringLiteral("KVR_INFO.ENG")),
                             "[01010248]\r\nTitle\r\nA short help text.\r\n");
            LngKvr = QStringLiteral("ENG");
            TagInf = QStringLiteral("01010248");
            KvrInfForm& inf = KVR_INF();
            // The lambda runs while the window is up, and Escape then ends the modal loop so that
            // the call can return.
            WhileModal(inf, ShowInfoWindow, [&] {
                shown = {int(inf.Left()), int(inf.Top())};
                uitest::Key(inf, ui::key::Escape);
            });
            stored = {LftInf, TopInf};
        } else {
            TxtMsg = QStringLiteral("- Access Failed -");
            KvrStp& stp = KVR_STP();
            WhileModal(stp, ShowKvrStp, [&] {
                shown = {int(stp.Left()), int(stp.Top())};
                uitest::Key(stp, ui::key::Escape);
            });
            stored = {LftStp, TopStp};
        }
        EXPECT_EQ(shown, c.expected);
        // The message window shrinks toward its centre as it closes; the place is taken first.
        EXPECT_EQ(stored, c.expected);
        // The space after the number makes it match whole: a top of 300 is not found in 3000.
        EXPECT_TRUE(IniFileText().contains(QStringLiteral(" = %1 ").arg(c.expected.top)));
    }
}

TEST_F(Places, TheSettingsWindowOffTheScreenOpensAtItsDefaultAndStoresIt) {
    Read("LFT_SET = 300\r\nTOP_SET = -1e308\r\n");
    // -1e308 fits no coordinate and is held at -32768, so the window meets a plain integer.
    EXPECT_EQ(TopSet, -32768);
    test::TempDatabase db;
    DbsKvr = db.path();
    StsDbs = 1;
    KvrSet& s = KVR_SET();
    s.Show();
    uitest::Settle();
    EXPECT_EQ((Place{int(s.Left()), int(s.Top())}), (Place{4140, 4650}));
    s.Unload();
    EXPECT_EQ((Place{LftSet, TopSet}), (Place{4140, 4650}));
    EXPECT_TRUE(IniFileText().contains(QStringLiteral("TOP_SET = 4650 \r\n")));
}

TEST_F(Places, TheBarOffTheScreenOpensAtItsDefaultAndIsSavedSo) {
    // Before the recorder, whose hooks the installation could otherwise replace.
    InstallKvrAdServices();
    test::Recorder rec;
    test::SteppingClock(0.01);
    test::ThrowOnProgramEnd();
    Read("LFT_KVR = 600\r\nTOP_KVR = -32768\r\nLNG_KVR = ENG\r\nZOM_STP = 1000000\r\n");
    test::TempDatabase::MakeTables(home_.file(QStringLiteral("DATA")));
    KvrCtr& bar = KVR_CTR();
    bar.KvrCtrLodForm();
    EXPECT_EQ((Place{int(bar.Left()), int(bar.Top())}), (Place{0, 0}));
    EXPECT_EQ((Place{LftKvr, TopKvr}), (Place{0, 0}));
    EXPECT_TRUE(bar.Visible());
    EXPECT_EQ(rec.barTexts.back(),
              QStringLiteral("KVR - DataBase is empty - Start with Open New Contest"));
    // ThrowOnProgramEnd turns the end of the program into an exception, so the test outlives it
    // and can read the file that was saved.
    try {
        bar.KvrCtrWrkTerminate();
    } catch (const test::ProgramEnded&) {
    }
    const QByteArray ini = test::readBytes(home_.file(QStringLiteral("KVR.INI")));
    EXPECT_TRUE(ini.startsWith("[KVR]\r\nLFT_KVR = 0 \r\nTOP_KVR = 0 \r\n")) << ini.left(60).data();
}

}  // namespace
