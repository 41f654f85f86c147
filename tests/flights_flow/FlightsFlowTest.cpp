// The flights, calculations and results windows together, as an official meets them after a real
// start-up of Kvr_ad in a temporary home: readings typed in the flights window by real keys, the
// pairs in the calculations window, the result and place in the results window, the plan view
// and the removal of a flight, on real table files.
#include "common/ContestRows.h"
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/TestUtil.h"
#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/KvrAsk.h"
#include "core/KvrStp.h"
#include "core/WorkWindows.h"
#include "flights/ClcCtr.h"
#include "flights/FlightReadings.h"
#include "flights/MsrCtr.h"
#include "flights/FlightsSlots.h"
#include "flights/MsrShw.h"
#include "flights/Recalc.h"
#include "kvrad/KvrAd.h"
#include "kvrad/KvrCtr.h"
#include "kvrad/KvrLod.h"
#include "kvrad/KvrScr.h"
#include "results/CmpCtr.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"
#include "stations/StationArrays.h"
#include "stations/StcCtr.h"

#include "platform/ui/Keys.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QApplication>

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

int Count(const char* table, int cmp, int fly) {
    auto r = ObjDbs->OpenRecordset(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE cnt_index = %2 AND cmp_index = %3 AND "
                       "fly_index = %4")
            .arg(QLatin1String(table))
            .arg(Contest)
            .arg(cmp)
            .arg(fly),
        db::OpenMode::ReadOnly);
    return int(r->Field(0).toInt());
}

// Rows of a flight in use: readings, flight row, pair rows.
QString Live(int cmp, int fly) {
    return QStringLiteral("(%1, %2, %3)")
        .arg(Count("kvr_msr", cmp, fly))
        .arg(Count("kvr_fly", cmp, fly))
        .arg(Count("kvr_clc", cmp, fly));
}

db::Value One(const QString& sql) {
    db::RecordsetPtr r = ObjDbs->OpenRecordset(sql, db::OpenMode::ReadOnly);
    return r->Eof() ? db::Value() : r->Field(0);
}

// Result and place of competitor `cmp` as stored.
QString Stored(int cmp) {
    auto r = ObjDbs->OpenRecordset(
        QStringLiteral("SELECT result, place FROM kvr_cmp WHERE cnt_index = %1 AND cmp_index = %2")
            .arg(Contest)
            .arg(cmp),
        db::OpenMode::ReadOnly);
    return r->Field(0).toString().trimmed() + "/" + r->Field(1).toString().trimmed();
}

// The first field of each pair line of the calculations window.
QStringList PairNames() {
    QStringList out;
    for (int i = 1; i <= LstClcCtr.NbrRec; ++i) out << LineField(LstClcCtr.TxtRec[i], 1);
    return out;
}

// The results window's lines with their array elements.
QStringList ResultsInMemory() {
    QStringList out;
    for (int i = 1; i <= LstCmpCtr.NbrRec; ++i) {
        QString s = LstCmpCtr.TxtRec[i];
        for (int f = 1; f <= 3; ++f)
            s += QStringLiteral(" | %1 %2 %3").arg(HghCmp(f, i)).arg(ErrCmp(f, i)).arg(StsCmp(f, i));
        s += QStringLiteral(" | %1 %2").arg(ResCmp(i)).arg(PlcCmp(i));
        out << s;
    }
    return out;
}

class FlightsFlow : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        messages_.clear();
        InstallKvrAdServices();
        KitSlots& kit = KitCalls();
        kit.showMessage = [this] {
            messages_ << TxtMsg;
            ShowKvrStp();
        };
        kit.askQuestion = [this] {
            messages_ << TxtAsk;
            ShowKvrAsk();
        };
        ui::SetCursorPos(400, 300);
        test::SteppingClock(0.01);
        ui::SetNowSource([] { return QDateTime(QDate(2005, 5, 14), QTime(9, 5)); });
        test::ThrowOnProgramEnd();
        // A message or question nobody waits for is closed by Esc (its text is written down);
        // any modal window still up after twenty seconds is unloaded, so that no test hangs.
        watch_.setInterval(5);
        QObject::connect(&watch_, &QTimer::timeout, [] {
            const auto& modal = ui::Host::Get().ModalForms();
            if (!modal.empty() && (modal.back() == &KVR_STP() || modal.back() == &KVR_ASK()))
                Key(*modal.back(), key::Escape);
        });
        watch_.start();
        guard_.setSingleShot(true);
        guard_.setInterval(20000);
        QObject::connect(&guard_, &QTimer::timeout, [] {
            const auto modal = ui::Host::Get().ModalForms();
            for (auto it = modal.rbegin(); it != modal.rend(); ++it) (*it)->Unload();
        });
        guard_.start();
    }
    void TearDown() override {
        watch_.stop();
        guard_.stop();
        BsyCtr = 1;
        for (ui::Form* f :
             {static_cast<ui::Form*>(&MSR_SHW()), static_cast<ui::Form*>(&CLC_CTR()),
              static_cast<ui::Form*>(&MSR_CTR()), static_cast<ui::Form*>(&CMP_CTR()),
              static_cast<ui::Form*>(&STC_CTR()), static_cast<ui::Form*>(&KVR_CTR()),
              static_cast<ui::Form*>(&KVR_SCR()), static_cast<ui::Form*>(&KVR_LOD())})
            if (f->IsLoaded()) f->Unload();
        BsyCtr = 0;
        Settle();
    }

    // Contest 7 with three stations and competitors 017 and 042; tolerances wide enough for
    // one pair to make a flight. 017 has readings of flight 1 (never calculated) and a computed
    // flight 3 of 250 m with one pair row: his result, first place.
    static void FillTables() {
        test::TempDatabase::insert(
            QStringLiteral("kvr_cnt"),
            {{"cnt_index", Contest}, {"titel", "Spring Cup"}, {"location", "Field"},
             {"date", QDate(2005, 5, 1)}, {"category", "S6A"}, {"hrz_err", 30}, {"vtc_err", 30},
             {"min_duo", 1}, {"nbr_ign", 5}, {"hgh_err", 50}});
        test::InsertStations(Contest, 3);
        for (int k : {17, 42})
            test::TempDatabase::insert(QStringLiteral("kvr_cmp"),
                                       {{"cnt_index", Contest}, {"cmp_index", k},
                                        {"name", k == 17 ? "Anna Berg" : "Bernd Kurz"},
                                        {"name_add", "GER"}, {"result", k == 17 ? 250 : 0},
                                        {"place", k == 17 ? 1 : 0}});
        for (int s = 1; s <= 3; ++s)
            test::TempDatabase::insert(QStringLiteral("kvr_msr"),
                                       {{"cnt_index", Contest}, {"cmp_index", 17},
                                        {"fly_index", 1}, {"stc_index", s},
                                        {"hrz_angle", 10.0f * s}, {"vtc_angle", 30.0f}});
        test::TempDatabase::insert(QStringLiteral("kvr_fly"),
                                   {{"cnt_index", Contest}, {"cmp_index", 17}, {"fly_index", 3},
                                    {"xxx", 3}, {"zzz", -4}, {"hgh", 250}, {"err", 2},
                                    {"sts", "OK"}});
        test::TempDatabase::insert(QStringLiteral("kvr_clc"),
                                   {{"cnt_index", Contest}, {"cmp_index", 17}, {"fly_index", 3},
                                    {"st1_index", 1}, {"st2_index", 2}, {"hgh", 250},
                                    {"hrz_err", 1}, {"vtc_err", 2}, {"sts", "OK"}});
    }

    // KVR.INI naming the contest, then the real start-up.
    void Start(const char* language = "ENG") {
        home_.WriteIni("ZOM_STP = 1000000\r\nIDX_CNT = 7 \r\nLNG_KVR = " + QByteArray(language) +
                       "\r\n");
        test::writeBytes(home_.file(QStringLiteral("KVR_INFO.GER")), "");
        test::TempDatabase::MakeTables(home_.file(QStringLiteral("DATA")), FillTables);
        KVR_CTR().KvrCtrLodForm();
        Settle();
        ASSERT_EQ(IdxCnt, Contest);
        ASSERT_EQ(LstCmpCtr.NbrRec, 2);
        ASSERT_EQ(LstStcCtr.NbrRec, 3);
        EXPECT_EQ(messages_, QStringList());
    }

    static void ClickIcon(int k) {
        ui::Image& icon = KVR_CTR().CtrImg[k];
        Move(icon.Widget(), 240, 180);
        Click(icon.Widget(), 240, 180);
        Settle();
    }
    // Closes work window k by Esc, as the official does.
    static void CloseByEsc(ui::Form& f) {
        f.SetFocus();
        Settle();
        Key(f, key::Escape);
        Settle();
    }
    // Both flight windows opened from the bar: first the flights, then the calculations window;
    // the flights window has the keys.
    void OpenBoth() {
        for (int k : {3, 4})
            if (IsWorkWindowOpen(k)) CloseByEsc(*WorkWindowForm(k));
        ASSERT_FALSE(MSR_CTR().IsLoaded());
        ASSERT_FALSE(CLC_CTR().IsLoaded());
        ClickIcon(3);
        ClickIcon(4);
        ASSERT_TRUE(MSR_CTR().IsLoaded() && MSR_CTR().Visible());
        ASSERT_TRUE(CLC_CTR().IsLoaded() && CLC_CTR().Visible());
        EXPECT_EQ(OpnWrk.left(4), QString("****"));
        MSR_CTR().SetFocus();
        Settle();
    }
    static void Press(ui::Form& f, int code, int shift = 0) {
        Key(f, code, shift);
        Settle();
    }
    static void TypeIn(const QString& text) {
        Type(MSR_CTR(), text);
        Settle();

    }
    // Clicks row r of the results list on the name.
    static void ClickResultsRow(int r) {
        Click(CMP_CTR().list.RecLstPct.Widget(), 1000, MrgLst + (r - 1) * HghRec + 100);
        Settle();
    }
    // The results window's lines are what loading the contest from the tables gives.
    static void ExpectResultsAsStored() {
        const int sel = LstCmpCtr.IdxSel, top = LstCmpCtr.IdxTop, fly = IdxFly;
        const QStringList memory = ResultsInMemory();
        CmpCtrLodList();
        EXPECT_EQ(memory, ResultsInMemory());
        LstCmpCtr.IdxSel = sel;
        LstCmpCtr.IdxTop = top;
        IdxFly = fly;
    }
    // Runs `act`; the plan view that it opens is looked at by `look` and closed by Esc.
    static bool WithPlanView(const std::function<void()>& act,
                             const std::function<void()>& look = {}) {
        bool shown = false;
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            MsrShw& plan = MSR_SHW();
            if (!plan.IsLoaded() || !plan.Visible()) return;
            shown = true;
            closer.stop();
            if (look) look();
            Key(plan, key::Escape);
        });
        closer.start();
        act();
        closer.stop();
        return shown;
    }

    test::ProgramHome home_;
    QStringList messages_;
    QTimer watch_, guard_;
};

TEST_F(FlightsFlow, StartUpOpensBothWindowsAndTheBarsIconsOpenThemAgain) {
    Start();
    // Three stations and competitors: the start-up opens both over competitor 017, flight 1.
    EXPECT_EQ(OpnWrk.left(4), QString("****"));
    EXPECT_EQ(LstCmpCtr.IdxSel, 1);
    EXPECT_EQ(IdxFly, 1);
    EXPECT_EQ(LstMsrCtr.NbrRec, 3);
    EXPECT_EQ(LineField(LstMsrCtr.TxtRec[3], 2), "30.00") << "the stored readings";
    EXPECT_EQ(LstClcCtr.NbrRec, 0) << "readings without pairs";
    KvrCtr& bar = KVR_CTR();
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(bar.CtrImg[k].Top(), bar.CtrImg[1].Top()) << k;

    // Closed by Esc: each icon released, position 4 blank; the other window stays.
    CloseByEsc(CLC_CTR());
    EXPECT_EQ(OpnWrk.left(4), QString("*** "));
    EXPECT_FALSE(CLC_CTR().IsLoaded());
    EXPECT_TRUE(MSR_CTR().IsLoaded());
    EXPECT_EQ(bar.CtrImg[4].Top(), 0);
    CloseByEsc(MSR_CTR());
    EXPECT_EQ(OpnWrk.left(4), QString("**  "));
    EXPECT_EQ(bar.CtrImg[3].Top(), 0);

    // The bar's icons open them again, pressed while they are open.
    OpenBoth();
    const int pressed = bar.CtrImg[3].Top();
    EXPECT_NE(pressed, 0);
    EXPECT_EQ(bar.CtrImg[4].Top(), pressed);
    EXPECT_EQ(LstMsrCtr.NbrRec, 3);
    EXPECT_EQ(LineField(LstMsrCtr.TxtRec[3], 2), "30.00");

    // Pressed again while open: the same windows, still open, nothing reloaded over a typed
    // value, no message.
    TypeIn(" 12.5");
    ClickIcon(3);
    ClickIcon(4);
    EXPECT_TRUE(MSR_CTR().IsLoaded() && MSR_CTR().Visible());
    EXPECT_TRUE(CLC_CTR().IsLoaded() && CLC_CTR().Visible());
    EXPECT_EQ(OpnWrk.left(4), QString("****"));
    EXPECT_EQ(bar.CtrImg[3].Top(), pressed);
    EXPECT_EQ(bar.CtrImg[4].Top(), pressed);
    EXPECT_EQ(messages_, QStringList());
    // The typed value is neither lost nor hidden: still in the editor or stored.
    const double stored = One("SELECT hrz_angle FROM kvr_msr WHERE cnt_index = 7 AND "
                              "cmp_index = 17 AND fly_index = 1 AND stc_index = 1").toDouble();
    EXPECT_TRUE(MSR_CTR().ValInpTxt.Text().trimmed() == "12.5" || stored == 12.5)
        << MSR_CTR().ValInpTxt.Text().toStdString() << " / " << stored;
}

TEST_F(FlightsFlow, ReadingsTypedByKeysMakeAFlightSeenInTheOtherWindowsAndItsRemovalFreesIt) {
    Start();
    OpenBoth();
    MsrCtr& m = MSR_CTR();
    // Competitor 042, flight 2: the results window's line 2, by the flights window's keys.
    Press(m, key::PageDown);
    Press(m, '2', ui::kCtrlMask);
    ASSERT_EQ(LstCmpCtr.IdxSel, 2);
    ASSERT_EQ(IdxFly, 2);
    ASSERT_EQ(MsrCtr::StartNumber(), 42);
    EXPECT_EQ(LstClcCtr.NbrRec, 0);

    TypeIn("37.5");
    Press(m, key::Tab);
    TypeIn("29");
    Press(m, key::Tab);
    EXPECT_EQ(Live(42, 2), "(1, 0, 0)");
    TypeIn("310.25");
    Press(m, key::Tab);
    TypeIn("28");
    Press(m, key::Tab);
    ASSERT_EQ(Live(42, 2), "(2, 1, 3)");
    const int altitude = One("SELECT hgh FROM kvr_fly WHERE cnt_index = 7 AND cmp_index = 42 "
                             "AND fly_index = 2").toInt();
    ASSERT_GT(altitude, 0);
    const QString status = One("SELECT sts FROM kvr_fly WHERE cnt_index = 7 AND cmp_index = 42 "
                               "AND fly_index = 2").toString().trimmed();

    // The calculations window shows the stored pairs: 1 - 2 with the altitude.
    EXPECT_EQ(PairNames(), QStringList({"01 - 02", "01 - 03", "02 - 03"}));
    EXPECT_EQ(LineField(LstClcCtr.TxtRec[1], 2), QString::number(altitude));
    EXPECT_EQ(LineField(LstClcCtr.TxtRec[1], 5),
              One("SELECT sts FROM kvr_clc WHERE cnt_index = 7 AND cmp_index = 42 AND "
                  "fly_index = 2 AND st1_index = 1 AND st2_index = 2").toString().trimmed());
    // The results window: 042's second flight, result and first place, stored and shown.
    EXPECT_EQ(HghCmp(2, 2), altitude);
    EXPECT_EQ(StsCmp(2, 2), status);
    EXPECT_EQ(ResCmp(2), altitude);
    EXPECT_EQ(PlcCmp(2), 1);
    EXPECT_EQ(Stored(42), QStringLiteral("%1/1").arg(altitude));
    EXPECT_EQ(Stored(17), "250/2");
    EXPECT_EQ(PlcCmp(1), 2);
    ExpectResultsAsStored();

    // Competitor 017 has readings of flight 1 only; a click on his results line queued behind
    // Ctrl+Space arrives while the removal runs and frees nothing of his.
    QWidget* editor = m.ValInpTxt.Widget();
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(editor, new QKeyEvent(t, Qt::Key_Space, Qt::ControlModifier));
    QWidget* list = CMP_CTR().list.RecLstPct.Widget();
    const QPointF p = Px(1000, MrgLst + 100);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            list, new QMouseEvent(t, p, list->mapToGlobal(p), Qt::LeftButton,
                                  t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                  Qt::NoModifier));
    Settle();
    EXPECT_EQ(Live(42, 2), "(0, 0, 0)");
    EXPECT_EQ(Count("kvr_msr", 17, 1), 3);
    EXPECT_EQ(Count("kvr_msr", 0, 2), 0);
    EXPECT_EQ(Stored(42), "0/0");
    EXPECT_EQ(Stored(17), "250/1");
    EXPECT_EQ(PlcCmp(1), 1);
    // The freed flight in every window: no pair values, no result.
    EXPECT_EQ(IdxFly, 2);
    EXPECT_EQ(HghCmp(2, 2), 0);
    EXPECT_EQ(StsCmp(2, 2), "");
    EXPECT_EQ(LstClcCtr.NbrRec, 0);
    EXPECT_EQ(LstMsrCtr.NbrRec, 3);
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(LineField(LstMsrCtr.TxtRec[s], 2), "") << s;
        EXPECT_EQ(LineField(LstMsrCtr.TxtRec[s], 3), "") << s;
    }
    EXPECT_EQ(messages_, QStringList());
    EXPECT_FALSE(ObjDbs->InTransaction());
    ExpectResultsAsStored();
}

TEST_F(FlightsFlow, FlightAndCompetitorChangesInOneWindowAreFollowedByTheOthers) {
    Start();
    OpenBoth();
    MsrCtr& m = MSR_CTR();
    ClcCtr& c = CLC_CTR();
    const auto shownIn = [&] {
        return QStringLiteral("%1.%2 msr %3 clc %4 button %5 fly %6")
            .arg(LstCmpCtr.IdxSel)
            .arg(IdxFly)
            .arg(LineField(LstMsrCtr.TxtRec[1], 2))
            .arg(LineField(LstClcCtr.TxtRec[1], 5))
            .arg(m.icons.WrkCtrImg[IdxFly].Top())
            .arg(c.FlyImg.Top());
    };
    // 017 flight 1 has stored readings (no flight row): shown in the flights window.
    const QString first = shownIn();
    EXPECT_EQ(LineField(LstMsrCtr.TxtRec[1], 2), "10.00");

    struct Step {
        const char* what;
        std::function<void()> act;
        int sel, fly;
    };
    const auto flyPicture = [&](int button) {
        return [&c, button] {
            Click(c.FlyImg.Widget(), 60, 60, button);
            Settle();
        };
    };
    const Step steps[] = {
        {"calculations: 3", [&] { Press(c, '3'); }, 1, 3},
        {"calculations: PgDn", [&] { Press(c, key::PageDown); }, 2, 3},
        {"flights: Ctrl+1", [&] { Press(m, '1', ui::kCtrlMask); }, 2, 1},
        {"flights: PgUp", [&] { Press(m, key::PageUp); }, 1, 1},
        {"results: click on 042's name", [&] { ClickResultsRow(2); }, 2, 1},
        {"results: click on 017's third flight",
         [&] {
             Click(CMP_CTR().list.RecLstPct.Widget(), 6000, MrgLst + 100);
             Settle();
         },
         1, 3},
        {"calculations: flight picture, left button", flyPicture(ui::kLeftButton), 1, 1},
        {"calculations: flight picture, right button", flyPicture(ui::kRightButton), 1, 3},
        {"calculations: Shift+End", [&] { Press(c, key::End, ui::kShiftMask); }, 2, 3},
        {"flights: competitor arrow, right button",
         [&] {
             Click(m.CmpImg.Widget(), 60, 60, ui::kRightButton);
             Settle();
         },
         1, 3},
        {"calculations: 1", [&] { Press(c, '1'); }, 1, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(LstCmpCtr.IdxSel, s.sel);
        EXPECT_EQ(IdxFly, s.fly);
        // Every window on the same competitor and flight.
        EXPECT_EQ(MsrCtr::StartNumber(), s.sel == 1 ? 17 : 42);
        EXPECT_EQ(m.icons.WrkCtrImg[s.fly].Top(), -600) << "the flight's button pressed";
        for (int f = 1; f <= 3; ++f)
            if (f != s.fly) {
                EXPECT_EQ(m.icons.WrkCtrImg[f].Top(), 0) << f;
            }
        const bool readings = s.sel == 1 && s.fly == 1;
        EXPECT_EQ(LineField(LstMsrCtr.TxtRec[1], 2), readings ? "10.00" : "");
        // The calculations window: its flight number and the pairs of 017's third flight.
        EXPECT_EQ(c.FlyImg.Top(), 300 - 300 * s.fly);
        const bool pairs = s.sel == 1 && s.fly == 3;
        ASSERT_EQ(LstClcCtr.NbrRec, pairs ? 3 : 0);
        if (pairs) {
            EXPECT_EQ(LineField(LstClcCtr.TxtRec[1], 2), "250");
        }
        EXPECT_TRUE(m.IsLoaded() && c.IsLoaded());
    }
    EXPECT_EQ(shownIn(), first);
    EXPECT_EQ(messages_, QStringList());
}

TEST_F(FlightsFlow, PlanViewFromTheFlightsWindowReadsTheStoredReadingsTheTypedOneIsKept) {
    Start();
    OpenBoth();
    MsrCtr& m = MSR_CTR();
    // 042's first flight typed and computed.
    Press(m, key::PageDown);
    ASSERT_EQ(MsrCtr::StartNumber(), 42);
    for (const char* text : {"37.5", "29", "310.25", "28"}) {
        TypeIn(text);
        Press(m, key::Tab);
    }
    ASSERT_EQ(Live(42, 1), "(2, 1, 3)");
    const QString pairsBefore = LstClcCtr.TxtRec[1] + LstClcCtr.TxtRec[2] + LstClcCtr.TxtRec[3];
    const int altitudeBefore = HghCmp(1, 2);
    ASSERT_GT(altitudeBefore, 0);

    // A new horizontal of station 1 typed, not yet stored; F4 shows the stored readings.
    Press(m, key::Home, ui::kCtrlMask);
    ASSERT_EQ(LstMsrCtr.IdxSel, 1);
    TypeIn(" 40");
    float planHrz1 = -1;
    EXPECT_TRUE(WithPlanView([&] { Press(m, key::F4); }, [&] { planHrz1 = HrzAng[1]; }));
    EXPECT_FALSE(MSR_SHW().IsLoaded());
    EXPECT_EQ(planHrz1, 37.5f) << "the plan view draws the stored reading";
    EXPECT_TRUE(m.IsActive());
    EXPECT_EQ(One("SELECT hrz_angle FROM kvr_msr WHERE cnt_index = 7 AND cmp_index = 42 AND "
                  "fly_index = 1 AND stc_index = 1").toDouble(),
              37.5);
    // The typed text is still in the editor: Tab stores it, Down leaves the row: calculated
    // from the window's readings, not from what the plan view left in HrzAng.
    EXPECT_EQ(m.ValInpTxt.Text().trimmed(), "40");
    Press(m, key::Tab);
    Press(m, key::Tab);
    EXPECT_EQ(LstMsrCtr.IdxSel, 2);
    EXPECT_EQ(One("SELECT hrz_angle FROM kvr_msr WHERE cnt_index = 7 AND cmp_index = 42 AND "
                  "fly_index = 1 AND stc_index = 1").toDouble(),
              40.0);
    EXPECT_EQ(m.MsrHrz[1], 40.0f);
    const QString pairsAfter = LstClcCtr.TxtRec[1] + LstClcCtr.TxtRec[2] + LstClcCtr.TxtRec[3];
    EXPECT_NE(pairsAfter, pairsBefore) << "the calculations window shows the new pairs";
    const int altitude = One("SELECT hgh FROM kvr_fly WHERE cnt_index = 7 AND cmp_index = 42 AND "
                             "fly_index = 1").toInt();
    EXPECT_NE(altitude, altitudeBefore);
    EXPECT_EQ(HghCmp(1, 2), altitude);
    EXPECT_EQ(ResCmp(2), altitude);
    EXPECT_EQ(messages_, QStringList());
    ExpectResultsAsStored();
}

TEST_F(FlightsFlow, ClosingTheCalculationsWindowShrinksTowardTheFlightsButton) {
    Start();
    OpenBoth();
    ClcCtr& c = CLC_CTR();
    MsrCtr& m = MSR_CTR();
    Press(m, '2', ui::kCtrlMask);
    ASSERT_EQ(IdxFly, 2);
    const QPointF button = m.icons.Centre(2);
    const double x = m.Left() + button.x(), y = m.Top() + button.y();
    CloseByEsc(c);
    // What is left of the window after its closing zoom lies on the button.
    EXPECT_NEAR(c.Left(), x, 200);
    EXPECT_NEAR(c.Top(), y, 200);
    EXPECT_NEAR(c.Width(), 0, 200);
    EXPECT_FALSE(c.IsLoaded());
    EXPECT_EQ(OpnWrk.mid(3, 1), QString(" "));
    EXPECT_TRUE(m.IsLoaded());
    EXPECT_EQ(KVR_CTR().CtrImg[4].Top(), 0);
}

TEST_F(FlightsFlow, TheContestRecalculationLocksTheBarAndClosesTheCalculationsWindow) {
    Start();
    OpenBoth();
    // What the bar was while the flights window was locked for the recalculation.
    std::vector<std::pair<bool, bool>> seen;  // (flights window enabled, bar enabled)
    FlightsSlots& sv = FlightsCalls();
    sv.flightsSetEnabled = [&seen, installed = sv.flightsSetEnabled](bool enabled) {
        installed(enabled);
        seen.push_back({enabled, KVR_CTR().Enabled()});
    };
    CntClcFlights();
    Settle();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(false, false)) << "the bar locked with the windows";
    EXPECT_EQ(seen[1], std::make_pair(true, true));
    EXPECT_TRUE(KVR_CTR().Enabled());
    // The calculations window closed by the recalculation: position 4 blank, icon released.
    EXPECT_FALSE(CLC_CTR().IsLoaded());
    EXPECT_EQ(OpnWrk.left(4), QString("*** "));
    EXPECT_EQ(KVR_CTR().CtrImg[4].Top(), 0);
    EXPECT_TRUE(MSR_CTR().IsLoaded() && MSR_CTR().Enabled());
    // 017's flight 1 from its stored readings, shown in the flights window.
    EXPECT_EQ(LineField(LstMsrCtr.TxtRec[1], 2), "10.00");
    EXPECT_EQ(messages_, QStringList());
    // The bar's icon opens it again.
    ClickIcon(4);
    EXPECT_TRUE(CLC_CTR().IsLoaded());
    EXPECT_EQ(OpnWrk.left(4), QString("****"));
}

}  // namespace
