// A first start cut off while it makes the empty database: whatever moment the kill came, the
// next start reaches the bar with the complete set of tables, without calling the directory
// corrupt; a directory with files of another origin keeps that answer.
#include "common/ProgramTesting.h"
#include "common/UiTesting.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "kvrad/KvrAd.h"
#include "kvrad/KvrCtr.h"
#include "kvrad/KvrLod.h"
#include "kvrad/KvrScr.h"
#include "platform/dbase/Database.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using namespace kvr;

namespace {

// Steps 0 to 9: before the mark, the seven tables, the nation rows and the mark's removal; at
// step 10 the helper is not cut off.
constexpr int LastStep = 10;

// Runs the helper that makes the tables in dir and dies before the given step.
int CutOffCreation(const QString& dir, int step) {
    QProcess p;
    p.start(QStringLiteral(KVR_CREATION_HELPER), {dir, QString::number(step)});
    if (!p.waitForFinished(60000)) return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

class FirstStart : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Host::Get().SetScreenSize(1024, 768);
        ResetGlobals(15360, 11520);
        InstallKvrAdServices();
        rec_.Install();
        test::SteppingClock(0.01);
        test::ThrowOnProgramEnd();
        QDir().mkdir(data());
    }
    void TearDown() override {
        KVR_CTR().Unload();
        KVR_SCR().Unload();
        KVR_LOD().Unload();
        ObjRst.reset();
        ObjDbs.reset();
    }
    QString data() const { return home_.file(QStringLiteral("DATA")); }
    QStringList tables() const {
        return QDir(data()).entryList({QStringLiteral("*.DBF")}, QDir::Files);
    }

    test::ProgramHome home_;
    test::Recorder rec_;
};

TEST_F(FirstStart, AKillAtAnyStepOfTheCreationLeavesADirectoryTheNextStartMakesAgain) {
    for (int step = 0; step <= LastStep; ++step) {
        SCOPED_TRACE(step);
        ResetGlobals(15360, 11520);
        InstallKvrAdServices();
        rec_.Install();
        rec_.messages.clear();
        rec_.barTexts.clear();
        QDir(data()).removeRecursively();
        QDir().mkdir(data());
        ASSERT_EQ(CutOffCreation(data(), step), step == LastStep ? 0 : 3);
        const int before = int(tables().size());
        if (step == LastStep) {
            EXPECT_EQ(before, 7);
            EXPECT_FALSE(QFileInfo::exists(QDir(data()).filePath(KvrCreationMark)));
        } else if (step >= 2) {
            EXPECT_GE(before, 1) << "some tables were left behind";
        }

        home_.WriteIni("LNG_KVR = ENG\r\nZOM_STP = 1000000\r\n");
        KVR_CTR().KvrCtrLodForm();
        for (const QString& m : rec_.messages) {
            EXPECT_FALSE(m.contains(QStringLiteral("corrupt"))) << qPrintable(m);
        }
        EXPECT_EQ(StsDbs, 1);
        EXPECT_EQ(BsyCtr, 0);
        EXPECT_TRUE(KVR_CTR().Visible());
        ASSERT_FALSE(rec_.barTexts.isEmpty());
        EXPECT_EQ(rec_.barTexts.back(),
                  QStringLiteral("KVR - DataBase is empty - Start with Open New Contest"));
        EXPECT_EQ(tables().size(), 7);
        EXPECT_FALSE(QFileInfo::exists(QDir(data()).filePath(KvrCreationMark)));
        auto rs = ObjDbs->OpenRecordset(QStringLiteral("SELECT * FROM kvr_lcd"));
        EXPECT_EQ(rs->RecordCount(), 18);
        rs.reset();
        // A set made whole is not made again.
        const bool madeAgain = rec_.messages.contains(
            QStringLiteral("KVR-DataBase not found. An empty KVR-DataBase was created in  [") +
            data() + QStringLiteral("]."));
        EXPECT_EQ(madeAgain, step < LastStep);
        KVR_CTR().Unload();
        KVR_SCR().Unload();
        ObjDbs.reset();
    }
}

TEST_F(FirstStart, ADirectoryWithOtherFilesBesideACutOffCreationStaysCorrupt) {
    ASSERT_EQ(CutOffCreation(data(), 4), 3);
    test::writeBytes(QDir(data()).filePath(QStringLiteral("NOTES.TXT")), "keep me");
    const QStringList before = QDir(data()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_FALSE(IsInterruptedCreation(data()));
    HomKvr = home_.path();
    OpnDataBase();
    ASSERT_EQ(rec_.messages.size(), 1);
    EXPECT_TRUE(rec_.messages[0].contains(QStringLiteral("]  is corrupt. Please copy")))
        << qPrintable(rec_.messages[0]);
    ObjDbs.reset();
    for (const QString& f : before)
        EXPECT_TRUE(QFileInfo::exists(QDir(data()).filePath(f))) << qPrintable(f);

    // Tables without the mark are a damaged database, not a cut-off creation.
    QFile::remove(QDir(data()).filePath(QStringLiteral("NOTES.TXT")));
    QFile::remove(QDir(data()).filePath(KvrCreationMark));
    EXPECT_FALSE(IsInterruptedCreation(data()));
}

}  // namespace
