// Copying competitors from another contest on real table files: the list CMP_LOD of the
// contests with competitors by date (none: its message and no window), the preselection, its
// layout, keys, hot spots, thumb looks and help; the copy into the current contest with its
// rows read back by dbfread, and a copy whose storing fails half-way or whose reading fails.
#include "ResultsEditorTesting.h"

#include "core/HoverCodes.h"

#include <QFile>

using namespace kvr;
using namespace kvr::cmptest;

namespace {

class CopyCompetitors : public ResultsTest {
protected:
    // Shows the list as the results window does and acts inside it; notes whether it showed.
    void RunList(const std::function<void(CmpLod&)>& inside) {
        shown_ = false;
        wintest::WhileModal(CMP_LOD(), ShowCmpLod, [&] {
            shown_ = true;
            inside(CMP_LOD());
        });
    }
    // Contests 11 (2000), 12 (1998) and 13 (1999) with competitors; 14 (2001) whose competitors
    // were removed; 15 (1997) without any.
    void ThreeContests() {
        Contest(11, QDate(2000, 5, 1), "Cup C", "S6A");
        Contest(12, QDate(1998, 3, 1), "Cup A", Value());
        Contest(13, QDate(1999, 7, 1), Value(), "S4");
        Contest(14, QDate(2001, 1, 1), "Gone", Value());
        Contest(15, QDate(1997, 1, 1), "Empty", Value());
        Competitor(11, 1, "Ann", "GER", 300, 1);
        Competitor(11, 3, "Bob", Value(), 280, 2);
        Competitor(11, 10, "Cid", "NED", 0, 0);
        Competitor(12, 5, "Dan");
        Competitor(13, 6, "Eve");
        Competitor(0, 2, "Freed");
        Flight(11, 1, 1, 300, 3, "OK");
    }
    bool shown_ = false;
};

TEST_F(CopyCompetitors, WithoutContestsWithCompetitorsThereIsNoWindow) {
    for (bool german : {false, true}) {
        SCOPED_TRACE(german ? "GER" : "ENG");
        LngKvr = german ? QStringLiteral("GER") : QStringLiteral("ENG");
        rec_.messages.clear();
        Contest(11, QDate(2000, 5, 1), "Cup", Value());
        // Removed competitors leave freed rows: no contest of theirs is listed.
        Competitor(0, 1, "Freed");
        RunList([](CmpLod& l) { l.Unload(); });
        EXPECT_FALSE(shown_);
        EXPECT_FALSE(CMP_LOD().IsLoaded());
        EXPECT_EQ(rec_.messages,
                  QStringList{german ? QString::fromUtf8(
                                           "Es sind keine Wettbewerbe mit Wettkämpfern "
                                           "gespeichert.")
                                     : QString("- No Contests with Competitors stored -")});
        EXPECT_EQ(LstCmpCtr.NbrRec, 0);
        EXPECT_EQ(Numbers("kvr_cmp", Cnt), std::vector<int>());
        FreshDatabase();
    }
}

// The contests cannot be read: the failure is reported once and no list opens.
TEST_F(CopyCompetitors, ContestsThatCannotBeReadOpenNoWindow) {
    ThreeContests();
    ObjRst.reset();
    {
        QFile f(db_->path() + QStringLiteral("/KVR_CNT.DBF"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("damaged");
    }
    RunList([](CmpLod& l) { l.Unload(); });
    EXPECT_FALSE(shown_);
    EXPECT_FALSE(CMP_LOD().IsLoaded());
    ASSERT_EQ(rec_.messages.size(), 1) << "the database's report, once";
    EXPECT_NE(rec_.messages[0], QString("- No Contests with Competitors stored -"));
    EXPECT_FALSE(ObjRst);
    EXPECT_EQ(LstCmpCtr.NbrRec, 0);
    EXPECT_EQ(Numbers("kvr_cmp", Cnt), std::vector<int>());
}

TEST_F(CopyCompetitors, ListsTheContestsByDateAndPreselects) {
    struct Case {
        const char* name;
        int current;
        int selected;
    };
    const Case cases[] = {
        {"the current contest without competitors: the latest", Cnt, 3},
        {"the current contest second: the one before it", 13, 1},
        {"the current contest first: itself", 12, 1},
        {"the current contest last: the one before it", 11, 2},
    };
    ThreeContests();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IdxCnt = c.current;
        LftCmpLod = 3150;
        TopCmpLod = 2445;
        RunList([&](CmpLod& l) {
            const QChar i(char16_t(20)), t(char16_t(9));
            ASSERT_EQ(l.lst.NbrRec, 3);
            EXPECT_EQ(l.lst.TxtRec[1], "12" + QString(i) + "01.03.1998" + t + "Cup A");
            EXPECT_EQ(l.lst.TxtRec[2], "13" + QString(i) + "01.07.1999" + t + " - S4");
            EXPECT_EQ(l.lst.TxtRec[3], "11" + QString(i) + "01.05.2000" + t + "Cup C - S6A");
            EXPECT_EQ(l.lst.IdxSel, c.selected);
            EXPECT_EQ(l.lst.IdxTop, 0);
            EXPECT_EQ(l.lst.NrwLst, 7);
            EXPECT_FALSE(l.list.ScrBarPct.Visible());
            // The window and its list by the date and description widths.
            ui::PictureBox& pic = l.list.RecLstPct;
            EXPECT_NEAR(l.LftTxt, 390 + pic.TextWidth("01.03.1998"), 1);
            EXPECT_EQ(pic.Left(), 600);
            EXPECT_EQ(pic.Top(), 900);
            EXPECT_EQ(pic.Height(), 7 * 270 + 90 + 60);
            EXPECT_EQ(l.Width(), pic.Width() + 735);
            EXPECT_EQ(l.Height(), pic.Height() + 1500);
            EXPECT_EQ(l.Left(), 3150);
            EXPECT_EQ(l.Top(), 2445);
            EXPECT_EQ(l.WinCtrPct().Left(), l.Width() - 390);
            EXPECT_EQ(l.icons.WrkCtrPct.Width(), 1230);
            EXPECT_EQ(l.icons.WrkCtrPct.Left(), l.WinCtrPct().Left() - 1230 - 300);
            EXPECT_EQ(l.icons.WrkCtrImg[48].Left(), 780);
            // Header and icon strip do not overlap.
            EXPECT_GE(l.icons.WrkCtrPct.Left(), 210 + 3150);
            // The rows: dates at x 150, descriptions at LftTxt; the frame around the
            // selection in the frame colour.
            const QImage img = pic.PersistentImage();
            const double y = MrgLst + (c.selected - 1) * HghRec;
            EXPECT_TRUE(wintest::HasColour(img, 150, y, 600, y + 180, ColRec));
            EXPECT_TRUE(wintest::HasColour(img, l.LftTxt, y, l.LftTxt + 450, y + 180, ColRec));
            EXPECT_FALSE(wintest::HasColour(img, 150, MrgLst + 3 * HghRec, 3000,
                                            MrgLst + 3 * HghRec + 180, ColRec));
            EXPECT_EQ(uitest::PixelAt(img, 90, y + 90), ColFrm);
            uitest::Key(l, key::Right, ui::kAltMask);
            uitest::Key(l, key::Escape);
        });
        EXPECT_TRUE(shown_);
        EXPECT_FALSE(CMP_LOD().IsLoaded());
        EXPECT_EQ(LftCmpLod, 3150 + 60);
        EXPECT_EQ(TopCmpLod, 2445);
        // Closed without a choice: nothing copied.
        EXPECT_EQ(Numbers("kvr_cmp", c.current).size(),
                  c.current == Cnt ? 0u : c.current == 11 ? 3u : 1u);
        EXPECT_EQ(LstCmpCtr.NbrRec, 0);
    }
}

TEST_F(CopyCompetitors, RowCountHotSpotsThumbAndHelp) {
    for (int k = 1; k <= 5; ++k) {
        Contest(20 + k, QDate(2000, 1, k), QStringLiteral("Cup %1").arg(k), Value());
        Competitor(20 + k, 1, "Ann");
    }
    NrwCmpLod = 3;
    RunList([&](CmpLod& l) {
        // The latest of five on three rows: the page ends with it.
        EXPECT_EQ(l.lst.IdxSel, 5);
        EXPECT_EQ(l.lst.IdxTop, 3);
        EXPECT_TRUE(l.list.ScrBarPct.Visible());
        // Alt with + and - change the row count, with Ctrl or Shift held too, within 3 to 99.
        uitest::Key(l, key::Subtract, ui::kAltMask);
        EXPECT_EQ(l.lst.NrwLst, 3);
        EXPECT_EQ(l.lst.IdxSel, 5) << "nothing changed at 3 rows";
        uitest::Key(l, key::Add, ui::kAltMask | ui::kCtrlMask);
        EXPECT_EQ(l.lst.NrwLst, 4);
        EXPECT_EQ(NrwCmpLod, 4);
        EXPECT_EQ(l.lst.IdxSel, 1);
        EXPECT_EQ(l.lst.IdxTop, 0);
        EXPECT_EQ(l.Height(), l.list.RecLstPct.Top() + l.list.RecLstPct.Height() + 750);
        uitest::Key(l, key::Minus, ui::kAltMask | ui::kShiftMask);
        EXPECT_EQ(l.lst.NrwLst, 3);

        // The texts of the hover codes; a code without one writes nothing.
        {
            std::vector<QString> texts;
            const auto write = l.hover.write;
            l.hover.write = [&](const QString& t) { texts.push_back(t); };
            for (int code : {0, 101, 102, 111, 112, 201, 248, 300, 501, 902, 903, 904, 299, 0})
                l.SetInfText(code);
            l.hover.write = write;
            EXPECT_EQ(texts, (std::vector<QString>{
                                 "List of Contests and Competitors...",
                                 "Move Window  [ Alt + <- | -> ]", "Move Mouse to Move Window",
                                 "Change Size of the DataWindow  [ Alt +/- ]",
                                 "Move Mouse to Change Size of the DataWindow ",
                                 "Load Competitors from selected Contest",
                                 "Info about Loading Competitors  [ F1 ]",
                                 "Cancel Action  [ Esc ]",
                                 "Click on Contest wich Competitors you want to Load",
                                 "Press left MouseButton to Scroll", "Move Mouse to Scroll",
                                 "Click to Jump", "List of Contests and Competitors..."}));
            EXPECT_EQ(l.icons.WrkCtrImg[1].Top(), 0);
            EXPECT_EQ(l.WinCtrImg().Top(), 0);
        }
        // Ctrl+Tab: load icon, info icon, close box, load icon again.
        std::vector<int> codes;
        std::vector<double> tops;
        for (int k = 0; k < 4; ++k) {
            uitest::Key(l, key::Tab, ui::kCtrlMask);
            uitest::Settle();
            codes.push_back(l.IdxHov);
            tops.push_back(l.IdxHov == hov::CloseBox ? l.WinCtrImg().Top()
                                                      : l.icons.WrkCtrImg[l.IdxHov - 200].Top());
        }
        EXPECT_EQ(codes, (std::vector<int>{201, 248, 300, 201}));
        EXPECT_EQ(tops, (std::vector<double>{-300, -300, -240, -300}));
        // Ctrl+Enter over the info icon, F1 in the list, a click on the info icon: help.
        uitest::Key(l, key::Tab, ui::kCtrlMask);
        uitest::Settle();
        CloseInfoSoon();
        uitest::Key(l, key::Return, ui::kCtrlMask);
        uitest::Settle();
        l.list.RecLstPct.SetFocus();
        CloseInfoSoon();
        uitest::Key(l, key::F1);
        uitest::Settle();
        EXPECT_EQ(tags_, QStringList({"03110248", "03110248"}));

        // The thumb: pointed at, dragged (blue with cyan edges and two grey points), at rest.
        ui::PictureBox& thumb = l.list.ScrPntPct;
        uitest::Move(thumb.Widget(), 60, 60);
        uitest::Settle();
        EXPECT_EQ(l.IdxHov, hov::Thumb);
        EXPECT_EQ(uitest::PixelAt(thumb.PersistentImage(), 0, 60), 0xFFFFFFu);
        uitest::Press(thumb.Widget(), 60, 60);
        uitest::Settle();
        EXPECT_EQ(l.IdxHov, hov::ThumbDrag);
        const QImage dragged = thumb.PersistentImage();
        const double h = thumb.Height(), w = thumb.Width();
        EXPECT_EQ(uitest::PixelAt(dragged, 60, 60), 0xFF0000u);
        EXPECT_EQ(uitest::PixelAt(dragged, 60, 0), 0xFFFF00u);
        EXPECT_EQ(uitest::PixelAt(dragged, 60, h - 15), 0x800000u);
        EXPECT_EQ(uitest::PixelAt(dragged, w - 15, 0), 0xC0C0C0u);
        EXPECT_EQ(uitest::PixelAt(dragged, 0, h - 15), 0xC0C0C0u);
        uitest::Release(thumb.Widget(), 60, 60);
        uitest::Settle();
        EXPECT_EQ(l.IdxHov, hov::Thumb);
        EXPECT_EQ(uitest::PixelAt(thumb.PersistentImage(), 60, 60), 0xC0C0C0u);
        uitest::Key(l, key::Escape);
    });
    EXPECT_TRUE(shown_);
    EXPECT_EQ(NrwCmpLod, 3);
}

// Contest 11's competitors 001 Ann (GER), 003 Bob (no addition) and 010 Cid (NED) become the
// current contest's: the first into the freed row, the others appended; result and place 0,
// no flights, line 1 selected; the list drawn and enabled.
TEST_F(CopyCompetitors, CopiesTheChosenContestIntoRealTables) {
    ThreeContests();
    LoadList();
    ASSERT_FALSE(results_->RecLstPct.Enabled());
    // The calculations window stayed open after the last competitor went.
    MarkWorkWindow(wrk::Calculations, true);
    const QStringList before = DbfRows(db_->path(), "KVR_CMP.DBF");
    RunList([&](CmpLod& l) {
        ASSERT_EQ(l.lst.IdxSel, 3);
        // The list picks the 2000 contest by real keys: up and down again, then Enter.
        l.list.RecLstPct.SetFocus();
        uitest::Key(l, key::Up);
        uitest::Key(l, key::Down);
        uitest::Settle();
        EXPECT_EQ(l.lst.IdxSel, 3);
        uitest::Key(l, key::Return);
    });
    EXPECT_TRUE(shown_);
    EXPECT_FALSE(CMP_LOD().IsLoaded());
    EXPECT_EQ(rec_.messages, QStringList());

    ASSERT_EQ(LstCmpCtr.NbrRec, 3);
    const QStringList none{"", "", "", "", "", "", "", "", "", "", ""};
    EXPECT_EQ(Fields(LstCmpCtr.TxtRec[1]), QStringList({"001", "Ann", "GER"}) + none);
    EXPECT_EQ(Fields(LstCmpCtr.TxtRec[2]), QStringList({"003", "Bob", ""}) + none);
    EXPECT_EQ(Fields(LstCmpCtr.TxtRec[3]), QStringList({"010", "Cid", "NED"}) + none);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Elements(i), QString("0 0  | 0 0  | 0 0  | 0 0"));
    EXPECT_EQ(LstCmpCtr.IdxSel, 1);
    EXPECT_EQ(LstCmpCtr.IdxTop, 0);
    EXPECT_EQ(scroll_, QStringList{"bar 0"});
    EXPECT_EQ(refreshes_, QStringList{"calculations 001"});
    EXPECT_TRUE(results_->RecLstPct.Enabled());
    EXPECT_TRUE(RowInked(1));
    EXPECT_TRUE(RowInked(3));
    EXPECT_FALSE(RowInked(4));

    QStringList after = DbfRows(db_->path(), "KVR_CMP.DBF");
    ASSERT_EQ(after.size(), before.size() + 2);
    const int freed = int(before.indexOf("0|2|Freed||None|None"));
    ASSERT_GE(freed, 0);
    EXPECT_EQ(after[freed], "7|1|Ann|GER|0|0");
    EXPECT_EQ(after.mid(before.size()), QStringList({"7|3|Bob||0|0", "7|10|Cid|NED|0|0"}));
    // The source contest keeps its rows, flights are not copied.
    after.removeAt(freed);
    EXPECT_EQ(after.mid(0, before.size() - 1), QStringList(before).mid(0, freed) +
                                                   QStringList(before).mid(freed + 1));
    EXPECT_EQ(Numbers("kvr_fly", Cnt), std::vector<int>());
    // A contest load reads what the copy put into the list.
    const QString lines = LstCmpCtr.TxtRec[1] + LstCmpCtr.TxtRec[2] + LstCmpCtr.TxtRec[3];
    LoadList();
    EXPECT_EQ(LstCmpCtr.TxtRec[1] + LstCmpCtr.TxtRec[2] + LstCmpCtr.TxtRec[3], lines);
}

// The other ways of the load command: a double click on a row loads that row's contest, so do
// a click on the load icon and Ctrl+Enter with the pointer put on it by Ctrl+Tab.
TEST_F(CopyCompetitors, ADoubleClickOrTheLoadIconCopies) {
    struct Case {
        const char* name;
        std::function<void(CmpLod&)> load;
        std::vector<int> copied;
    };
    const Case cases[] = {
        {"a double click on the first row",
         [](CmpLod& l) { uitest::DoubleClick(l.list.RecLstPct.Widget(), 1500, MrgLst + 90); },
         {5}},
        {"a click on the load icon",
         [](CmpLod& l) { uitest::Click(l.icons.WrkCtrImg[1].Widget(), 150, 150); }, {1, 3, 10}},
        {"Ctrl+Enter on the load icon",
         [](CmpLod& l) {
             uitest::Key(l, key::Tab, ui::kCtrlMask);
             uitest::Settle();
             uitest::Key(l, key::Return, ui::kCtrlMask);
         },
         {1, 3, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        rec_.messages.clear();
        ThreeContests();
        LoadList();
        RunList([&](CmpLod& l) {
            c.load(l);
            uitest::Settle();
        });
        EXPECT_TRUE(shown_);
        EXPECT_FALSE(CMP_LOD().IsLoaded());
        EXPECT_EQ(rec_.messages, QStringList());
        EXPECT_EQ(Numbers("kvr_cmp", Cnt), c.copied);
        ASSERT_EQ(LstCmpCtr.NbrRec, int(c.copied.size()));
        EXPECT_EQ(LineField(LstCmpCtr.TxtRec[1], 1),
                  QString::number(c.copied[0]).rightJustified(3, '0'));
        // The next opening starts from the window's design state: the strip takes input.
        RunList([&](CmpLod& l) {
            EXPECT_TRUE(l.icons.WrkCtrPct.Enabled());
            uitest::Key(l, key::Escape);
        });
        EXPECT_TRUE(shown_);
    }
}

TEST_F(CopyCompetitors, AFailingCopyLeavesNothingChanged) {
    struct Case {
        const char* name;
        bool readFails;
    };
    const Case cases[] = {
        {"the second row does not fit the table", false},
        {"the source cannot be read", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        rec_.messages.clear();
        scroll_.clear();
        Competitor(11, 1, "Al");
        Competitor(11, 2, "Bernhard");
        LoadList();
        ASSERT_EQ(LstCmpCtr.NbrRec, 0);
        MarkWorkWindow(wrk::Calculations, true);
        refreshes_.clear();
        if (c.readFails) {
            ObjRst.reset();
            QFile f(db_->path() + QStringLiteral("/KVR_CMP.DBF"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("damaged");
        } else {
            // Once the list is drawn, the table is one whose names hold four characters, with a
            // freed row: the first copied row fits into it, the second does not fit at all.
            ResultsCalls().drawScrollBar = [this] {
                scroll_ << QStringLiteral("bar");
                db::TableDef def = KvrSchemaTable(QStringLiteral("kvr_cmp"))->def;
                for (db::ColumnDef& col : def.columns)
                    if (col.name == QLatin1String("name")) col.size = 4;
                ObjDbs->DropTable(def.name);
                ObjDbs->CreateTable(def);
                Competitor(0, 9, "Old", "OLD", 5, 5);
            };
        }
        CmpCtrImpCompetitors(11);
        ASSERT_EQ(rec_.messages.size(), 1) << "the database's report, once";
        EXPECT_FALSE(ObjDbs->InTransaction());
        EXPECT_EQ(LstCmpCtr.NbrRec, 0);
        EXPECT_EQ(LstCmpCtr.IdxSel, 0);
        EXPECT_EQ(LstCmpCtr.TxtRec[1], QString());
        EXPECT_EQ(Elements(1), QString("0 0  | 0 0  | 0 0  | 0 0"));
        EXPECT_FALSE(results_->RecLstPct.Enabled());
        EXPECT_EQ(refreshes_, QStringList());
        EXPECT_EQ(uitest::PixelAt(results_->RecLstPct.PersistentImage(), 1500, 300), 0x808080u);
        if (c.readFails) {
            EXPECT_EQ(scroll_, QStringList()) << "nothing drawn";
        } else {
            EXPECT_EQ(scroll_, QStringList({"bar", "hide"}));
            EXPECT_EQ(DbfRows(db_->path(), "KVR_CMP.DBF"), QStringList{"0|9|Old|OLD|5|5"});
        }
    }
}

// A list left empty by a failed load does not mean an empty contest: the copy adds nothing
// beside the stored competitors and says why.
TEST_F(CopyCompetitors, NothingIsCopiedIntoAContestThatHoldsCompetitors) {
    Competitor(11, 1, "Al");
    Competitor(Cnt, 1, "Own");
    ASSERT_EQ(LstCmpCtr.NbrRec, 0);
    const QStringList before = DbfRows(db_->path(), "KVR_CMP.DBF");
    CmpCtrImpCompetitors(11);
    EXPECT_EQ(rec_.messages, QStringList{"The current Contest already holds Competitors. Load "
                                         "the Contest again to see them."});
    EXPECT_EQ(LstCmpCtr.NbrRec, 0);
    EXPECT_EQ(DbfRows(db_->path(), "KVR_CMP.DBF"), before);
}

}  // namespace
