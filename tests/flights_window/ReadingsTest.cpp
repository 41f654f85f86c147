// Typing the readings of a flight: what reaches kvr_msr, kvr_fly and kvr_clc after each key,
// the recalculation when a row is left, the operations, refused values and failures.
#include "FlightsFixture.h"

#include "core/ValueFormats.h"
#include "flights/AltitudeCalc.h"
#include "flights/FlightReadings.h"
#include "flights/MsrShw.h"
#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace kvr::flightstest {

// Walks one flight through its whole life: each key changes the tables, and LiveRows reads back
// readings, flight row and pair rows in that order. The expectations build on each other, so a
// step can't be moved or dropped alone.
TEST_F(FlightsWindow, TheHandWorkedFlightRowByRow) {
    Contestants(3, {17, 42});
    MsrCtr& m = Open(2, 2);
    ASSERT_EQ(MsrCtr::StartNumber(), 42);
    TypeKeys("37.5");
    Press(key::Tab);
    EXPECT_EQ(LiveRows(42, 2), (Live{1, 0, 0})) << "a column change stores at once";
    EXPECT_EQ(Field(1, 2), "37.50");
    TypeKeys("29");
    Press(key::Tab);
    EXPECT_EQ(LiveRows(42, 2), (Live{1, 0, 0})) << "one vertical reading calculates nothing";
    EXPECT_EQ(StsCmp(2, 2), "");
    TypeKeys("310.25");
    Press(key::Tab);
    TypeKeys("28");
    Press(key::Tab);
    // Two stations with both angles are enough to calculate. The pair rows cover all stations of
    // the contest, not just those with readings: 3 stations give 1-2, 1-3 and 2-3.
    EXPECT_EQ(LiveRows(42, 2), (Live{2, 1, 3}));
    EXPECT_NE(StsCmp(2, 2), "");
    EXPECT_NE(StsCmp(2, 2), "TL");
    EXPECT_EQ(LstMsrCtr.IdxSel, 3) << "the move went on to station 3";
    TypeKeys("tl");
    Press(key::Tab);
    // A lost track is a reading too and gets its own row in kvr_msr, so the count goes from 2 to 3
    // and the status of the flight stays computed.
    EXPECT_EQ(LiveRows(42, 2), (Live{3, 1, 3}));
    EXPECT_EQ(Field(3, 2), "- - ");
    Press(key::Home, ui::kCtrlMask);
    EXPECT_EQ(LstMsrCtr.IdxSel, 1);
    // Blanking the angle takes one reading row away, 3 to 2. With station 3 lost, station 2 alone
    // has angles, so no pair is valid and the flight and its three pairs turn to TL.
    TypeKeys(" ");
    Press(key::Tab);
    EXPECT_EQ(LiveRows(42, 2), (Live{2, 1, 3}));
    EXPECT_EQ(FlyStatus(42, 2), "TL");
    EXPECT_EQ(CountWhere("kvr_clc", "cnt_index = 7 AND cmp_index = 42 AND sts = 'TL'"), 3);
    EXPECT_EQ(StsCmp(2, 2), "TL");
    EXPECT_EQ(m.FlyTrkImg.Top(), -600);
    Press(key::Space, ui::kCtrlMask);
    EXPECT_EQ(LiveRows(42, 2), (Live{0, 0, 0}));
    EXPECT_EQ(StsCmp(2, 2), "");
    EXPECT_EQ(m.FlyTrkImg.Top(), 0);
    EXPECT_TRUE(rec_.messages.isEmpty()) << rec_.messages.join("|").toStdString();
    // Every commit above must have closed its transaction; one left open would hold back the next.
    EXPECT_FALSE(ObjDbs->InTransaction());
}

// Point and comma are both typed here, and both come out with a comma on screen.
TEST_F(FlightsWindow, GermanShowsTheDecimalComma) {
    LngKvr = QStringLiteral("GER");
    Contestants(3, {42});
    Open();
    TypeKeys("37.5");
    Press(key::Tab);
    EXPECT_EQ(Field(1, 2), "37,50");
    TypeKeys("12,5");
    Press(key::Tab);
    EXPECT_EQ(Field(1, 3), "12,50");
    // The columns hold plain numbers whatever the language, so only the display may carry the
    // comma.
    auto r = ObjDbs->OpenRecordset(QStringLiteral(
        "SELECT hrz_angle, vtc_angle FROM kvr_msr WHERE cnt_index = 7 AND stc_index = 1"));
    EXPECT_FLOAT_EQ(r->Field(0).toFloat(), 37.5f);
    EXPECT_FLOAT_EQ(r->Field(1).toFloat(), 12.5f);
}

TEST_F(FlightsWindow, AStationTypedComesBackAfterTheNextCompetitor) {
    Contestants(3, {1, 2});
    Open();
    TypeKeys("37.5");
    Press(key::Tab);
    TypeKeys("29");
    // Down stores the vertical angle by leaving the row, before PageDown changes the competitor.
    Press(key::Down);
    Press(key::PageDown);
    EXPECT_EQ(LstCmpCtr.IdxSel, 2);
    // Competitor 2 has no readings; a filled field here would mean the lines of competitor 1 were
    // left standing.
    EXPECT_EQ(Field(1, 2), "");
    Press(key::PageUp);
    EXPECT_EQ(LstCmpCtr.IdxSel, 1);
    // A flight without a computed status shows what is stored of it.
    EXPECT_EQ(StsCmp(1, 1), "");
    EXPECT_EQ(Field(1, 2), "37.50");
    EXPECT_EQ(Field(1, 3), "29.00");
}

// Readings aimed at an apogee from the stations' computed positions, as typed (two decimals).
void AimAt(int k, double x, double h, double z) {
    // Vector from station k to the apogee, with y as the height. The station arrays must be
    // loaded, so Contestants has to run first.
    const double dx = x - XxxStc[k], dz = z - ZzzStc[k], dy = h - YyyStc[k];
    // The horizontal angle counts from the direction opposite to the station's azimuth, hence the
    // added half turn. The loops below bring it into 0 up to, but not including, a full turn.
    double hrz = std::atan2(dx, dz) - (AzmStc[k] + Pi);
    while (hrz < 0) hrz += PiTwo;
    while (hrz >= PiTwo) hrz -= PiTwo;
    const double vtc = std::atan2(dy, std::hypot(dx, dz));
    // HrzRct is the station's scale value for a right angle: at 90, an eighth of a turn becomes
    // 45.00. Rounding matches what the editor can show, so a reloaded reading compares equal.
    HrzAng[k] = float(std::round(hrz / PiHalf * HrzRct[k] * 100) / 100);
    VtcAng[k] = float(std::round(vtc / PiHalf * VtcRct[k] * 100) / 100);
}

// A computed flight of the first `stations` stations stored as the window stores it.
void StoreComputedFlight(int cmp, int fly, int stations = 3) {
    // Clears the arrays first, so that stations beyond `stations` bring no angles over from an
    // earlier flight.
    ResetFlightReadings();
    for (int k = 1; k <= stations; ++k) {
        AimAt(k, 20, 250, 30);
        test::TempDatabase::insert(QStringLiteral("kvr_msr"),
                                   {{"cnt_index", Contest}, {"cmp_index", cmp},
                                    {"fly_index", fly}, {"stc_index", k},
                                    {"hrz_angle", HrzAng[size_t(k)]},
                                    {"vtc_angle", VtcAng[size_t(k)]}});
    }
    // The calculation takes a list line, here always 1, while the rows above take the start
    // number. So cmp must be the first competitor in the list. The result is updated after it
    // because it depends on the computed flight.
    FlyClcAltitude(1, fly);
    CmpUpdResult(1, fly);
}

// The stored pairs of the contest: heights and errors in pair order.
QString PairErrors() {
    // The fixed order makes two of these strings comparable: they differ only if a stored value or
    // the number of pairs does.
    auto r = ObjDbs->OpenRecordset(QStringLiteral(
        "SELECT hgh, hrz_err, vtc_err FROM kvr_clc WHERE cnt_index = 7 ORDER BY st1_index, "
        "st2_index"));
    QString out;
    for (; !r->Eof(); r->MoveNext())
        for (int i = 0; i < 3; ++i) out += r->Field(i).toString() + QLatin1Char(' ');
    return out;
}

TEST_F(FlightsWindow, ANewReadingIsCalculatedAfterThePlanView) {
    Contestants(3, {5});
    StoreComputedFlight(5, 1);
    ASSERT_EQ(StsCmp(1, 1), "OK");
    const QString before = PairErrors();
    MsrCtr& m = Open();
    ASSERT_EQ(Field(1, 2), FmtValue(SngText(HrzAng[1]), "NBR_3,2"));
    // A horizontal reading of station 1 turned a little: stored, not yet calculated.
    const QString turned = FmtValue(SngText(HrzAng[1] + 8.0f), "NBR_3,2");
    TypeKeys(" " + turned);
    // Tab from the horizontal to the vertical column stays within the row, which stores the angle
    // but leaves the pairs alone.
    Press(key::Tab);
    EXPECT_EQ(PairErrors(), before);
    // The plan view fills HrzAng/VtcAng from the tables while it is up; Esc closes it.
    HrzAng[1] = 0;
    bool planShown = false;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        MsrShw& plan = MSR_SHW();
        // Ticks every 10 ms and does nothing until the plan is really on screen.
        if (!plan.IsLoaded() || !plan.Visible()) return;
        planShown = true;
        // Stopped before Esc is sent, so that no further tick can send a second one.
        closer.stop();
        uitest::Key(plan, key::Escape);
    });
    // Must run before F4 is pressed: nothing else closes the plan, and planShown is checked as
    // soon as Press returns.
    closer.start();
    Press(key::F4);
    EXPECT_TRUE(planShown);
    EXPECT_EQ(HrzAng[1], float(Val(turned))) << "the stored reading";
    // This Tab leaves the row. The calculation still has to happen although the plan has refilled
    // the shared angle arrays in between.
    Press(key::Tab);
    EXPECT_NE(PairErrors(), before) << "the row left is calculated";
    EXPECT_EQ(m.MsrHrz[1], float(Val(turned)));
}

TEST_F(FlightsWindow, AComputedFlightFollowsItsLastTwoVerticals) {
    Contestants(3, {5});
    // Only stations 1 and 2 saw the flight.
    StoreComputedFlight(5, 1, 2);
    ASSERT_EQ(StsCmp(1, 1), "OK");
    Open();
    Press(key::Tab);
    // A vertical angle of 0 leaves station 2 as the only one with a usable height, so the OK
    // flight becomes TL and its result falls to 0 instead of keeping the old height.
    TypeKeys(" 0");
    Press(key::Tab);
    EXPECT_EQ(StsCmp(1, 1), "TL");
    EXPECT_EQ(FlyStatus(5, 1), "TL");
    EXPECT_EQ(ResCmp(1), 0);
}

TEST_F(FlightsWindow, EnterOnARefusedValueShowsNothingPageDownShowsIt) {
    Contestants(3, {1, 2});
    MsrCtr& m = Open();
    Press(key::Tab);
    TypeKeys("-5");
    Press(key::Return);
    EXPECT_TRUE(rec_.messages.isEmpty());
    EXPECT_EQ(LiveRows(1, 1), (Live{0, 0, 0}));
    // PageDown has to store the open value before it can change the competitor, so the refusal
    // also stops the move.
    Press(key::PageDown);
    EXPECT_EQ(rec_.messages, QStringList{"- Vertical Tracking Angle must not be negative -"});
    EXPECT_EQ(LstCmpCtr.IdxSel, 1) << "the competitor is kept";
    EXPECT_EQ(m.ValInpTxt.Text(), " -5") << "and the typed text";
    EXPECT_EQ(LiveRows(1, 1), (Live{0, 0, 0}));
}

TEST_F(FlightsWindow, EditorTextsAndTheKeyFilter) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Blanks replace the text, after T only L and after D only Q pass, the separator is the
    // language's, the silent characters and the others.
    const Case cases[] = {{"dx", " D"}, {"dq", " DQ"}, {"tl", " TL"}, {"12,5", " 12.5"},
                          {"1%2", " 12"},  {"ab1", " 1"},  {"12 3", " 3"},  {"t5", " T"}};
    Contestants(3, {1});
    MsrCtr& m = Open();
    for (const Case& c : cases) {
        // Each case starts from a single blank with the caret behind it, which is why every
        // expected text begins with a blank. In "12 3" the second blank drops the 12 and leaves "
        // 3".
        m.ValInpTxt.SetText(" ");
        m.ValInpTxt.SetSelStart(1);
        TypeKeys(QString::fromLatin1(c.typed));
        EXPECT_EQ(m.ValInpTxt.Text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST_F(FlightsWindow, RefusedValuesStoreNothing) {
    struct Case {
        const char* typed;
        int column;
        const char* message;
    };
    // A value has room for three digits before the separator and two after it: 1234 breaks the
    // first limit, 1.234 the second. Column 0 is the horizontal angle, 1 the vertical.
    const Case cases[] = {{"1234", 0, "Overflow"},
                          {"1.234", 0, "Overflow"},
                          {"1a2", 0, "Invalid Character"},
                          {"-0.5", 1, "- Vertical Tracking Angle must not be negative -"}};
    Contestants(3, {1});
    MsrCtr& m = Open();
    for (const Case& c : cases) {
        m.MsrCtrSetFocus(c.column);
        // Setting the text directly goes round the key filter, which would swallow the letter in
        // "1a2" before the check could see it.
        m.ValInpTxt.SetText(QStringLiteral(" ") + QString::fromLatin1(c.typed));
        Press(key::Down);
        // value() gives an empty string for an index out of range, so a missing message fails the
        // comparison instead of crashing.
        EXPECT_EQ(rec_.messages.value(rec_.messages.size() - 1), c.message) << c.typed;
        EXPECT_EQ(LstMsrCtr.IdxSel, 1) << "the editor stays";
    }
    EXPECT_EQ(LiveRows(1, 1), (Live{0, 0, 0}));
}

TEST_F(FlightsWindow, DisqualifyLoseAndRemoveTheFlight) {
    Contestants(3, {5});
    StoreComputedFlight(5, 1);
    // Camera values put in by hand show whether an operation keeps the flight row's other columns
    // or clears them.
    ObjDbs->Execute(QStringLiteral("UPDATE kvr_fly SET xxx_obs = 1, wdt_foc = 2 WHERE cnt_index = 7"));
    MsrCtr& m = Open();
    Press('T', ui::kCtrlMask);
    // Ctrl+T gives each of the three stations a reading row with empty angles and drops the pairs,
    // but keeps the flight row.
    EXPECT_EQ(LiveRows(5, 1), (Live{3, 1, 0}));
    EXPECT_EQ(CountWhere("kvr_msr", "cnt_index = 7 AND hrz_angle IS NULL AND vtc_angle IS NULL"), 3);
    EXPECT_EQ(Field(2, 3), "- - ");
    EXPECT_EQ(m.FlyTrkImg.Top(), -600);
    EXPECT_EQ(CountWhere("kvr_fly", "cnt_index = 7 AND xxx_obs = 1"), 1) << "the camera is kept";
    Press('D', ui::kCtrlMask);
    // Disqualifying removes the readings as well; the flight row alone remains to carry DQ, with
    // its camera columns emptied.
    EXPECT_EQ(LiveRows(5, 1), (Live{0, 1, 0}));
    EXPECT_EQ(FlyStatus(5, 1), "DQ");
    EXPECT_EQ(CountWhere("kvr_fly", "cnt_index = 7 AND xxx_obs IS NULL"), 1);
    EXPECT_EQ(m.FlyDsqImg.Top(), -600);
    EXPECT_EQ(Field(1, 2), "");
    // Again: nothing changes.
    Press('D', ui::kCtrlMask);
    EXPECT_EQ(FlyStatus(5, 1), "DQ");
    Press(key::Space, ui::kCtrlMask);
    EXPECT_EQ(LiveRows(5, 1), (Live{0, 0, 0}));
    EXPECT_EQ(StsCmp(1, 1), "");
    EXPECT_TRUE(rec_.messages.isEmpty()) << rec_.messages.join("|").toStdString();
}

TEST_F(FlightsWindow, AFailingStatementUndoesTheWholeCommit) {
    Contestants(3, {5});
    StoreComputedFlight(5, 1);
    const int before = HghCmp(1, 1);
    MsrCtr& m = Open();
    const QString turned = FmtValue(SngText(HrzAng[1] + 2.0f), "NBR_3,2");
    TypeKeys(" " + turned);
    // The hook throws inside the commit, after the new angle was accepted, so tables, arrays and
    // display must all return to the old state.
    m.beforeCommit = [] { throw db::DbError(QStringLiteral("Disk full")); };
    Press(key::Down);
    EXPECT_EQ(rec_.messages, QStringList{"Disk full"});
    EXPECT_EQ(HghCmp(1, 1), before);
    EXPECT_EQ(Field(1, 2), FmtValue(SngText(HrzAng[1]), "NBR_3,2")) << "the stored reading shows";
    EXPECT_FALSE(ObjDbs->InTransaction());
    // The window must take input again after the failure as well.
    EXPECT_TRUE(m.Enabled());
    auto r = ObjDbs->OpenRecordset(QStringLiteral(
        "SELECT hrz_angle FROM kvr_msr WHERE cnt_index = 7 AND stc_index = 1"));
    EXPECT_FLOAT_EQ(r->Field(0).toFloat(), HrzAng[1]);
}

TEST_F(FlightsWindow, AResultsClickQueuedDuringTheRemovalFreesNothingOfTheClicked) {
    Contestants(3, {5, 6});
    StoreComputedFlight(5, 1);
    // Competitor 6 has a flight too.
    for (int k = 1; k <= 3; ++k)
        test::TempDatabase::insert(QStringLiteral("kvr_msr"),
                                   {{"cnt_index", Contest}, {"cmp_index", 6}, {"fly_index", 1},
                                    {"stc_index", k}, {"hrz_angle", 10.0f}, {"vtc_angle", 20.0f}});
    Open();
    // Without a result to lose, the removal would draw no places and the click would have no
    // moment to slip in.
    ASSERT_GT(ResCmp(1), 0) << "the removal moves the result and draws the places";
    // Ctrl+Space and behind it a click on the second competitor wait in the queue: the click
    // comes while the removal draws the places.
    QWidget* editor = w().ValInpTxt.Widget();
    // Posted rather than sent, so the keys and the click wait together until Settle runs the queue
    // in this order. The queue owns and deletes the events.
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(editor, new QKeyEvent(t, Qt::Key_Space, Qt::ControlModifier));
    QWidget* list = CMP_CTR().list.RecLstPct.Widget();
    // One record height below the list margin, plus a little, lands in the second line.
    const QPointF p = Px(1000, MrgLst + HghRec + 100);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            list, new QMouseEvent(t, p, list->mapToGlobal(p), Qt::LeftButton,
                                  t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                  Qt::NoModifier));
    Settle();
    EXPECT_EQ(LiveRows(5, 1), (Live{0, 0, 0}));
    // The removal must keep to the competitor it began with: the three readings of number 6 are
    // still there.
    EXPECT_EQ(LiveRows(6, 1).msr, 3);
    EXPECT_EQ(LstCmpCtr.IdxSel, 1) << "the click went nowhere";
}

}  // namespace kvr::flightstest
