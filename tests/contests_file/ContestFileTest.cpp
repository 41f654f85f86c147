// The contest data file: the export command of the contest list with its file byte for byte,
// its questions, messages, refusals and progress ink; the row keys past 999,999 rows; a round
// trip into another database read back by python3-dbfread, through both read paths and a title
// that names a section.
#include "ContestFixtures.h"

#include "common/WindowTesting.h"
#include "contests/ContestFile.h"
#include "core/Colours.h"
#include "core/FormChrome.h"
#include "core/InfoPanel.h"
#include "core/KitSlots.h"

#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"

#include <QFileInfo>

#include <csignal>
#include <random>
#include <sys/resource.h>

using namespace kvr;
using namespace kvr::cnttest;

namespace {

// The contest list as the export sees it: a window with an info panel and a hover code.
class ListWindow : public ChromeForm {
public:
    ListWindow() {
        SetCaption(QStringLiteral("List of Contests"));
        SetBackColor(colour::LightGrey);
    }
    // Keeps the hover codes in the order they were set. ExportOutcomes expects exactly one 0 after
    // a refusal, and an export that succeeds must leave the list empty.
    std::vector<int> codes;
    // Records the code first and then passes it on, so the panel still reacts as it does in a
    // plain ChromeForm.
    void SetInfText(int code) override {
        codes.push_back(code);
        ChromeForm::SetInfText(code);
    }
    void Open() {
        Show();
        Move(600, 600, 7200, 3000);
        DrwInfPanel(*this);
        uitest::Settle();
    }
    // Whether the panel shows text in the ink.
    bool PanelHas(ui::Color ink) {
        // Looks only at the strip near the bottom edge where the panel is drawn. The same ink
        // elsewhere in the window does not count.
        const QImage img = Grab();
        return wintest::HasColour(img, 150, Height() - 360, Width() - 150, Height() - 120, ink);
    }
};

// Gives each test its own drive A:, its own database and a recorder for questions and messages.
// Export opens the window at its first call, so a test that exports nothing has no window.
// ExportOutcomes also calls SetUp and TearDown by hand between its cases, so the pair must work
// more than once on one fixture object.
class ContestFile : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        LngKvr = QStringLiteral("ENG");
        drive_ = std::make_unique<DriveHome>();
        db_ = std::make_unique<TempDatabase>();
        // The answer is read when a question comes, not here, so a test can still change answer_
        // after SetUp has run.
        rec_.answer = [this] { return answer_; };
    }
    void TearDown() override {
        // The window is a member and not made anew by SetUp. Unloading it here makes the next
        // Export open it afresh.
        if (win_.IsLoaded()) win_.Unload();
        db_.reset();
        drive_.reset();
    }
    void Export(int cnt) {
        if (!win_.IsLoaded()) win_.Open();
        CntLstWrkExport(win_, cnt);
        uitest::Settle();
    }
    // The file of a contest as the export wrote it to drive A:.
    QByteArray Exported(int cnt, const QString& name) {
        Export(cnt);
        // This has to be EXPECT, since the ASSERT macros return without a value and do not compile
        // in a function that returns one.
        EXPECT_EQ(rec_.messages, QStringList());
        return test::readBytes(drive_->onA(name));
    }

    std::unique_ptr<DriveHome> drive_;
    std::unique_ptr<TempDatabase> db_;
    test::Recorder rec_;
    // "-" declines a question and "+" accepts it. Declining is the default, so an unexpected
    // overwrite question does not replace a file.
    QString answer_ = QStringLiteral("-");
    ListWindow win_;
};

TEST_F(ContestFile, ExportWritesTheContestByteForByte) {
    Contest(3, "Spring Cup", "S6A", QDate(2005, 5, 14));
    Station(3, 1);
    Competitor(3, 104, "Mira Holt", "POL");
    Flight(3, 104, 1, "OK", 305);
    Reading(3, 104, 1, 1, -0.5f, 30.25f);
    // Other contests and freed rows stay out.
    Contest(4, "Other Cup", "S6A", QDate(2005, 5, 14));
    Competitor(4, 1, "Other");
    // Contest index 0 marks a freed row, which must not reach any export.
    Competitor(0, 2, "Freed");
    Reading(0, 2, 1, 1, 1.0f, 1.0f);

    Export(3);
    EXPECT_EQ(rec_.messages, QStringList());
    EXPECT_EQ(rec_.questions, QStringList());
    // The name is day, month and year of the contest date, so 14 May 2005 gives 14052005.CNT.
    // Comparing the whole listing also proves that no second file was left on the drive.
    EXPECT_EQ(drive_->filesOnA(), QStringList{"14052005.CNT"});
    // Numbers lose the zero before the point, so 0.55 becomes .55 and -0.5 becomes -.5. An empty
    // field still gets its separator, and the last field is followed by one too. Title, date and
    // category appear twice, in the head lines and in row 000001. A table without rows, as in the
    // last section, keeps its TABLE and COLUMNS lines.
    const QByteArray expected =
        "[KVR-CONTEST-DATA]\r\n"
        "\r\n"
        "[CONTEST]\r\n"
        "DTM=14.05.2005\r\n"
        "TTL=Spring Cup\r\n"
        "CTG=S6A\r\n"
        "LOC=\r\n"
        "TABLE=kvr_cnt\r\n"
        "COLUMNS=TITEL(T),LOCATION(T),DATE(D),CATEGORY(T),DIRECTOR(T),JURY(T),HRZ_ERR(N),"
        "VTC_ERR(N),MIN_DUO(N),NBR_IGN(N),HGH_ERR(N),XXX_OBS(N),ZZZ_OBS(N),YYY_OBS(N),"
        "WDT_FOC(N),LFT_SCC(N),TOP_SCC(N),DIV_001(N),\r\n"
        "000001=Spring Cup" + T + T + "14.05.2005" + T + "S6A" + T + "Ann Lee" + T + T + "3" + T +
        "4" + T + "2" + T + "5" + T + "10" + T + "1500" + T + "1400" + T + "1077" + T + "1.5" +
        T + ".55" + T + ".65" + T + T + "\r\n"
        "\r\n"
        "[STATIONS]\r\n"
        "TABLE=kvr_stc\r\n"
        "COLUMNS=STC_INDEX(N),STC_TYP(T),HRZ_RCT(N),HRZ_PRC(N),VTC_RCT(N),VTC_PRC(N),"
        "LFT_STC(N),RGT_STC(N),VTC_LNC(N),DST_LNC(N),\r\n"
        "000001=1" + T + "Theo" + T + "90" + T + ".1" + T + "100" + T + ".05" + T + "45" + T +
        "-45" + T + "0" + T + "120" + T + "\r\n"
        "\r\n"
        "[RESULTS]\r\n"
        "TABLE=kvr_cmp\r\n"
        "COLUMNS=CMP_INDEX(N),NAME(T),NAME_ADD(T),RESULT(N),PLACE(N),\r\n"
        "000001=104" + T + "Mira Holt" + T + "POL" + T + T + T + "\r\n"
        "\r\n"
        "[FLIGHTS]\r\n"
        "TABLE=kvr_fly\r\n"
        "COLUMNS=CMP_INDEX(N),FLY_INDEX(N),XXX(N),ZZZ(N),HGH(N),ERR(N),STS(T),XXX_OBS(N),"
        "ZZZ_OBS(N),YYY_OBS(N),WDT_FOC(N),LFT_SCC(N),TOP_SCC(N),\r\n"
        "000001=104" + T + "1" + T + "12" + T + "-7" + T + "305" + T + "2" + T + "OK" + T + T +
        T + T + T + T + T + "\r\n"
        "\r\n"
        "[MEASURES]\r\n"
        "TABLE=kvr_msr\r\n"
        "COLUMNS=CMP_INDEX(N),FLY_INDEX(N),STC_INDEX(N),HRZ_ANGLE(N),VTC_ANGLE(N),\r\n"
        "000001=104" + T + "1" + T + "1" + T + "-.5" + T + "30.25" + T + "\r\n"
        "\r\n"
        "[CALCULATIONS]\r\n"
        "TABLE=kvr_clc\r\n"
        "COLUMNS=CMP_INDEX(N),FLY_INDEX(N),ST1_INDEX(N),ST2_INDEX(N),HGH(N),HRZ_ERR(N),"
        "VTC_ERR(N),STS(T),\r\n"
        "\r\n";
    const QByteArray got = test::readBytes(drive_->onA("14052005.CNT"));
    EXPECT_EQ(got, expected) << got.constData();
    // The success text stays in blue; no hover code was set after it.
    EXPECT_TRUE(win_.PanelHas(colour::Blue));
    EXPECT_TRUE(win_.codes.empty());
}

TEST_F(ContestFile, EveryReadingIsWrittenInItsShortestForm) {
    Contest(3, "Spring Cup", "S6A", QDate(2005, 5, 14));
    // The fixed seed repeats the same values on each run, so a failure can be reproduced with the
    // same standard library.
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-8, 9);
    // The fixed values include neighbours on both sides of a power of ten, such as 9999999 and
    // 1e7, or 9.999999e-6 and 1e-5. The random ones fill the list up to 1000, with magnitudes up
    // to 1e9.
    std::vector<float> values = {0.5f, -0.5f, -0.25f, 0.1f, 1e-5f, 9.999999e-6f, 1e7f, 9999999.f,
                                 123456.7f, -1.5e7f, 3.0f, 1.4999999f, 90.f, 100.f};
    while (values.size() < 1000)
        values.push_back(float(mantissa(rng) * std::pow(10.0, exponent(rng))));
    ObjDbs->BeginTrans();
    // Station numbers run from 1 to 99 and then start again, so row 100 has station 1 once more.
    // The rows are told apart by their position alone.
    for (size_t i = 0; i < values.size(); ++i)
        Reading(3, 1, 1, int(i % 99) + 1, values[i], Value());
    ObjDbs->CommitTrans();
    const QByteArray file = Exported(3, "14052005.CNT");
    const QByteArray block = file.mid(file.indexOf("[MEASURES]"));
    QStringList got, expected;
    for (const QByteArray& line : block.split('\n')) {
        // Lets only row lines through, because a six-digit key puts the = at index 6. In TABLE= it
        // stands at index 5 and in COLUMNS= at index 7. The 1000 rows stay well below the first
        // seven-digit key.
        if (line.size() < 7 || line[6] != '=') continue;
        // The first piece holds the key and the competitor together, as in 000001=1. Flight and
        // station follow, so the horizontal angle is piece 3.
        got << QString::fromLatin1(line.split('\x0F').value(3));
    }
    // Expected texts are made from the values as the database gives them back, not from the list
    // above. Both sides must come in the same row order for the comparison to hold.
    db::RecordsetPtr rs = ObjDbs->OpenRecordset("SELECT hrz_angle FROM kvr_msr WHERE cnt_index = 3");
    for (; !rs->Eof(); rs->MoveNext()) expected << SngText(rs->Field(0).toFloat());
    EXPECT_EQ(got.size(), 1000);
    EXPECT_EQ(got, expected);
}

TEST_F(ContestFile, TheSmallestContestMakesA996ByteFile) {
    // A new contest "A", category "B" without location, with the start-up tolerances and
    // camera of a 1920 x 1080 screen, as the contest editor stores it.
    db_.reset();
    // Must come before the insert below, which takes its tolerances and camera values from these
    // globals. The old database is closed first and a new one made afterwards.
    ResetGlobals(1920 * 15, 1080 * 15);
    db_ = std::make_unique<TempDatabase>();
    // The camera values are stored as fractions of the screen: wdt_foc and lft_scc of the width
    // 28800, top_scc of the height 16200. The columns not named here stay unset and are exported
    // as empty fields.
    Insert("kvr_cnt", {{"cnt_index", 1},
                       {"titel", "A"},
                       {"date", QDate(2007, 9, 1)},
                       {"category", "B"},
                       {"hrz_err", HrzErr},
                       {"vtc_err", VtcErr},
                       {"min_duo", MinDuo},
                       {"nbr_ign", NbrIgn},
                       {"hgh_err", HghErr},
                       {"xxx_obs", int(XxxObsCnt)},
                       {"zzz_obs", int(ZzzObsCnt)},
                       {"yyy_obs", int(YyyObsCnt)},
                       {"wdt_foc", float(WdtFocCnt) / (1920 * 15)},
                       {"lft_scc", float(LftSccCnt) / (1920 * 15)},
                       {"top_scc", float(TopSccCnt) / (1080 * 15)}});
    const QByteArray file = Exported(1, "01092007.CNT");
    // The size moves with each text that is written. Title and category both stand in the file
    // twice, so a title of two letters would give 998 bytes.
    EXPECT_EQ(file.size(), 996);
    EXPECT_TRUE(RedCntHeader(drive_->onA("01092007.CNT")).has_value());
}

// Runs each case on a fresh drive and database, then checks the question, the message, the ink at
// the time of the message, the file left on the drive and the hover code. A refusal or failure
// must leave an older file byte for byte as it was.
TEST_F(ContestFile, ExportOutcomes) {
    struct rlimit saved {};
    // The original limit is kept so that it can be put back after each export. The cases that
    // imitate a full disk lower it for the whole process.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const QByteArray old = "an older contest of the same date";
    struct Case {
        const char* name;
        bool german;
        // Runs after contest 3 and competitor 104 are stored and before the export. It may be null
        // when a case needs no further preparation.
        std::function<void(DriveHome&)> prepare;
        const char* answer;
        const char* question;  // "" none
        const char* message;   // "" none; "*" the database's own text
        bool written;          // the new file, else the old one (or none) stays
    };
    const auto withOld = [old](DriveHome& d) { test::writeBytes(d.onA("14052005.CNT"), old); };
    const Case cases[] = {
        {"a new file", false, nullptr, "-", "", "", true},
        {"no disk in drive A", false,
         [](DriveHome& d) { qputenv("KVR_DRIVE_A", QFile::encodeName(d.onA("gone"))); },
         "-", "", "- In FloppyDrive A is no Disk available -", false},
        {"no disk, German", true,
         [](DriveHome& d) { qputenv("KVR_DRIVE_A", QFile::encodeName(d.onA("gone"))); },
         "-", "", "- Das Laufwerk A: wartet auf eine Diskette -", false},
        {"a write-protected disk", false, [](DriveHome&) { qputenv("KVR_DRIVE_A", "/proc"); },
         "-", "", "- Disk in FloppyDrive A: is WriteProtected -", false},
        {"a write-protected disk, German", true,
         [](DriveHome&) { qputenv("KVR_DRIVE_A", "/proc"); }, "-", "",
         "- Die Diskette im Laufwerk A: ist SCHREIBGESCHÜTZT!", false},
        {"the same date, declined", false, withOld, "-",
         "On Disk A already stored KVR-ContestData with the same Date - Overwrite?", "", false},
        {"the same date, replaced", true, withOld, "+",
         "Auf der Diskette existiert bereits ein KVR-DatenFile für das selbe WettbewerbsDatum. "
         "Soll die Datei überschrieben werden?",
         "", true},
        {"a full disk", false,
         [&](DriveHome& d) {
             // The old file is written before the limit drops. It must survive the failed export
             // even though the overwrite was accepted.
             withOld(d);
             struct rlimit small = saved;
             // Only the soft limit changes, so the process may raise it again without special
             // rights. Even the smallest contest takes 996 bytes, so a limit of 500 stops the
             // export partway.
             small.rlim_cur = 500;
             setrlimit(RLIMIT_FSIZE, &small);
         },
         "+", "On Disk A already stored KVR-ContestData with the same Date - Overwrite?",
         "ExportFile could not be finished - may be there is not enough DiskSpace.", false},
        {"a full disk, German", true,
         [&](DriveHome&) {
             // There is no older file here, so no question comes, and the cut-off export must
             // leave nothing on the drive.
             struct rlimit small = saved;
             small.rlim_cur = 500;
             setrlimit(RLIMIT_FSIZE, &small);
         },
         "-", "",
         "Die ExportDatei konnte nicht vollendet werden. Vermutlich ist die Diskette voll.",
         false},
        {"a name with a line break", false,
         [](DriveHome&) { Competitor(3, 9, "Two\r\nLines"); }, "-", "",
         "- ExportFile not written: kvr_cmp.name holds a line break, Chr(15) or '. -", false},
        {"a type with a line feed, German", true,
         [](DriveHome&) {
             TempDatabase::insert("kvr_stc", {{"cnt_index", 3}, {"stc_index", 2},
                                              {"stc_typ", "Th\neo"}});
         },
         "-", "",
         "- ExportDatei nicht geschrieben: kvr_stc.stc_typ enthält Zeilenumbruch, Chr(15) "
         "oder '. -",
         false},
        {"a status with Chr(15)", false,
         [](DriveHome&) { Flight(3, 104, 2, "O\x0F", 1); }, "-", "",
         "- ExportFile not written: kvr_fly.sts holds a line break, Chr(15) or '. -", false},
        {"a jury with '.", false,
         [](DriveHome&) {
             ObjDbs->Execute("UPDATE kvr_cnt SET jury = ? WHERE cnt_index = 3", {"O'.Hara"});
         },
         "+", "", "- ExportFile not written: kvr_cnt.jury holds a line break, Chr(15) or '. -",
         false},
        {"a table that is gone", false, [](DriveHome&) { ObjDbs->DropTable("kvr_clc"); }, "-",
         "", "*", false},
    };
    // The panel's ink when a message comes: red once "Exporting ContestData ..." is written.
    std::vector<bool> redAtMessage;
    // Wraps the present message handler: the new one samples the panel while the message is coming
    // up, then calls the old one, which the lambda copied before it was replaced. After the export
    // the panel may already show something else.
    KitCalls().showMessage = [&, shown = KitCalls().showMessage] {
        redAtMessage.push_back(win_.PanelHas(colour::Red));
        shown();
    };
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the export can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A dropped table or a file from the case before must not reach the next one. The
        // recorder, the hover codes and the ink list outlive SetUp and are cleared separately
        // below.
        TearDown();
        SetUp();
        rec_.messages.clear();
        rec_.questions.clear();
        win_.codes.clear();
        redAtMessage.clear();
        // Has to follow SetUp, which sets the language back to English.
        LngKvr = c.german ? QStringLiteral("GER") : QStringLiteral("ENG");
        Contest(3, "Spring Cup", "S6A", QDate(2005, 5, 14));
        Competitor(3, 104, "Mira Holt", "POL");
        if (c.prepare) c.prepare(*drive_);
        // Looked up after the preparation and before the export. It decides whether an unwritten
        // export must leave the old bytes or no file.
        const bool oldThere = QFileInfo::exists(drive_->onA("14052005.CNT"));
        answer_ = QString::fromLatin1(c.answer);
        Export(3);
        // Put back before the checks, so that the limit affects nothing but the export.
        setrlimit(RLIMIT_FSIZE, &saved);

        EXPECT_EQ(rec_.questions,
                  *c.question ? QStringList{QString::fromUtf8(c.question)} : QStringList());
        // The database's wording is not fixed here. It is enough that exactly one message came and
        // that it is not one of the export's own English texts about the file.
        if (QByteArray(c.message) == "*") {
            ASSERT_EQ(rec_.messages.size(), 1);
            EXPECT_FALSE(rec_.messages[0].contains("ExportFile"));
        } else {
            EXPECT_EQ(rec_.messages,
                      *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        }
        // Only the probe of drive A: comes before the progress text.
        if (!rec_.messages.isEmpty()) {
            // The list must hold exactly one entry, so this also fails if a second message
            // appears. A missing disk is recognised by its English or German wording and expects
            // no red. Other refusals, the write-protected disk among them, expect red.
            EXPECT_EQ(redAtMessage,
                      std::vector<bool>{!rec_.messages[0].contains("Disk available") &&
                                        !rec_.messages[0].contains("wartet")});
        }
        const QByteArray now = test::readBytes(drive_->onA("14052005.CNT"));
        if (c.written) {
            EXPECT_TRUE(now.startsWith("[KVR-CONTEST-DATA]\r\n")) << now.constData();
            EXPECT_TRUE(win_.PanelHas(colour::Blue));
        } else {
            EXPECT_EQ(now, oldThere ? old : QByteArray());
            // Back at rest: the hover code 0, after a question declined too.
            EXPECT_EQ(win_.codes, std::vector<int>{0});
        }
        // Never a temporary file left beside it.
        EXPECT_LE(drive_->filesOnA().size(), 1);
    }
    std::signal(SIGXFSZ, oldHandler);
}

// Index 0 stands for no selection. Contest 3 exists, so the silence comes from the 0 and not from
// an empty list.
TEST_F(ContestFile, WithoutASelectedLineTheExportOnlyBeeps) {
    Contest(3, "Spring Cup", "S6A", QDate(2005, 5, 14));
    const int beeps = ui::BeepCount();
    Export(0);
    EXPECT_EQ(ui::BeepCount(), beeps + 1);
    EXPECT_EQ(drive_->filesOnA(), QStringList());
    EXPECT_EQ(rec_.messages, QStringList());
    EXPECT_TRUE(win_.codes.empty());
}

TEST_F(ContestFile, RowKeysHaveSixDigitsAndSevenPastRow999999) {
    EXPECT_EQ(CntRowKey(1), "000001");
    EXPECT_EQ(CntRowKey(12), "000012");
    EXPECT_EQ(CntRowKey(999999), "999999");
    EXPECT_EQ(CntRowKey(1000000), "1000000");
    EXPECT_EQ(CntRowKey(1000001), "1000001");
    // A block of 1,000,001 rows reads back whole, in order.
    QByteArray body = "\nTABLE=kvr_clc\r\n";
    for (int k = 1; k <= 1000001; ++k)
        body += CntRowKey(k).toLatin1() + '=' + QByteArray::number(k) + "\r\n";
    const CntKeys keys(body);
    // Stops the test here if rows are missing, since the lines below index into the list. Indexes
    // start at 0, so row 999,999 is entry 999998.
    ASSERT_EQ(keys.Rows().size(), size_t(1000001));
    EXPECT_EQ(keys.Rows()[999998], "999999");
    EXPECT_EQ(keys.Rows()[999999], "1000000");
    EXPECT_EQ(keys.Rows()[1000000], "1000001");
    // A six-digit key never stands for a row past 999,999, nor a seven-digit one below.
    const CntKeys odd("\n000001=a\r\n0000002=b\r\n000002=c\r\n");
    ASSERT_EQ(odd.Rows().size(), size_t(2));
    EXPECT_EQ(odd.Rows()[1], "c");
}

TEST_F(ContestFile, ABlockPastRow999999KeepsCounting) {
    Contest(3, "Spring Cup", "S6A", QDate(2005, 5, 14));
    ObjDbs->BeginTrans();
    {
        db::RecordsetPtr rs = ObjDbs->OpenRecordset("kvr_msr", db::OpenMode::AppendOnly);
        // The last row has i = 1000000. That gives competitor 1000000 / 3000 + 1 = 334, flight 2,
        // station 1 and angle 1000000 % 7 = 1, the values looked for at the end of the test.
        for (int i = 0; i < 1000001; ++i) {
            rs->AddNew();
            rs->SetField("cnt_index", 3);
            rs->SetField("cmp_index", i / 3000 + 1);
            rs->SetField("fly_index", i % 3 + 1);
            rs->SetField("stc_index", i % 20 + 1);
            rs->SetField("hrz_angle", Value(float(i % 7)));
            rs->Update();
        }
    }
    ObjDbs->CommitTrans();
    const QByteArray file = Exported(3, "14052005.CNT");
    // The line feed in front ties each key to the start of a line. Otherwise 000001= would also be
    // found inside 1000001=.
    for (const char* key : {"\n000001=1", "\n999999=", "\n1000000=", "\n1000001=334"})
        EXPECT_TRUE(file.contains(key)) << key;
    EXPECT_FALSE(file.contains("\n0999999="));
    const QString path = drive_->onA("14052005.CNT");
    const CntReading r = RedCntFile(path, path);
    ASSERT_EQ(r.fault, CntFault::None) << r.message.toStdString();
    // Blocks follow the section order of the file and count from 0, so block 4 is the measures.
    // Value takes a row and a column, also from 0: column 0 is the competitor, 2 the station and 3
    // the horizontal angle.
    EXPECT_EQ(r.file->blocks[4].rows, 1000001);
    // The last row read back: competitor 334, station 1, reading 1.
    EXPECT_EQ(r.file->Value(r.file->blocks[4], 1000000, 0).toInt(), 334);
    EXPECT_EQ(r.file->Value(r.file->blocks[4], 1000000, 2).toInt(), 1);
    EXPECT_EQ(r.file->Value(r.file->blocks[4], 1000000, 3).toFloat(), float(1000000 % 7));
}

// ---- round trips ----------------------------------------------------------------------------

class RoundTrip : public ContestFile {
protected:
    // Exports contest cnt, reads the file back and stores it as contest `into` of a second
    // database; then compares every table as python3-dbfread reads both.
    void Compare(int cnt, const QString& name, int into, int* size = nullptr) {
        Export(cnt);
        ASSERT_EQ(rec_.messages, QStringList());
        const QString path = drive_->onA(name);
        CntReading r = RedCntFile(path, path);
        ASSERT_EQ(r.fault, CntFault::None) << r.message.toStdString();
        if (size) *size = int(r.file->size);
        // Noted before OpenOther points ObjDbs at the second database. The path is needed to read
        // the first one and to open it again at the end.
        const QString from = db_->path();
        QTemporaryDir other;
        OpenOther(other);
        // A free row of two tables: reused, every column overwritten.
        Competitor(0, 55, "Freed Row", "XYZ", 9, 9);
        Station(0, 9, 1, 1, 1);
        // A returned value would be an error, so an empty result means that the contest was
        // stored.
        ASSERT_FALSE(StoCntFile(*r.file, into, false).has_value());
        // Closes the database before the outside reader opens its table files.
        ObjDbs.reset();
        for (const char* t : kTables) {
            SCOPED_TRACE(t);
            const QStringList a = DbfreadRows(from, t, cnt),
                              b = DbfreadRows(other.path(), t, into);
            // Two empty lists would be equal and prove nothing, so the exported contest needs rows
            // in each table compared.
            EXPECT_FALSE(a.isEmpty());
            EXPECT_EQ(a, b);
        }
        // Both freed rows were taken.
        EXPECT_TRUE(DbfreadRows(other.path(), "kvr_cmp", 0).isEmpty());
        EXPECT_TRUE(DbfreadRows(other.path(), "kvr_stc", 0).isEmpty());
        ObjDbs = db::Database::Open(from);
    }
    // The seven empty tables in dir, open as the program's database.
    static void OpenOther(const QTemporaryDir& dir) {
        TempDatabase::MakeTables(dir.path());
        // From here on the row helpers and StoCntFile work on this second database, until ObjDbs
        // is set again.
        ObjDbs = db::Database::Open(dir.path());
    }
};

TEST_F(RoundTrip, IntoAnotherDatabaseTheTablesAreEqual) {
    FullContest(5);
    // A neighbour in the source database. Its rows would show up as a difference if the export
    // took them along.
    FullContest(6, "Other");
    Compare(5, "14052005.CNT", 1);
}

TEST_F(RoundTrip, ATitleThatNamesASectionComesBackWithItsStations) {
    // The title stands in the file before the real [STATIONS] section and differs from its heading
    // only in case. A search that takes the first match anywhere in the text would stop inside the
    // title.
    FullContest(2, "Cup [Stations]");
    Compare(2, "14052005.CNT", 7);
}

TEST_F(RoundTrip, ALargeFileReadSectionAfterSection) {
    FullContest(5);
    ObjDbs->BeginTrans();
    // Adds 800 competitors. A row such as the one for 200 takes 58 bytes with key, separators and
    // line end, so these rows alone come to about 46,400 bytes, past the 44,443 checked below.
    for (int c = 200; c < 1000; ++c)
        Competitor(5, c, "Competitor of a very large field", "GER", c, c);
    ObjDbs->CommitTrans();
    int size = 0;
    Compare(5, "14052005.CNT", 1, &size);
    EXPECT_GT(size, 44443);
}

TEST_F(RoundTrip, LeadingBlanksOfATitleAreLost) {
    Contest(2, "  Lead Cup", "S6A", QDate(2005, 5, 14));
    Export(2);
    ASSERT_EQ(rec_.messages, QStringList());
    const QString path = drive_->onA("14052005.CNT");
    // The blanks do reach the file, so it is on the way back in that they are lost, both in the
    // header title and in the stored row.
    EXPECT_TRUE(test::readBytes(path).contains("\r\nTTL=  Lead Cup\r\n"));
    CntReading r = RedCntFile(path, path);
    ASSERT_EQ(r.fault, CntFault::None) << r.message.toStdString();
    EXPECT_EQ(r.file->ttl, "Lead Cup");
    QTemporaryDir other;
    OpenOther(other);
    ASSERT_FALSE(StoCntFile(*r.file, 1, false).has_value());
    ObjDbs.reset();
    ASSERT_EQ(DbfreadRows(other.path(), "kvr_cnt", 1).size(), 1);
    EXPECT_TRUE(DbfreadRows(other.path(), "kvr_cnt", 1)[0].startsWith("Lead Cup|"));
}

// A file of exactly n bytes: the file of a contest with a note line added at its end.
QByteArray Padded(QByteArray file, int n) {
    // The 4 covers X= and the line end. A file of 20,000 bytes padded to 44,443 gets 24,439
    // letters, and 20,000 + 4 + 24,439 is the wanted size.
    const int room = n - int(file.size()) - 4;
    EXPECT_GE(room, 0);
    return file + "X=" + QByteArray(room, 'x') + "\r\n";
}

// 44,443 bytes is the largest file read as one text, and one byte more is read section after
// section. The same contest goes through both ways and must be stored alike. Then two swapped
// sections show where the ways differ.
TEST_F(RoundTrip, FilesOf44443And44444BytesReadAlike) {
    FullContest(5);
    ObjDbs->BeginTrans();
    for (int c = 200; c < 520; ++c) Competitor(5, c, "Competitor", "GER", c, c);
    ObjDbs->CommitTrans();
    const QByteArray file = Exported(5, "14052005.CNT");
    // Leaves room for the padding, which can only make a file longer.
    ASSERT_LT(file.size(), 44000);
    std::vector<QStringList> stored;
    for (const int n : {44443, 44444}) {
        SCOPED_TRACE(n);
        const QString path = drive_->onA(QStringLiteral("%1.CNT").arg(n));
        test::writeBytes(path, Padded(file, n));
        CntReading r = RedCntFile(path, path);
        ASSERT_EQ(r.fault, CntFault::None) << r.message.toStdString();
        EXPECT_EQ(r.file->size, n);
        QTemporaryDir other;
        OpenOther(other);
        ASSERT_FALSE(StoCntFile(*r.file, 1, false).has_value());
        ObjDbs.reset();
        QStringList all;
        for (const char* t : kTables) all += DbfreadRows(other.path(), t, 1);
        stored.push_back(all);
    }
    EXPECT_EQ(stored[0], stored[1]);
    // Rows over all tables together. The 322 are the 320 competitors added above and the two that
    // come with FullContest.
    EXPECT_EQ(stored[0].size(), 1 + 3 + 322 + 2 + 6 + 3);

    // Read as one text, a file may hold its sections in any order; read section after section
    // it must keep the written order.
    QByteArray swapped = file;
    // Each slice runs from its own heading to the next one, blank line included. Putting the
    // flights before the results therefore keeps the length, and the padding works as before.
    const qsizetype results = swapped.indexOf("[RESULTS]"), flights = swapped.indexOf("[FLIGHTS]"),
                    measures = swapped.indexOf("[MEASURES]");
    const QByteArray r = swapped.mid(results, flights - results),
                     f = swapped.mid(flights, measures - flights);
    swapped.replace(results, measures - results, f + r);
    for (const int n : {44443, 44444}) {
        SCOPED_TRACE(n);
        const QString path = drive_->onA(QStringLiteral("S%1.CNT").arg(n));
        test::writeBytes(path, Padded(swapped, n));
        // The second argument is the name used in messages, here different from the path that is
        // opened.
        CntReading read = RedCntFile(path, QStringLiteral("A:\\S.CNT"));
        if (n == 44443) {
            EXPECT_EQ(read.fault, CntFault::None) << read.message.toStdString();
        } else {
            // Looking for [RESULTS] first carries the reader past [FLIGHTS], which it then no
            // longer finds ahead of it.
            EXPECT_EQ(read.fault, CntFault::Damaged);
            EXPECT_EQ(read.message,
                      "- DataFile  A:\\S.CNT  is corrupt: Section  [FLIGHTS]  not found.");
        }
    }
}

}  // namespace
