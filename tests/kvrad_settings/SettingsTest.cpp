// The settings window driven by real keys and clicks: the list settings with their preview and
// cancel, the language strip, and the database directory with its checks and the reconnection
// against real table files.
#include "common/TempDatabase.h"
#include "common/TestUtil.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/KvrStp.h"
#include "core/Messages.h"
#include "kvrad/BarPictures.h"
#include "kvrad/ContestLoad.h"
#include "kvrad/KvrSet.h"
#include "platform/files/FileSys.h"
#include "results/CompetitorArrays.h"
#include "stations/StationArrays.h"
#include "common/UiTesting.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kvr;
using ui::Color;

namespace {

constexpr int32_t ScreenW = 15360, ScreenH = 11520;

// A directory with the seven tables (or the first n of them), opened only while it is filled.
QString MakeDatabase(const QString& dir, int tables = 7) {
    QDir().mkpath(dir);
    db::DatabasePtr d = db::Database::Open(dir, QStringLiteral("dBase 5.0"));
    test::TempDatabase::CreateTables(*d, tables, false);
    return dir;
}

void AddContest(const QString& dir, int idx, const QString& titel, const QString& category) {
    db::DatabasePtr d = db::Database::Open(dir, QStringLiteral("dBase 5.0"));
    d->Execute(QStringLiteral("INSERT INTO kvr_cnt (cnt_index,titel,location,category,hrz_err,"
                              "vtc_err,min_duo,nbr_ign,hgh_err,xxx_obs,zzz_obs,yyy_obs,wdt_foc,"
                              "lft_scc,top_scc) VALUES "
                              "(?,?,?,?,3,4,2,5,10,2000,100,300,2,0.5,0.4)"),
               {idx, titel, QStringLiteral("Field"), category});
}

bool Holds(const QImage& img, double x1, double y1, double x2, double y2, Color c) {
    for (double y = y1; y < y2; y += 15)
        for (double x = x1; x < x2; x += 15)
            if (uitest::PixelAt(img, x, y) == c) return true;
    return false;
}

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Host::Get().SetScreenSize(1024, 768);
        ResetGlobals(ScreenW, ScreenH);
        HomKvr = home_.path();
        LngKvr = QStringLiteral("ENG");
        for (const char* f : {"KVR_INFO.ENG", "KVR_INFO.GER"})
            test::writeBytes(home_.filePath(QString::fromLatin1(f)), "[01010248]\r\n");
        db_ = std::make_unique<test::TempDatabase>();
        DbsKvr = db_->path();
        StsDbs = 2;
        IdxCnt = 3;
        TtlCnt = QStringLiteral("Old Cup - S1A");
        ColRec = 0x000000;
        BldRec = 0;
        ColLst = 0xFFFFFF;
        ColFrm = 0xFF0000;
        BldFrm = 1;
        KitCalls().showMessage = [this] {
            messages_ << TxtMsg;
            TxtMsg.clear();
        };
        for (int k = 1; k <= 4; ++k) KitCalls().work[size_t(k)].unload = [this, k] { closed_ << k; };
        ui::SetClockSource([t = 0.0]() mutable { return t += 0.05; });
    }
    void TearDown() override {
        if (KVR_SET().IsLoaded()) KVR_SET().Unload();
        ui::ResetClockSource();
        db_.reset();
    }

    KvrSet& Open() {
        KvrSet& s = KVR_SET();
        s.Show();
        uitest::Settle();
        return s;
    }
    // Types the directory into its field with real keys and saves with Enter.
    void SaveWithDirectory(KvrSet& s, const QString& dir) {
        ASSERT_TRUE(s.InpTxt[1].SetFocus());
        s.InpTxt[1].SetSelStart(0);
        s.InpTxt[1].SetSelLength(int(s.InpTxt[1].Text().size()));
        uitest::Key(s, ui::key::Delete);
        uitest::Type(s, dir);
        uitest::Settle();
        ASSERT_EQ(s.InpTxt[1].Text(), dir);
        uitest::Key(s, ui::key::Return);
        uitest::Settle();
    }
    QString IniPath() const { return home_.filePath(QStringLiteral("KVR.INI")); }

    QTemporaryDir home_, other_;
    std::unique_ptr<test::TempDatabase> db_;
    QStringList messages_;
    QList<int> closed_;
};

TEST_F(Settings, ColoursShowInThePreviewAndCancelRestoresAllFive) {
    KvrSet& s = Open();
    ASSERT_TRUE(s.RecLstPct.HasFocus());
    EXPECT_EQ(s.SelRow, 1);
    EXPECT_EQ(s.IdxCol, 15);  // black row text
    const double w = s.RecLstPct.ScaleWidth();
    {
        const QImage img = s.RecLstPct.PersistentImage();
        EXPECT_EQ(uitest::PixelAt(img, 60, 60), 0xFFFFFF);     // background ColLst
        EXPECT_TRUE(Holds(img, 0, 90, w, 300, 0x000000));      // row 1 in ColRec
        EXPECT_EQ(uitest::PixelAt(img, 120, 150), 0xFF0000);   // frame of row 1 in ColFrm
        EXPECT_EQ(uitest::PixelAt(img, 135, 150), 0xFF0000);   // doubled: BldFrm 1
        EXPECT_EQ(uitest::PixelAt(img, 150, 360 + 100), 0xFFFFFF);  // row 2 has none
    }
    // The cursor stands on the palette cell of the colour.
    EXPECT_EQ(s.ColSetImg.Left(), s.ColImg.Left() + 240 * 15 - 15);

    uitest::Key(s, ui::key::Right);  // 15 wraps to 0, white
    EXPECT_EQ(s.IdxCol, 0);
    EXPECT_EQ(ColRec, 0xFFFFFF);
    uitest::Key(s, ui::key::Space);  // rows bold
    EXPECT_EQ(BldRec, 1);
    EXPECT_EQ(s.FntBldLbl.Caption(), "Bold On");
    uitest::Key(s, ui::key::Down);   // background
    EXPECT_EQ(s.SelRow, 2);
    EXPECT_FALSE(s.FntBldLbl.Visible());
    const int beeps = ui::BeepCount();
    uitest::Key(s, ui::key::Space);  // no bold for the background
    EXPECT_EQ(ui::BeepCount(), beeps + 1);
    uitest::Key(s, ui::key::Left);   // from white (0) to black (15)
    EXPECT_EQ(ColLst, 0x000000);
    {
        const QImage img = s.RecLstPct.PersistentImage();
        EXPECT_EQ(uitest::PixelAt(img, 60, 60), 0x000000);
        EXPECT_TRUE(Holds(img, 0, 90, w, 300, 0xFFFFFF));    // white rows now
        EXPECT_TRUE(Holds(img, 0, 360, w, 570, 0xC0C0C0));   // row 2 grey on black
    }
    uitest::Key(s, ui::key::End);    // frame
    EXPECT_EQ(s.SelRow, 3);
    uitest::Key(s, ui::key::Down);   // already the last row
    EXPECT_EQ(ui::BeepCount(), beeps + 2);
    // A click on palette cell 10 (red) and one on the bold switch.
    uitest::Click(s.ColImg.Widget(), 240 * 10 + 100, 100);
    uitest::Settle();
    EXPECT_EQ(ColFrm, 0x0000FF);
    uitest::Click(s.FntBldLbl.Widget(), 60, 60);
    uitest::Settle();
    EXPECT_EQ(BldFrm, 0);
    EXPECT_EQ(uitest::PixelAt(s.RecLstPct.PersistentImage(), 120, 630 - 30), 0x0000FF);

    uitest::Key(s, ui::key::Escape);
    uitest::Settle();
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_EQ(ColRec, 0x000000);
    EXPECT_EQ(BldRec, 0);
    EXPECT_EQ(ColLst, 0xFFFFFF);
    EXPECT_EQ(ColFrm, 0xFF0000);
    EXPECT_EQ(BldFrm, 1);
    EXPECT_FALSE(QFile::exists(IniPath()));
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(Settings, TheBoxesLightUnderThePointerAndCloseTheWindow) {
    KvrSet& s = Open();
    uitest::Move(s.WinCtrImg(1).Widget(), 100, 100);
    uitest::Settle();
    EXPECT_EQ(s.IdxHov, 301);
    EXPECT_EQ(s.WinCtrImg(1).Top(), -240);
    uitest::Move(s.WinCtrImg(0).Widget(), 100, 100);
    uitest::Settle();
    EXPECT_EQ(s.IdxHov, 300);
    EXPECT_EQ(s.WinCtrImg(1).Top(), 0);
    EXPECT_EQ(s.WinCtrImg(0).Top(), -240);
    uitest::Move(s.Widget(), 3000, 2400);  // the bare window
    uitest::Settle();
    EXPECT_EQ(s.IdxHov, 0);
    EXPECT_EQ(s.WinCtrImg(0).Top(), 0);
    uitest::Key(s, ui::key::Right);
    ASSERT_NE(ColRec, 0x000000);
    uitest::Click(s.WinCtrImg(0).Widget(), 100, 100);  // cancel
    uitest::Settle();
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_EQ(ColRec, 0x000000);
    EXPECT_EQ(LftSet, 4140);  // where it stood before its closing zoom

    Open();
    uitest::Key(s, ui::key::Right);
    uitest::Click(s.WinCtrImg(1).Widget(), 100, 100);  // save
    uitest::Settle();
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_EQ(ColRec, 0xFFFFFF);
}

TEST_F(Settings, SavingTheSameDirectoryKeepsColoursAndLanguageAndWritesNothing) {
    // Ten info files: only the first nine are offered.
    for (const char* c : {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "HHH", "III"})
        test::writeBytes(home_.filePath(QStringLiteral("KVR_INFO.") + QString::fromLatin1(c)), "");
    KvrSet& s = Open();
    EXPECT_EQ(s.NbrLng, 9);
    EXPECT_EQ(s.LanguageCode(1), "AAA");
    EXPECT_EQ(s.LanguageCode(6), "ENG");
    EXPECT_EQ(s.LanguageCode(8), "GER");
    EXPECT_EQ(s.LanguageCode(9), "HHH");  // "III" is the tenth
    EXPECT_EQ(s.IdxLng, 6);
    // Nine codes at 750 twips would reach past the window's edge: they stand closer, the strip
    // ending inside the LANGUAGE panel.
    constexpr int p = 666;  // 6000 / 9
    EXPECT_EQ(s.LcdPct.Width(), p * 9);
    EXPECT_LE(s.LcdPct.Left() + s.LcdPct.Width(), 7500 - 300);
    const QImage face = s.Grab();
    const double ninth = s.LcdPct.Left() + p * 8;
    EXPECT_TRUE(Holds(face, ninth, 4050, ninth + p, 4260, 0x000000)) << "HHH is drawn";
    EXPECT_GE(s.LcdImg[9].Left(), p * 8);
    EXPECT_LE(s.LcdImg[9].Left() + s.LcdImg[9].Width(), p * 9);
    uitest::Key(s, ui::key::Left);  // row text white
    uitest::Click(s.LcdImg[3].Widget(), 30, 60);  // "CCC"
    uitest::Settle();
    EXPECT_TRUE(s.LcdPct.HasFocus());
    EXPECT_EQ(s.IdxLng, 3);
    // The chosen code is red while the strip has the focus, the one before it black again.
    const QImage lcd = s.LcdPct.PersistentImage();
    EXPECT_TRUE(Holds(lcd, p * 2, 0, p * 3, 210, 0x0000FF));
    EXPECT_FALSE(Holds(lcd, p * 5, 0, p * 6, 210, 0x0000FF));
    EXPECT_FALSE(Holds(lcd, p * 5, 0, p * 6, 210, 0xFF0000));
    uitest::Key(s, ui::key::Home);
    uitest::Key(s, ui::key::Left);  // nothing before the first
    EXPECT_EQ(s.IdxLng, 1);
    uitest::Key(s, ui::key::End);
    uitest::Key(s, ui::key::Right);  // nothing beyond the end
    EXPECT_EQ(s.IdxLng, 9);
    uitest::Key(s, ui::key::Left);
    SaveWithDirectory(s, DbsKvr + QStringLiteral("/"));
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_EQ(LngKvr, "GER");
    EXPECT_EQ(ColRec, 0x808080);
    EXPECT_FALSE(QFile::exists(IniPath()));
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_TRUE(closed_.isEmpty());
    EXPECT_EQ(IdxCnt, 3);
}

TEST_F(Settings, ADirectoryIsRefusedWithItsMessageAndTheOldDatabaseStays) {
    const QString base = other_.path();
    MakeDatabase(base + QStringLiteral("/three"), 3);
    MakeDatabase(base + QStringLiteral("/six"), 6);  // no KVR_LCD.DBF
    QDir().mkpath(base + QStringLiteral("/ro"));
    // A directory in the place of the first table's file: the tables cannot be created there,
    // also for root.
    const QString blocked = base + QStringLiteral("/blocked");
    QDir().mkpath(blocked + QStringLiteral("/KVR_CNT.DBF"));
    struct Case {
        QString dir, message;
        bool reasonFollows = false;  // the message goes on with the driver's own words
    };
    const QString upper = base + QStringLiteral("/Three");  // names keep their case
    const std::vector<Case> cases = {
        {QString(), "Path for KVR-DataBase not set."},
        {"A:\\DATA", "Can not Work with DataBase on temporary Drive  [A]."},
        {"b:", "Can not Work with DataBase on temporary Drive  [B]."},
        {"Q:\\KVR", "Drive  [Q]  for DataBase Access not available."},
        {base + "/missing", "Path for KVR-DataBase  [" + base + "/missing]  not found."},
        {upper, "Path for KVR-DataBase  [" + upper + "]  not found."},
        {"/proc", "Directory for KVR-DataBase  [/proc]  is write protected for this User. "
                  "Can not open KVR-DataBase!"},
        {base + "/three", "KVR-DataBase in  [" + base + "/three]  is corrupt. Please copy your "
                          "DataBase-BackUp to this Directory and start again."},
        {base + "/six", "KVR-DataBase in  [" + base + "/six]  is corrupt. Please copy your "
                        "DataBase-BackUp to this Directory and start again."},
        {blocked, "KVR-DataBase could not be created in  [" + blocked + "]  (", true},
    };
    qunsetenv("KVR_DRIVE_Q");
    const db::Database* before = ObjDbs.get();
    const QString dbsBefore = DbsKvr;
    KvrSet& s = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir.toStdString());
        messages_.clear();
        SaveWithDirectory(s, c.dir);
        EXPECT_TRUE(s.IsLoaded());
        EXPECT_TRUE(s.Enabled());
        if (c.reasonFollows) {
            ASSERT_EQ(messages_.size(), 1);
            EXPECT_TRUE(messages_[0].startsWith(c.message)) << messages_[0].toStdString();
        } else {
            EXPECT_EQ(messages_, QStringList{c.message});
        }
        EXPECT_EQ(s.InpTxt[1].Text(), c.dir);  // the window keeps what was typed
        EXPECT_EQ(ObjDbs.get(), before);
        EXPECT_EQ(DbsKvr, dbsBefore);
        EXPECT_EQ(StsDbs, 2);
        EXPECT_EQ(IdxCnt, 3);
    }
    EXPECT_FALSE(QFile::exists(IniPath()));
    EXPECT_TRUE(closed_.isEmpty());
    // The failed creation left no partial set of tables behind.
    EXPECT_EQ(QDir(blocked).entryList({"*.DBF"}, QDir::Files), QStringList{});
}

TEST_F(Settings, OnlyAThreeCharacterExtensionIsALanguage) {
    for (const char* f : {"KVR_INFO.LONGEXTENSION", "KVR_INFO.FR", "KVR_INFO."})
        test::writeBytes(home_.filePath(QString::fromLatin1(f)), "");
    KvrSet& s = Open();
    EXPECT_EQ(s.NbrLng, 2);
    EXPECT_EQ(s.LanguageCode(1), "ENG");
    EXPECT_EQ(s.LanguageCode(2), "GER");
    EXPECT_EQ(s.LcdPct.Width(), 750 * 2) << "few codes keep their 750 twips";
}

TEST_F(Settings, LowerCaseInfoFilesGiveUpperCaseLanguages) {
    for (const char* f : {"KVR_INFO.ENG", "KVR_INFO.GER"})
        ASSERT_TRUE(QFile::remove(home_.filePath(QString::fromLatin1(f))));
    for (const char* f : {"kvr_info.eng", "kvr_info.ger"})
        test::writeBytes(home_.filePath(QString::fromLatin1(f)), "[01010248]\r\n");
    KvrSet& s = Open();
    ASSERT_EQ(s.NbrLng, 2);
    EXPECT_EQ(s.LanguageCode(1), "ENG");
    EXPECT_EQ(s.LanguageCode(2), "GER");
    EXPECT_EQ(s.IdxLng, 1);  // the current language is chosen, printed blue
    EXPECT_TRUE(Holds(s.LcdPct.PersistentImage(), 0, 0, 750, 210, 0xFF0000));
    uitest::Click(s.LcdImg[2].Widget(), 30, 60);
    uitest::Settle();
    uitest::Key(s, ui::key::Return);
    uitest::Settle();
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_EQ(LngKvr, "GER");

    Open();
    EXPECT_EQ(s.IdxLng, 2);
    EXPECT_TRUE(Holds(s.LcdPct.PersistentImage(), 750, 0, 1500, 210, 0xFF0000));
    EXPECT_FALSE(Holds(s.LcdPct.PersistentImage(), 0, 0, 750, 210, 0xFF0000));
}

// Keys typed where the keyboard is, as the window system delivers them.
void TypeWhereTheKeyboardIs(Qt::Key key) {
    QWidget* w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, key);
}

TEST_F(Settings, AfterARefusedDirectoryTheKeyboardIsBackInTheWindow) {
    // The real message window: it takes the keyboard while it is up.
    KitCalls().showMessage = [this] {
        messages_ << TxtMsg;
        ShowKvrStp();
    };
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (KVR_STP().IsLoaded() && KVR_STP().Visible()) TypeWhereTheKeyboardIs(Qt::Key_Return);
    });
    closer.start(20);
    KvrSet& s = Open();
    SaveWithDirectory(s, other_.path() + QStringLiteral("/missing"));
    closer.stop();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_FALSE(KVR_STP().IsLoaded());
    EXPECT_TRUE(s.IsLoaded());
    // The field to correct has the keyboard, and Esc typed now cancels the window.
    EXPECT_EQ(QApplication::focusWidget(), s.InpTxt[1].Widget());
    TypeWhereTheKeyboardIs(Qt::Key_Escape);
    uitest::Settle();
    EXPECT_FALSE(s.IsLoaded());
}

TEST_F(Settings, ANewDirectoryWithContestsFourAndSevenLoadsSeven) {
    const QString dir = MakeDatabase(other_.path() + QStringLiteral("/Cup"));
    AddContest(dir, 4, QStringLiteral("Spring Cup"), QStringLiteral("S6A"));
    AddContest(dir, 7, QStringLiteral("Autumn Cup"), QStringLiteral("S1B"));
    OpnWrk = QStringLiteral("**** ");
    KvrSet& s = Open();
    SaveWithDirectory(s, dir + QStringLiteral("/"));
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_TRUE(s.DirectoryChanged());
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(" | ").toStdString();
    EXPECT_EQ(DbsKvr, dir);
    EXPECT_EQ(IdxCnt, 7);
    EXPECT_EQ(StsDbs, 2);
    EXPECT_EQ(TtlCnt, "Autumn Cup - S1B");
    EXPECT_EQ(closed_, QList<int>({4, 3, 2, 1}));
    EXPECT_EQ(OpnWrk.left(4), "    ");
    // The new database is the open one, the monitor is told, the settings file written.
    db::RecordsetPtr rs = ObjDbs->OpenRecordset(QStringLiteral("SELECT titel FROM kvr_cnt "
                                                               "WHERE cnt_index = 4"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Field(0).toString(), "Spring Cup");
    rs->Close();
    EXPECT_EQ(test::readBytes(home_.filePath(QStringLiteral("KVR.MNT"))), QByteArray(" 7 \r\n"));
    const QString ini = QString::fromLatin1(test::readBytes(IniPath()));
    EXPECT_TRUE(ini.contains(QStringLiteral("DBS_KVR = ") + dir + QStringLiteral("\r\n")));
    EXPECT_TRUE(ini.contains(QStringLiteral("IDX_CNT = 7 \r\n")));
}

TEST_F(Settings, ADirectoryLeftByACutOffCreationIsMadeAgainLikeAnEmptyOne) {
    // Three tables and the mark that stands while a creation runs: what a kill leaves.
    const QString dir = other_.path() + QStringLiteral("/cut");
    MakeDatabase(dir, 3);
    test::writeBytes(QDir(dir).filePath(QLatin1String(KvrCreationMark)), "KVR\r\n");
    KvrSet& s = Open();
    SaveWithDirectory(s, dir);
    EXPECT_EQ(messages_, QStringList{"KVR-DataBase in  [" + dir + "]  not found."});
    for (const auto& t : KvrSchema()) EXPECT_FALSE(FindFile(dir, t.fileName()).isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(dir).filePath(QLatin1String(KvrCreationMark))));
}

TEST_F(Settings, AnEmptyDirectoryGetsTablesAndASecondSaveSwitchesToIt) {
    const QString dir = other_.path() + QStringLiteral("/new");
    QDir().mkpath(dir);
    const db::Database* before = ObjDbs.get();
    KvrSet& s = Open();
    SaveWithDirectory(s, dir);
    EXPECT_TRUE(s.IsLoaded());
    EXPECT_EQ(messages_, QStringList{"KVR-DataBase in  [" + dir + "]  not found."});
    for (const auto& t : KvrSchema()) EXPECT_FALSE(FindFile(dir, t.fileName()).isEmpty());
    EXPECT_EQ(ObjDbs.get(), before);
    EXPECT_EQ(StsDbs, 2);  // it still describes the old database
    EXPECT_EQ(IdxCnt, 3);

    messages_.clear();
    uitest::Key(s, ui::key::Return);
    uitest::Settle();
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(DbsKvr, dir);
    EXPECT_EQ(StsDbs, 1);
    EXPECT_EQ(IdxCnt, 0);
    EXPECT_EQ(TtlCnt, "DataBase is empty - Start with Open New Contest");
    EXPECT_EQ(test::readBytes(home_.filePath(QStringLiteral("KVR.MNT"))), QByteArray(" 0 \r\n"));
}

}  // namespace
