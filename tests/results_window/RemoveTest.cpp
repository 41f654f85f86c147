// Removing the current competitor on real table files: a table of cases (the leader, the last
// line, a scrolled list, the answer "no", both languages) with the rows freed in the four
// tables, the others ranked again and the list, arrays and screen after it; the only
// competitor; a statement failing half-way and a failing ranking, which change nothing; input
// queued meanwhile.
#include "ResultsFixture.h"

#include "platform/files/Numbers.h"
#include "platform/ui/Keys.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace kvr;
using namespace kvr::resultstest;
namespace key = kvr::ui::key;

namespace {

class ResultsRemove : public ResultsWindow {
protected:
    // Results 310, 450, 380, none (track lost) and 420: places 4, 1, 3, 0, 2.
    void InsertFive() {
        InsertCompetitor(Contest, 1, "N1", 310, 4, {{1, 310, "OK"}});
        InsertCompetitor(Contest, 2, "N2", 450, 1, {{1, 450, "OK"}, {2, 430, "OK"}});
        InsertCompetitor(Contest, 3, "N3", 380, 3, {{1, 380, "OK"}});
        InsertCompetitor(Contest, 4, "N4", 0, 0, {{1, 0, "TL"}});
        InsertCompetitor(Contest, 5, "N5", 420, 2, {{1, 420, "OK"}});
    }
    // The window over the contest with the flights and calculations windows open, line `select`
    // current.
    CmpCtr& OpenAndSelect(int select, int top = 0) {
        CmpCtr& s = Open();
        OpenOthers();
        IdxFly = 1;
        LstCmpCtr.IdxSel = select;
        LstCmpCtr.IdxTop = top;
        s.list.Redraw();
        s.list.RecLstPct.SetFocus();
        Settle();
        refreshes_.clear();
        return s;
    }
    // Everything a removal may change: tables, list, arrays.
    struct Snapshot {
        int free, ours, others;
        std::vector<std::pair<int, int>> places;
        QStringList lines;
        std::vector<int> hgh, res, plc;
        int sel, top;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() {
        Snapshot s{Count("cnt_index = 0"), Count("cnt_index = 7"), Count("cnt_index = 8"),
                   StoredPlaces(Contest), {}, {}, {}, {}, LstCmpCtr.IdxSel, LstCmpCtr.IdxTop};
        for (int i = 1; i <= LstCmpCtr.NbrRec; ++i) {
            s.lines << LstCmpCtr.TxtRec[i];
            s.hgh.push_back(HghCmp(1, i));
            s.res.push_back(ResCmp(i));
            s.plc.push_back(PlcCmp(i));
        }
        return s;
    }
};

TEST_F(ResultsRemove, TableOfCases) {
    const struct {
        const char* what;
        int rows, select, top;
        const char* answer;
        const char* lang;
        QString question;
        std::vector<int> left;                   // start numbers in the list afterwards
        std::vector<std::pair<int, int>> places;  // stored places by start number
        int sel, topAfter;
    } cases[] = {
        {"the leader", 12, 2, 0, "+", "ENG",
         "Are You shure that You want to remove all Data for Competitor Number 002?",
         {1, 3, 4, 5}, {{1, 3}, {3, 2}, {4, 0}, {5, 1}}, 2, 0},
        {"the leader, German", 12, 2, 0, "+", "GER",
         "Sind Sie sicher, daß Sie den Wettkämpfer mit der StartNummer 002 aus diesem "
         "Wettbewerb entfernen möchten?",
         {1, 3, 4, 5}, {{1, 3}, {3, 2}, {4, 0}, {5, 1}}, 2, 0},
        {"the last line", 12, 5, 0, "+", "ENG",
         "Are You shure that You want to remove all Data for Competitor Number 005?",
         {1, 2, 3, 4}, {{1, 3}, {2, 1}, {3, 2}, {4, 0}}, 4, 0},
        // The top stays within the range of the shorter list.
        {"the last line of a list scrolled to its end", 3, 5, 3, "+", "ENG",
         "Are You shure that You want to remove all Data for Competitor Number 005?",
         {1, 2, 3, 4}, {{1, 3}, {2, 1}, {3, 2}, {4, 0}}, 4, 2},
        {"a line in the middle of a scrolled list", 3, 2, 1, "+", "ENG",
         "Are You shure that You want to remove all Data for Competitor Number 002?",
         {1, 3, 4, 5}, {{1, 3}, {3, 2}, {4, 0}, {5, 1}}, 2, 1},
        {"the answer no", 12, 3, 0, "-", "ENG",
         "Are You shure that You want to remove all Data for Competitor Number 003?",
         {1, 2, 3, 4, 5}, {{1, 4}, {2, 1}, {3, 3}, {4, 0}, {5, 2}}, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ObjDbs->Execute(QStringLiteral("UPDATE kvr_cmp SET cnt_index = 99 WHERE cnt_index <> 8"));
        for (const char* t : {"kvr_msr", "kvr_clc", "kvr_fly"})
            ObjDbs->Execute(QStringLiteral("UPDATE %1 SET cnt_index = 99 WHERE cnt_index <> 8")
                                .arg(QLatin1String(t)));
        InsertFive();
        LngKvr = QString::fromLatin1(c.lang);
        LstCmpCtr.NrwLst = c.rows;
        CmpCtr& s = OpenAndSelect(c.select, c.top);
        const int removed = c.left.size() < 5 ? c.select : 0;
        answers_ = {QString::fromLatin1(c.answer)};
        rec_.questions.clear();
        Key(s, key::Delete);
        Settle();
        EXPECT_EQ(rec_.questions, QStringList{c.question});
        EXPECT_TRUE(rec_.messages.isEmpty()) << rec_.messages.join("|").toStdString();

        // The tables: the removed competitor's rows freed in all four, the others' places
        // ranked again; the other contest untouched.
        const int flights = removed == 2 ? 2 : 1;
        EXPECT_EQ(Count(QStringLiteral("cnt_index = 0 AND cmp_index = %1").arg(removed)),
                  removed ? 1 + 3 * flights : 0);
        EXPECT_EQ(Count(QStringLiteral("cnt_index = 0")), removed ? 1 + 3 * flights : 0);
        EXPECT_EQ(Count(QStringLiteral("cnt_index = 8")), 4);
        EXPECT_EQ(StoredPlaces(Contest), c.places);

        // The list and the arrays, in the order of the start numbers.
        const int n = int(c.left.size());
        ASSERT_EQ(LstCmpCtr.NbrRec, n);
        for (int i = 1; i <= n; ++i) {
            SCOPED_TRACE(i);
            const int start = c.left[size_t(i - 1)];
            const QString line = LstCmpCtr.TxtRec[i];
            EXPECT_EQ(LineField(line, 1), QStringLiteral("%1").arg(start, 3, 10, QChar('0')));
            EXPECT_EQ(LineField(line, 2), QStringLiteral("N%1").arg(start));
            const int result = start == 4 ? 0 : int(Val(LineField(line, 4)));
            EXPECT_EQ(ResCmp(i), result);
            EXPECT_EQ(HghCmp(1, i), result);
            EXPECT_EQ(HghCmp(2, i), start == 2 ? 430 : 0);
            const int place = c.places[size_t(i - 1)].second;
            EXPECT_EQ(PlcCmp(i), place);
            EXPECT_EQ(LineField(line, 14), result ? QString::number(place) : QString());
        }
        EXPECT_TRUE(LstCmpCtr.TxtRec[n + 1].isEmpty());
        EXPECT_EQ(LstCmpCtr.IdxSel, c.sel);
        EXPECT_EQ(LstCmpCtr.IdxTop, c.topAfter);

        // The screen: the rows of the shorter list, the frame of the new current competitor.
        for (int r = 1; r <= std::min(c.rows, n - LstCmpCtr.IdxTop); ++r) EXPECT_TRUE(RowInked(r)) << r;
        if (n - LstCmpCtr.IdxTop < c.rows) {
            EXPECT_FALSE(RowInked(n - LstCmpCtr.IdxTop + 1));
        }
        EXPECT_TRUE(FrameAt(LstCmpCtr.IdxSel, ColFrm));
        // What the list shows is what drawing it afresh shows.
        const QImage shown = ListImage();
        CmpCtrShwRecList();
        s.list.DrwFrame(LstCmpCtr.IdxSel, 1);
        EXPECT_EQ(shown, ListImage());
        EXPECT_EQ(s.list.ScrBarPct.Visible(), n > c.rows);
        EXPECT_EQ(refreshes_, removed ? QStringList({QStringLiteral("F%1.1").arg(c.sel),
                                                     QStringLiteral("C%1.1").arg(c.sel)})
                                      : QStringList());
        EXPECT_TRUE(IsWorkWindowOpen(wrk::Flights));
        EXPECT_TRUE(IsWorkWindowOpen(wrk::Calculations));
        EXPECT_EQ(s.icons.WrkCtrImg[4].Top(), 0);
        EXPECT_TRUE(s.icons.WrkCtrPct.Enabled());
        EXPECT_FALSE(ObjRst);
        EXPECT_FALSE(ObjDbs->InTransaction());

        BsyCtr = 1;
        s.Unload();
        BsyCtr = 0;
        Settle();
    }
}

TEST_F(ResultsRemove, TheOnlyCompetitorLeavesAGreyListAndClosesTheFlightsWindow) {
    InsertCompetitor(Contest, 9, "Solo", 300, 1, {{1, 300, "OK"}});
    CmpCtr& s = OpenAndSelect(1);
    answers_ = {"+"};
    Key(s, key::Delete);
    Settle();
    EXPECT_EQ(LstCmpCtr.NbrRec, 0);
    EXPECT_EQ(LstCmpCtr.IdxSel, 0);
    EXPECT_EQ(Count("cnt_index = 7"), 0);
    EXPECT_EQ(Count("cnt_index = 0 AND cmp_index = 9"), 4);
    EXPECT_FALSE(s.list.RecLstPct.Enabled());
    EXPECT_EQ(ui::ColorAt(s.Grab(), 1500, 1500), 0x808080);
    EXPECT_FALSE(IsWorkWindowOpen(wrk::Flights));
    EXPECT_TRUE(IsWorkWindowOpen(wrk::Calculations));
    EXPECT_EQ(refreshes_, QStringList{"C0.1"}) << "no competitor to show";
    EXPECT_TRUE(rec_.messages.isEmpty());
    // Nothing more to remove.
    ClickIcon(4);
    EXPECT_EQ(rec_.messages, QStringList{"- No Competitors stored to Remove -"});
}

TEST_F(ResultsRemove, AFailingThirdStatementFreesNoRowAndLeavesTheList) {
    InsertFive();
    CmpCtr& s = OpenAndSelect(2);
    const Snapshot before = Take();
    // The third of the freeing statements meets a damaged table.
    QFile f(db_->path() + QStringLiteral("/KVR_CLC.DBF"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray bytes = f.readAll();
    f.resize(0);
    f.seek(0);
    f.write("damaged");
    f.flush();
    answers_ = {"+"};
    Key(s, key::Delete);
    Settle();
    ASSERT_EQ(rec_.messages.size(), 1) << "the database's report";
    // The table as it was, to count its rows too.
    f.resize(0);
    f.seek(0);
    f.write(bytes);
    f.close();
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(Count("cnt_index = 0"), 0);
    EXPECT_TRUE(RowInked(5));
    EXPECT_TRUE(FrameAt(2, ColFrm));
    EXPECT_TRUE(refreshes_.isEmpty());
    EXPECT_TRUE(IsWorkWindowOpen(wrk::Flights));
    EXPECT_EQ(s.icons.WrkCtrImg[4].Top(), 0);
    EXPECT_TRUE(s.icons.WrkCtrPct.Enabled());
    EXPECT_FALSE(ObjDbs->InTransaction());
}

TEST_F(ResultsRemove, AFailureAfterTheRankingTakesTheNewPlacesBackToo) {
    InsertFive();
    CmpCtr& s = OpenAndSelect(2);
    const Snapshot before = Take();
    // The ranking stores the new places and the statement after them fails.
    ResultsCalls().cmpClcPlacesStore = [] {
        if (auto fail = CmpClcPlacesStore()) throw db::DbError(fail->text);
        throw db::DbError(QStringLiteral("Disk full"));
    };
    answers_ = {"+"};
    Key(s, key::Delete);
    Settle();
    EXPECT_EQ(rec_.messages, QStringList{"Disk full"});
    EXPECT_EQ(Take(), before);
    EXPECT_TRUE(refreshes_.isEmpty());
    EXPECT_FALSE(ObjDbs->InTransaction());
}

TEST_F(ResultsRemove, InputQueuedWhileItRunsReachesNothing) {
    InsertFive();
    CmpCtr& s = OpenAndSelect(3);
    // While the question is up, a click on the first row and another Delete wait in the queue.
    rec_.answer = [&] {
        QWidget* list = ListWidget();
        const QPointF p = Px(1000, RowY(1) + 100);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                list, new QMouseEvent(t, p, list->mapToGlobal(p), Qt::LeftButton,
                                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                      Qt::NoModifier));
        for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(list, new QKeyEvent(t, Qt::Key_Delete, Qt::NoModifier));
        return QStringLiteral("+");
    };
    Key(s, key::Delete);
    Settle();
    EXPECT_EQ(rec_.questions.size(), 1) << "no second removal";
    EXPECT_EQ(LstCmpCtr.NbrRec, 4);
    EXPECT_EQ(LstCmpCtr.IdxSel, 3) << "the click moved nothing";
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[3], 1), QString("004"));
    EXPECT_EQ(Count("cnt_index = 0 AND cmp_index = 3"), 4) << "the competitor it began with";
    // Input flows again afterwards.
    ClickList(1000, 1);
    EXPECT_EQ(LstCmpCtr.IdxSel, 1);
}

}  // namespace
