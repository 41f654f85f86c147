// The results window's mouse: the flight a release chooses by x, the double click by the same
// x, a press, a drag, the scroll bar and the autoscroll, and how the flights and calculations
// windows follow each new current competitor or flight.
#include "ResultsFixture.h"

#include "platform/ui/Keys.h"

#include <QKeyEvent>
#include <QMouseEvent>

using namespace kvr;
using namespace kvr::resultstest;
namespace key = kvr::ui::key;

namespace {

TEST_F(ResultsWindow, ReleaseChoosesTheFlightByX) {
    InsertField(Contest, 3);
    Open();
    OpenOthers();
    const struct {
        double x;
        int button;
        int before, after;
    } cases[] = {
        {2295, ui::kLeftButton, 3, 3},  {2310, ui::kLeftButton, 3, 1},
        {3930, ui::kLeftButton, 3, 1},  {3945, ui::kLeftButton, 1, 2},
        {5310, ui::kLeftButton, 1, 2},  {5325, ui::kLeftButton, 1, 3},
        {6690, ui::kLeftButton, 1, 3},  {6705, ui::kLeftButton, 1, 1},
        {3000, ui::kRightButton, 3, 1},  // any button
        {3000, ui::kLeftButton, 1, 1},   // no change: the others are shown it all the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        IdxFly = c.before;
        refreshes_.clear();
        // On the current competitor's row: the press chooses nothing.
        Click(ListWidget(), c.x, RowY(1) + 100, c.button);
        Settle();
        EXPECT_EQ(IdxFly, c.after);
        EXPECT_EQ(LstCmpCtr.IdxSel, 1);
        EXPECT_EQ(refreshes_, QStringList({QStringLiteral("F1.%1").arg(c.after),
                                           QStringLiteral("C1.%1").arg(c.after)}));
    }
}

TEST_F(ResultsWindow, DoubleClickEditsOrShowsTheFlightByTheSameX) {
    InsertCompetitor(Contest, 4, "Four", 400, 1, {{1, 400, "OK"}, {2, 0, "DQ"}, {3, 0, "TL"}});
    InsertCompetitor(Contest, 5, "Five", 0, 0, {{1, 250, "NC"}});
    Open();
    const struct {
        double x;
        int row;
        const char* lang;
        int fly;           // IdxFly afterwards
        const char* mod;   // ModEdt afterwards
        int views;
        const char* message;
        int beeps;
    } cases[] = {
        {1500, 1, "ENG", 2, "UPDATE", 0, "", 0},
        {2295, 1, "ENG", 2, "UPDATE", 0, "", 0},
        {3000, 1, "ENG", 1, "", 1, "", 0},
        {3000, 2, "ENG", 1, "", 1, "", 0},  // a flight that does not conform is shown too
        {4500, 1, "ENG", 2, "", 0, "- Flight was disqualified -", 0},
        {4500, 1, "GER", 2, "", 0, "- Der Flug wurde disqualifiziert -", 0},
        {6000, 1, "ENG", 3, "", 0, "- No AltitudeData -", 0},
        {6000, 1, "GER", 3, "", 0, "- Es gibt keine HöhenWerte für diesen Flug -", 0},
        {4500, 2, "ENG", 2, "", 0, "- No AltitudeData -", 0},  // no row for the flight
        {6675, 1, "ENG", 3, "", 0, "- No AltitudeData -", 0},
        {6690, 1, "ENG", 3, "", 0, "", 1},  // the release chose flight 3, the double click beeps
        {7500, 1, "ENG", 2, "", 0, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " row " << c.row << " " << c.lang);
        LngKvr = QString::fromLatin1(c.lang);
        IdxFly = 2;
        ModEdt.clear();
        views_.clear();
        rec_.messages.clear();
        const int beeps = ui::BeepCount();
        DoubleClick(ListWidget(), c.x, RowY(c.row) + 100);
        Settle();
        EXPECT_EQ(LstCmpCtr.IdxSel, c.row);
        EXPECT_EQ(IdxFly, c.fly);
        EXPECT_EQ(ModEdt, QString(c.mod));
        EXPECT_EQ(int(views_.size()), c.views);
        EXPECT_EQ(rec_.messages, *c.message ? QStringList{c.message} : QStringList());
        EXPECT_EQ(ui::BeepCount() - beeps, c.beeps);
    }
    // Without a view in this version the slot says so.
    ResultsCalls().flightView = ResultsSlots().flightView;
    LngKvr = QStringLiteral("GER");
    DoubleClick(ListWidget(), 3000, RowY(1) + 100);
    Settle();
    EXPECT_EQ(rec_.messages.value(0),
              QString("Die Ansicht des Fluges ist in dieser Version nicht verfügbar."));
}

TEST_F(ResultsWindow, PressSelectsAndDragMovesOnlyTheFrameUntilTheRelease) {
    InsertField(Contest, 6);
    CmpCtr& s = Open();
    OpenOthers();
    IdxFly = 1;
    // A press on another row: the frame moves and the others follow at once; the release shows
    // them the flight.
    Press(ListWidget(), 1000, RowY(3) + 100);
    EXPECT_EQ(LstCmpCtr.IdxSel, 3);
    EXPECT_TRUE(FrameAt(3, ColFrm));
    EXPECT_TRUE(FrameAt(1, ColLst));
    EXPECT_EQ(refreshes_, QStringList({"F3.1", "C3.1"}));
    Release(ListWidget(), 4000, RowY(3) + 100);
    EXPECT_EQ(refreshes_, QStringList({"F3.1", "C3.1", "F3.2", "C3.2"}));
    // A drag inside the list: only the frame until the button comes up.
    refreshes_.clear();
    Press(ListWidget(), 1000, RowY(3) + 100);
    Move(ListWidget(), 1000, RowY(4) + 100, ui::kLeftButton);
    Move(ListWidget(), 1000, RowY(5) + 100, ui::kLeftButton);
    EXPECT_EQ(LstCmpCtr.IdxSel, 5);
    EXPECT_TRUE(FrameAt(5, ColFrm));
    EXPECT_TRUE(FrameAt(3, ColLst));
    EXPECT_TRUE(refreshes_.isEmpty());
    Release(ListWidget(), 1000, RowY(5) + 100);
    EXPECT_EQ(refreshes_, QStringList({"F5.2", "C5.2"}));
    EXPECT_EQ(s.IdxHov, hov::List);
    // A press on a row without a line chooses nothing.
    refreshes_.clear();
    Press(ListWidget(), 1000, RowY(9) + 100);
    EXPECT_EQ(LstCmpCtr.IdxSel, 5);
    EXPECT_TRUE(refreshes_.isEmpty());
    Release(ListWidget(), 1000, RowY(9) + 100);
}

TEST_F(ResultsWindow, AKeyTypedWhileAPressLetsEventsRunReachesNothing) {
    InsertField(Contest, 4);
    Open();
    OpenOthers();
    IdxFly = 1;
    // A press on row 3 and a Delete behind it in the queue: the press lets events run before
    // the others follow, and the Delete must not start a removal meanwhile.
    QWidget* list = ListWidget();
    const QPointF p = Px(1000, RowY(3) + 100);
    QCoreApplication::postEvent(list, new QMouseEvent(QEvent::MouseButtonPress, p,
                                                      list->mapToGlobal(p), Qt::LeftButton,
                                                      Qt::LeftButton, Qt::NoModifier));
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(list, new QKeyEvent(t, Qt::Key_Delete, Qt::NoModifier));
    Settle();
    Release(list, 1000, RowY(3) + 100);
    Settle();
    EXPECT_EQ(LstCmpCtr.IdxSel, 3);
    EXPECT_TRUE(rec_.questions.isEmpty());
    EXPECT_EQ(refreshes_, QStringList({"F3.1", "C3.1", "F3.1", "C3.1"}));
    // Keys reach the list again afterwards.
    Key(w(), key::Delete);
    EXPECT_EQ(rec_.questions.size(), 1);
}

// A quick click on another row's flight column: its release waits in the queue while the press
// lets events run, and still chooses the flight once the press is done.
TEST_F(ResultsWindow, AQuickClickOnAnotherRowChoosesItsFlightToo) {
    InsertField(Contest, 4);
    Open();
    OpenOthers();
    IdxFly = 1;
    QWidget* list = ListWidget();
    const QPointF p = Px(4500, RowY(3) + 100);
    QCoreApplication::postEvent(list, new QMouseEvent(QEvent::MouseButtonPress, p,
                                                      list->mapToGlobal(p), Qt::LeftButton,
                                                      Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(list, new QMouseEvent(QEvent::MouseButtonRelease, p,
                                                      list->mapToGlobal(p), Qt::LeftButton,
                                                      Qt::NoButton, Qt::NoModifier));
    Settle();
    EXPECT_EQ(LstCmpCtr.IdxSel, 3);
    EXPECT_EQ(IdxFly, 2);
}

TEST_F(ResultsWindow, TheScrollBarKeepsTheCurrentCompetitorWhileTheThumbIsHeld) {
    InsertField(Contest, 40);
    CmpCtr& s = Open();
    OpenOthers();
    IdxFly = 1;
    ClickList(1000, 5);
    refreshes_.clear();
    RecordList& l = s.list;
    // The thumb pressed: the frame goes, the current competitor stays.
    QWidget* thumb = l.ScrPntPct.Widget();
    Press(thumb, 60, 60);
    EXPECT_EQ(LstCmpCtr.IdxSel, 5);
    EXPECT_EQ(s.IdxHov, hov::ThumbDrag);
    EXPECT_TRUE(FrameAt(5, ColLst));
    Move(thumb, 60, 60 + l.Travel() / 2, ui::kLeftButton);
    EXPECT_GT(LstCmpCtr.IdxTop, 5);
    EXPECT_EQ(LstCmpCtr.IdxSel, 5);
    EXPECT_TRUE(refreshes_.isEmpty());
    Release(thumb, 60, 60);
    Settle();
    const int top = LstCmpCtr.IdxTop;
    EXPECT_EQ(LstCmpCtr.IdxSel, top + 1);
    EXPECT_EQ(refreshes_, QStringList({QStringLiteral("F%1.1").arg(top + 1),
                                       QStringLiteral("C%1.1").arg(top + 1)}));
    // A click on the track jumps a page: the others follow.
    refreshes_.clear();
    Press(l.ScrBarPct.Widget(), 60, 0);
    Release(l.ScrBarPct.Widget(), 60, 0);
    Settle();
    EXPECT_EQ(LstCmpCtr.IdxTop, 0);
    EXPECT_EQ(LstCmpCtr.IdxSel, 1);
    EXPECT_EQ(refreshes_, QStringList({"F1.1", "C1.1"}));
    EXPECT_TRUE(l.RecLstPct.HasFocus());
}

TEST_F(ResultsWindow, TheEndOfAnAutoscrollShowsTheOthersTheNewCompetitor) {
    InsertField(Contest, 20);
    CmpCtr& s = Open();
    OpenOthers();
    IdxFly = 2;
    s.list.RecLstPct.SetFocus();
    // A held Down on the last visible row runs to the end.
    LstCmpCtr.IdxSel = 12;
    KeyDown(s, key::Down);
    KeyUp(s, key::Down);
    Settle();
    EXPECT_EQ(LstCmpCtr.IdxSel, 20);
    EXPECT_EQ(refreshes_, QStringList({"F20.2", "C20.2"}));
    // A drag above the rows scrolls up to the first line; the release shows the flight again.
    refreshes_.clear();
    Press(ListWidget(), 1000, RowY(1) + 100);
    Move(ListWidget(), 1000, 30, ui::kLeftButton);
    EXPECT_EQ(LstCmpCtr.IdxSel, 1);
    EXPECT_EQ(refreshes_, QStringList({"F10.2", "C10.2", "F1.2", "C1.2"}));
    Release(ListWidget(), 1000, 30);
    EXPECT_EQ(refreshes_.size(), 6);
}

}  // namespace
