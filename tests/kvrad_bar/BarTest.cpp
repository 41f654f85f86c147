// The main bar after a real start-up in a temporary home: the guards and messages of its
// commands with an empty database, a contest of one station and one of two stations without
// competitors; the first import; the pointer walk of Ctrl+Tab over the icons; the rest of the
// key table, the combinations that do nothing among them; print all, the monitor, hide all and
// restore with their animation frames; the icon frames and the panel ink on the rendered bar.
// Clicks and keys are real events.
#include "common/ProgramTesting.h"
#include "common/ContestRows.h"
#include "common/TempDatabase.h"
#include "common/TestUtil.h"
#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/KitSlots.h"
#include "core/KvrStp.h"
#include "core/Messages.h"
#include "core/WorkWindow.h"
#include "core/WorkWindows.h"
#include "kvrad/BarSlots.h"
#include "platform/ui/UiSlots.h"
#include "stations/StationsSlots.h"
#include "flights/FlightsSlots.h"
#include "kvrad/KvrAd.h"
#include "kvrad/KvrCtr.h"
#include "kvrad/KvrLod.h"
#include "kvrad/KvrMnt.h"
#include "kvrad/KvrScr.h"
#include "kvrad/KvrSet.h"
#include "results/CompetitorArrays.h"
#include "results/ResultsSlots.h"
#include "stations/StationArrays.h"
#include "common/UiTesting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <stdexcept>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

using namespace kvr;

namespace {

using test::ProgramEnded;
using test::RegisterPlainWorkWindow;
using test::WithdrawWorkWindow;

constexpr int ScreenW = 15360, ScreenH = 11520;
const QString kEmptyTitle = QStringLiteral("DataBase is empty - Start with Open New Contest");

class Bar : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Host::Get().SetScreenSize(1024, 768);
        ResetGlobals(ScreenW, ScreenH);
        InstallKvrAdServices();
        // The bar's own tests stand plain forms in for the work windows, and nothing (or
        // recorders) for the contest windows.
        test::WithdrawWorkWindow(wrk::Stations);
        test::WithdrawWorkWindow(wrk::Results);
        test::WithdrawWorkWindow(wrk::Flights);
        test::WithdrawWorkWindow(wrk::Calculations);
        BarCalls().contestList.Empty();
        BarCalls().contestEditor.Empty();
        BarCalls().contestImport.Empty();
        rec_.Install();
        // The bar's real writer, each text written down on its way.
        rec_.panel = [](const QString& t) { WrtInfText(KVR_CTR(), t); };
        ui::SetCursorPos(400, 300);
        ui::SetClockSource([this] { return now_ += 0.01; });
        test::ThrowOnProgramEnd();
    }
    void TearDown() override {
        KVR_CTR().Unload();
        KVR_SCR().Unload();
        KVR_LOD().Unload();
    }

    // KVR.INI, the seven tables in <home>/DATA filled by fill, then the real start-up.
    KvrCtr& Start(const QByteArray& keys, const std::function<void()>& fill) {
        home_.WriteIni("ZOM_STP = 1000000\r\n" + keys);
        test::TempDatabase::MakeTables(home_.file(QStringLiteral("DATA")), fill);
        KvrCtr& bar = KVR_CTR();
        bar.KvrCtrLodForm();
        uitest::Settle();
        messages_.clear();
        texts_.clear();
        return bar;
    }
    // A left click on icon code of the strip.
    void ClickIcon(KvrCtr& bar, int code) {
        uitest::Move(bar.CtrImg[code].Widget(), 240, 180);
        uitest::Click(bar.CtrImg[code].Widget(), 240, 180);
        uitest::Settle();
    }
    // Closes the modal window that opens next with a key, once it is up.
    void CloseNextModalWith(int key) {
        auto* t = new QTimer;
        t->setInterval(20);
        QObject::connect(t, &QTimer::timeout, [t, key] {
            const auto& modal = ui::Host::Get().ModalForms();
            if (modal.empty()) return;
            t->stop();
            t->deleteLater();
            uitest::Key(*modal.back(), key);
        });
        t->start();
    }

    test::ProgramHome home_;
    test::Recorder rec_;
    QStringList& texts_ = rec_.barTexts;
    QStringList& messages_ = rec_.messages;
    double now_ = 0;
};

TEST_F(Bar, WithAnEmptyDatabaseTheContestCommandsSayNoContestAndDeleteLeadsToTheImport) {
    KvrCtr& bar = Start("LNG_KVR = ENG\r\n", {});
    ASSERT_EQ(StsDbs, 1);
    ASSERT_EQ(IdxCnt, 0);
    for (int code : {1, 2, 3, 4, 22, 40, 46}) {
        SCOPED_TRACE(code);
        messages_.clear();
        ClickIcon(bar, code);
        EXPECT_EQ(messages_, QStringList{"- No Contest Loaded -"});
        EXPECT_EQ(bar.CtrImg[code].Top(), 0) << "back to its normal frame";
    }
    // New contest still works: without its window the bar says so.
    messages_.clear();
    uitest::Key(bar, ui::key::Insert);
    uitest::Settle();
    EXPECT_EQ(messages_, QStringList{"The contest editor is not available in this version."});
    EXPECT_EQ(ModEdt, "INSERT");
    EXPECT_EQ(bar.CtrImg[23].Top(), 0);

    // Delete: the empty-database message, then the search for a contest file.
    messages_.clear();
    texts_.clear();
    uitest::Key(bar, ui::key::Delete);
    uitest::Settle();
    EXPECT_EQ(messages_, QStringList({"Database is empty. You must Import New Contest to begin "
                                      "Work.",
                                      "The contest import is not available in this version."}));
    EXPECT_TRUE(texts_.contains("Searching for ContestData on Disk A"));
    EXPECT_EQ(texts_.back(), "KVR - " + kEmptyTitle);
    EXPECT_EQ(bar.InfPnlPct().ForeColor(), 0xFF0000);
    EXPECT_EQ(bar.GetMousePointer(), ui::MousePointer::Default);
    EXPECT_EQ(StsDbs, 1);

    // An import makes its contest current and loads it.
    BarCalls().contestImport = [] {
        test::InsertContest(5, "Imported Cup", "S1A");
        test::InsertStations(5, 3);
        test::InsertCompetitors(5, 2);
        IdxImp = 5;
    };
    messages_.clear();
    uitest::Key(bar, ui::key::Delete);
    uitest::Settle();
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_EQ(IdxCnt, 5);
    EXPECT_EQ(StsDbs, 2);
    EXPECT_EQ(TtlCnt, "Imported Cup - S1A");
    EXPECT_EQ(LstStcCtr.NbrRec, 3);
    EXPECT_EQ(LstCmpCtr.NbrRec, 2);
    EXPECT_TRUE(bar.CtrPct.Enabled());
    EXPECT_EQ(test::readBytes(home_.file(QStringLiteral("KVR.MNT"))), QByteArray(" 5 \r\n"));
}

TEST_F(Bar, TheGuardsOfFlightsAndCalculationsInBothLanguages) {
    struct Case {
        const char* lng;
        int stations, competitors;
        QString flights, calculations;
    };
    const QString fewEn = "There must be at least 2 MeasuringStations defined to begin input"
                          " of MeasureData for a flight.";
    const QString noneEn = "There are no Competitors registred wich MeasureData could be "
                           "calculated.";
    const QString fewDe = "Es müssen wenigstens 2 MeßStationen für einen Wettbewerb registriert "
                          "sein,";
    const QString noneDe = "Es sind keine Wettkämpfer für diesen Wettbewerb registriert,";
    const Case cases[] = {
        {"ENG", 1, 3, fewEn, fewEn},
        {"GER", 1, 3, fewDe + " um FlugDaten eintragen zu können.",
         fewDe + " um FlugDaten eintragen und Berechnungen anzeigen zu können."},
        {"ENG", 2, 0, noneEn, noneEn},
        {"GER", 2, 0, noneDe + " deren FlugDaten eintragen werden könnten.",
         noneDe + " deren FlugDaten bearbeitet werden könnten."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lng << " " << c.stations << "/" << c.competitors);
        TearDown();
        SetUp();
        test::writeBytes(home_.file(QStringLiteral("KVR_INFO.GER")), "");
        KvrCtr& bar = Start("IDX_CNT = 7 \r\nLNG_KVR = " + QByteArray(c.lng) + "\r\n", [&] {
            test::InsertContest(7);
            test::InsertStations(7, c.stations);
            test::InsertCompetitors(7, c.competitors);
        });
        ASSERT_EQ(IdxCnt, 7);
        ASSERT_EQ(LstStcCtr.NbrRec, c.stations);
        ClickIcon(bar, 3);
        ClickIcon(bar, 4);
        EXPECT_EQ(messages_, QStringList({c.flights, c.calculations}));
        EXPECT_EQ(bar.CtrImg[3].Top(), 0);
        EXPECT_EQ(bar.CtrImg[4].Top(), 0);
        // The stations window is not built in this test: the bar names what is missing.
        messages_.clear();
        ClickIcon(bar, 1);
        EXPECT_EQ(messages_.value(0), QString(c.lng) == "GER"
                                          ? "Das Fenster der MeßStationen ist in dieser Version "
                                            "nicht verfügbar."
                                          : "The stations window is not available in this "
                                            "version.");
    }
}

TEST_F(Bar, TheFlightsWindowOpensOnlyWhenTheSetUpIsSoundAndItsIconStaysPressed) {
    for (bool square : {false, true}) {
        SCOPED_TRACE(square);
        TearDown();
        SetUp();
        KvrCtr& bar = Start("IDX_CNT = 7 \r\n", [&] {
            test::InsertContest(7);
            test::InsertStations(7, 4, square);
            test::InsertCompetitors(7, 2);
        });
        ui::Form flights;
        RegisterPlainWorkWindow(3, &flights);
        ClickIcon(bar, 3);
        if (square) {
            EXPECT_TRUE(messages_.isEmpty()) << qPrintable(messages_.join("\n"));
            EXPECT_TRUE(flights.Visible());
            EXPECT_EQ(bar.CtrImg[3].Top(), -720);
        } else {
            // The set-up check's warning stands in for the window.
            ASSERT_EQ(messages_.size(), 1);
            EXPECT_TRUE(messages_[0].contains("MeasuringStations"));
            EXPECT_FALSE(flights.Visible());
            EXPECT_EQ(bar.CtrImg[3].Top(), 0);
        }
        flights.Unload();
        WithdrawWorkWindow(3);
    }
}

// A work window of the kit as the bar opens it.
struct PlainWork : WorkWindow {
    PlainWork() : WorkWindow(wrk::Stations, LstStcCtr) { Register(); }
    void LodForm() override { LayWorkWindow(WorkLayout{}); }
    QPointF Target() { return ZoomTarget(); }
};

TEST_F(Bar, AWorkWindowsIconStaysPressedWhileItIsOpenAndItShrinksTowardTheTerminateIcon) {
    KvrCtr& bar = Start("IDX_CNT = 7 \r\n", [] { test::InsertContest(7); });
    PlainWork w;
    ClickIcon(bar, 1);
    ASSERT_TRUE(w.Visible());
    EXPECT_TRUE(IsWorkWindowOpen(wrk::Stations));
    EXPECT_TRUE(bar.IconPressed(1));
    w.Unload();
    uitest::Settle();
    EXPECT_FALSE(bar.IconPressed(1)) << "the bar's icon follows the window's close";
    EXPECT_EQ(bar.CtrImg[1].Top(), 0);

    // Shift+Tab from the last open work window gives the bar the focus.
    ClickIcon(bar, 1);
    ASSERT_TRUE(w.IsActive());
    uitest::Key(w, ui::key::Tab, ui::kShiftMask);
    uitest::Settle();
    EXPECT_EQ(ui::Host::Get().ActiveForm(), &bar);
    w.Unload();
    uitest::Settle();

    // While the bar ends the program, the window shrinks toward the centre of its last icon.
    BsyCtr = 1;
    const ui::Image& icon = bar.CtrImg[99];
    EXPECT_EQ(w.Target(), QPointF(bar.Left() + bar.CtrPct.Left() + icon.Left() + icon.Width() / 2.0,
                                  bar.Top() + bar.CtrPct.Top() + bar.CtrPct.Height() / 2.0));
    BsyCtr = 0;
}

TEST_F(Bar, TheWorkWindowsOfThisVersionOpenWithAContestAndTheirIconsStayPressed) {
    InstallKvrAdServices();  // with the real stations and results windows
    rec_.Install();
    KvrCtr& bar = Start("IDX_CNT = 7 \r\n", [] {
        test::InsertContest(7);
        test::InsertStations(7, 2);
        test::InsertCompetitors(7, 3);
    });
    EXPECT_TRUE(messages_.isEmpty()) << qPrintable(messages_.join("\n"));
    for (int k : {wrk::Stations, wrk::Results}) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(IsWorkWindowOpen(k));
        ASSERT_NE(WorkWindowForm(k), nullptr);
        EXPECT_TRUE(WorkWindowForm(k)->Visible());
        EXPECT_TRUE(bar.IconPressed(k));
    }
    EXPECT_EQ(LstCmpCtr.NbrRec, 3);
    for (int k : {wrk::Results, wrk::Stations}) {
        WorkWindowForm(k)->Unload();
        uitest::Settle();
        EXPECT_FALSE(bar.IconPressed(k));
    }
}

TEST(KvrAdServices, StartUpFillsEverySlotOfTheKitAndTheWindowLayer) {
    InstallKvrAdServices();
    const KitSlots& kit = KitCalls();
    EXPECT_TRUE(kit.showMessage.Filled());
    EXPECT_TRUE(kit.askQuestion.Filled());
    EXPECT_TRUE(kit.writeBarInfo.Filled());
    EXPECT_TRUE(kit.setBarInfoInk.Filled());
    EXPECT_TRUE(kit.focusBar.Filled());
    EXPECT_TRUE(kit.workWindowClosed.Filled());
    EXPECT_TRUE(kit.closingZoomTarget.Filled());
    EXPECT_TRUE(ui::UiCalls().reportError.Filled());
    EXPECT_TRUE(ui::UiCalls().errorText.Filled());
    EXPECT_TRUE(StationsCalls().cntClcFlights.Filled());
    EXPECT_TRUE(StationsCalls().cmpCtrLodList.Filled());
    EXPECT_TRUE(StationsCalls().cmpCtrShwRecList.Filled());
    EXPECT_TRUE(BarCalls().printStations.Filled());
    EXPECT_TRUE(BarCalls().printResults.Filled());
    EXPECT_TRUE(BarCalls().contestList.Filled());
    EXPECT_TRUE(BarCalls().contestEditor.Filled());
    EXPECT_TRUE(BarCalls().contestImport.Filled());
    EXPECT_TRUE(FlightsCalls().stationsSetEnabled.Filled());
    EXPECT_TRUE(FlightsCalls().resultsShow.Filled());
    EXPECT_TRUE(FlightsCalls().resultsSetEnabled.Filled());
    EXPECT_TRUE(ResultsCalls().cmpClcPlacesStore.Filled());
    EXPECT_TRUE(WorkWindowRegistered(wrk::Stations));
    EXPECT_TRUE(WorkWindowRegistered(wrk::Results));
    EXPECT_TRUE(WorkWindowRegistered(wrk::Flights));
    EXPECT_TRUE(WorkWindowRegistered(wrk::Calculations));
    EXPECT_TRUE(FlightsCalls().flightsSetEnabled.Filled());
    EXPECT_TRUE(FlightsCalls().msrCtrLodFlight.Filled());
    EXPECT_TRUE(FlightsCalls().setMainBarEnabled.Filled());
    EXPECT_TRUE(FlightsCalls().doEvents.Filled());
    EXPECT_TRUE(FlightsCalls().calculationsClose.Filled());
    // The database's own text of its errors; an error of no known kind is left to the layer.
    EXPECT_EQ(ui::UiCalls().errorText(std::make_exception_ptr(db::DbError(QStringLiteral("locked")))),
              QStringLiteral("locked"));
    EXPECT_EQ(ui::UiCalls().errorText(std::make_exception_ptr(42)), QString());
}

TEST(KvrAdServices, AnErrorReportedWhileAMessageIsUpIsShownOnceThatMessageHasClosed) {
    ui::Host::Get().SetScreenSize(1024, 768);
    ResetGlobals();
    InstallKvrAdServices();
    test::SteppingClock(0.05);
    // Every message window that comes up is read and closed; a timer's error comes while the
    // first one is up.
    QStringList shown;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        KvrStp& stp = KVR_STP();
        if (!stp.IsLoaded() || !stp.Visible()) return;
        shown << stp.Lines().lines.join(QLatin1Char(' '));
        if (shown.size() == 1) ui::UiCalls().reportError(QStringLiteral("Late error"));
        stp.Unload();
    });
    closer.start();
    ShowMessage(QStringLiteral("First message"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.size() == 2; }, 5000));
    EXPECT_EQ(shown, QStringList({"First message", "Late error"}));
    closer.stop();
}

TEST_F(Bar, AnErrorThatACommandLetsEscapeIsShownAndTheBarGoesOn) {
    KvrCtr& bar = Start("IDX_CNT = 7 \r\n", [] { test::InsertContest(7); });
    int edits = 0;
    BarCalls().contestEditor = [&] {
        if (++edits == 1) throw db::DbError(QStringLiteral("Table kvr_cnt is locked"));
        throw std::runtime_error("out of memory");
    };
    bar.SetFocus();
    uitest::Settle();
    uitest::Key(bar, ui::key::Return);  // edit the contest
    uitest::Settle();
    EXPECT_EQ(messages_, QStringList{"Table kvr_cnt is locked"}) << "the database's own text";
    uitest::Key(bar, ui::key::Return);
    uitest::Settle();
    EXPECT_EQ(messages_, QStringList({"Table kvr_cnt is locked", "out of memory"}));
    EXPECT_TRUE(bar.IsLoaded());
    EXPECT_EQ(edits, 2) << "the bar took the second key";
}

TEST_F(Bar, CtrlTabWalksThePointerOverTheIconsAndShiftCtrlTabBack) {
    KvrCtr& bar = Start("", {});
    const std::vector<int> order = {1, 2, 3, 4, 21, 22, 23, 40, 46, 47, 48, 91, 99, 1};
    uitest::Move(bar.Widget(), 600, 1050);  // the bare bar
    uitest::Settle();
    ASSERT_EQ(bar.IdxHov, 0);
    for (int code : order) {
        uitest::Key(bar, ui::key::Tab, ui::kCtrlMask);
        uitest::Settle();
        EXPECT_EQ(bar.IdxHov, code);
        const QPoint p = ui::GetCursorPos();
        EXPECT_EQ(p.x(), int(std::lround((bar.Left() + 1740 + KvrCtr::IconLeft(code) + 150) /
                                          15.0)));
        EXPECT_EQ(p.y(), int(std::lround((bar.Top() + (code == 99 ? 420 : 360)) / 15.0)));
        EXPECT_EQ(bar.CtrImg[code].Top(), -360) << "lit";
    }
    // Back from 1: the terminate icon, then leftwards to icon 1.
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        uitest::Key(bar, ui::key::Tab, ui::kCtrlMask | ui::kShiftMask);
        uitest::Settle();
        EXPECT_EQ(bar.IdxHov, *it) << "from " << *(it - 1);
    }
    // From the bare bar Shift+Ctrl+Tab goes to the terminate icon.
    uitest::Move(bar.Widget(), 600, 1050);
    uitest::Settle();
    uitest::Key(bar, ui::key::Tab, ui::kCtrlMask | ui::kShiftMask);
    uitest::Settle();
    EXPECT_EQ(bar.IdxHov, 99);

    // Ctrl+Enter over the bare bar and over the header shows the keyboard hints.
    uitest::Move(bar.Widget(), 600, 1050);
    uitest::Settle();
    uitest::Key(bar, ui::key::Return, ui::kCtrlMask);
    uitest::Move(bar.HdrPct()->Widget(), 300, 300);
    uitest::Settle();
    ASSERT_EQ(bar.IdxHov, 101);
    uitest::Key(bar, ui::key::Return, ui::kCtrlMask);
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_TRUE(messages_[0].contains("[CTRL+TAB]"));
    EXPECT_TRUE(messages_[1].contains("[ALT+Left/Right/Up/Down]"));
    // The arrows move the pointer by 3 pixels.
    const QPoint p = ui::GetCursorPos();
    uitest::Key(bar, ui::key::Right);
    uitest::Key(bar, ui::key::Up);
    EXPECT_EQ(ui::GetCursorPos(), p + QPoint(3, -3));
}

TEST_F(Bar, EachKeyOfTheTableRunsItsCommandAndUnlistedCombinationsDoNothing) {
    KvrCtr& bar = Start("IDX_CNT = 7 \r\n", [] { test::InsertContest(7); });
    ASSERT_EQ(StsDbs, 2);
    ASSERT_EQ(IdxCnt, 7);
    QStringList log;
    auto pressed = [&bar] {
        QStringList codes;
        for (int code : KvrCtr::IconCodes())
            if (bar.CtrImg[code].Top() == -720) codes << QString::number(code);
        return codes.join(',');
    };
    BarCalls().contestEditor = [&] {
        log << "editor " + ModEdt + " pressed " + pressed();
    };
    BarCalls().contestList = [&] { log << "list pressed " + pressed(); };
    BarCalls().contestImport = [&] { log << "import"; };
    BarCalls().printStations = [&] { log << "print stations"; };
    BarCalls().printResults = [&] { log << "print results"; };
    // Any modal window that comes up is noted and closed with Esc.
    QTimer modals;
    modals.setInterval(20);
    QObject::connect(&modals, &QTimer::timeout, [&] {
        const auto& up = ui::Host::Get().ModalForms();
        if (up.empty()) return;
        log << "modal " + up.back()->Caption() + " pressed " + pressed();
        uitest::Key(*up.back(), ui::key::Escape);
    });
    modals.start();
    ui::Form results, flights;
    results.SetCaption(QStringLiteral("Results"));
    flights.SetCaption(QStringLiteral("Flights"));
    ui::Form* work[5] = {nullptr, nullptr, &results, &flights, nullptr};

    constexpr int Shift = ui::kShiftMask, Ctrl = ui::kCtrlMask, Alt = ui::kAltMask;
    struct Row {
        const char* name;
        int key, shift;
        int hover;              // the icon under the pointer, 0 for the bare bar
        std::vector<int> open;  // work windows open before the key
        QStringList effects;
    };
    const Row rows[] = {
        {"Enter", ui::key::Return, 0, 0, {}, {"editor UPDATE pressed 22"}},
        {"Ctrl+Insert", ui::key::Insert, Ctrl, 0, {}, {"editor INSERT pressed 23"}},
        {"Ctrl+Delete", ui::key::Delete, Ctrl, 0, {}, {"list pressed 21"}},
        {"Ctrl+Enter on the new-contest icon", ui::key::Return, Ctrl, 23, {},
         {"editor INSERT pressed 23"}},
        {"Ctrl+Enter on the settings icon", ui::key::Return, Ctrl, 47, {},
         {"modal KVR-Settings pressed 47"}},
        {"Shift+Tab, flights and results open", ui::key::Tab, Shift, 0, {3, 2},
         {"focus Results"}},
        {"Shift+Tab, none open", ui::key::Tab, Shift, 0, {}, {"beep"}},
        // The pointer travels with the bar.
        {"Alt+Shift+Right", ui::key::Right, Alt | Shift, 0, {},
         {"bar moved 240,0", "pointer moved 16,0"}},
        // Not in the table: nothing happens.
        {"Shift+Enter", ui::key::Return, Shift, 0, {}, {}},
        {"Shift+Ctrl+Enter on the settings icon", ui::key::Return, Shift | Ctrl, 47, {}, {}},
        {"Shift+Insert", ui::key::Insert, Shift, 0, {}, {}},
        {"Shift+Delete", ui::key::Delete, Shift, 0, {}, {}},
        {"Alt+Shift+Ctrl+Right", ui::key::Right, Alt | Shift | Ctrl, 0, {}, {}},
        {"Alt+Shift+Ctrl+Down", ui::key::Down, Alt | Shift | Ctrl, 0, {}, {}},
        {"Ctrl+Left", ui::key::Left, Ctrl, 0, {}, {}},
        {"Ctrl+F5", ui::key::F5, Ctrl, 0, {}, {}},
        {"Shift+F1", ui::key::F1, Shift, 0, {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (int k : r.open) {
            RegisterPlainWorkWindow(k, work[k]);
            ShowWorkWindow(k);
        }
        if (r.hover)
            uitest::Move(bar.CtrImg[r.hover].Widget(), 240, 180);
        else
            uitest::Move(bar.Widget(), 600, 1050);
        bar.SetFocus();
        uitest::Settle();
        ASSERT_EQ(bar.IdxHov, r.hover);
        ASSERT_EQ(ui::Host::Get().ActiveForm(), &bar);
        log.clear();
        messages_.clear();
        const int beeps = ui::BeepCount();
        const QPoint pointer = ui::GetCursorPos();
        const QPointF place(bar.Left(), bar.Top());

        uitest::Key(bar, r.key, r.shift);
        uitest::Settle();

        for (const QString& m : messages_) log << "message " + m;
        for (int b = ui::BeepCount() - beeps; b > 0; --b) log << "beep";
        if (ui::Form* f = ui::Host::Get().ActiveForm(); f != &bar)
            log << "focus " + (f ? f->Caption() : QStringLiteral("none"));
        if (const QPointF d = QPointF(bar.Left(), bar.Top()) - place; !d.isNull())
            log << QStringLiteral("bar moved %1,%2").arg(d.x()).arg(d.y());
        if (const QPoint d = ui::GetCursorPos() - pointer; !d.isNull())
            log << QStringLiteral("pointer moved %1,%2").arg(d.x()).arg(d.y());
        EXPECT_EQ(log.join(" | ").toStdString(), r.effects.join(" | ").toStdString());
        EXPECT_EQ(pressed().toStdString(), "") << "every icon is back from its pressed frame";

        for (int k : r.open) {
            work[k]->Unload();
            OpnWrk[k - 1] = QLatin1Char(' ');
            WithdrawWorkWindow(k);
        }
    }
}

TEST_F(Bar, PrintAllGoesOnAfterAFailedStationSheetAndReportsDoneOnlyWhenBothPrinted) {
    KvrCtr& bar = Start("IDX_CNT = 7 \r\n", [] { test::InsertContest(7); });
    QStringList printed;
    BarCalls().printStations = [&] {
        printed << "stations";
        TxtMsg = "- No Response from Printer -";
    };
    BarCalls().printResults = [&] { printed << "results"; };
    ClickIcon(bar, 46);
    EXPECT_EQ(printed, QStringList({"stations", "results"}));
    EXPECT_EQ(messages_, QStringList{"- No Response from Printer -"});
    EXPECT_FALSE(texts_.contains("PrintJobs done."));
    EXPECT_EQ(texts_.back(), "KVR - Spring Cup - S6A");
    EXPECT_TRUE(bar.Enabled());
    EXPECT_EQ(bar.CtrImg[46].Top(), 0);

    BarCalls().printStations = [&] { printed << "stations"; };
    texts_.clear();
    messages_.clear();
    ClickIcon(bar, 46);
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(texts_.mid(texts_.indexOf("Printing StationData ...")),
              QStringList({"Printing StationData ...", "Printing Results ...", "PrintJobs done."}));
    EXPECT_EQ(bar.InfPnlPct().ForeColor(), 0xFF0000);
    EXPECT_EQ(bar.CtrImg[46].Top(), 0);
}

// A plain work window that writes down the keys it gets.
struct KeyLog : ui::Form {
    std::vector<int> keys;
    KeyLog() { Move(3000, 3000, 3000, 1500); }
    void OnKeyDown(int& k, int) override { keys.push_back(k); }
};

TEST_F(Bar, KeysMadeWhilePrintAllRunsReachNoWindowAndTheNextOnesDo) {
    KvrCtr& bar = Start("IDX_CNT = 7 \r\n", [] { test::InsertContest(7); });
    KeyLog results;
    RegisterPlainWorkWindow(2, &results);
    ShowWorkWindow(2);
    uitest::Settle();
    auto post = [&](int code) {
        const ui::QtKeyStroke k = ui::QtKeyFor(code, 0);
        QCoreApplication::postEvent(results.Widget(), new QKeyEvent(QEvent::KeyPress, k.key,
                                                                    k.modifiers));
    };
    // The key comes while the station sheet prints; the animations let events run after it.
    BarCalls().printStations = [&] { post(ui::key::Delete); };
    BarCalls().printResults = [] {};
    ClickIcon(bar, 46);
    EXPECT_TRUE(results.keys.empty()) << "a key during the command is dropped";
    post(ui::key::Insert);
    uitest::Settle();
    EXPECT_EQ(results.keys, std::vector<int>{ui::key::Insert}) << "input flows again afterwards";
    results.Unload();
}

TEST_F(Bar, PrintAllAndHideAllPlayTheirFramesOfAnimation) {
    KvrCtr& bar = Start("IDX_CNT = 7 \r\n", [] { test::InsertContest(7); });
    // Each look at the clock notes the top of the icon being animated.
    int animated = 46;
    std::vector<int> tops;
    ui::SetClockSource([&] {
        tops.push_back(int(bar.CtrImg[animated].Top()));
        return now_ += 0.01;
    });
    // The frames of each play and how many clock reads each was shown for. The rest frames 0
    // and -360 are left out; a play ends where the picture moves back down.
    auto plays = [&tops] {
        std::vector<std::vector<std::pair<int, int>>> out;
        int last = 0;
        for (int t : tops) {
            if (t == 0 || t == -360) {
                last = t;
                continue;
            }
            if (t != last) {
                if (last == 0 || last == -360 || t > last) out.emplace_back();
                out.back().push_back({t, 0});
            }
            ++out.back().back().second;
            last = t;
        }
        return out;
    };
    auto frames = [](const std::vector<std::pair<int, int>>& play) {
        std::vector<int> v;
        for (const auto& f : play) v.push_back(f.first);
        return v;
    };
    // Shown for 0.07 s a frame until the top passes -3000, a pause of 0.1 s, then 0.05 s a frame
    // (a clock read is 0.01 s).
    auto mean = [](const std::vector<std::pair<int, int>>& play, size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += play[i].second;
        return sum / double(to - from);
    };
    auto expectPace = [&](const std::vector<std::pair<int, int>>& play, size_t pause) {
        ASSERT_GT(play.size(), pause + 2);
        const double slow = mean(play, 0, pause), fast = mean(play, pause + 1, play.size());
        EXPECT_NEAR(slow, 8, 1.5);
        EXPECT_NEAR(fast, 6, 1.5);
        EXPECT_NEAR(play[pause].second - slow, 10, 2.5) << "the pause";
    };

    // Both printouts succeed: two plays from the lit frame.
    const std::vector<int> fromLit = {-705,  -1050, -1395, -1740, -2085, -2430, -2775, -3120,
                                      -3465, -3810, -4155, -4500, -4845, -5190, -5535};
    BarCalls().printStations = [] {};
    BarCalls().printResults = [] {};
    ClickIcon(bar, 46);
    auto p = plays();
    ASSERT_EQ(p.size(), 2u);
    for (const auto& play : p) {
        EXPECT_EQ(frames(play), fromLit);
        expectPace(play, 7);
    }
    EXPECT_EQ(bar.CtrImg[46].Top(), 0);

    // The station sheet fails: its play is left out, and the second starts from the normal frame.
    BarCalls().printStations = [] { TxtMsg = "- No Response from Printer -"; };
    tops.clear();
    ClickIcon(bar, 46);
    p = plays();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(frames(p[0]), std::vector<int>({-345, -690, -1035, -1380, -1725, -2070, -2415,
                                              -2760, -3105, -3450, -3795, -4140, -4485, -4830,
                                              -5175, -5520, -5865}));
    expectPace(p[0], 8);
    EXPECT_EQ(messages_, QStringList{"- No Response from Printer -"});

    // Hide all: 0.01 s a frame from the pressed frame down, then the normal frame again.
    animated = 91;
    tops.clear();
    texts_.clear();
    uitest::Key(bar, ui::key::Escape, ui::kAltMask);
    uitest::Settle();
    p = plays();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(frames(p[0]), std::vector<int>({-1080, -1440, -1800, -2160, -2520, -2880, -3240,
                                              -3600, -3960}));
    for (const auto& f : p[0]) EXPECT_LE(f.second, 3) << f.first;
    EXPECT_EQ(bar.CtrImg[91].Top(), 0);
    EXPECT_EQ(bar.GetWindowState(), ui::WindowState::Minimized);
    EXPECT_TRUE(texts_.isEmpty()) << "hiding writes no hover text";
}

// Pixels of the rendered bar at twips of the bar: how many of the colour in the rectangle.
int CountColour(const QImage& img, double x1, double y1, double x2, double y2, ui::Color c) {
    int n = 0;
    for (int y = ui::TwipsToPixels(y1); y <= ui::TwipsToPixels(y2); ++y)
        for (int x = ui::TwipsToPixels(x1); x <= ui::TwipsToPixels(x2); ++x)
            n += x < img.width() && y < img.height() && ui::FromQRgb(img.pixel(x, y)) == c;
    return n;
}

TEST_F(Bar, TheRenderedBarShowsOneFrameOfEachIconAndThePanelInkOfItsState) {
    KvrCtr& bar = Start("IDX_CNT = 7 \r\n", [] { test::InsertContest(7); });
    constexpr ui::Color Blue = 0xFF0000, Red = 0x0000FF, Face = 0xC0C0C0;
    // The panel's inside, within its sunken frame.
    auto panelInk = [](const QImage& img, ui::Color c) {
        return CountColour(img, 2415, 825, 8865, 1080, c);
    };
    // The pointer rests on the settings icon (lit) while the contest list is up (its icon
    // pressed); the stations icon shows its normal frame.
    uitest::Move(bar.CtrImg[47].Widget(), 240, 180);
    uitest::Settle();
    ASSERT_EQ(bar.IdxHov, 47);
    QImage listUp;
    BarCalls().contestList = [&] { listUp = bar.Grab(); };
    uitest::Key(bar, ui::key::Delete);
    uitest::Settle();
    ASSERT_FALSE(listUp.isNull());
    EXPECT_EQ(listUp.size(), QSize(600, 80));

    // Points of an icon's frame (twips from its top left): the top-left edge is light and the
    // bottom-right edge dark, a pressed frame swaps them; a lit frame has a lighter face inside
    // an orange line.
    const ui::Color White = 0xFFFFFF, Dark = 0x404040;
    const struct {
        int code;
        const char* look;
        std::vector<std::tuple<double, double, ui::Color>> points;
    } icons[] = {
        {1, "normal", {{15, 15, White}, {60, 15, White}, {450, 330, Dark}, {450, 60, Dark},
                       {45, 45, Face}}},
        {47, "lit", {{15, 15, White}, {60, 15, White}, {30, 30, 0x00A0FF}, {45, 45, 0xC8E0E0},
                     {450, 330, Dark}, {450, 60, Dark}, {435, 315, 0x00A0FF}}},
        {21, "pressed", {{15, 15, Dark}, {60, 15, Dark}, {450, 330, White}, {450, 60, White},
                         {45, 45, Face}}},
    };
    for (const auto& i : icons) {
        SCOPED_TRACE(testing::Message() << i.code << " " << i.look);
        const double x = bar.CtrPct.Left() + KvrCtr::IconLeft(i.code), y = bar.CtrPct.Top();
        for (const auto& [dx, dy, c] : i.points)
            EXPECT_EQ(uitest::PixelAt(listUp, x + dx, y + dy), c) << dx << "," << dy;
        EXPECT_EQ(uitest::PixelAt(listUp, x, y), Face) << "the strip's own colour";
        // The strip box ends after one frame: below it the bar's face, not the next frame.
        for (double dy = 360; dy < 690; dy += 15)
            EXPECT_EQ(uitest::PixelAt(listUp, x + 15, y + dy), Face) << dy;
    }
    EXPECT_GT(panelInk(listUp, Blue), 50) << "the hover text in blue";
    EXPECT_EQ(panelInk(listUp, Red), 0);

    // While a printout runs the panel writes in red; when both are done, in blue again.
    QImage printing;
    BarCalls().printStations = [&] { printing = bar.Grab(); };
    BarCalls().printResults = [] {};
    ClickIcon(bar, 46);
    ASSERT_FALSE(printing.isNull());
    EXPECT_GT(panelInk(printing, Red), 50);
    EXPECT_EQ(panelInk(printing, Blue), 0);
    const QImage done = bar.Grab();
    EXPECT_GT(panelInk(done, Blue), 50);
    EXPECT_EQ(panelInk(done, Red), 0);
    // The icon is back in its normal frame under the pointer that pressed it.
    const double x46 = bar.CtrPct.Left() + KvrCtr::IconLeft(46), y46 = bar.CtrPct.Top();
    EXPECT_EQ(uitest::PixelAt(done, x46 + 15, y46 + 15), White);
    EXPECT_EQ(uitest::PixelAt(done, x46 + 450, y46 + 330), Dark);
}

TEST_F(Bar, TheMonitorShowsTheContestAndAStaleContestOnlyGivesAMessage) {
    KvrCtr& bar = Start("IDX_CNT = 7 \r\n", [] { test::InsertContest(7, "Autumn Cup", "S1B"); });
    CloseNextModalWith(ui::key::Escape);
    ClickIcon(bar, 40);
    EXPECT_EQ(TtlMnt, "Autumn Cup - S1B");
    EXPECT_FALSE(KvrMntForm().IsLoaded());
    EXPECT_EQ(bar.CtrImg[40].Top(), 0);
    EXPECT_TRUE(messages_.isEmpty());

    // The contest's row is freed behind the program's back.
    ObjDbs->Execute(QStringLiteral("UPDATE kvr_cnt SET cnt_index = 0 WHERE cnt_index = 7"));
    TtlMnt.clear();
    ClickIcon(bar, 40);
    EXPECT_EQ(messages_, QStringList{"- No Contest Loaded -"});
    EXPECT_FALSE(KvrMntForm().IsLoaded());
    EXPECT_TRUE(TtlMnt.isEmpty());
    EXPECT_TRUE(bar.IsLoaded());
}

TEST_F(Bar, SettingsAndHelpOpenModalAndTheirIconsReturn) {
    KvrCtr& bar = Start("", {});
    CloseNextModalWith(ui::key::Escape);
    uitest::Key(bar, ui::key::F5);
    uitest::Settle();
    EXPECT_FALSE(KVR_SET().IsLoaded());
    EXPECT_EQ(bar.CtrImg[47].Top(), 0);
    CloseNextModalWith(ui::key::Escape);
    uitest::Key(bar, ui::key::F1);
    uitest::Settle();
    EXPECT_EQ(TagInf, "01010248");
    EXPECT_EQ(bar.CtrImg[48].Top(), 0);
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(Bar, AfterAModalCommandThePanelShowsTheIdleTextUntilTheIconLightsAgain) {
    KvrCtr& bar = Start("", {});
    const QString idle = QStringLiteral("KVR - ") + TtlCnt;
    const struct {
        int code;
        bool modal;  // a window opens (closed by Esc); else a message, recorded
    } cases[] = {{47, true}, {48, true}, {46, false}, {40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        if (c.modal) CloseNextModalWith(ui::key::Escape);
        ClickIcon(bar, c.code);
        EXPECT_EQ(bar.CtrImg[c.code].Top(), 0) << "normal again";
        ASSERT_FALSE(texts_.isEmpty());
        EXPECT_EQ(texts_.back(), idle);
        EXPECT_EQ(bar.IdxHov, 0);
        // The pointer's next move over the icon lights it with its text.
        uitest::Move(bar.CtrImg[c.code].Widget(), 300, 200);
        uitest::Settle();
        EXPECT_EQ(texts_.back(), KvrCtr::IconHint(c.code));
        EXPECT_LT(bar.CtrImg[c.code].Top(), 0);
        uitest::Move(bar.Widget(), 300, 300);
        uitest::Settle();
    }
}

TEST_F(Bar, HideAllMinimisesTheProgramAndActivationBringsBackTheOpenWindows) {
    KvrCtr& bar = Start("", {});
    ui::Form stations, results;
    for (int k : {1, 2}) RegisterPlainWorkWindow(k, k == 1 ? &stations : &results);
    ShowWorkWindow(1);
    ShowWorkWindow(2);
    results.Unload();
    OpnWrk[1] = QLatin1Char(' ');  // results closed again: only stations is open
    uitest::Key(bar, ui::key::Escape, ui::kAltMask);
    uitest::Settle();
    EXPECT_EQ(bar.GetWindowState(), ui::WindowState::Minimized);
    EXPECT_FALSE(KVR_SCR().Visible());
    EXPECT_FALSE(stations.Visible());
    EXPECT_EQ(bar.CtrImg[91].Top(), 0);
    EXPECT_EQ(BsyCtr, 0);
    EXPECT_TRUE(bar.Enabled());

    ui::Host::Get().BringToFront();  // what a second start or the task bar does
    uitest::Settle();
    EXPECT_EQ(bar.GetWindowState(), ui::WindowState::Normal);
    EXPECT_TRUE(KVR_SCR().Visible());
    EXPECT_TRUE(stations.Visible());
    EXPECT_FALSE(results.Visible());
    stations.Unload();
}

TEST_F(Bar, AClickOnThePanelOpensTheContestListOnlyWhenContestsExist) {
    KvrCtr& bar = Start("IDX_CNT = 7 \r\n", [] { test::InsertContest(7); test::InsertContest(8, "Other", "X"); });
    int shown = 0;
    BarCalls().contestList = [&] {
        ++shown;
        IdxCnt = 8;
    };
    uitest::Click(bar.Widget(), 4000, 950);  // on the info panel
    uitest::Settle();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(TtlCnt, "Other - X");
    EXPECT_EQ(bar.CtrImg[21].Top(), 0);
    EXPECT_TRUE(bar.CtrPct.Enabled());
    StsDbs = 1;
    uitest::Click(bar.Widget(), 4000, 950);
    uitest::Settle();
    EXPECT_EQ(shown, 1);
}

}  // namespace
