// The calculations window's changes: the flight by the number picture and the keys, the
// competitor by the keys, the arrows and the start number, each carried to the flights window;
// the scroll keys, the row count kept for the run, the hover texts, a failing read reported once
// with an empty list, closing, and the list redrawn in new colours without a reload.
#include "CalcFixture.h"

using namespace kvr;
using namespace kvr::clctest;

namespace {

// Competitors 5, 12 and 40 over four stations; 5 with flights 1 and 2 computed and 3
// disqualified.
class CalcChanges : public CalcWindow {
protected:
    void SetUp() override {
        CalcWindow::SetUp();
        Stations(4);
        for (int s : {5, 12, 40}) Competitor(s);
        ComputeFlight(5, 1, 20, 300, -10);
        ComputeFlight(5, 2, -30, 250, 15);
        StoredFlight(5, 3, "DQ", 0);
        ComputeFlight(12, 1, 10, 280, 5);
    }
    void ClickFly(int button) {
        // The visible cell of the strip.
        const double y = -w().FlyImg.Top() + 150;
        uitest::Press(w().FlyImg.Widget(), 200, y, button);
        uitest::Release(w().FlyImg.Widget(), 200, y, button);
        Settle();
    }
};

TEST_F(CalcChanges, TheFlightNumberPictureStepsTheFlight) {
    Open();
    OpenFlights();
    const struct {
        int button;
        int fly;
        int lines;
    } steps[] = {{ui::kLeftButton, 2, 6},  {ui::kLeftButton, 3, 0},  {ui::kLeftButton, 1, 6},
                 {ui::kRightButton, 3, 0}, {ui::kRightButton, 2, 6}, {ui::kMiddleButton, 1, 6}};
    QStringList expected;
    for (const auto& s : steps) {
        ClickFly(s.button);
        expected << QStringLiteral("F1.%1").arg(s.fly);
        EXPECT_EQ(IdxFly, s.fly);
        EXPECT_EQ(w().FlyImg.Top(), 300 - 300 * s.fly);
        EXPECT_EQ(LstClcCtr.NbrRec, s.lines);
        EXPECT_EQ(Inked(1, 150, 5390), s.lines > 0);
    }
    EXPECT_EQ(refreshes_, expected);
    EXPECT_EQ(LastWritten(), QStringLiteral("Press the FlightNumber which Data You want to see"));
}

TEST_F(CalcChanges, TheKeysChangeFlightAndCompetitor) {
    Open();
    OpenFlights();
    const int beeps = ui::BeepCount();
    const struct {
        const char* what;
        int key, shift;
        int sel, fly;
        bool refreshed;
    } steps[] = {
        {"2", '2', 0, 1, 2, true},
        {"2 again", '2', 0, 1, 2, false},
        {"Ctrl+3", '3', ui::kCtrlMask, 1, 3, true},
        {"1", '1', 0, 1, 1, true},
        {"keypad 2", ui::key::Numpad0 + 2, 0, 1, 1, false},
        {"PgUp at the first", ui::key::PageUp, 0, 1, 1, false},
        {"PgDn", ui::key::PageDown, 0, 2, 1, true},
        {"Shift+End", ui::key::End, ui::kShiftMask, 3, 1, true},
        {"PgDn at the last", ui::key::PageDown, 0, 3, 1, false},
        {"Shift+PgDn at the last", ui::key::PageDown, ui::kShiftMask, 3, 1, false},
        {"Shift+PgUp", ui::key::PageUp, ui::kShiftMask, 2, 1, true},
        {"Shift+Home", ui::key::Home, ui::kShiftMask, 1, 1, true},
        {"Shift+PgDn", ui::key::PageDown, ui::kShiftMask, 2, 1, true},
        {"PgUp", ui::key::PageUp, 0, 1, 1, true},
        {"Enter", ui::key::Return, 0, 1, 1, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        refreshes_.clear();
        Press(s.key, s.shift);
        EXPECT_EQ(LstCmpCtr.IdxSel, s.sel);
        EXPECT_EQ(IdxFly, s.fly);
        EXPECT_EQ(refreshes_, s.refreshed ? QStringList{QStringLiteral("F%1.%2").arg(s.sel).arg(
                                                s.fly)}
                                          : QStringList{});
        // Competitor 12 has flight 1 only, 40 none.
        const bool pairs = (s.sel == 1 && s.fly != 3) || (s.sel == 2 && s.fly == 1);
        EXPECT_EQ(LstClcCtr.NbrRec, pairs ? 6 : 0);
        EXPECT_TRUE(w().IsLoaded());
    }
    EXPECT_EQ(ui::BeepCount(), beeps);
    EXPECT_TRUE(rec_.messages.isEmpty());
}

TEST_F(CalcChanges, TheArrowsAndTheStartNumber) {
    Open();
    const int beeps = ui::BeepCount();
    Down(w().CmpImg);
    EXPECT_EQ(LstCmpCtr.IdxSel, 2);
    Down(w().CmpImg, ui::kRightButton);
    EXPECT_EQ(LstCmpCtr.IdxSel, 1);
    Down(w().CmpImg, ui::kRightButton);
    EXPECT_EQ(LstCmpCtr.IdxSel, 1);
    EXPECT_EQ(ui::BeepCount(), beeps + 1);
    EXPECT_TRUE(written_.contains(QStringLiteral(
        "Click to call next/previous Competitor in the ResultList  [PgDn/PgUp]")));
    EXPECT_EQ(LastWritten(),
              QStringLiteral("StationPair-Calculations of Flight 1 for Competitor 5 ..."));

    // Shift held, 4 and 0 typed: competitor 40 when Shift is released; 99 matches nothing.
    // Shift held down while the digits are pressed and released, then let go: the events as
    // the keyboard sends them, with no Shift press of their own.
    const auto send = [this](QEvent::Type t, int key, Qt::KeyboardModifiers m) {
        QKeyEvent e(t, key, m);
        QApplication::sendEvent(KeyTarget(w()), &e);
    };
    const auto typeNumber = [&](const QString& digits) {
        send(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        for (QChar c : digits) {
            send(QEvent::KeyPress, c.unicode(), Qt::ShiftModifier);
            send(QEvent::KeyRelease, c.unicode(), Qt::ShiftModifier);
        }
        send(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        Settle();
    };
    // The results list, two rows high, follows the current competitor.
    LstCmpCtr.NrwLst = 2;
    typeNumber(QStringLiteral("40"));
    EXPECT_EQ(LstCmpCtr.IdxSel, 3);
    EXPECT_EQ(LstCmpCtr.IdxTop, 1);
    EXPECT_EQ(LstClcCtr.NbrRec, 0);
    typeNumber(QStringLiteral("012"));
    EXPECT_EQ(LstCmpCtr.IdxSel, 2);
    EXPECT_EQ(LstClcCtr.NbrRec, 6);
    EXPECT_EQ(LastWritten(),
              QStringLiteral("StationPair-Calculations of Flight 1 for Competitor 12 ..."));
    // Numbers of no competitor, however long, change nothing.
    typeNumber(QStringLiteral("99"));
    typeNumber(QStringLiteral("40404040404040404040404040"));
    EXPECT_EQ(LstCmpCtr.IdxSel, 2);
}

TEST_F(CalcChanges, TheScrollKeysWorkOnlyWithTheScrollBar) {
    Open();
    ASSERT_EQ(LstClcCtr.NrwLst, 6);
    for (int k : {ui::key::Down, ui::key::End}) {
        Press(k);
        EXPECT_EQ(LstClcCtr.IdxTop, 0);
    }
    // Alt+- leaves five rows for six pairs: the list scrolls by one.
    Press(ui::key::Subtract, ui::kAltMask);
    ASSERT_EQ(LstClcCtr.NrwLst, 5);
    EXPECT_TRUE(w().list.ScrBarPct.Visible());
    const struct {
        int key, top;
    } steps[] = {{ui::key::Down, 1}, {ui::key::Down, 1}, {ui::key::Up, 0}, {ui::key::Up, 0},
                 {ui::key::End, 1},  {ui::key::Home, 0}};
    for (const auto& s : steps) {
        Press(s.key);
        EXPECT_EQ(LstClcCtr.IdxTop, s.top);
        EXPECT_EQ(Field(Line(LstClcCtr.IdxTop + 1), 1),
                  s.top == 0 ? QStringLiteral("01 - 02") : QStringLiteral("01 - 03"));
    }
    EXPECT_EQ(LstCmpCtr.IdxSel, 1);
}

TEST_F(CalcChanges, TheRowCountIsKeptForTheRunOnlyAboveFive) {
    Open();
    EXPECT_EQ(LstClcCtr.NrwLst, 6);
    for (int i = 0; i < 4; ++i) Press(ui::key::Add, ui::kAltMask);
    EXPECT_EQ(LstClcCtr.NrwLst, 10);
    // The room below the list stays what the layout gave it.
    const int L = 10 * HghRec + MrgLst + 60;
    EXPECT_EQ(w().Height(), 1350 + L + 840);
    EXPECT_EQ(w().InfPnlPct().Top(), 1350 + L + 450);
    EXPECT_EQ(w().CmpImg.Top(), 1350 + L + 90);
    EXPECT_EQ(w().FlyPct.Top(), 1350 + L + 60);
    EXPECT_EQ(w().list.SizImg.Top(), 1350 + L + 750);
    w().Unload();
    Settle();
    Open();
    EXPECT_EQ(LstClcCtr.NrwLst, 10);
    for (int i = 0; i < 6; ++i) Press(ui::key::Subtract, ui::kAltMask);
    EXPECT_EQ(LstClcCtr.NrwLst, 4);
    w().Unload();
    Settle();
    Open();
    EXPECT_EQ(LstClcCtr.NrwLst, 6);
}

TEST_F(CalcChanges, HoverTexts) {
    Open(2);
    const auto over = [this](ui::Control& c) {
        Move(c.Widget(), 30, 30);
        Settle();
        return LastWritten();
    };
    EXPECT_EQ(over(w().icons.WrkCtrImg[40]), QStringLiteral("View Flight  [ F4 ]"));
    EXPECT_EQ(w().icons.WrkCtrImg[40].Top(), -300);
    EXPECT_EQ(over(w().icons.WrkCtrImg[48]),
              QStringLiteral("Info about MeasureResult-Display  [ F1 ]"));
    EXPECT_EQ(w().icons.WrkCtrImg[40].Top(), 0);
    EXPECT_EQ(over(w().CmpPct),
              QStringLiteral("Press  [SHIFT]   and type StartNumber of Competitor wich Data You "
                             "want to edit"));
    EXPECT_EQ(over(w().CptImg[3]),
              QStringLiteral("Click to get Information about Data in this Column"));
    EXPECT_EQ(over(w().list.RecLstPct), QString());
    Move(w().Widget(), 100, 1200);
    Settle();
    EXPECT_EQ(LastWritten(), QStringLiteral("Measure Results of Flight 1 for Competitor 12 ..."));
    Press(ui::key::PageUp);
    EXPECT_EQ(LastWritten(),
              QStringLiteral("StationPair-Calculations of Flight 1 for Competitor 5 ..."));

    // Inactive, the idle text is written in grey; active again, in blue.
    const auto panelHas = [this](ui::Color c) {
        const ui::PictureBox& p = w().InfPnlPct();
        return wintest::HasColour(w().Grab(), p.Left() + 120, p.Top() + 45, p.Left() + 4000,
                                  p.Top() + 255, c);
    };
    EXPECT_TRUE(panelHas(InkBlue));
    flights_.Show();
    flights_.SetFocus();
    Settle();
    EXPECT_EQ(w().HdrImg().Top(), -900);
    EXPECT_EQ(LastWritten(), QStringLiteral("Measure Results of Flight 1 for Competitor 5 ..."));
    EXPECT_TRUE(panelHas(InkGrey));
    EXPECT_FALSE(panelHas(InkBlue));
    w().SetFocus();
    Settle();
    EXPECT_EQ(w().HdrImg().Top(), 0);
    EXPECT_TRUE(panelHas(InkBlue));
    EXPECT_FALSE(panelHas(InkGrey));
}

TEST_F(CalcChanges, AFailingReadIsReportedOnceWithAnEmptyList) {
    Open();
    ASSERT_EQ(LstClcCtr.NbrRec, 6);
    Damage("KVR_CLC.DBF");
    const std::function<void()> changes[] = {
        [this] { Press(ui::key::PageDown); },
        [this] { Press(ui::key::PageUp); },
        [this] { Press('2'); },
        [] { RefreshWorkWindow(wrk::Calculations); },
        [this] {
            w().Unload();
            Settle();
            LstCmpCtr.IdxSel = 1;
            IdxFly = 1;
            ShowWorkWindow(wrk::Calculations);
            Settle();
        },
    };
    int n = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(++n);
        rec_.messages.clear();
        change();
        EXPECT_EQ(rec_.messages.size(), 1);
        EXPECT_EQ(LstClcCtr.NbrRec, 0);
        EXPECT_FALSE(Inked(1, 150, 5390));
        EXPECT_FALSE(ObjRst);
        EXPECT_TRUE(w().IsLoaded());
    }
}

TEST_F(CalcChanges, ClosingAndRedrawingInNewColours) {
    Open();
    w().Move(3000, 2000);
    // The colours change; the rows are drawn again from the lines, not read again.
    ObjDbs->Execute(QStringLiteral("UPDATE kvr_clc SET cnt_index = 0"));
    ColRec = 0x00FF00;
    ColLst = 0x402000;
    ClcCtrShwRecList();
    EXPECT_EQ(LstClcCtr.NbrRec, 6);
    EXPECT_TRUE(Inked(6, 300, 700));
    EXPECT_EQ(ui::ColorAt(ListImage(), 2500, RowY(6) + 100), ColLst);

    FlightsCalls().calculationsClose = [this] { w().CalculationsClose(); };
    FlightsCalls().calculationsClose();
    Settle();
    EXPECT_FALSE(w().IsLoaded());
    EXPECT_EQ(OpnWrk.mid(3, 1), QStringLiteral(" "));
    EXPECT_EQ(LstClcCtr.Lft, 3000);
    EXPECT_EQ(LstClcCtr.Top, 2000);
    // Closed, the procedures draw nothing and load nothing.
    ClcCtrShwRecList();
    RefreshWorkWindow(wrk::Calculations);
    EXPECT_FALSE(w().IsLoaded());
}

}  // namespace

namespace {

TEST_F(CalcChanges, TheWindowKeysAndTheSizeGrip) {
    ui::Form results;
    test::RegisterPlainWorkWindow(wrk::Results, &results);
    Open();
    w().SetFocus();
    Settle();
    Press(ui::key::Return, ui::kShiftMask);
    EXPECT_TRUE(results.IsLoaded());
    EXPECT_EQ(OpnWrk.mid(1, 1), QStringLiteral("*"));
    w().SetFocus();
    Settle();

    // Alt with the arrows moves the window; Alt and Ctrl with + adds a row too.
    const int left = w().Left();
    Press(ui::key::Right, ui::kAltMask);
    EXPECT_EQ(w().Left(), left + 60);
    Press(ui::key::Add, ui::kAltMask | ui::kCtrlMask);
    EXPECT_EQ(LstClcCtr.NrwLst, 7);

    // The grip dragged two rows down: the panels below the list hide meanwhile and come back
    // under the new list.
    QWidget* grip = w().list.SizImg.Widget();
    uitest::Press(grip, 300, 30);
    Settle();
    EXPECT_FALSE(w().CmpImg.Visible());
    EXPECT_FALSE(w().FlyPct.Visible());
    Move(grip, 300, 30 + 2 * HghRec, ui::kLeftButton);
    Settle();
    uitest::Release(grip, 300, 30 + 2 * HghRec);
    Settle();
    EXPECT_EQ(LstClcCtr.NrwLst, 9);
    const int L = 9 * HghRec + MrgLst + 60;
    EXPECT_EQ(w().list.RecLstPct.Height(), L);
    EXPECT_EQ(w().Height(), 1350 + L + 840);
    EXPECT_TRUE(w().CmpImg.Visible());
    EXPECT_TRUE(w().CmpPct.Visible());
    EXPECT_TRUE(w().FlyPct.Visible());
    EXPECT_EQ(w().CmpImg.Top(), 1350 + L + 90);
    EXPECT_TRUE(Inked(6, 300, 700));

    // Esc closes it and keeps its place.
    const int top = w().Top();
    Press(ui::key::Escape);
    EXPECT_FALSE(w().IsLoaded());
    EXPECT_EQ(OpnWrk.mid(3, 1), QStringLiteral(" "));
    EXPECT_EQ(LstClcCtr.Lft, left + 60);
    EXPECT_EQ(LstClcCtr.Top, top);
    results.Unload();
}

}  // namespace

namespace {

// A flights window with its three flight buttons in the icon strip.
class FlightButtons : public WorkWindow {
public:
    FlightButtons() : WorkWindow(wrk::Flights, LstMsrCtr) {
        for (int n = 1; n <= 3; ++n) icons.Add(n, WorkIconPicture(n), 570.0 * (n - 1));
    }

protected:
    void LodForm() override {
        WorkLayout L;
        L.width = 6735;
        LayWorkWindow(L);
    }
};

TEST_F(CalcChanges, ClosingShrinksTowardTheCurrentFlightButton) {
    FlightButtons flights;
    flights.Register();
    Open(1, 2);
    ShowWorkWindow(wrk::Flights);
    Settle();
    const QPointF c = flights.icons.Centre(2);
    const double x = flights.Left() + c.x(), y = flights.Top() + c.y();
    w().Unload();
    Settle();
    EXPECT_NEAR(w().Left(), x, 200);
    EXPECT_NEAR(w().Top(), y, 200);
    EXPECT_NEAR(w().Width(), 0, 200);
    flights.Unload();
    Settle();
}

}  // namespace
