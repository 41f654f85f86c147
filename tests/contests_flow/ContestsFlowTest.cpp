// A contest carried between installations as an official does it, after a real start-up of
// Kvr_ad: exported from the contest list to drive A:, imported in a second home whose database
// is empty through the main bar (also without the disk, from a typed directory), and imported
// through the contest list over the stored current contest, which the bar then loads again. The
// real list, import, message and question windows, real table files, real keys and clicks; the
// tables compared as python3-dbfread reads them.
#include "contests_file/ContestFixtures.h"

#include "common/ContestRows.h"
#include "common/ModalSteps.h"
#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "contests/CntImp.h"
#include "contests/CntLst.h"
#include "contests/ContestFile.h"
#include "core/KitSlots.h"
#include "core/KvrAsk.h"
#include "core/KvrStp.h"
#include "core/WorkWindows.h"
#include "kvrad/KvrAd.h"
#include "kvrad/KvrCtr.h"
#include "kvrad/KvrLod.h"
#include "kvrad/KvrScr.h"
#include "stations/StcCtr.h"

#include "platform/base/ProgramState.h"
#include "platform/ui/Keys.h"

#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

using namespace kvr;
using namespace kvr::uitest;
using namespace kvr::cnttest;
namespace key = kvr::ui::key;

namespace {

using test::Modals;
using test::PrintTo;

// The contest data file of the rows `fill` puts into a database of their own (contest cnt).
QByteArray FileOf(const QString& dir, int cnt, const std::function<void()>& fill) {
    test::TempDatabase::MakeTables(dir, fill);
    ObjDbs = db::Database::Open(dir);
    const CntFileText t = WrtCntFile(cnt);
    ObjDbs.reset();
    EXPECT_TRUE(t.refusal.isEmpty());
    return t.bytes;
}

// Every table of contest `a` in the tables of dirA against contest `b` in those of dirB.
void ExpectSameContest(const QString& dirA, int a, const QString& dirB, int b) {
    for (const char* t : kTables) {
        SCOPED_TRACE(t);
        const QStringList rowsA = DbfreadRows(dirA, t, a);
        EXPECT_FALSE(rowsA.isEmpty());
        EXPECT_EQ(rowsA, DbfreadRows(dirB, t, b));
    }
}

class ContestsFlow : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("KVR_DRIVE_A", QFile::encodeName(drive_.path()));
        Install();
    }
    void TearDown() override {
        Stop();
        qunsetenv("KVR_DRIVE_A");
    }
    // The program's services with the real message and question windows, each text noted.
    void Install() {
        wintest::FreshScreen();
        InstallKvrAdServices();
        KitSlots& kit = KitCalls();
        kit.showMessage = [this] {
            messages_ << TxtMsg;
            ShowKvrStp();
        };
        kit.askQuestion = [this] {
            questions_ << TxtAsk;
            ShowKvrAsk();
        };
        ui::SetCursorPos(400, 300);
        test::SteppingClock(0.01);
        test::ThrowOnProgramEnd();
    }
    // The program closed as far as the tests need: its windows gone, the database closed.
    void Stop() {
        BsyCtr = 1;  // no set-up warning on the way out
        for (int k = wrk::Calculations; k >= wrk::Stations; --k)
            if (IsWorkWindowOpen(k)) UnloadWorkWindow(k);
        for (ui::Form* f : {static_cast<ui::Form*>(&KVR_CTR()), static_cast<ui::Form*>(&KVR_SCR()),
                            static_cast<ui::Form*>(&KVR_LOD())})
            if (f->IsLoaded()) f->Unload();
        BsyCtr = 0;
        Settle();
        ObjRst.reset();
        ObjRst2.reset();
        ObjDbs.reset();
    }
    // KVR.INI naming the current contest (none: 0), the tables in <home>/DATA filled by
    // `fill`, then the real start-up.
    KvrCtr& Start(test::ProgramHome& home, int current, const std::function<void()>& fill) {
        home.WriteIni("ZOM_STP = 1000000\r\nIDX_CNT = " + QByteArray::number(current) +
                      " \r\nLNG_KVR = ENG\r\n");
        test::TempDatabase::MakeTables(home.file(QStringLiteral("DATA")), fill);
        KVR_CTR().KvrCtrLodForm();
        Settle();
        EXPECT_EQ(IdxCnt, current);
        return KVR_CTR();
    }
    static QByteArray Monitor(const test::ProgramHome& home) {
        return test::readBytes(home.file(QStringLiteral("KVR.MNT")));
    }

    QTemporaryDir drive_;
    QStringList messages_, questions_;
};

// Spring Cup with rows in every table, competitors with names of the Windows code page; the
// other contest of another date beside it.
void HomeContests() {
    FullContest(7);
    Competitor(7, 12, "Jörg Weiß", "ÖSV €", 377, 2);
    Contest(8, "Other", "X", QDate(2006, 6, 20));
    test::InsertStations(8, 2);
}

TEST_F(ContestsFlow, ExportedFromTheListAndImportedThroughTheBarIntoAnEmptyDatabase) {
    auto first = std::make_unique<test::ProgramHome>();
    const QString firstData = first->file(QStringLiteral("DATA"));
    KvrCtr& bar = Start(*first, 7, HomeContests);
    ASSERT_EQ(StsDbs, 2);

    // The contest list from the bar; the current contest's line by keys, exported by a click.
    {
        int selected = 0;
        Modals m;
        m.Then(CNT_LST(), [&](ui::Form& f) {
            CntLst& l = CNT_LST();
            Key(f, key::End);
            Key(f, key::Home);
            selected = l.ContestOf(l.lst.IdxSel);
            Click(l.icons.WrkCtrImg[11].Widget(), 150, 150);
            Settle();
            Key(f, key::Escape);
        });
        Key(bar, key::Delete);
        Settle();
        EXPECT_TRUE(m.Done());
        EXPECT_EQ(selected, 7);
    }
    EXPECT_EQ(messages_, QStringList());
    EXPECT_EQ(questions_, QStringList());
    EXPECT_FALSE(CNT_LST().IsLoaded());
    EXPECT_EQ(IdxCnt, 7) << "the list closed by Esc loads nothing";
    EXPECT_EQ(QDir(drive_.path()).entryList(QDir::Files), QStringList{"14052005.CNT"});
    const QByteArray file = test::readBytes(QDir(drive_.path()).filePath("14052005.CNT"));
    EXPECT_TRUE(file.startsWith("[KVR-CONTEST-DATA]\r\n\r\n[CONTEST]\r\nDTM=14.05.2005\r\n"
                                "TTL=Spring Cup\r\nCTG=S6A\r\nLOC=Field\r\n"));
    // The names in the Windows code page, one byte a character.
    EXPECT_TRUE(file.contains("=12" + T + "J\xF6rg Wei\xDF" + T + "\xD6SV \x80" + T + "377" + T +
                              "2" + T + "\r\n"));
    Stop();
    ResetProgramState();
    Install();

    // A second home with an empty database: the bar says so and opens the import window.
    test::ProgramHome second;
    KvrCtr& bar2 = Start(second, 0, {});
    ASSERT_EQ(StsDbs, 1);
    QStringList lines;
    {
        Modals m;
        m.Then(KVR_STP(), [](ui::Form& f) { Key(f, key::Return); })
            .Then(CNT_IMP(), [&](ui::Form& f) {
                CntImp& w = CNT_IMP();
                for (int i = 1; i <= w.lst.NbrRec; ++i) lines << w.lst.TxtRec[i];
                Key(f, key::Return);
            });
        Key(bar2, key::Delete);
        Settle();
        EXPECT_TRUE(m.Done());
        EXPECT_EQ(m.closed, 0) << qPrintable(messages_.join("\n"));
    }
    EXPECT_EQ(messages_, QStringList{"Database is empty. You must Import New Contest to begin "
                                     "Work."});
    EXPECT_EQ(questions_, QStringList());
    EXPECT_EQ(lines, QStringList{"A:\\14052005.CNT" + QString(QChar(20)) + "14.05.2005" +
                                 QChar(9) + "Spring Cup - S6A   Field"});
    EXPECT_FALSE(CNT_IMP().IsLoaded());
    // The imported contest is current, loaded into the work windows.
    EXPECT_EQ(IdxImp, 1);
    EXPECT_EQ(IdxCnt, 1);
    EXPECT_EQ(StsDbs, 2);
    EXPECT_EQ(TtlCnt, "Spring Cup - S6A");
    EXPECT_EQ(LstStcCtr.NbrRec, 3);
    EXPECT_EQ(LstCmpCtr.NbrRec, 3);
    EXPECT_TRUE(IsWorkWindowOpen(wrk::Results));
    EXPECT_EQ(Monitor(second), QByteArray(" 1 \r\n"));
    EXPECT_TRUE(bar2.CtrPct.Enabled());
    Stop();

    // Every table of the contest as it was written in the first home.
    ExpectSameContest(firstData, 7, second.file(QStringLiteral("DATA")), 1);
}

TEST_F(ContestsFlow, AnImportOverTheCurrentContestThroughTheListLoadsItAgain) {
    // The file: Spring Cup of the same key with four stations and other competitors.
    QTemporaryDir source;
    const QByteArray bytes = FileOf(source.path(), 3, [] {
        Contest(3, "Spring Cup", "S6A", QDate(2005, 5, 14), "Field");
        for (int s = 1; s <= 4; ++s) Station(3, s, 40.0f + s, -44.5f, 200 + s);
        Competitor(3, 21, "Jörg Weiß", "AUT", 480, 1);
        Competitor(3, 22, "Lena Brandt", "GER");
        Competitor(3, 23, "Piet de Vries", "NED");
        Flight(3, 21, 1, "OK", 480, 1.25f);
        for (int s = 1; s <= 4; ++s) Reading(3, 21, 1, s, 10.5f * s, -0.5f);
        Pair(3, 21, 1, 1, 2, 478, "OK");
    });
    test::writeBytes(QDir(drive_.path()).filePath("14052005.CNT"), bytes);

    test::ProgramHome home;
    KvrCtr& bar = Start(home, 7, HomeContests);
    ASSERT_EQ(LstStcCtr.NbrRec, 3);
    ASSERT_EQ(LstCmpCtr.NbrRec, 3);
    const auto count = [](const char* table, int cnt) {
        db::RecordsetPtr r = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE cnt_index = %2")
                .arg(QLatin1String(table))
                .arg(cnt));
        return int(r->Field(0).toInt());
    };
    const int contest8 = count("kvr_stc", 8);

    QStringList importLines;
    {
        Modals m;
        m.Then(CNT_LST(),
               [&](ui::Form&) {
                   CntLst& l = CNT_LST();
                   ASSERT_EQ(l.ContestOf(l.lst.IdxSel), 7);
                   Click(l.icons.WrkCtrImg[12].Widget(), 150, 150);
               })
            .Then(CNT_IMP(),
                  [&](ui::Form& f) {
                      CntImp& w = CNT_IMP();
                      for (int i = 1; i <= w.lst.NbrRec; ++i) importLines << w.lst.TxtRec[i];
                      Key(f, key::Return);
                  })
            .Answer(true);
        Key(bar, key::Delete);
        Settle();
        EXPECT_TRUE(m.Done());
        EXPECT_EQ(m.closed, 0) << qPrintable(messages_.join("\n"));
    }
    EXPECT_EQ(importLines.size(), 1);
    EXPECT_EQ(questions_, QStringList{"In the KVR-Database is already stored a Contest with the "
                                      "same KeyData. Overwrite ContestData with Data from "
                                      "DataFile?"});
    EXPECT_EQ(messages_, QStringList());
    // Both windows closed; the contest took the file's rows under its own index.
    EXPECT_FALSE(CNT_IMP().IsLoaded());
    EXPECT_FALSE(CNT_LST().IsLoaded());
    EXPECT_EQ(IdxImp, 7);
    EXPECT_EQ(IdxCnt, 7);
    EXPECT_EQ(StsDbs, 2);
    EXPECT_EQ(count("kvr_cnt", 7), 1);
    EXPECT_EQ(count("kvr_stc", 7), 4);
    EXPECT_EQ(count("kvr_cmp", 7), 3);
    EXPECT_EQ(count("kvr_stc", 8), contest8);
    // Loaded again: the work windows show the file's stations and competitors.
    EXPECT_EQ(TtlCnt, "Spring Cup - S6A");
    EXPECT_EQ(LstStcCtr.NbrRec, 4);
    EXPECT_EQ(LstCmpCtr.NbrRec, 3);
    EXPECT_EQ(Monitor(home), QByteArray(" 7 \r\n"));
    EXPECT_TRUE(bar.CtrPct.Enabled());
    Stop();

    ExpectSameContest(source.path(), 3, home.file(QStringLiteral("DATA")), 7);
    // What the file had fewer rows for stays freed: two flights, readings and pairs.
    EXPECT_EQ(DbfreadRows(home.file(QStringLiteral("DATA")), "kvr_fly", 0).size(), 1);
    EXPECT_EQ(DbfreadRows(home.file(QStringLiteral("DATA")), "kvr_msr", 0).size(), 2);
    EXPECT_EQ(DbfreadRows(home.file(QStringLiteral("DATA")), "kvr_clc", 0).size(), 2);
}

// A first start without the disk: the import window says so and opens empty; the official
// types the directory that holds the file, reads it with Enter and imports it.
TEST_F(ContestsFlow, WithoutTheDiskTheFirstImportReadsATypedDirectory) {
    QTemporaryDir source;
    const QByteArray bytes = FileOf(source.path(), 3, [] {
        Contest(3, "Spring Cup", "S6A", QDate(2005, 5, 14));
        Station(3, 1);
        Station(3, 2);
        Competitor(3, 104, "Mira Holt", "POL");
        Flight(3, 104, 1, "OK", 305);
        Reading(3, 104, 1, 1, -0.5f, 30.25f);
        Reading(3, 104, 1, 2, 0.75f, Value());
        Pair(3, 104, 1, 1, 2, 305, "OK");
    });
    QTemporaryDir other;
    const QString dir = other.path() + QStringLiteral("/Cups");
    QDir().mkpath(dir);
    test::writeBytes(dir + QStringLiteral("/14052005.CNT"), bytes);
    qputenv("KVR_DRIVE_A", QFile::encodeName(drive_.path() + QStringLiteral("/none")));

    test::ProgramHome home;
    KvrCtr& bar = Start(home, 0, {});
    ASSERT_EQ(StsDbs, 1);
    QStringList lines;
    bool emptyAtFirst = false;
    {
        Modals m;
        m.Then(KVR_STP(), [](ui::Form& f) { Key(f, key::Return); })
            .Then(KVR_STP(), [](ui::Form& f) { Key(f, key::Return); })
            .Then(CNT_IMP(), [&](ui::Form& f) {
                CntImp& w = CNT_IMP();
                emptyAtFirst = w.lst.NbrRec == 0 && w.InpTxt.HasFocus();
                w.InpTxt.SetSelStart(0);
                w.InpTxt.SetSelLength(int(w.InpTxt.Text().size()));
                Key(f, key::Delete);
                Type(f, dir);
                Key(f, key::Return);
                Settle();
                for (int i = 1; i <= w.lst.NbrRec; ++i) lines << w.lst.TxtRec[i];
                Key(f, key::Return);
            });
        Key(bar, key::Delete);
        Settle();
        EXPECT_TRUE(m.Done());
        EXPECT_EQ(m.closed, 0) << qPrintable(messages_.join("\n"));
    }
    EXPECT_EQ(messages_,
              QStringList({"Database is empty. You must Import New Contest to begin Work.",
                           "No Access to  A:\\. Please insert disk with contest data in drive A "
                           "or type path for directory where are stored contest data for "
                           "import."}));
    EXPECT_TRUE(emptyAtFirst);
    EXPECT_EQ(lines, QStringList{dir + "/14052005.CNT" + QString(QChar(20)) + "14.05.2005" +
                                 QChar(9) + "Spring Cup - S6A"});
    EXPECT_EQ(IdxCnt, 1);
    EXPECT_EQ(StsDbs, 2);
    EXPECT_EQ(TtlCnt, "Spring Cup - S6A");
    EXPECT_EQ(LstStcCtr.NbrRec, 2);
    EXPECT_EQ(LstCmpCtr.NbrRec, 1);
    EXPECT_TRUE(bar.CtrPct.Enabled());
    Stop();
    ExpectSameContest(source.path(), 3, home.file(QStringLiteral("DATA")), 1);
}

}  // namespace
