// The flights window as a window: its layout and what it draws, hover texts, the window keys,
// flight and competitor changes, the mouse on the list and the arrows, View Tracking, the
// refresh and closing.
#include "FlightsFixture.h"

#include "core/HoverCodes.h"
#include "flights/FlightsSlots.h"
#include "flights/Recalc.h"
#include "platform/ui/Env.h"

#include <QFile>
#include <QKeyEvent>

namespace kvr::flightstest {

namespace {

// Readings stored for competitor `cmp`, flight `fly`, station `k` (Null when not given).
void StoreReading(int cmp, int fly, int k, std::optional<float> h, std::optional<float> v) {
    // The four key columns are always written, but an angle column is named only when its value is
    // given. A row with neither angle is therefore still a row: the list shows it as "- - ", while
    // a station without a row shows an empty text.
    std::vector<std::pair<QString, db::Value>> row = {{"cnt_index", Contest},
                                                      {"cmp_index", cmp},
                                                      {"fly_index", fly},
                                                      {"stc_index", k}};
    if (h) row.push_back({"hrz_angle", *h});
    if (v) row.push_back({"vtc_angle", *v});
    test::TempDatabase::insert(QStringLiteral("kvr_msr"), row);
}

// A digit key pressed and released while Shift stays held (no Shift events around it).
void ShiftedDigit(ui::Form& f, int d) {
    // d is a character code such as '1', which works because Qt numbers its digit keys by their
    // ASCII codes. Both events carry the Shift modifier, so the window sees Shift as still down
    // when the digit is released.
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(t, Qt::Key(d), Qt::ShiftModifier);
        QApplication::sendEvent(KeyTarget(f), &e);
    }
}

}  // namespace

TEST_F(FlightsWindow, LayoutRowsAndTheEditorAtTheirTwips) {
    Contestants(3, {42});
    // The three stations cover the three states of a row: station 1 has both angles, station 2 has
    // a row without angles and station 3 has no row at all.
    StoreReading(42, 1, 1, 12.5f, 30.0f);
    StoreReading(42, 1, 2, std::nullopt, std::nullopt);
    // A row of a station the contest does not have is left out.
    StoreReading(42, 1, 9, 1.0f, 1.0f);
    MsrCtr& m = Open();
    EXPECT_EQ(m.Width(), 6735);
    EXPECT_EQ(m.Left(), 180);
    EXPECT_EQ(m.list.RecLstPct.Left(), 600);
    EXPECT_EQ(m.list.RecLstPct.Top(), 1350);
    EXPECT_EQ(LstMsrCtr.NrwLst, 3);
    EXPECT_EQ(LstMsrCtr.NbrRec, 3);
    EXPECT_EQ(LstMsrCtr.TabStp[2], 3600);
    EXPECT_EQ(m.WinCtrPct().Left(), 6345);
    EXPECT_EQ(m.icons.WrkCtrPct.Left(), 2925);
    EXPECT_EQ(m.icons.WrkCtrPct.Width(), 3270);
    // The Top of a button image tells its state, here and in the tests below: 0 is at rest, -300
    // lit and -600 pressed.
    EXPECT_EQ(m.icons.WrkCtrImg[1].Top(), -600) << "the button of flight 1 pressed";
    EXPECT_EQ(m.Caption(), "KVR-Flights");
    // The third character of OpnWrk belongs to this window: a star while it is open, a blank once
    // it has closed.
    EXPECT_EQ(OpnWrk.mid(2, 1), "*");
    // Lines: label, readings with two decimals, lost track, nothing.
    EXPECT_EQ(Field(1, 1), "Number  01");
    EXPECT_EQ(Field(1, 2), "12.50");
    EXPECT_EQ(Field(2, 2), "- - ");
    EXPECT_EQ(Field(3, 3), "");
    const QImage img = ListImage();
    // Row n starts at MrgLst + (n - 1) * HghRec. y1 lies 100 twips inside row 1, and the bands of
    // 60 above and below it keep clear of the selection frame, which is drawn at MrgLst itself.
    const double y1 = MrgLst + 100;
    EXPECT_TRUE(wintest::HasColour(img, 600, y1 - 60, 1190, y1 + 60, ColRec)) << "label";
    EXPECT_FALSE(wintest::HasColour(img, 1215, y1 - 60, 2400, y1 + 60, ColRec));
    EXPECT_TRUE(wintest::HasColour(img, 5000, y1 - 60, 5390, y1 + 60, ColRec)) << "vertical";
    EXPECT_FALSE(wintest::HasColour(img, 3000, MrgLst + 2 * HghRec, 5390, MrgLst + 2 * HghRec + 150,
                                    ColRec))
        << "an empty row";
    EXPECT_EQ(PixelAt(img, 90, MrgLst), ColFrm) << "the selection frame on row 1";
    // The competitor above the list in dark blue with its white shadow, below the list.
    const QImage panel = m.CmpPct.PersistentImage();
    EXPECT_TRUE(wintest::HasColour(panel, 0, 0, 3000, 225, 0x800000));
    EXPECT_TRUE(wintest::HasColour(panel, 0, 0, 3000, 225, 0xFFFFFF));
    // The panel hangs below the list: list top 1350, plus the height of three rows, plus a gap of
    // 90. Another number of stations moves it.
    EXPECT_EQ(m.CmpImg.Top(), 1350 + RecordList::ListHeight(3) + 90);
    EXPECT_EQ(m.SetPct.Left(), 4905);
    // The editor on the horizontal cell of row 1, its right edge on TabStp(2).
    EXPECT_TRUE(m.ValFrmPct.Visible());
    EXPECT_EQ(m.ValFrmPct.Left() + m.ValFrmPct.Width(), 3600);
    EXPECT_EQ(m.ValFrmPct.Top(), MrgLst);
    EXPECT_EQ(m.ValInpTxt.Text(), " 12.50");
    // The argument is the column: 0 is the horizontal angle ending at 3600, 1 the vertical one
    // ending at 5400.
    m.MsrCtrSetFocus(1);
    EXPECT_EQ(m.ValFrmPct.Left() + m.ValFrmPct.Width(), 5400);
    // Setting IdxSel alone does not fill the editor; the MsrCtrSetFocus call after it brings in
    // the reading of the newly selected row, here the one without angles.
    LstMsrCtr.IdxSel = 2;
    m.MsrCtrSetFocus(0);
    EXPECT_EQ(m.ValInpTxt.Text(), " - -");
}

TEST_F(FlightsWindow, ManyStationsOnASmallScreenGetAScrollBar) {
    // The small screen has to be set before Open, since the number of visible rows is expected to
    // fit it: 8 of the 12 stations.
    ui::Host::Get().SetScreenSize(1024, 310);
    Contestants(12, {1});
    MsrCtr& m = Open();
    EXPECT_EQ(LstMsrCtr.NrwLst, 8);
    EXPECT_TRUE(m.list.ScrBarPct.Visible());
    EXPECT_LE(m.Top() + m.Height(), ui::ScreenHeight());
    // Tab on the last station's vertical cell goes back to the top.
    Press(key::End, ui::kCtrlMask);
    EXPECT_EQ(LstMsrCtr.IdxSel, 12);
    // IdxTop counts the rows scrolled off above the list: with row 12 selected and 8 rows visible
    // it is 12 - 8 = 4, so rows 5 to 12 are showing.
    EXPECT_EQ(LstMsrCtr.IdxTop, 4);
    Press(key::Tab);
    EXPECT_EQ(LstMsrCtr.IdxSel, 1);
    EXPECT_EQ(LstMsrCtr.IdxTop, 0);
    EXPECT_EQ(m.IdxInp, 0);
    // Alt- : one row less, frame and editor on row 1.
    Press(key::Down);
    Press(key::Subtract, ui::kAltMask);
    EXPECT_EQ(LstMsrCtr.NrwLst, 7);
    EXPECT_EQ(LstMsrCtr.IdxSel, 1);
    EXPECT_EQ(m.ValFrmPct.Top(), MrgLst);
}

TEST_F(FlightsWindow, HoverTextsOfTheElements) {
    Contestants(3, {17, 42});
    // The arguments are the place in the competitor list and the flight. Place 2 is start number
    // 42, which is why the idle text names Competitor 42.
    MsrCtr& m = Open(2, 2);
    RecordHoverTexts();
    const QStringList& written = written_;
    struct Case {
        int code;
        const char* text;
    };
    // A flight button's text depends on the current flight: 202 only states that flight 2 is
    // selected, while 203 offers to select flight 3 and names its key.
    const Case cases[] = {
        {hov::Idle, "Measure Results of Flight 2 for Competitor 42 ..."},
        {202, "Selected Flight is Flight 2"},
        {203, "Select Flight Number 3  [CTRL + 3]"},
        {240, "View Tracking  [ F4 ]"},
        {401, "Current Flight is Deleted"},
        {402, "Set TrackLost for current Flight  [CTRL + T]"},
        {601, "Write TL for TrackLost of the Station or Press Enter for new Calculation"},
        {hov::List,
         "Click on Station or AngleValue which Data You want to Edit  [TAB / CTRL + <- | ->]"},
    };
    for (const Case& c : cases) {
        m.MsrCtrSetInfText(c.code);
        EXPECT_EQ(written.value(written.size() - 1), c.text) << c.code;
    }
    // A code of the 200 group maps to the image with that index less 200, so 203 lights image 3.
    // Going on to 202 must put image 3 back to rest and leave the pressed image 2 alone.
    m.MsrCtrSetInfText(203);
    EXPECT_EQ(m.icons.WrkCtrImg[3].Top(), -300) << "lit";
    EXPECT_EQ(m.icons.WrkCtrImg[2].Top(), -600) << "the current flight stays pressed";
    m.MsrCtrSetInfText(202);
    EXPECT_EQ(m.icons.WrkCtrImg[2].Top(), -600);
    EXPECT_EQ(m.icons.WrkCtrImg[3].Top(), 0);
}

TEST_F(FlightsWindow, FlightAndCompetitorChangesFollowEverywhere) {
    // Start numbers and list places differ here: number 12 stands at place 3. Readings are stored
    // by start number, whereas IdxSel holds the place.
    Contestants(3, {1, 2, 12});
    StoreReading(12, 3, 2, 5.0f, 6.0f);
    MsrCtr& m = Open();
    ShowWorkWindow(wrk::Calculations);
    m.SetFocus();
    Settle();
    // Opening the second window and changing the focus may already have recorded refreshes.
    // Clearing them leaves only those caused by the keys below.
    refreshes_.clear();
    Press('3', ui::kCtrlMask);
    EXPECT_EQ(IdxFly, 3);
    EXPECT_EQ(m.icons.WrkCtrImg[3].Top(), -600);
    EXPECT_EQ(m.icons.WrkCtrImg[1].Top(), 0);
    Press(key::PageDown);
    EXPECT_EQ(LstCmpCtr.IdxSel, 2);
    Press(key::PageUp);
    Press(key::PageUp);
    EXPECT_EQ(LstCmpCtr.IdxSel, 1) << "nothing before the first";
    // Shift held, 0 1 2 typed: start number 12.
    KeyDown(m, key::Shift, ui::kShiftMask);
    for (int d : {'0', '1', '2'}) ShiftedDigit(m, d);
    KeyUp(m, key::Shift, 0);
    Settle();
    EXPECT_EQ(LstCmpCtr.IdxSel, 3);
    EXPECT_EQ(Field(2, 2), "5.00");
    // Each entry holds the list place and the flight: Ctrl+3 gives C1.3, Page Down C2.3, the first
    // Page Up C1.3 and the typed number C3.3. The second Page Up adds nothing, because the
    // selection did not change.
    EXPECT_EQ(refreshes_, (QStringList{"C1.3", "C2.3", "C1.3", "C3.3"}));
    // A number of nobody changes nothing.
    KeyDown(m, key::Shift, ui::kShiftMask);
    for (int d : {'7', '7'}) ShiftedDigit(m, d);
    KeyUp(m, key::Shift, 0);
    Settle();
    EXPECT_EQ(LstCmpCtr.IdxSel, 3);
    // The arrows: left button next (none after the last: a beep), another one previous.
    const int beeps = ui::BeepCount();
    Click(m.CmpImg.Widget(), 60, 60);
    Settle();
    EXPECT_EQ(LstCmpCtr.IdxSel, 3);
    EXPECT_EQ(ui::BeepCount(), beeps + 1);
    Click(m.CmpImg.Widget(), 60, 60, ui::kRightButton);
    Settle();
    EXPECT_EQ(LstCmpCtr.IdxSel, 2);
}

TEST_F(FlightsWindow, AListClickChoosesRowAndColumn) {
    Contestants(3, {1});
    MsrCtr& m = Open();
    // x = 4500 lies between the stops 3600 and 5400, so the vertical column is chosen; y lies 100
    // twips inside row 3.
    Click(m.list.RecLstPct.Widget(), 4500, MrgLst + 2 * HghRec + 100);
    Settle();
    EXPECT_EQ(LstMsrCtr.IdxSel, 3);
    EXPECT_EQ(m.IdxInp, 1);
    // Left of the first stop: the current column.
    Click(m.list.RecLstPct.Widget(), 300, MrgLst + 100);
    Settle();
    EXPECT_EQ(LstMsrCtr.IdxSel, 1);
    EXPECT_EQ(m.IdxInp, 1);
    // x = 2000 is left of the stop at 3600, in the horizontal column, so this click changes the
    // column back as well as the row.
    Click(m.list.RecLstPct.Widget(), 2000, MrgLst + HghRec + 100);
    Settle();
    EXPECT_EQ(LstMsrCtr.IdxSel, 2);
    EXPECT_EQ(m.IdxInp, 0);
}

TEST_F(FlightsWindow, ViewTrackingSaysWhatIsMissing) {
    Contestants(3, {1});
    MsrCtr& m = Open();
    StsCmp(1, 1) = QStringLiteral("DQ");
    Press(key::F4);
    // With the status OK and a height of 300 the second F4 gets past the disqualified answer and
    // reports the absent flight data instead. Two different messages show that each condition is
    // tested by itself.
    HghCmp(1, 1) = 300;
    StsCmp(1, 1) = QStringLiteral("OK");
    Press(key::F4);
    EXPECT_EQ(rec_.messages,
              (QStringList{"- Flight was disqualified -", "- No FlightData stored -"}));
    // Image 40 is the View Tracking button, code 240. It has to be at rest again although no view
    // was opened.
    EXPECT_EQ(m.icons.WrkCtrImg[40].Top(), 0);
}

TEST_F(FlightsWindow, AReadFailureIsReportedByTheRefreshAndPassedOnByTheSlot) {
    Contestants(3, {1});
    MsrCtr& m = Open();
    QFile f(db_->path() + QStringLiteral("/KVR_MSR.DBF"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The table is damaged only after the window has loaded, and its bytes are kept so that it can
    // be restored before the test ends.
    const QByteArray bytes = f.readAll();
    f.resize(0);
    f.write("damaged");
    // QFile buffers what is written; without the flush the refresh might find an empty file
    // instead of the damaged one.
    f.flush();
    RefreshWorkWindow(wrk::Flights);
    EXPECT_EQ(rec_.messages.size(), 1);
    // The same failure takes two ways: the refresh turns it into one message, while the slot
    // called directly lets the exception reach its caller.
    EXPECT_THROW(FlightsCalls().msrCtrLodFlight(), db::DbError);
    f.resize(0);
    f.seek(0);
    f.write(bytes);
    f.close();
    EXPECT_EQ(LstMsrCtr.NbrRec, 3) << "the stations stay listed";
    EXPECT_TRUE(m.IsLoaded());
}

TEST_F(FlightsWindow, ClosingKeepsThePlaceAndReleasesTheIcon) {
    Contestants(3, {1});
    std::vector<int> closed;
    KitCalls().workWindowClosed = [&](int k) { closed.push_back(k); };
    MsrCtr& m = Open();
    m.Move(300, 900);
    Press(key::Escape);
    EXPECT_FALSE(m.IsLoaded());
    EXPECT_EQ(OpnWrk.mid(2, 1), " ");
    EXPECT_EQ(LstMsrCtr.Lft, 300);
    EXPECT_EQ(LstMsrCtr.Top, 900);
    EXPECT_EQ(closed, std::vector<int>{3});
    // The first handler refers to the local vector closed. It has to be replaced before that
    // vector goes out of scope, or a later window closing would write to a dead object.
    KitCalls().workWindowClosed = [](int) {};
}

}  // namespace kvr::flightstest

namespace kvr::flightstest {

TEST_F(FlightsWindow, HotSpotsSkipTheCurrentFlightAndCtrlEnterRunsThem) {
    Contestants(3, {1});
    MsrCtr& m = Open(1, 2);
    std::vector<int> codes;
    for (int i = 0; i < 6; ++i) {
        Press(key::Tab, ui::kCtrlMask);
        codes.push_back(m.IdxHov);
    }
    // Flight 2 is current, so 202 is left out. After 300 the round starts again at 201, and the
    // seventh press below therefore lands on 203.
    EXPECT_EQ(codes, (std::vector<int>{201, 203, 240, 248, 300, 201}));
    Press(key::Tab, ui::kCtrlMask);
    ASSERT_EQ(m.IdxHov, 203);
    Press(key::Return, ui::kCtrlMask);
    EXPECT_EQ(IdxFly, 3);
    EXPECT_EQ(m.icons.WrkCtrImg[3].Top(), -600);
}

TEST_F(FlightsWindow, TheStatusButtonsActOnTheFlight) {
    Contestants(3, {1});
    MsrCtr& m = Open();
    Click(m.FlyTrkImg.Widget(), 60, 60, ui::kRightButton);
    Settle();
    EXPECT_EQ(StsCmp(1, 1), "TL");
    // The first count follows the stored readings. It goes from none to 3, one for each station,
    // although no reading was entered before the click.
    EXPECT_EQ(LiveRows(1, 1), (Live{3, 1, 0}));
    Click(m.FlyDsqImg.Widget(), 60, 60);
    Settle();
    EXPECT_EQ(StsCmp(1, 1), "DQ");
    EXPECT_EQ(m.FlyDsqImg.Top(), -600);
    EXPECT_EQ(m.FlyTrkImg.Top(), 0);
    Click(m.FlyRmvImg.Widget(), 60, 60);
    Settle();
    EXPECT_EQ(StsCmp(1, 1), "");
    EXPECT_EQ(LiveRows(1, 1), (Live{0, 0, 0}));
    // Nothing left to remove: the button does nothing.
    const int beeps = ui::BeepCount();
    Click(m.FlyRmvImg.Widget(), 60, 60);
    Settle();
    EXPECT_EQ(ui::BeepCount(), beeps);
}

TEST_F(FlightsWindow, LeavingARowWithTheSameReadingsCalculatesNothing) {
    Contestants(3, {1});
    StoreReading(1, 1, 1, 10.0f, 20.0f);
    StoreReading(1, 1, 2, 300.0f, 25.0f);
    MsrCtr& m = Open();
    // Row 1 as it was: no calculation (a calculation ends with a beep).
    const int beeps = ui::BeepCount();
    Press(key::Down);
    EXPECT_EQ(ui::BeepCount(), beeps);
    EXPECT_EQ(LiveRows(1, 1), (Live{2, 0, 0}));
    // Typing the other station's vertical again as it is: still nothing.
    Press(key::Tab);
    // Down led to row 2 and Tab to its vertical cell, where 25 is already stored. The typed text
    // is the same value, so leaving the row by Up must not count as a change.
    TypeKeys(" 25");
    Press(key::Up);
    EXPECT_EQ(ui::BeepCount(), beeps);
    // A changed one: stored at the column change, the two stations calculated once the row is
    // left.
    Press(key::Left, ui::kCtrlMask);
    ASSERT_EQ(m.IdxInp, 0);
    TypeKeys(" 11");
    // This Tab only moves from the horizontal to the vertical cell of row 1. The next one leaves
    // the row, and only then does the single calculation with its one beep follow.
    Press(key::Tab);
    EXPECT_EQ(LiveRows(1, 1), (Live{2, 0, 0})) << "a column change does not calculate";
    Press(key::Tab);
    EXPECT_EQ(ui::BeepCount(), beeps + 1);
    EXPECT_EQ(LiveRows(1, 1), (Live{2, 1, 3}));
    EXPECT_EQ(m.MsrHrz[1], 11.0f);
}

}  // namespace kvr::flightstest

namespace kvr::flightstest {

TEST_F(FlightsWindow, TheContestRecalculationShowsItsFlightsHere) {
    Contestants(3, {1, 2});
    StoreReading(1, 2, 1, 10.0f, 20.0f);
    StoreReading(1, 2, 2, 300.0f, 25.0f);
    // The window starts at place 2, flight 3, away from the only flight with readings, so that
    // ending at place 1, flight 1 shows that the run moved it.
    MsrCtr& m = Open(2, 3);
    StsCmp(2, 1) = QStringLiteral("NC");
    // With this hook the recalculation handles pending window events while it runs, as it would in
    // the program.
    FlightsCalls().doEvents = [] { ui::DoEvents(); };
    CntClcFlights();
    Settle();
    EXPECT_EQ(IdxFly, 1);
    EXPECT_EQ(LstCmpCtr.IdxSel, 1);
    EXPECT_TRUE(m.Enabled());
    EXPECT_EQ(m.icons.WrkCtrImg[1].Top(), -600);
    EXPECT_EQ(m.icons.WrkCtrImg[2].Top(), 0);
    EXPECT_EQ(LiveRows(1, 2).fly, 1) << "the flight with readings was calculated";
    EXPECT_TRUE(rec_.messages.isEmpty()) << rec_.messages.join("|").toStdString();
}

}  // namespace kvr::flightstest

namespace kvr::flightstest {

TEST_F(FlightsWindow, TheThumbHidesTheEditorAndTheRowCountIsNotKept) {
    ui::Host::Get().SetScreenSize(1024, 310);
    Contestants(12, {1});
    MsrCtr& m = Open();
    QWidget* thumb = m.list.ScrPntPct.Widget();
    // The qualified name picks the mouse press on a widget; plain Press in these tests sends a
    // key.
    uitest::Press(thumb, 60, 60);
    Settle();
    EXPECT_FALSE(m.ValFrmPct.Visible());
    // While the thumb is held no row is selected, which IdxSel shows as 0. Releasing it without a
    // move selects row 1 again and gives the editor back its focus.
    EXPECT_EQ(LstMsrCtr.IdxSel, 0);
    Release(thumb, 60, 60);
    Settle();
    EXPECT_EQ(LstMsrCtr.IdxSel, 1);
    EXPECT_TRUE(m.ValFrmPct.Visible());
    EXPECT_TRUE(m.ValInpTxt.HasFocus());
    // Fewer rows by Alt-, then closed and opened again: as many rows as room for.
    Press(key::Subtract, ui::kAltMask);
    EXPECT_EQ(LstMsrCtr.NrwLst, 7);
    Press(key::Escape);
    Open();
    // The 7 rows set by hand are forgotten on closing; the new window again takes the 8 that fit
    // this screen.
    EXPECT_EQ(LstMsrCtr.NrwLst, 8);
}

}  // namespace kvr::flightstest
