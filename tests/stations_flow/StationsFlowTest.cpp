// The stations windows together, as an official meets them after a real start-up of Kvr_ad in a
// temporary home: the stations window, the station editor with its type list and check plan, the
// tolerances window, the message and question windows and the station sheet, on real table
// files, driven by real keys and clicks. The recalculation is the real one, reached through the
// stations subsystem's slot.
#include "common/ContestRows.h"
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/TestUtil.h"
#include "common/ModalSteps.h"
#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/KvrAsk.h"
#include "core/KvrStp.h"
#include "core/WorkWindows.h"
#include "kvrad/KvrAd.h"
#include "kvrad/KvrCtr.h"
#include "kvrad/KvrLod.h"
#include "kvrad/KvrScr.h"
#include "results/CompetitorArrays.h"
#include "stations/StationArrays.h"
#include "stations/StationsSlots.h"
#include "stations/StcCtr.h"
#include "stations/StcEdt.h"
#include "stations/StcErr.h"
#include "stations/StcLok.h"
#include "stations/StcLst.h"

#include "platform/ui/Keys.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (const QString& s : l) *os << " \"" << s.toStdString() << '"';
    *os << " }";
}

using namespace kvr;
using namespace kvr::uitest;
namespace key = kvr::ui::key;

namespace {

constexpr int Contest = 7;

using test::Modals;
using test::PrintTo;

int Rows(const QString& sql) {
    db::RecordsetPtr r = ObjDbs->OpenRecordset(sql, db::OpenMode::ReadOnly);
    int n = 0;
    for (; !r->Eof(); r->MoveNext()) ++n;
    return n;
}

db::Value One(const QString& sql) {
    db::RecordsetPtr r = ObjDbs->OpenRecordset(sql, db::OpenMode::ReadOnly);
    return r->Eof() ? db::Value() : r->Field(0);
}

// Field k of a list line (closed by the character with code k).
QString Field(const QString& line, int k) { return StcLineField(line, k); }

class StationsFlow : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        messages_.clear();
        questions_.clear();
        recalcs_.clear();
        InstallKvrAdServices();
        // The real message and question windows, each text written down on its way.
        KitSlots& kit = KitCalls();
        kit.showMessage = [this] {
            messages_ << TxtMsg;
            ShowKvrStp();
        };
        kit.askQuestion = [this] {
            questions_ << TxtAsk;
            ShowKvrAsk();
        };
        // The recalculation start-up installed, noting whether the editor or the tolerances
        // window was still up when it began.
        StationsCalls().cntClcFlights = [this, installed = StationsCalls().cntClcFlights] {
            recalcs_ << ((STC_EDT().IsLoaded() || STC_ERR().IsLoaded())
                             ? QStringLiteral("window open")
                             : QStringLiteral("window closed"));
            installed();
        };
        ui::SetCursorPos(400, 300);
        test::SteppingClock(0.01);
        ui::SetNowSource([] { return QDateTime(QDate(2005, 5, 14), QTime(9, 5)); });
        test::ThrowOnProgramEnd();
    }
    void TearDown() override {
        // No set-up warning on the way out.
        BsyCtr = 1;
        for (ui::Form* f : {static_cast<ui::Form*>(&STC_CTR()), static_cast<ui::Form*>(&KVR_CTR()),
                            static_cast<ui::Form*>(&KVR_SCR()), static_cast<ui::Form*>(&KVR_LOD())})
            if (f->IsLoaded()) f->Unload();
        BsyCtr = 0;
        Settle();
    }

    // Contest 7 of 1 May 2005 with four stations 100 m out around the launch point (type "T"),
    // a free station row, a station of contest 3 with another instrument, two competitors and
    // competitor 1's first flight: every station aimed at 300 m straight above the launch
    // point, stored with a stale altitude of 1 m.
    static void FillContest() {
        test::TempDatabase::insert(
            QStringLiteral("kvr_cnt"),
            {{"cnt_index", Contest}, {"titel", "Spring Cup"}, {"location", "Field"},
             {"date", QDate(2005, 5, 1)}, {"category", "S6A"}, {"hrz_err", 3}, {"vtc_err", 4},
             {"min_duo", 2}, {"nbr_ign", 5}, {"hgh_err", 10}});
        test::InsertStations(Contest, 4, true);
        test::TempDatabase::insert(QStringLiteral("kvr_stc"),
                                   {{"cnt_index", 0}, {"stc_index", 3}, {"stc_typ", "Old"},
                                    {"hrz_rct", 90}, {"hrz_prc", 1.0f}, {"vtc_rct", 90},
                                    {"vtc_prc", 1.0f}, {"dst_lnc", 50}});
        test::TempDatabase::insert(QStringLiteral("kvr_stc"),
                                   {{"cnt_index", 3}, {"stc_index", 1}, {"stc_typ", "G5"},
                                    {"hrz_rct", 100}, {"hrz_prc", 0.5f}, {"vtc_rct", 100},
                                    {"vtc_prc", 0.5f}, {"lft_stc", 50.0f}, {"rgt_stc", -50.0f},
                                    {"vtc_lnc", 0.0f}, {"dst_lnc", 250}});
        test::InsertCompetitors(Contest, 2);
        for (int k = 1; k <= 4; ++k)
            test::TempDatabase::insert(QStringLiteral("kvr_msr"),
                                       {{"cnt_index", Contest}, {"cmp_index", 1},
                                        {"fly_index", 1}, {"stc_index", k},
                                        {"hrz_angle", 0.0f}, {"vtc_angle", 71.57f}});
        test::TempDatabase::insert(QStringLiteral("kvr_fly"),
                                   {{"cnt_index", Contest}, {"cmp_index", 1}, {"fly_index", 1},
                                    {"xxx", 0}, {"zzz", 0}, {"hgh", 1}, {"err", 0},
                                    {"sts", "OK"}});
    }

    // KVR.INI naming contest 7, the tables in <home>/DATA, then the real start-up; the stations
    // window is up once it is over.
    StcCtr& Start(const char* language = "ENG", const std::function<void()>& more = {}) {
        home_.WriteIni("ZOM_STP = 1000000\r\nIDX_CNT = 7 \r\nLNG_KVR = " +
                       QByteArray(language) + "\r\n");
        test::writeBytes(home_.file(QStringLiteral("KVR_INFO.GER")), "");
        test::TempDatabase::MakeTables(home_.file(QStringLiteral("DATA")), [&] {
            FillContest();
            if (more) more();
        });
        KVR_CTR().KvrCtrLodForm();
        Settle();
        EXPECT_EQ(IdxCnt, Contest);
        EXPECT_TRUE(IsWorkWindowOpen(wrk::Stations));
        EXPECT_TRUE(STC_CTR().Visible());
        EXPECT_EQ(messages_, QStringList());
        messages_.clear();
        return STC_CTR();
    }

    // Clicks row r of the stations list, which takes the keys from then on.
    void ClickRow(int r) {
        Click(STC_CTR().list.RecLstPct.Widget(), 600, MrgLst + (r - 1) * HghRec + 100);
        Settle();
    }
    // Whether row r of the stations list shows any ink (inside the selection frame's band).
    bool RowHasInk(int r) {
        const QImage img = STC_CTR().list.RecLstPct.PersistentImage();
        const double y = MrgLst + (r - 1) * HghRec;
        for (double x = 150; x <= 7290; x += 15)
            for (double yy = y + 15; yy <= y + 195; yy += 15)
                if (PixelAt(img, x, yy) != ui::Color(ColLst)) return true;
        return false;
    }
    // Gives field i of the editor the keyboard focus by a click and types text over it.
    static void TypeInto(FieldEditor& e, int i, const QString& text) {
        ui::TextBox& box = e.InpTxt[i];
        Click(box.Widget(), 30, 60);
        Settle();
        box.SetSelStart(0);
        box.SetSelLength(int(box.Text().size()));
        if (!box.Text().isEmpty()) Key(e, key::Delete);
        Type(e, text);
    }
    static QStringList Fields(FieldEditor& e, int from, int to) {
        QStringList f;
        for (int k = from; k <= to; ++k) f << e.Text(k);
        return f;
    }

    test::ProgramHome home_;
    QStringList messages_, questions_, recalcs_;
};

TEST_F(StationsFlow, AStationAddedThroughTheWindowTakesAnInstrumentFromTheTypeList) {
    StcCtr& w = Start();
    ASSERT_EQ(LstStcCtr.NbrRec, 4);
    const int rowsBefore = Rows(QStringLiteral("SELECT * FROM kvr_stc"));
    ClickRow(2);
    ASSERT_EQ(LstStcCtr.IdxSel, 2);

    QStringList filled, chosen;
    Modals m;
    m.Then(STC_EDT(),
           [&](ui::Form&) {
               StcEdt& e = STC_EDT();
               filled = Fields(e, 1, 6);
               // The type list: every stored instrument, free rows and other contests too.
               Key(e, key::F2);
               chosen = Fields(e, 2, 6);
               TypeInto(e, 7, "50");
               TypeInto(e, 8, "-50");
               TypeInto(e, 9, "0");
               TypeInto(e, 10, "250");
               Key(e, key::Return);
           })
        .Then(STC_LST(), [&](ui::Form& f) {
            QStringList types;
            for (int i = 1; i <= STC_LST().lst.NbrRec; ++i)
                types << Field(STC_LST().lst.TxtRec[i], 1);
            EXPECT_EQ(types, QStringList({"G5", "Old", "T"}));
            Key(f, key::Return);  // the first line, selected as the list opens
        });
    Key(w, key::Insert);
    Settle();
    EXPECT_TRUE(m.Done());
    EXPECT_EQ(m.closed, 0);
    EXPECT_FALSE(STC_EDT().IsLoaded());

    // A new station starts with the instrument of the selected one; the list put its own in.
    EXPECT_EQ(filled, QStringList({"05", "T", "90", "0.10", "90", "0.10"}));
    EXPECT_EQ(chosen, QStringList({"G5", "100", "0.50", "100", "0.50"}));
    EXPECT_EQ(messages_, QStringList());
    EXPECT_EQ(questions_, QStringList());

    // Stored in the free row, listed as the fifth and selected, and in the arrays.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM kvr_stc")), rowsBefore);
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM kvr_stc WHERE cnt_index = 0")), 0);
    const QString fifth =
        QStringLiteral("SELECT %1 FROM kvr_stc WHERE cnt_index = 7 AND stc_index = 5");
    EXPECT_EQ(One(fifth.arg("stc_typ")), db::Value("G5"));
    EXPECT_EQ(One(fifth.arg("dst_lnc")), db::Value(250));
    ASSERT_EQ(LstStcCtr.NbrRec, 5);
    EXPECT_EQ(LstStcCtr.IdxSel, 5);
    QStringList line;
    for (int k = 1; k <= 10; ++k) line << Field(LstStcCtr.TxtRec[5], k);
    EXPECT_EQ(line, QStringList({"05", "G5", "100", "0.50", "100", "0.50", "50.00", "-50.00",
                                 "0.00", "250.00"}));
    EXPECT_EQ(HrzRct[5], 100);
    EXPECT_EQ(DstLnc[5], 250);
    // The list scrolled for it: line 5 in the fourth row, the last row of the page empty.
    EXPECT_EQ(LstStcCtr.IdxTop, 1);
    EXPECT_TRUE(RowHasInk(4));
    EXPECT_FALSE(RowHasInk(5));
    EXPECT_TRUE(w.Enabled());
}

TEST_F(StationsFlow, ChangedReadingsAndTolerancesRecalculateTheFlightsOnceTheirWindowHasClosed) {
    StcCtr& w = Start();
    ASSERT_EQ(LstCmpCtr.NbrRec, 2);
    auto altitude = [] {
        return One(QStringLiteral("SELECT hgh FROM kvr_fly WHERE cnt_index = 7 AND cmp_index = 1 "
                                  "AND fly_index = 1"));
    };
    auto pairs = [] {
        return Rows(QStringLiteral("SELECT * FROM kvr_clc WHERE cnt_index = 7 AND cmp_index = 1 "
                                   "AND fly_index = 1"));
    };
    ASSERT_EQ(altitude(), db::Value(1));
    ASSERT_EQ(pairs(), 0);

    // Station 2 moves 10 m out: the question, then the whole contest once the editor is gone.
    ClickRow(2);
    QStringList shown;
    Modals m;
    m.Then(STC_EDT(),
           [&](ui::Form&) {
               StcEdt& e = STC_EDT();
               shown = Fields(e, 1, 10);
               TypeInto(e, 10, "110");
               Key(e, key::Return);
           })
        .Answer(true);
    Key(w, key::Return);
    Settle();
    EXPECT_TRUE(m.Done());
    EXPECT_EQ(m.closed, 0);
    EXPECT_EQ(shown, QStringList({"02", "T", "90", "0.10", "90", "0.10", "45.00", "-45.00",
                                  "0.00", "100.00"}));
    EXPECT_EQ(questions_,
              QStringList("For current Contest I already calculated MeasureRelults. After "
                          "changing StationData I must repeat all Calculations! Proceed anyway?"));
    EXPECT_EQ(recalcs_, QStringList("window closed"));
    EXPECT_EQ(
        One(QStringLiteral("SELECT dst_lnc FROM kvr_stc WHERE cnt_index = 7 AND stc_index = 2")),
        db::Value(110));
    EXPECT_EQ(DstLnc[2], 110);
    EXPECT_EQ(Field(LstStcCtr.TxtRec[2], 10), "110.00");
    // The flight computed again from its readings with the new station: its pairs stored, its
    // altitude in the competitor's line and result.
    const db::Value hgh = altitude();
    EXPECT_NEAR(double(hgh.toInt()), 300, 15) << "stale: 1";
    EXPECT_EQ(pairs(), 6);
    EXPECT_EQ(Field(LstCmpCtr.TxtRec[1], 4), hgh.toString());
    EXPECT_TRUE(w.Enabled());
    EXPECT_TRUE(KVR_CTR().Enabled());

    // New tolerances: stored, and the flights computed again with them.
    ObjDbs->Execute(QStringLiteral("UPDATE kvr_fly SET hgh = 1 WHERE cnt_index = 7"));
    questions_.clear();
    QStringList tolerances;
    m.Then(STC_ERR(),
          [&](ui::Form&) {
              StcErr& e = STC_ERR();
              tolerances = Fields(e, 1, 5);
              TypeInto(e, 1, "5");
              TypeInto(e, 5, "20");
              Key(e, key::Return);
          })
        .Answer(true);
    Key(w, key::F5);
    Settle();
    EXPECT_TRUE(m.Done());
    EXPECT_EQ(m.closed, 0);
    EXPECT_EQ(tolerances, QStringList({"3", "4", "2", "5", "10"}));
    ASSERT_EQ(questions_.size(), 1);
    EXPECT_TRUE(questions_[0].startsWith("For current Contest I already calculated "
                                         "MeasureRelults. Changes in ErrorDefinitions"))
        << questions_[0].toStdString();
    EXPECT_EQ(recalcs_, QStringList({"window closed", "window closed"}));
    EXPECT_EQ(HrzErr, 5);
    EXPECT_EQ(HghErr, 20);
    EXPECT_EQ(One(QStringLiteral("SELECT hrz_err FROM kvr_cnt WHERE cnt_index = 7")), db::Value(5));
    EXPECT_EQ(One(QStringLiteral("SELECT hgh_err FROM kvr_cnt WHERE cnt_index = 7")),
              db::Value(20));
    EXPECT_EQ(altitude(), hgh);
    EXPECT_TRUE(w.Enabled());
}

TEST_F(StationsFlow, TheCheckPlanShowsTheTypedReadingAndPutsTheStationsBack) {
    StcCtr& w = Start();
    struct Arrays {
        StcArray<int16_t> hrzRct, vtcRct;
        StcArray<float> lft, rgt, vtc;
        StcArray<int32_t> dst;
        StcArray<double> azm, x, z, y;
        QString nea, dbt;
        int nbrRec;
        // Element 0 of the stored values is the editor's save slot: left out.
        static Arrays Take() {
            Arrays a{HrzRct, VtcRct, LftStc, RgtStc, VtcLnc, DstLnc, AzmStc,
                     XxxStc, ZzzStc, YyyStc, NeaStc, DbtStc, LstStcCtr.NbrRec};
            a.hrzRct[0] = a.vtcRct[0] = 0;
            a.lft[0] = a.rgt[0] = a.vtc[0] = 0;
            a.dst[0] = 0;
            return a;
        }
        bool operator==(const Arrays&) const = default;
    };
    const Arrays before = Arrays::Take();
    ASSERT_TRUE(before.dbt.isEmpty());
    const QString file =
        QDir(home_.file(QStringLiteral("DATA"))).filePath(QStringLiteral("KVR_STC.DBF"));
    const QByteArray table = test::readBytes(file);
    ASSERT_FALSE(table.isEmpty());

    ClickRow(3);
    float shownLeft = 0;
    QString shownDoubtful, field7;
    bool restored = false;
    Modals m;
    m.Then(STC_EDT(),
           [&](ui::Form&) {
               StcEdt& e = STC_EDT();
               TypeInto(e, 7, "20");
               Key(e, key::F4);
               // Back in the editor: the stations as they were, the typed text kept.
               restored = Arrays::Take() == before;
               field7 = e.Text(7);
               Key(e, key::Escape);
           })
        .Then(STC_LOK(), [&](ui::Form& f) {
            // The set-up check warns about the typed reading as the plan first paints; the
            // warning is closed above the plan.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !messages_.isEmpty() && !KVR_STP().IsLoaded(); }));
            shownLeft = LftStc[3];
            shownDoubtful = DbtStc;
            Key(f, key::Escape);
        });
    Key(w, key::Return);
    Settle();
    EXPECT_TRUE(m.Done());
    EXPECT_EQ(shownLeft, 20.0f);
    EXPECT_FALSE(shownDoubtful.isEmpty());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("DirectionAngles")) << messages_[0].toStdString();
    EXPECT_TRUE(restored);
    EXPECT_EQ(field7, "20.00");
    // Closed without storing: nothing written, nothing asked.
    EXPECT_FALSE(STC_EDT().IsLoaded());
    EXPECT_TRUE(Arrays::Take() == before);
    EXPECT_EQ(test::readBytes(file), table);
    EXPECT_EQ(questions_, QStringList());
    EXPECT_EQ(recalcs_, QStringList());
    EXPECT_EQ(Field(LstStcCtr.TxtRec[3], 7), "45.00");
}

TEST_F(StationsFlow, RemovingAStationWithReadingsAsksTwiceAndEmptiesTheContestsResults) {
    // The stations told apart by their vertical reading: station i reads i degrees.
    StcCtr& w = Start("ENG", [] {
        for (int i = 1; i <= 4; ++i)
            ObjDbs->Execute(QStringLiteral("UPDATE kvr_stc SET vtc_lnc = %1 WHERE cnt_index = 7 "
                                           "AND stc_index = %1")
                                .arg(i));
    });
    ASSERT_EQ(LstStcCtr.NbrRec, 4);
    ASSERT_EQ(StsCmp(1, 1), "OK");
    ClickRow(2);
    Modals m;
    m.Answer(true).Answer(true);
    Key(w, key::Delete);
    Settle();
    EXPECT_TRUE(m.Done());
    EXPECT_EQ(m.closed, 0);
    EXPECT_EQ(questions_,
              QStringList({"Are You shure that You want to Remove MeasuringStation 02?",
                           "For this MeasuringStation are already stored MeasureData. Removing "
                           "the Station is equal to remove all MeasureData and all Calculations "
                           "in current Contest! Remove anyway?"}));
    EXPECT_EQ(messages_, QStringList());

    // The table renumbered, the readings, pairs and flights freed, the results emptied.
    QStringList stations;
    {
        db::RecordsetPtr r = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT stc_index, vtc_lnc FROM kvr_stc WHERE cnt_index = 7 ORDER BY "
                           "stc_index"),
            db::OpenMode::ReadOnly);
        for (; !r->Eof(); r->MoveNext())
            stations << r->Field(0).toString() + ":" + r->Field(1).toString();
    }
    EXPECT_EQ(stations, QStringList({"1:1", "2:3", "3:4"}));
    for (const char* t : {"kvr_msr", "kvr_clc", "kvr_fly"})
        EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM %1 WHERE cnt_index = 7").arg(t)), 0) << t;
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM kvr_cmp WHERE cnt_index = 7 AND (result IS NOT "
                                  "NULL OR place IS NOT NULL)")),
              0);

    // In memory: the stations moved up, the competitors without flights and results.
    ASSERT_EQ(LstStcCtr.NbrRec, 3);
    EXPECT_EQ(LstStcCtr.IdxSel, 2);
    EXPECT_EQ(Field(LstStcCtr.TxtRec[2], 1), "02");
    EXPECT_EQ(Field(LstStcCtr.TxtRec[2], 9), "3.00");
    EXPECT_EQ(VtcLnc[2], 3.0f);
    EXPECT_EQ(VtcLnc[3], 4.0f);
    ASSERT_EQ(LstCmpCtr.NbrRec, 2);
    for (int j = 1; j <= 2; ++j) {
        EXPECT_EQ(Field(LstCmpCtr.TxtRec[j], 1), QStringLiteral("%1").arg(j, 3, 10, QChar('0')));
        for (int k = 4; k <= 14; ++k) EXPECT_EQ(Field(LstCmpCtr.TxtRec[j], k), "") << j << " " << k;
    }
    EXPECT_EQ(StsCmp(1, 1), "");
    EXPECT_EQ(ResCmp(1), 0);
    EXPECT_TRUE(RowHasInk(3));
    EXPECT_FALSE(RowHasInk(4));
    EXPECT_TRUE(w.icons.WrkCtrPct.Enabled());
}

TEST_F(StationsFlow, TheStationSheetPrintsFromTheWindowAndFromTheBar) {
    struct Case {
        const char* language;
        QStringList texts;
    };
    const Case cases[] = {
        {"ENG",
         {"Spring Cup", "Field, 01.05.2005", "Horizontal Rectangle", "90 °", "0.10 °",
          "45.00 °", "-45.00 °", "100.00 m", "-100.00 m", "0.00 m", "Launching Position",
          "Kvr_ad - StationData - 14.05.2005 09:05"}},
        {"GER",
         {"Spring Cup", "Field, 01.05.2005", "Horizontaler rechter Winkel", "90 °", "0,10 °",
          "-45,00 °", "100,00 m", "-100,00 m", "Launching Position",
          "Kvr_ad - StationsDaten - 14.05.2005 09:05"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        TearDown();
        SetUp();
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("sheet.pdf"));
        const PrintTo to(pdf);
        StcCtr& w = Start(c.language);
        Modals m;
        Key(w, 'P', ui::kCtrlMask);
        Settle();
        EXPECT_EQ(messages_, QStringList());
        EXPECT_EQ(w.icons.WrkCtrImg[45].Top(), 0);
        EXPECT_TRUE(w.Enabled());
        QByteArray text;
        ASSERT_EQ(test::runProgram(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &text),
                  0);
        const QString page = QString::fromUtf8(text);
        for (const QString& t : c.texts) EXPECT_TRUE(page.contains(t)) << t.toStdString();
        // Co-ordinates a hair below nought print as nought.
        EXPECT_FALSE(page.contains("-0.01") || page.contains("-0,01"));
        EXPECT_EQ(page.count(QLatin1Char('\f')), 1) << "one page";

        // The bar's print command prints the sheet too, then the result list (its singles and
        // its empty team table).
        KvrCtr& bar = KVR_CTR();
        Move(bar.CtrImg[46].Widget(), 240, 180);
        Click(bar.CtrImg[46].Widget(), 240, 180);
        Settle();
        EXPECT_TRUE(m.Done());
        EXPECT_EQ(messages_, QStringList());
        ASSERT_EQ(test::runProgram(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &text),
                  0);
        const QString pages = QString::fromUtf8(text);
        EXPECT_EQ(pages.count(QLatin1Char('\f')), 4);
        EXPECT_EQ(pages.count(c.texts.last()), 2);
    }
}

}  // namespace
