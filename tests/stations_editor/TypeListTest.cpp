// The instrument type list opened from the station editor by F2: its query over every row of
// the table, its lines, its layout and rows read from the rendered window, using a type in the
// editor, closing with its place and row count kept, the hover texts and the keys.
#include "EditorTesting.h"

#include "core/HoverCodes.h"
#include "core/RecordList.h"

using namespace kvr;
using namespace kvr::edtest;

namespace {

// Builds a list line the way the list holds it: every field is followed by the character whose
// code is its 1-based column number. {"Theo", "90.00", ...} becomes "Theo" + char 1 + "90.00" +
// char 2 and so on up to char 5. A missing field gives an empty string but keeps its terminator,
// so the columns never shift.
QString TypeLine(const QStringList& f) {
    QString s;
    for (int k = 1; k <= 5; ++k) s += f.value(k - 1) + QChar(char16_t(k));
    return s;
}

// Fixture for opening the list through the editor. Tests pass their checks to InList as a
// callback, which runs while the modal list is up, and look at the editor again after InList
// returns.
class TypeList : public EditorTest {
protected:
    // The editor for a new station of a contest without stations.
    StcEdt& Editor() { return Open("INSERT"); }
    // Presses F2 in the editor and acts inside the list while it is shown.
    void InList(StcEdt& e, const std::function<void(StcLst&)>& inside) {
        // Reset on every call, so a second InList in the same test cannot pass on the result of
        // the first. It stays false when the list never appears, which NothingToShow expects.
        ran_ = false;
        wintest::WhileModal(STC_LST(), [&] { uitest::Key(e, key::F2); },
                            [&] {
                                ran_ = true;
                                inside(STC_LST());
                                // The callback may have closed the list itself, as the cases with
                                // Enter or Alt+F4 do. Otherwise Esc ends the modal state here. A
                                // failed ASSERT in the callback leaves just that lambda, so this
                                // line still runs and the editor gets control back.
                                if (STC_LST().IsLoaded()) uitest::Key(STC_LST(), key::Escape);
                            });
        uitest::Settle();
    }
    // The lines of the list while it is shown.
    QStringList Lines(StcLst& l) {
        // A copy is needed because the list drops its lines on closing: NbrRec is 0 afterwards.
        // TxtRec counts from 1, the returned QStringList from 0.
        QStringList out;
        for (int i = 1; i <= l.lst.NbrRec; ++i) out << l.lst.TxtRec[i];
        return out;
    }
    // Tells whether the callback ran. Tests check it after InList, because expectations inside a
    // callback that was never called would be skipped without a failure.
    bool ran_ = false;
};

TEST_F(TypeList, ListsEveryDistinctTypeOfTheWholeTable) {
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        FreshDatabase();
        LngKvr = german ? QStringLiteral("GER") : QStringLiteral("ENG");
        // Six rows must give four lines. The two identical "Theo" rows merge, 0.25 in one scale
        // makes a line of its own, "theo" differs by case, and the row without a type is dropped.
        // Rows stored under 0 and 3 count as well as those under Cnt.
        Station(Cnt, 1, "Theo", 90, 0.5f, 90, 0.5f);
        Station(Cnt, 2, "Theo", 90, 0.5f, 90, 0.5f);
        Station(3, 1, "Theo", 90, 0.25f, 90, 0.5f);
        Station(0, 1, "Freed", 100, 1, 100, 1);
        Station(3, 2, "theo", 90, 0.5f, 90, 0.5f);
        Station(4, 1, Value(), 90, 0.5f, 90, 0.5f);
        StcEdt& e = Editor();
        QStringList lines;
        int sel = -1, top = -1, rows = 0;
        bool bar = true;
        InList(e, [&](StcLst& l) {
            // Everything is copied to locals here and compared once the list is closed.
            lines = Lines(l);
            sel = l.lst.IdxSel;
            top = l.lst.IdxTop;
            rows = l.lst.NrwLst;
            bar = l.list.ScrBarPct.Visible();
        });
        ASSERT_TRUE(ran_);
        // Turns an expected number into the form of the current language: "100.00" becomes
        // "100,00" in German.
        const auto n = [&](const char* t) {
            QString s = QString::fromLatin1(t);
            if (german) s.replace(QLatin1Char('.'), QLatin1Char(','));
            return s;
        };
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[0], TypeLine({"Freed", n("100.00"), n("1.00"), n("100.00"), n("1.00")}));
        const QString half = TypeLine({"Theo", n("90.00"), n("0.50"), n("90.00"), n("0.50")});
        const QString quarter = TypeLine({"Theo", n("90.00"), n("0.25"), n("90.00"), n("0.50")});
        // The two "Theo" lines differ in one scale, and their order between themselves is left
        // open. What is fixed is Freed first and "theo" last, so capitals sort before small
        // letters.
        EXPECT_TRUE((lines[1] == half && lines[2] == quarter) ||
                    (lines[1] == quarter && lines[2] == half))
            << lines.join("|").toStdString();
        EXPECT_EQ(lines[3], TypeLine({"theo", n("90.00"), n("0.50"), n("90.00"), n("0.50")}));
        EXPECT_EQ(sel, 1);
        EXPECT_EQ(top, 0);
        // Five rows are shown although there are four lines, so no scroll bar is needed.
        EXPECT_EQ(rows, 5);
        EXPECT_FALSE(bar);
        // The lines go with the list.
        EXPECT_EQ(STC_LST().lst.NbrRec, 0);
        e.Unload();
    }
}

TEST_F(TypeList, NothingToShow) {
    struct Case {
        const char* name;
        // Prepares the table after FreshDatabase and before the editor opens. It may be empty, and
        // calling an empty std::function would throw, hence the test before the call.
        std::function<void()> rows;
        bool german;
        const char* message;  // "" the error text of the failed query
    };
    const Case cases[] = {
        {"no station stored", nullptr, false, "- No MeasuringStations stored -"},
        {"only stations without a type", [] { Station(Cnt, 1, Value(), 90, 1, 90, 1); }, true,
         "- Es sind noch keine MeßStationen gespeichert -"},
        {"the table is gone", [] { ObjDbs->DropTable("kvr_stc"); }, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        // The fixture lives through all cases, so messages of the previous case would break the
        // check for exactly one message.
        rec_.messages.clear();
        LngKvr = c.german ? QStringLiteral("GER") : QStringLiteral("ENG");
        if (c.rows) c.rows();
        StcEdt& e = Editor();
        // Unsaved input, to prove that an F2 which opens nothing leaves the editor's field alone.
        TypeInto(e, 2, "Mine");
        InList(e, [](StcLst&) {});
        EXPECT_FALSE(ran_);
        EXPECT_FALSE(STC_LST().IsLoaded());
        ASSERT_EQ(rec_.messages.size(), 1);
        // The wording of a database error is not pinned. It is enough that some text came and that
        // it is not the English message for an empty table, the language this case runs in.
        if (*c.message) {
            EXPECT_EQ(rec_.messages[0], QString::fromUtf8(c.message));
        } else {
            EXPECT_FALSE(rec_.messages[0].isEmpty());
            EXPECT_FALSE(rec_.messages[0].contains("MeasuringStations"));
        }
        // The editor goes on as it was.
        EXPECT_EQ(e.Text(2), "Mine");
        EXPECT_EQ(e.CurInp, 2);
        EXPECT_EQ(e.icons.WrkCtrImg[1].Top(), 0);
        e.Unload();
    }
}

TEST_F(TypeList, ScrollBarOnlyWithMoreLinesThanRows) {
    // Five and six lie on either side of the limit: five lines just fill the five rows, the sixth
    // needs the bar. The names T1 to T6 differ, so no two stations merge into one line.
    for (const int types : {5, 6}) {
        FreshDatabase();
        for (int i = 1; i <= types; ++i) Station(Cnt, i, Value(QStringLiteral("T%1").arg(i)), 90, 1, 90, 1);
        StcEdt& e = Editor();
        bool bar = false;
        InList(e, [&](StcLst& l) { bar = l.list.ScrBarPct.Visible(); });
        EXPECT_EQ(bar, types > 5) << types;
        e.Unload();
    }
}

TEST_F(TypeList, LayoutAndRows) {
    LftStcLst = 15000;  // beyond the right edge: moved back onto the screen
    ColRec = 0x00FFFF;
    ColLst = 0x000000;
    LngKvr = QStringLiteral("GER");
    Station(Cnt, 1, "Theo", 90, 0.5f, 100, 0.5f);
    StcEdt& e = Editor();
    InList(e, [&](StcLst& l) {
        // Height of the list box: five rows plus the top margin and 60. The window adds 1050 above
        // it and 600 below it, which makes the 1650 expected further down.
        const int L = 5 * HghRec + MrgLst + 60;
        EXPECT_EQ(l.Left(), wintest::ScreenW - 4785);
        EXPECT_EQ(l.Top(), TopStcLst);
        EXPECT_EQ(l.Width(), 4785);
        EXPECT_EQ(l.Height(), L + 1650);
        const ui::PictureBox& list = l.list.RecLstPct;
        EXPECT_EQ(QRect(list.Left(), list.Top(), list.Width(), list.Height()),
                  QRect(600, 1050, 4050, L));
        EXPECT_EQ(l.WinCtrPct().Left(), 4785 - 675);
        EXPECT_EQ(l.WinCtrPct().Width(), 540);
        // Box 1 (use) stands to the left of box 0 (cancel), against the order of their indexes.
        EXPECT_EQ(l.WinCtrImg(1).Left(), 0);
        EXPECT_EQ(l.WinCtrImg(0).Left(), 285);
        EXPECT_EQ(l.icons.WrkCtrPct.Left(), 4785 - 675 - 450 - 300);
        EXPECT_EQ(l.icons.WrkCtrPct.Width(), 450);
        EXPECT_EQ(l.icons.WrkCtrPct.Top(), 180);
        // 600 twips below the list at first: the panel 210 below it, the grip 510.
        EXPECT_EQ(l.InfPnlPct().Top(), 1050 + L + 210);
        EXPECT_EQ(l.list.SizImg.Top(), 1050 + L + 510);
        EXPECT_EQ(l.list.SizImg.Width(), 4785);
        // Captions are measured from the window's edge, tab stops from the edge of the list box,
        // which itself begins at 600. So stop 150 lies at 750 in the window, while the first
        // caption starts at 840.
        const int captions[] = {840, 2040, 2640, 3390, 3900};
        const int stops[] = {150, 1350, 1950, 2550, 3210, 3810};
        for (int n = 1; n <= 5; ++n) {
            EXPECT_EQ(l.CptImg[n].Left(), captions[n - 1]) << n;
            EXPECT_EQ(l.CptImg[n].Top(), 810) << n;
        }
        for (int n = 0; n <= 5; ++n) EXPECT_EQ(l.lst.TabStp[size_t(n)], stops[n]) << n;
        // The captions are embossed: black on the window, white beside.
        const QImage img = l.Grab();
        // The same rectangle is probed twice, the second time shifted by 15 twips both ways, the
        // step also used by the scans below.
        EXPECT_TRUE(wintest::HasColour(img, 840, 810, 1100, 1000, 0x000000));
        EXPECT_TRUE(wintest::HasColour(img, 855, 825, 1115, 1015, 0xFFFFFF));

        // Row 1: the type from stop 0, each scale right-aligned on its stop with "°" after it.
        const auto inkAt = [&](double x) {
            for (double y = MrgLst; y < MrgLst + 210; y += 15)
                if (uitest::PixelAt(img, 600 + x, 1050 + y) != ColLst) return true;
            return false;
        };
        // Finds the first and last inked column in [from, to). Both stay -1 if there is no ink,
        // which is far enough from every expected position to fail the checks.
        const auto inkSpan = [&](double from, double to, double* first, double* last) {
            *first = *last = -1;
            for (double x = from; x < to; x += 15) {
                if (!inkAt(x)) continue;
                if (*first < 0) *first = x;
                *last = x;
            }
        };
        double first = 0, last = 0;
        inkSpan(120, 1300, &first, &last);  // right of the selection frame
        EXPECT_NEAR(first, 150, 45);
        ui::PictureBox& pic = l.list.RecLstPct;
        const char* texts[] = {"90,00°", "0,50°", "100,00°", "0,50°"};
        for (int k = 2; k <= 5; ++k) {
            // For k = 2 the scan runs from 1365 to 2070, past the stop at 1950, so text that
            // overshoots its stop is caught. The last ink must lie between 1875 and 1950, and the
            // first about one text width left of the stop.
            inkSpan(stops[k - 1] + 15, stops[k] + 120, &first, &last);
            SCOPED_TRACE(k);
            EXPECT_LE(last, stops[k]);
            EXPECT_GE(last, stops[k] - 75);
            EXPECT_NEAR(first, stops[k] - pic.TextWidth(QString::fromUtf8(texts[k - 2])), 45);
        }
        // The frame on line 1.
        EXPECT_EQ(uitest::PixelAt(img, 600 + 90, 1050 + MrgLst + 100), ColFrm);
    });
    EXPECT_TRUE(ran_);
}

TEST_F(TypeList, UsingATypeFillsTheEditorsInstrument) {
    struct Case {
        const char* name;
        std::function<void(StcLst&)> act;  // with line 2 selected
        // Whether the selected type must arrive in the editor, or the editor must keep its own
        // input.
        bool used;
        bool german;
    };
    // Starting from the bare window makes the number of steps meaningful: one Ctrl+Tab reaches the
    // info icon, two the use box, three the cancel box.
    const auto ctrlTabs = [](StcLst& l, int n) {
        uitest::Move(l.Widget(), 2000, 600);
        for (int i = 0; i < n; ++i) {
            uitest::Key(l, key::Tab, ui::kCtrlMask);
            uitest::Settle();
        }
    };
    const Case cases[] = {
        {"Enter", [](StcLst& l) { uitest::Key(l, key::Return); }, true, false},
        {"Enter in German", [](StcLst& l) { uitest::Key(l, key::Return); }, true, true},
        {"a double click on the line",
         [](StcLst& l) {
             uitest::DoubleClick(l.list.RecLstPct.Widget(), 600, MrgLst + HghRec + 100);
         },
         true, false},
        {"the use box", [](StcLst& l) { uitest::Press(l.WinCtrImg(1).Widget(), 120, 120); },
         true, false},
        {"Ctrl+Enter on the use box",
         [&](StcLst& l) {
             ctrlTabs(l, 2);
             // Makes sure the pointer is on the intended box before Ctrl+Enter acts on whatever
             // lies under it.
             ASSERT_EQ(l.IdxHov, 301);
             uitest::Key(l, key::Return, ui::kCtrlMask);
         },
         true, false},
        {"Esc", [](StcLst& l) { uitest::Key(l, key::Escape); }, false, false},
        {"the cancel box", [](StcLst& l) { uitest::Press(l.WinCtrImg(0).Widget(), 120, 120); },
         false, false},
        {"Ctrl+Enter on the cancel box",
         [&](StcLst& l) {
             ctrlTabs(l, 3);
             ASSERT_EQ(l.IdxHov, 300);
             uitest::Key(l, key::Return, ui::kCtrlMask);
         },
         false, false},
        {"Alt+F4", [](StcLst& l) { uitest::Key(l, key::F4, ui::kAltMask); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        LngKvr = c.german ? QStringLiteral("GER") : QStringLiteral("ENG");
        Station(7, 1, "Alpha", 90, 0.5f, 100, 0.25f);
        Station(7, 2, "Beta", 100, 1, 90, 0.05f);
        StcEdt& e = Editor();
        TypeInto(e, 2, " Mine ");
        InList(e, [&](StcLst& l) {
            // The icon is shifted to -300 while the list is open and must be back at 0 once it has
            // closed.
            EXPECT_EQ(e.icons.WrkCtrImg[1].Top(), -300);
            uitest::Key(l, key::Down);
            ASSERT_EQ(l.lst.IdxSel, 2);
            c.act(l);
            uitest::Settle();
            // Checked inside the callback, because afterwards InList would close a list that was
            // still open and hide the failure.
            EXPECT_FALSE(l.IsLoaded());
        });
        ASSERT_TRUE(ran_);
        const QString s = c.german ? "," : ".";
        if (c.used) {
            EXPECT_EQ(Fields(e).mid(1, 5), QStringList({"Beta", "100", "1" + s + "00", "90",
                                                        "0" + s + "05"}));
        } else {
            // Back in the editor the highlighted field was validated: blanks gone.
            EXPECT_EQ(Fields(e).mid(1, 5), QStringList({"Mine", "", "", "", ""}));
        }
        EXPECT_EQ(e.icons.WrkCtrImg[1].Top(), 0);
        EXPECT_EQ(e.CurInp, 2);
        EXPECT_TRUE(e.InpTxt[2].HasFocus());
        e.Unload();
    }
}

TEST_F(TypeList, ClosingKeepsItsPlaceAndRowCount) {
    Station(Cnt, 1, "Theo", 90, 0.5f, 100, 0.5f);
    StcEdt& e = Editor();
    // Taken before opening, since the test compares the same globals again after the list has
    // closed.
    const int left = LftStcLst, top = TopStcLst;
    InList(e, [&](StcLst& l) {
        // Alt+Right moves by 60, Alt+Shift+Down by 240, and each Alt+Plus adds a row: 5 becomes 7.
        uitest::Key(l, key::Right, ui::kAltMask);
        uitest::Key(l, key::Down, ui::kAltMask | ui::kShiftMask);
        uitest::Key(l, key::Add, ui::kAltMask);
        uitest::Key(l, key::Add, ui::kAltMask);
        const int L = 7 * HghRec + MrgLst + 60;
        EXPECT_EQ(l.list.RecLstPct.Height(), L);
        // After a size change the room below the list is 750 twips.
        EXPECT_EQ(l.Height(), 1050 + L + 750);
        EXPECT_EQ(l.InfPnlPct().Top(), 1050 + L + 360);
        uitest::Key(l, key::Escape);
    });
    EXPECT_EQ(LftStcLst, left + 60);
    EXPECT_EQ(TopStcLst, top + 240);
    EXPECT_EQ(NrwStcLst, 7);
    InList(e, [&](StcLst& l) {
        EXPECT_EQ(l.Left(), left + 60);
        EXPECT_EQ(l.lst.NrwLst, 7);
        // Reopened with seven rows, the list has 600 twips below it again; the 750 after a size
        // change are not kept.
        EXPECT_EQ(l.Height(), 1050 + 7 * HghRec + MrgLst + 60 + 600);
    });
    EXPECT_TRUE(ran_);
}

TEST_F(TypeList, HoverTextsAndKeys) {
    Station(Cnt, 1, "Theo", 90, 0.5f, 100, 0.5f);
    StcEdt& e = Editor();
    InList(e, [&](StcLst& l) {
        HoverTexts panel(l.hover);
        QStringList& texts = panel.texts;
        struct Case {
            int code;
            const char* text;
        };
        const Case cases[] = {
            {0, "Select Type of MeasuringStation ..."},
            {101, "Move Window  [ALT + <-|->]"},
            {102, "Move Mouse to Move Window"},
            {111, "Change Size of the DataWindow  [ Alt +/- ]"},
            {112, "Move Mouse to Change Size of the DataWindow "},
            {248, "Info about Station List  [ F1 ]"},
            {300, "Cancel  [ Esc ]"},
            {301, "Use Selected StationType  [ Enter ]"},
            {501, "DoubleClick to copy StationType into Editor"},
            {902, "Press left MouseButton to scroll in the List"},
            {903, "Move Mouse UpDown to scroll in the List"},
            {904, "Click to Jump to another Page in the List"},
        };
        for (const Case& c : cases) {
            // Cleared for each code, so the comparison also fails if a code sends two texts or
            // none.
            texts.clear();
            l.SetInfText(c.code);
            EXPECT_EQ(texts, QStringList{QString::fromLatin1(c.text)}) << c.code;
        }
        // The looks follow the code.
        l.SetInfText(248);
        // -300 is the raised look of the info icon, -240 that of the two boxes. Each following
        // call must also put the previous picture back to 0.
        EXPECT_EQ(l.icons.WrkCtrImg[48].Top(), -300);
        l.SetInfText(300);
        EXPECT_EQ(l.icons.WrkCtrImg[48].Top(), 0);
        EXPECT_EQ(l.WinCtrImg(0).Top(), -240);
        l.SetInfText(301);
        EXPECT_EQ(l.WinCtrImg(0).Top(), 0);
        EXPECT_EQ(l.WinCtrImg(1).Top(), -240);
        l.SetInfText(0);
        EXPECT_EQ(l.WinCtrImg(1).Top(), 0);
        // Real moves: over the list, the header and the bare window.
        uitest::Move(l.list.RecLstPct.Widget(), 600, 150);
        EXPECT_EQ(l.IdxHov, 501);
        uitest::Move(l.HdrImg().Widget(), 30, 30);
        EXPECT_EQ(l.IdxHov, 101);
        uitest::Move(l.Widget(), 2000, 600);
        EXPECT_EQ(l.IdxHov, 0);
        // Ctrl+Tab: info icon, use box, cancel box, info icon.
        for (int code : {248, 301, 300, 248}) {
            uitest::Key(l, key::Tab, ui::kCtrlMask);
            uitest::Settle();
            EXPECT_EQ(l.IdxHov, code);
        }
        // Help: Ctrl+Enter on the info icon, F1 in the list, a column caption.
        CloseInfoSoon();
        uitest::Key(l, key::Return, ui::kCtrlMask);
        uitest::Settle();
        // F1 is tried with the focus in the list box and must lead to the same tag as the info
        // icon. The caption has a tag of its own.
        l.list.RecLstPct.SetFocus();
        CloseInfoSoon();
        uitest::Key(l, key::F1);
        uitest::Settle();
        CloseInfoSoon();
        uitest::Click(l.CptImg[3].Widget(), 15, 15);
        uitest::Settle();
        EXPECT_EQ(tags_, QStringList({"02220248", "02220248", "02220513"}));
        // Ctrl+Enter on the bare window shows the keyboard hint; the list stays.
        uitest::Move(l.Widget(), 2000, 600);
        uitest::Key(l, key::Return, ui::kCtrlMask);
        // Exactly one message also shows that none of the steps before, help included, raised one.
        ASSERT_EQ(rec_.messages.size(), 1);
        EXPECT_TRUE(rec_.messages[0].startsWith("MousePointer is not placed on a HotSpot."));
        EXPECT_TRUE(l.IsLoaded());
    });
    EXPECT_TRUE(ran_);
}

}  // namespace
