// The station editor on real table files, driven by real keys: its layout and filling by mode,
// the key filter, the save checks in their order, inserting into a free row or appending,
// updating by change level with the flight count question and the recalculation after the
// editor closed, the display form of the numbers on every way out, the check plan that puts
// the stations back, and the hover texts and hot spots.
#include "EditorTesting.h"

#include "core/HoverCodes.h"
#include "core/WorkWindows.h"
#include "platform/files/Numbers.h"

#include <QClipboard>

using namespace kvr;
using namespace kvr::edtest;

namespace {

const QChar C1(char16_t(1)), C2(char16_t(2));

class StationEditor : public EditorTest {};

TEST_F(StationEditor, LaysOutAndFillsByMode) {
    struct Case {
        const char* name;
        int stations;
        int selected;
        const char* mode;
        QStringList fields;
        int curInp;
        int headerTop;
    };
    const Case cases[] = {
        {"first station", 0, 0, "INSERT", {"01", "", "", "", "", "", "", "", "", ""}, 2, -495},
        {"next station takes the selected instrument", 2, 1, "INSERT",
         {"03", "T", "90", "0.10", "90", "0.10", "", "", "", ""}, 2, -495},
        {"edit the selected station", 2, 2, "UPDATE",
         {"02", "T", "90", "0.10", "90", "0.10", "45.00", "-45.00", "0.00", "120.00"}, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        Stations(c.stations);
        // The selected line's instrument is what a new station copies.
        if (c.stations > 0) {
            LstStcCtr.IdxSel = c.selected;
            Station(0, 9, "unused", 100, 1, 100, 1);
        }
        StcEdt& e = Open(c.mode);
        EXPECT_EQ(Fields(e), c.fields);
        EXPECT_EQ(e.CurInp, c.curInp);
        EXPECT_FALSE(e.InpTxt[1].Enabled());
        EXPECT_EQ(e.HdrImg().Top(), c.headerTop);
        EXPECT_TRUE(e.InpTxt[c.curInp].HasFocus());
        // The window at its stored place, the close box frame and the icons where they stand.
        EXPECT_EQ(e.Left(), LftStcEdt);
        EXPECT_EQ(e.Top(), TopStcEdt);
        EXPECT_EQ(e.Width(), 6600);
        EXPECT_EQ(e.Height(), 3840);
        EXPECT_EQ(e.WinCtrPct().Left(), 6210);
        EXPECT_EQ(e.icons.WrkCtrPct.Left(), 3510);
        EXPECT_EQ(e.icons.WrkCtrPct.Width(), 2400);
        EXPECT_EQ(e.icons.WrkCtrImg[1].Left(), 0);
        EXPECT_EQ(e.icons.WrkCtrImg[2].Left(), 600);
        EXPECT_EQ(e.icons.WrkCtrImg[45].Left(), 1380);
        EXPECT_EQ(e.icons.WrkCtrImg[48].Left(), 1950);
        // The highlight mark beside the field, white.
        const ui::TextBox& box = e.InpTxt[c.curInp];
        EXPECT_EQ(uitest::PixelAt(e.Grab(), box.Left() - 60, box.Top() + 60), ColBckAct);
        e.Unload();
        EXPECT_EQ(LftStcEdt, 6000);
    }
}

TEST_F(StationEditor, KeyFilterOfTheFields) {
    StcEdt& e = Open("INSERT");
    // The type takes every character, the apostrophe as it is.
    TypeInto(e, 2, "Th'o 7,x");
    EXPECT_EQ(e.Text(2), QString("Th'o 7,x"));
    // The numbers take digits, sign, comma and point; anything else beeps.
    int beeps = ui::BeepCount();
    TypeInto(e, 7, "-12x,5");
    EXPECT_EQ(e.Text(7), QString("-12,5"));
    EXPECT_EQ(ui::BeepCount() - beeps, 1);
    // A blank empties the field.
    uitest::Type(e, " ");
    EXPECT_EQ(e.Text(7), QString());
    // Leaving a field normalises it, an empty one too: its text turns red, its help switches.
    TypeInto(e, 3, "95");
    uitest::Key(e, key::Tab);
    EXPECT_EQ(e.CurInp, 4);
    EXPECT_EQ(e.ErrInp[3], 1);
    EXPECT_EQ(e.InpTxt[3].ForeColor(), 0x0000FFu);
    // An empty number field is left as zero, an empty unit is refused.
    uitest::Key(e, key::Tab);
    EXPECT_EQ(e.Text(4), QString("0.00"));
    TypeInto(e, 5, "");
    uitest::Key(e, key::Tab);
    EXPECT_EQ(e.ErrInp[5], 1);
    TypeInto(e, 9, "1.5");
    uitest::Key(e, key::Tab);
    EXPECT_EQ(e.Text(9), QString("1.50"));
    EXPECT_EQ(e.ErrInp[9], 0);
    CloseInfoSoon();
    uitest::Click(e.CptImg[3].Widget(), 15, 15);
    uitest::Settle();
    CloseInfoSoon();
    uitest::Key(e, key::F1);
    uitest::Settle();
    CloseInfoSoon();
    uitest::Press(e.icons.WrkCtrImg[48].Widget(), 150, 150);
    uitest::Settle();
    EXPECT_EQ(tags_, QStringList({"02210623", "02210610", "02210248"}));
}

// A paste is typed character by character through the same filter: every character in the
// type, digits, sign, comma and point in the numbers, at most the field's length.
TEST_F(StationEditor, APasteGoesThroughTheKeyFilter) {
    StcEdt& e = Open("INSERT");
    const struct {
        int field;
        const char* clipboard;
        const char* text;
        int beeps;
    } cases[] = {
        {2, "Th'o 7,x", "Th'o 7,x", 0},
        {7, "-12x,5", "-12,5", 1},
        {10, "1.5e3m", "1.53", 2},
        {9, "-123456789", "-123456", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard);
        TypeInto(e, c.field, "");
        QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        const int beeps = ui::BeepCount();
        uitest::Key(e, key::A + 'V' - 'A', ui::kCtrlMask);
        uitest::Settle();
        EXPECT_EQ(e.Text(c.field), QString::fromLatin1(c.text));
        EXPECT_EQ(ui::BeepCount() - beeps, c.beeps);
    }
}

// Saving a new third station "Kern" (90, 0.5, 90, 0.5) beside two of type "T" (90, 0.1,
// 90, 0.1): the checks in their order, the message each gives and the field that gets the
// focus, with other rows of the table that count or do not.
TEST_F(StationEditor, SaveChecksInTheirOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> typed;  // field, text; last typed holds focus
        std::function<void()> rows;                      // more rows of kvr_stc
        const char* answer;
        const char* message;   // "" none
        const char* question;  // start of the question, "" none
        int focus;             // field holding the highlight afterwards; 0: saved and closed
        const char* type;      // field 2 afterwards (or stored)
    };
    const char* precision = "The ScalePrcision for measuring angles must be at least 5°.";
    const char* differs =
        "In this DataBase is already stored a StationType with different Parameters. You can "
        "not use the same Name for different things.";
    const Case cases[] = {
        {"precision 5 is accepted", {{4, "5"}, {6, "5"}}, nullptr, "-", "", "", 0, "Kern"},
        {"a horizontal precision above 5", {{4, "5.01"}, {10, "120"}}, nullptr, "-", precision,
         "", 4, "Kern"},
        {"a vertical precision above 5", {{6, "6"}, {10, "120"}}, nullptr, "-", precision, "", 6,
         "Kern"},
        {"both: the horizontal one", {{4, "6"}, {6, "7"}}, nullptr, "-", precision, "", 4,
         "Kern"},
        {"a distance below 10", {{10, "9.99"}, {8, "-45"}}, nullptr, "-",
         "The Distance between the LaunchPoint and a MeasuringStation must be at least 10 "
         "Meters.",
         "", 10, "Kern"},
        {"a distance of 10", {{10, "10"}}, nullptr, "-", "", "", 0, "Kern"},
        {"an empty field comes first", {{2, ""}, {4, "7"}}, nullptr, "-",
         "Field «Type of Station» can not be empty.", "", 2, ""},
        {"an invalid unit", {{5, "95"}, {4, "7"}}, nullptr, "-",
         "Unknown RectangleValue in Field «Vertical Rectangle» -", "", 5, "Kern"},
        {"the name stored with other values in another contest", {{8, "-45"}},
         [] { Station(7, 1, "Kern", 90, 0.2f, 90, 0.5f); }, "-", differs, "", 8, "Kern"},
        {"names differing in case are two types", {{8, "-45"}},
         [] { Station(7, 1, "kern", 90, 0.2f, 90, 0.5f); }, "-", "", "", 0, "Kern"},
        {"freed rows do not count", {{8, "-45"}},
         [] { Station(0, 4, "Kern", 100, 1, 100, 1); }, "-", "", "", 0, "Kern"},
        {"the stations' own type with its values", {{2, "T"}, {4, "0.1"}, {6, "0.1"}}, nullptr,
         "-", "", "", 0, "T"},
        {"the values stored under another name: no", {{8, "-45"}},
         [] { Station(7, 1, "Theo", 90, 0.5f, 90, 0.5f); }, "-", "",
         "In this DataBase is already stored a StationType «Theo» with the same Parameters. "
         "Anyway store it under «Kern» ?",
         8, "Theo"},
        {"the values stored under another name: yes", {{8, "-45"}},
         [] { Station(7, 1, "Theo", 90, 0.5f, 90, 0.5f); }, "+", "",
         "In this DataBase is already stored a StationType «Theo»", 0, "Kern"},
        {"the values of the stations beside it", {{4, "0.1"}, {6, "0.1"}, {7, "45"}}, nullptr,
         "-", "", "In this DataBase is already stored a StationType «T»", 7, "T"},
        {"an apostrophe in the name", {{2, "Ke'rn"}, {8, "-45"}},
         [] { Station(7, 1, "Ke'rn", 90, 0.25f, 90, 0.5f); }, "-", differs, "", 8, "Ke'rn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        rec_.messages.clear();
        rec_.questions.clear();
        answer_ = QString::fromLatin1(c.answer);
        Stations(2);
        if (c.rows) c.rows();
        const QStringList before = StationRows();
        StcEdt& e = Open("INSERT");
        TypeInto(e, 2, "Kern");
        TypeInto(e, 4, "0.5");
        TypeInto(e, 6, "0.5");
        TypeReadings(e);
        for (const auto& [field, text] : c.typed) TypeInto(e, field, QString::fromUtf8(text));
        uitest::Key(e, key::Return);
        uitest::Settle();

        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(rec_.messages, message.isEmpty() ? QStringList() : QStringList{message});
        const QString question = QString::fromUtf8(c.question);
        if (question.isEmpty()) {
            EXPECT_EQ(rec_.questions, QStringList());
        } else {
            ASSERT_EQ(rec_.questions.size(), 1);
            EXPECT_TRUE(rec_.questions[0].startsWith(question)) << rec_.questions[0].toStdString();
        }
        if (c.focus == 0) {
            EXPECT_FALSE(e.IsLoaded());
            EXPECT_EQ(StoredStations(Cnt), 3);
            EXPECT_EQ(LstStcCtr.NbrRec, 3);
            EXPECT_EQ(StcLineField(LstStcCtr.TxtRec[3], 2), QString::fromLatin1(c.type));
        } else {
            ASSERT_TRUE(e.IsLoaded());
            EXPECT_EQ(e.CurInp, c.focus);
            EXPECT_TRUE(e.InpTxt[c.focus].HasFocus());
            EXPECT_EQ(e.Text(2), QString::fromLatin1(c.type));
            EXPECT_TRUE(e.Enabled());
            EXPECT_EQ(e.icons.WrkCtrImg[45].Top(), 0);
            EXPECT_EQ(StationRows(), before);
            EXPECT_EQ(LstStcCtr.NbrRec, 2);
            e.Unload();
        }
    }
}

TEST_F(StationEditor, InsertTakesTheFirstFreeRowElseAppends) {
    struct Case {
        const char* name;
        bool freeRows;
        int rows;     // visible rows of the stations list
        int idxTop;   // its top afterwards
        bool german;
    };
    const Case cases[] = {
        {"into the first free row, on the page", true, 5, 0, false},
        {"appended on the last visible row: the page moves on", false, 3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        LngKvr = c.german ? QStringLiteral("GER") : QStringLiteral("ENG");
        Stations(2);
        if (c.freeRows) {
            Station(0, 5, "Old", 100, 1, 100, 1, 1, 2, 3, 40);
            Station(0, 6, "Older", 100, 1, 100, 1, 1, 2, 3, 50);
        }
        LstStcCtr.NrwLst = c.rows;
        const int rowsBefore = int(StationRows().size());
        // The flights window is open and reads its flight again when asked.
        int refreshes = 0;
        KitCalls().work[size_t(wrk::Flights)].refresh = [&] { ++refreshes; };
        MarkWorkWindow(wrk::Flights, true);
        // Numbers as the language writes them.
        const auto num = [&](const char* t) {
            QString n = QString::fromLatin1(t);
            if (c.german) n.replace(QLatin1Char('.'), QLatin1Char(','));
            return n;
        };
        RunEditor("INSERT", [&](StcEdt& e) {
            TypeInto(e, 2, "Kern");
            TypeInto(e, 4, num("0.5"));
            TypeInto(e, 6, num(".5"));
            TypeReadings(e, num("30.5"), num("-40.25"), num("-1.5"), num("150.55"));
            uitest::Key(e, key::Return);
        });
        EXPECT_FALSE(STC_EDT().IsLoaded());
        EXPECT_EQ(rec_.messages, QStringList());

        const QStringList rows = StationRows();
        ASSERT_EQ(int(rows.size()), rowsBefore + (c.freeRows ? 0 : 1));
        const QString stored = "2 3 Kern 90 .5 90 .5 30.5 -40.25 -1.5 151";
        EXPECT_EQ(c.freeRows ? rows[2] : rows.back(), stored);
        if (c.freeRows) {
            EXPECT_TRUE(rows[3].startsWith("0 6 Older"));
        }

        EXPECT_EQ(LstStcCtr.NbrRec, 3);
        EXPECT_EQ(LstStcCtr.IdxSel, 3);
        EXPECT_EQ(LstStcCtr.IdxTop, c.idxTop);
        const QString s = c.german ? "," : ".";
        EXPECT_EQ(LineFields(LstStcCtr.TxtRec[3]),
                  QStringList({"03", "Kern", "90", "0" + s + "50", "90", "0" + s + "50",
                               "30" + s + "50", "-40" + s + "25", "-1" + s + "50",
                               "150" + s + "55"}));
        EXPECT_EQ(HrzRct[3], 90);
        EXPECT_EQ(HrzPrc[3], 0.5f);
        EXPECT_EQ(VtcRct[3], 90);
        EXPECT_EQ(VtcPrc[3], 0.5f);
        EXPECT_EQ(LftStc[3], 30.5f);
        EXPECT_EQ(RgtStc[3], -40.25f);
        EXPECT_EQ(VtcLnc[3], -1.5f);
        EXPECT_EQ(DstLnc[3], 151);
        EXPECT_EQ(refreshes, 1);
        EXPECT_EQ(recalcs_, QStringList());
        // The geometry was computed with the new station: the same as from the stored rows.
        const double x3 = XxxStc[3], z1 = ZzzChk[1];
        const int n3 = DstNbr[2][3];
        StcCtrLodList();
        EXPECT_DOUBLE_EQ(XxxStc[3], x3);
        EXPECT_DOUBLE_EQ(ZzzChk[1], z1);
        EXPECT_EQ(DstNbr[2][3], n3);
        MarkWorkWindow(wrk::Flights, false);
    }
}

TEST_F(StationEditor, TheNewStationGetsTheStationsWindowsFocus) {
    Stations(1);
    ui::Form stations, other;
    stations.Move(0, 0, 3000, 3000);
    other.Move(4000, 0, 3000, 3000);
    test::RegisterPlainWorkWindow(wrk::Stations, &stations);
    ShowWorkWindow(wrk::Stations);
    other.Show();
    uitest::Settle();
    ASSERT_TRUE(other.IsActive());
    RunEditor("INSERT", [&](StcEdt& e) {
        TypeReadings(e);
        uitest::Key(e, key::Return);
    });
    uitest::Settle();
    EXPECT_EQ(LstStcCtr.NbrRec, 2);
    EXPECT_TRUE(stations.IsActive());
    other.Unload();
    stations.Unload();
}

// Station 3 of three is the only one of type "T2" (90, 0.5, 90, 0.5); stations 1 and 2 are
// of type "T" (90, 0.1, 90, 0.1). Editing station 3 by change level.
TEST_F(StationEditor, UpdateByChangeLevel) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> typed;
        bool flights;       // the contest has stored flights
        const char* answer;
        const char* message;
        bool asked;         // the flight count question
        bool stored;
        bool recalc;
    };
    const char* none = "- No Canges to Save -";
    const Case cases[] = {
        {"nothing changed", {}, true, "+", none, false, false, false},
        {"a reading written otherwise", {{7, "45.0"}}, true, "+", none, false, false, false},
        {"a distance rounding to the same metres", {{10, "130.4"}}, true, "+", none, false,
         false, false},
        {"station 3 alone of its type: a precision from 0.5 to 1", {{4, "1"}}, true, "+", "",
         false, true, false},
        {"the type name alone", {{2, "T3"}}, true, "+", "", false, true, false},
        {"a reading with flights: no", {{7, "40"}}, true, "-", "", true, false, false},
        {"a reading with flights: yes", {{7, "40"}}, true, "+", "", true, true, true},
        {"the distance without flights", {{10, "131"}}, false, "+", "", false, true, false},
        {"units and a precision", {{3, "100"}, {4, "1"}}, true, "+", "", true, true, true},
        {"the vertical reading with flights", {{9, "-0.5"}}, true, "-", "", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        rec_.messages.clear();
        rec_.questions.clear();
        recalcs_.clear();
        answer_ = QString::fromLatin1(c.answer);
        Stations(2, false);
        Station(Cnt, 3, "T2", 90, 0.5f, 90, 0.5f, 45, -45, 0, 130);
        // A flight of another contest never counts.
        test::TempDatabase::insert("kvr_fly", {{"cnt_index", 7}, {"cmp_index", 1},
                                               {"fly_index", 1}, {"sts", "OK"}});
        if (c.flights)
            test::TempDatabase::insert("kvr_fly", {{"cnt_index", Cnt}, {"cmp_index", 1},
                                                   {"fly_index", 1}, {"sts", "OK"}});
        StcCtrLodList();
        LstStcCtr.IdxSel = 3;
        const QStringList before = StationRows();
        const QString lineBefore = LstStcCtr.TxtRec[3];
        RunEditor("UPDATE", [&](StcEdt& e) {
            for (const auto& [field, text] : c.typed) TypeInto(e, field, QString::fromLatin1(text));
            uitest::Key(e, key::Return);
            uitest::Settle();
            if (e.IsLoaded()) {
                // Left open with what was typed.
                for (const auto& [field, text] : c.typed) {
                    if (field == 7) {
                        EXPECT_EQ(e.Text(7), QString(text) == "40" ? "40.00" : "45.00");
                    }
                }
                uitest::Key(e, key::Escape);
            }
        });
        const QString message = QString::fromLatin1(c.message);
        EXPECT_EQ(rec_.messages, message.isEmpty() ? QStringList() : QStringList{message});
        EXPECT_EQ(rec_.questions.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(rec_.questions[0],
                      "For current Contest I already calculated MeasureRelults. After changing "
                      "StationData I must repeat all Calculations! Proceed anyway?");
        }
        EXPECT_EQ(recalcs_, c.recalc ? QStringList{"editor closed"} : QStringList());
        if (!c.stored) {
            EXPECT_EQ(StationRows(), before);
            EXPECT_EQ(LstStcCtr.TxtRec[3], lineBefore);
            EXPECT_EQ(HrzPrc[3], 0.5f);
            EXPECT_EQ(LftStc[3], 45.0f);
            continue;
        }
        // The row, the line and the arrays say the same; the row keeps its numbers.
        const QStringList rows = StationRows();
        EXPECT_EQ(rows.size(), before.size());
        EXPECT_EQ(rows.mid(0, 2), before.mid(0, 2));
        const QStringList f = LineFields(LstStcCtr.TxtRec[3]);
        EXPECT_EQ(f[0], "03");
        EXPECT_EQ(rows[2], QStringLiteral("2 3 %1 %2 %3 %4 %5 %6 %7 %8 %9")
                               .arg(f[1], f[2], SngText(float(Val(f[3]))), f[4],
                                    SngText(float(Val(f[5]))), SngText(float(Val(f[6]))),
                                    SngText(float(Val(f[7]))), SngText(float(Val(f[8]))))
                               .arg(int(Val(f[9]))));
        const QStringList afterLoad = [&] {
            StcCtrLodList();
            return LineFields(LstStcCtr.TxtRec[3]);
        }();
        EXPECT_EQ(afterLoad, f);
    }
}

// In German the fields show decimal commas; a save that stops after the numbers became plain
// gives the fields their commas back, whatever stopped it, and stores nothing.
TEST_F(StationEditor, GermanFieldsGetTheirCommasBackWhenNothingIsStored) {
    struct Case {
        const char* name;
        const char* mode;
        std::function<void(StcEdt&)> act;  // before Enter
        const char* answer;
        int messages, questions;
    };
    const auto longType = [](StcEdt& e) { e.InpTxt[2].SetText("Elevenchars"); };
    const Case cases[] = {
        {"the name stored with other values", "INSERT",
         [](StcEdt&) { Station(7, 1, "T", 90, 0.2f, 90, 0.1f); }, "-", 1, 0},
        {"another name's values: no", "INSERT",
         [this](StcEdt& e) { TypeInto(e, 2, "Kern"); }, "-", 0, 1},
        {"nothing changed", "UPDATE", nullptr, "-", 1, 0},
        {"the flight question: no", "UPDATE",
         [this](StcEdt& e) {
             test::TempDatabase::insert("kvr_fly", {{"cnt_index", Cnt}, {"cmp_index", 1},
                                                    {"fly_index", 1}, {"sts", "OK"}});
             TypeInto(e, 10, "121");
         },
         "-", 0, 1},
        {"the flights uncountable", "UPDATE",
         [this](StcEdt& e) {
             ObjDbs->DropTable("kvr_fly");
             TypeInto(e, 10, "121");
         },
         "+", 1, 0},
        {"the type rows unreadable", "INSERT",
         [](StcEdt&) { ObjDbs->DropTable("kvr_stc"); }, "-", 1, 0},
        // The type's values are those of "T": asked, and answered yes.
        {"the new row not written", "INSERT", longType, "+", 1, 1},
        {"the changed row not written", "UPDATE", longType, "+", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        LngKvr = QStringLiteral("GER");
        rec_.messages.clear();
        rec_.questions.clear();
        answer_ = QString::fromLatin1(c.answer);
        Stations(2);
        LstStcCtr.IdxSel = 2;
        const QString lineBefore = LstStcCtr.TxtRec[2];
        const float lftBefore = LftStc[2];
        StcEdt& e = Open(c.mode);
        if (QString(c.mode) == "INSERT") TypeReadings(e, "45,5", "-45", "0", "120,25");
        if (c.act) c.act(e);
        const QString type = e.Text(2);
        uitest::Key(e, key::Return);
        uitest::Settle();
        ASSERT_TRUE(e.IsLoaded());
        EXPECT_EQ(rec_.messages.size(), c.messages) << rec_.messages.join("|").toStdString();
        EXPECT_EQ(rec_.questions.size(), c.questions);
        const QStringList f = Fields(e);
        EXPECT_EQ(f.mid(2, 4), QStringList({"90", "0,10", "90", "0,10"}));
        if (QString(c.mode) == "INSERT") {
            EXPECT_EQ(f.mid(6), QStringList({"45,50", "-45,00", "0,00", "120,25"}));
            EXPECT_EQ(LstStcCtr.NbrRec, 2);
        } else {
            EXPECT_EQ(f[6], "45,00");
            EXPECT_EQ(LstStcCtr.TxtRec[2], lineBefore);
            EXPECT_EQ(LftStc[2], lftBefore);
        }
        if (QString(c.name).startsWith("another")) {
            EXPECT_EQ(e.Text(2), "T");
        } else {
            EXPECT_EQ(e.Text(2), type);
        }
        e.Unload();
    }
}

// The check plan draws the typed values in place of element d; afterwards every station
// array, the station count and the table are as before, and element 0 keeps what element d
// held. The plan itself is another window: here it only shows and closes.
TEST_F(StationEditor, CheckPlanPutsTheStationsBack) {
    struct Arrays {
        StcArray<int16_t> hrzRct, vtcRct, hrzDst;
        StcArray<float> hrzPrc, vtcPrc, lft, rgt, vtc;
        StcArray<int32_t> dst;
        StcArray<double> azm, x, z, y, xChk, zChk;
        std::array<StcArray<int32_t>, 3> nbr;
        QString nea, dbt;
        int16_t duo;
        static Arrays Take() {
            return {HrzRct, VtcRct, HrzDst, HrzPrc, VtcPrc, LftStc, RgtStc, VtcLnc, DstLnc,
                    AzmStc, XxxStc, ZzzStc, YyyStc, XxxChk, ZzzChk, DstNbr, NeaStc, DbtStc,
                    NbrDuo};
        }
    };
    struct Case {
        const char* name;
        const char* mode;
        int stations;
        int d;
    };
    const Case cases[] = {
        {"a new station beside one", "INSERT", 1, 2},
        {"a new station beside three", "INSERT", 3, 4},
        {"a changed station", "UPDATE", 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        ResetStationArrays();
        Stations(c.stations);
        // Something stands in the slots beyond the stations and in the save slot.
        HrzRct[c.stations + 1] = 77;
        XxxChk[c.stations + 1] = 7.5;
        HrzRct[0] = 55;
        LstStcCtr.IdxSel = std::min(2, c.stations);
        const Arrays before = Arrays::Take();
        const QByteArray file = test::readBytes(QDir(db_->path()).filePath("KVR_STC.DBF"));
        ASSERT_FALSE(file.isEmpty());
        StcEdt& e = Open(c.mode);
        if (QString(c.mode) == "INSERT") TypeReadings(e, "30", "-70", "1.5", "80");
        TypeInto(e, 7, "33");
        plans_.clear();
        rec_.messages.clear();
        // A warning an earlier plan never got to show must not stop this one.
        TxtMsg = QStringLiteral("DirectionAngles left over");
        uitest::Key(e, key::F4);
        uitest::Settle();
        // The plan came up once with the typed reading in the edited station's element; what
        // it said is the set-up check's warning of those values.
        ASSERT_EQ(plans_.size(), 1u);
        EXPECT_EQ(plans_[0][size_t(c.d)], 33.0f);
        for (const QString& m : rec_.messages) EXPECT_TRUE(m.startsWith("DirectionAngles")) << m.toStdString();
        EXPECT_EQ(LstStcCtr.NbrRec, c.stations);
        const Arrays after = Arrays::Take();
        for (int i = 1; i <= MaxStc; ++i) {
            EXPECT_EQ(after.hrzRct[i], before.hrzRct[i]) << i;
            EXPECT_EQ(after.vtcRct[i], before.vtcRct[i]) << i;
            EXPECT_EQ(after.lft[i], before.lft[i]) << i;
            EXPECT_EQ(after.rgt[i], before.rgt[i]) << i;
            EXPECT_EQ(after.vtc[i], before.vtc[i]) << i;
            EXPECT_EQ(after.dst[i], before.dst[i]) << i;
            EXPECT_EQ(after.hrzDst[i], before.hrzDst[i]) << i;
            EXPECT_EQ(after.azm[i], before.azm[i]) << i;
            EXPECT_EQ(after.x[i], before.x[i]) << i;
            EXPECT_EQ(after.z[i], before.z[i]) << i;
            EXPECT_EQ(after.y[i], before.y[i]) << i;
            EXPECT_EQ(after.xChk[i], before.xChk[i]) << i;
            EXPECT_EQ(after.zChk[i], before.zChk[i]) << i;
            EXPECT_EQ(after.nbr[1][i], before.nbr[1][i]) << i;
            EXPECT_EQ(after.nbr[2][i], before.nbr[2][i]) << i;
        }
        EXPECT_EQ(after.nea, before.nea);
        EXPECT_EQ(after.dbt, before.dbt);
        EXPECT_EQ(after.duo, before.duo);
        EXPECT_EQ(HrzRct[0], before.hrzRct[c.d]);
        EXPECT_EQ(LftStc[0], before.lft[c.d]);
        EXPECT_EQ(DstLnc[0], before.dst[c.d]);
        EXPECT_EQ(test::readBytes(QDir(db_->path()).filePath("KVR_STC.DBF")), file);
        // The fields keep their normalised texts; the plan's icon is back at rest.
        EXPECT_EQ(e.Text(7), "33.00");
        EXPECT_EQ(e.icons.WrkCtrImg[2].Top(), 0);
        ASSERT_TRUE(e.IsLoaded());
        e.Unload();
    }
}

TEST_F(StationEditor, CheckPlanRefusals) {
    struct Case {
        const char* name;
        const char* mode;
        int stations;
        bool german;
        std::vector<std::pair<int, const char*>> typed;
        const char* message;
        int focus;
    };
    const char* fewer =
        "Needed minimum one aditional Station zu show the StationPositions on the "
        "LaunchingSite.";
    const Case cases[] = {
        {"no other station", "INSERT", 0, false, {{7, "45"}}, fewer, 7},
        {"the edited station alone", "UPDATE", 1, false, {{8, "-45"}}, fewer, 8},
        {"the same in German", "UPDATE", 1, true, {{8, "-45"}},
         "Es wird wenigstens noch eine MeßStation benötigt, um die gegenseitigen Peilungen "
         "anzeigen zu können.",
         8},
        {"an empty field", "INSERT", 1, true, {{2, ""}, {9, "1"}},
         "Field «Type of Station» is Not Null", 2},
        {"an invalid unit", "INSERT", 1, false, {{3, "95"}, {9, "1"}},
         "Unknown RectangleValue in »Horizontal Rectangle«", 3},
        {"a distance below 10", "INSERT", 1, false, {{10, "9.99"}, {9, "1"}},
         "The Minumum Distance between the LaunchPoint and a MeasuringStation is 10 Meters.",
         10},
        {"the distance in German", "INSERT", 1, true, {{10, "9,99"}, {9, "1"}},
         "Der Abstand einer MeßStation zur StartStelle darf nicht geringer als 10 Meter sein.",
         10},
        {"no precision limit here", "INSERT", 1, false, {{4, "7"}}, "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        rec_.messages.clear();
        LngKvr = c.german ? QStringLiteral("GER") : QStringLiteral("ENG");
        Stations(c.stations);
        StcEdt& e = Open(c.mode);
        if (QString(c.mode) == "INSERT") TypeReadings(e);
        for (const auto& [field, text] : c.typed) TypeInto(e, field, QString::fromUtf8(text));
        // Ctrl+Tab twice reaches the plan's icon; Ctrl+Enter runs it.
        uitest::Key(e, key::Tab, ui::kCtrlMask);
        uitest::Key(e, key::Tab, ui::kCtrlMask);
        uitest::Settle();
        ASSERT_EQ(e.IdxHov, 202);
        uitest::Key(e, key::Return, ui::kCtrlMask);
        uitest::Settle();
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(rec_.messages, message.isEmpty() ? QStringList() : QStringList{message});
        EXPECT_EQ(e.CurInp, c.focus);
        EXPECT_TRUE(e.InpTxt[c.focus].HasFocus());
        EXPECT_TRUE(e.Enabled());
        EXPECT_EQ(e.icons.WrkCtrImg[2].Top(), 0);
        EXPECT_EQ(LstStcCtr.NbrRec, c.stations);
        e.Unload();
    }
}

// A contest holds at most 99 stations: the number of a 100th does not fit its field, and the
// highlight stays where it was.
TEST_F(StationEditor, AHundredthStationIsRefused) {
    Stations(99);
    StcEdt& e = Open("INSERT");
    EXPECT_EQ(e.Text(1), "100");
    TypeReadings(e);
    uitest::Key(e, key::Return);
    uitest::Settle();
    EXPECT_EQ(rec_.messages, QStringList{"Overflow in Field «Number of Station» -"});
    EXPECT_EQ(e.CurInp, 10);
    EXPECT_TRUE(e.InpTxt[10].HasFocus());
    uitest::Key(e, key::F4);
    uitest::Settle();
    EXPECT_EQ(rec_.messages.value(1), "Overflow in »Number of Station«");
    EXPECT_EQ(e.CurInp, 10);
    EXPECT_TRUE(e.InpTxt[10].HasFocus());
    EXPECT_EQ(StoredStations(Cnt), 99);
    EXPECT_EQ(LstStcCtr.NbrRec, 99);
}

TEST_F(StationEditor, HoverTextsAndHotSpots) {
    StcEdt& e = Open("INSERT");
    auto panel = std::make_unique<HoverTexts>(e.hover);
    QStringList& texts = panel->texts;
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {0, "Write Data for New Station ..."},
        {101, "Move Window  [ Alt + <- | -> ]"},
        {201, "Select Station Type  [ F2 ]"},
        {202, "Visual Verification  [ F4 ]"},
        {245, "Save Station Data  [ Enter ]"},
        {248, "Info about StationEditor"},
        {299, "Click to get Information about DataField or press  [ F1 ]"},
        {300, "Cancel  [ Esc ]"},
        {102, ""},
        {501, ""},
    };
    for (const Case& c : cases) {
        texts.clear();
        e.SetInfText(c.code);
        EXPECT_EQ(texts.value(texts.size() - 1, "(none)"), QString::fromLatin1(c.text)) << c.code;
    }
    // The element of a code is lit, and put back when the code changes.
    e.SetInfText(201);
    EXPECT_EQ(e.icons.WrkCtrImg[1].Top(), -300);
    e.SetInfText(300);
    EXPECT_EQ(e.icons.WrkCtrImg[1].Top(), 0);
    EXPECT_EQ(e.WinCtrImg().Top(), -240);
    // Ctrl+Tab walks icons 1, 2, 45, 48 and the close box.
    uitest::Move(e.Widget(), 3000, 3300);
    for (int code : {201, 202, 245, 248, 300, 201}) {
        uitest::Key(e, key::Tab, ui::kCtrlMask);
        uitest::Settle();
        EXPECT_EQ(e.IdxHov, code);
    }
    // F2 and Ctrl+Enter on icon 1 open the type list (here without types), F4 the plan.
    uitest::Key(e, key::F2);
    uitest::Key(e, key::Return, ui::kCtrlMask);
    uitest::Key(e, key::F4);
    uitest::Settle();
    EXPECT_EQ(rec_.messages,
              QStringList({"- No MeasuringStations stored -", "- No MeasuringStations stored -",
                           "Needed minimum one aditional Station zu show the StationPositions "
                           "on the LaunchingSite."}));
    EXPECT_EQ(e.icons.WrkCtrImg[1].Top(), 0);
    // The idle text of an edit.
    e.Unload();
    Stations(1);
    StcEdt& u = Open("UPDATE");
    texts.clear();
    u.SetInfText(0);
    EXPECT_EQ(texts, QStringList{"Edit Station Data ..."});
    panel.reset();
}

}  // namespace
