// The error tolerances window on real table files: its fields typed with real keys through the
// digit filter, the checks of saving and their messages, the question before a recalculation,
// the row and the globals it stores, failing reads and writes, the recalculation after the
// window has closed, and what it keeps when it closes.
#include "common/ContestRows.h"
#include "common/ProgramTesting.h"
#include "common/WindowTesting.h"
#include "core/InfoPanel.h"
#include "core/KvrDmy.h"
#include "core/KvrInf.h"
#include "stations/StationsSlots.h"
#include "stations/StcErr.h"

#include <QClipboard>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::uitest;
using kvr::wintest::WhileModal;
namespace key = kvr::ui::key;

namespace {

using Values = std::vector<int>;

const QString NotNull3 = QString::fromUtf8("Field «Minimum Number of Pairs with valid results» is Not Null");

class Tolerances : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        LngKvr = QStringLiteral("ENG");
        db = std::make_unique<test::TempDatabase>();
        // Contest 7 with the tolerances 3, 4, 2, 5, 10 loaded, and another contest beside it.
        test::InsertContest(7);
        test::InsertContest(8, "Autumn Cup");
        IdxCnt = 7;
        HrzErr = 3;
        VtcErr = 4;
        MinDuo = 2;
        NbrIgn = 5;
        HghErr = 10;
        LstStcCtr.NbrRec = 4;
        LstCmpCtr.NbrRec = 2;
        StationsCalls().cntClcFlights = [this] {
            recalcs.push_back({STC_ERR().IsLoaded(), Globals(), Row()});
        };
    }

    // Shows the window and runs `inside` once it is up; the window is closed afterwards when
    // `inside` left it open. Returns when ShowStcErr has returned.
    void Open(const std::function<void()>& inside) {
        StcErr& w = STC_ERR();
        std::function<void()> act = [&] {
            if (!w.IsShownModal()) {
                QTimer::singleShot(0, act);
                return;
            }
            Settle();
            inside();
            if (w.IsLoaded()) w.Unload();
        };
        WhileModal(w, ShowStcErr, act);
    }
    // Gives field i the focus by a click and types the text into it, emptied first by a blank.
    void TypeInto(int i, const QString& text) {
        StcErr& w = STC_ERR();
        Click(w.InpTxt[i].Widget(), 30, 60);
        Settle();
        Type(w, QStringLiteral(" ") + text);
    }
    void Enter() {
        Key(STC_ERR(), key::Return);
        Settle();
    }

    static Values Globals() { return {HrzErr, VtcErr, MinDuo, NbrIgn, HghErr}; }
    static Values Row(int cnt = 7) {
        auto rs = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT hrz_err, vtc_err, min_duo, nbr_ign, hgh_err FROM kvr_cnt "
                           "WHERE cnt_index = %1")
                .arg(cnt));
        Values v;
        if (!rs->Eof())
            for (int i = 0; i < 5; ++i) v.push_back(int(rs->Field(i).toInt()));
        return v;
    }
    static void InsertFlights(int cnt, int n) {
        for (int i = 1; i <= n; ++i)
            test::TempDatabase::insert(QStringLiteral("kvr_fly"), {{"cnt_index", cnt},
                                                                    {"cmp_index", i},
                                                                    {"fly_index", 1},
                                                                    {"hgh", 300},
                                                                    {"sts", "OK"}});
    }
    static ui::Color Mark(int i) {
        StcErr& w = STC_ERR();
        return ui::ColorAt(w.Grab(), w.InpTxt[i].Left() - 60, w.InpTxt[i].Top() + 60);
    }

    struct Recalc {
        bool windowOpen;
        Values globals, row;
    };
    std::unique_ptr<test::TempDatabase> db;
    test::Recorder recorder;
    std::vector<Recalc> recalcs;
};

TEST_F(Tolerances, FieldsTakeDigitsOnly) {
    LftStcErr = 1200;
    TopStcErr = 900;
    Open([&] {
        StcErr& w = STC_ERR();
        EXPECT_EQ(w.Left(), 1200);
        EXPECT_EQ(w.Top(), 900);
        EXPECT_EQ(w.Width(), 6990);
        EXPECT_EQ(w.Height(), 3600);
        EXPECT_EQ(w.BackColor(), 0xC0C0C0);
        // The first paint hid the grey cover placed under the window.
        EXPECT_FALSE(KVR_DMY().Visible());
        const double at[][2] = {{}, {4800, 900}, {5100, 1290}, {5550, 1930}, {5850, 2320},
                                {6150, 2710}};
        const char* start[] = {"", "3", "4", "2", "5", "10"};
        for (int i = 1; i <= 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(w.InpTxt[i].Left(), at[i][0]);
            EXPECT_EQ(w.InpTxt[i].Top(), at[i][1]);
            EXPECT_EQ(w.InpTxt[i].Width(), 510);
            EXPECT_EQ(w.InpTxt[i].Height(), 240);
            EXPECT_EQ(w.InpTxt[i].Text(), QString(start[i]));
            EXPECT_EQ(Mark(i), i == 1 ? ColBckAct : ColBckPas);
            // Each caption ends 60 twips before its field's frame, inside the window.
            EXPECT_NEAR(w.CptImg[i].Left() + w.CptImg[i].Width(), at[i][0] - 150 - 60, 15);
            EXPECT_GE(w.CptImg[i].Left(), 60);
        }
        EXPECT_EQ(w.CurInp, 1);
        EXPECT_EQ(w.WinCtrPct().Left(), 6990 - 390);
        EXPECT_EQ(w.icons.WrkCtrImg[48].Left(), 570);
        EXPECT_EQ(w.icons.WrkCtrPct.Width(), 1020);
        EXPECT_EQ(w.icons.WrkCtrPct.Left() + 1020, w.WinCtrPct().Left() - 300);

        // Digits pass; letters and points are refused with a beep; a blank empties the field;
        // three characters at most. The caret stands at the start of a highlighted field.
        const int beeps = ui::BeepCount();
        TypeInto(2, "7a.1");
        EXPECT_EQ(w.InpTxt[2].Text(), QString("71"));
        EXPECT_EQ(ui::BeepCount() - beeps, 2);
        EXPECT_EQ(w.CurInp, 2);
        EXPECT_EQ(Mark(2), ColBckAct);
        EXPECT_EQ(Mark(1), ColBckPas);
        TypeInto(5, "1234");
        EXPECT_EQ(w.InpTxt[5].Text(), QString("123"));
        Type(w, " ");
        EXPECT_EQ(w.InpTxt[5].Text(), QString());
        // Leaving a field checks it: three digits are too many, an empty field is checked too.
        TypeInto(1, "100");
        Key(w, key::Tab);
        EXPECT_EQ(w.CurInp, 2);
        EXPECT_EQ(w.ErrInp[1], 1);
        EXPECT_EQ(w.InpTxt[1].ForeColor(), 0x0000FF);
        EXPECT_EQ(w.InpTxt[2].SelStart(), 0);
        EXPECT_TRUE(recorder.messages.isEmpty());
    });
    EXPECT_TRUE(recalcs.empty());
    EXPECT_EQ(Row(), Values({3, 4, 2, 5, 10}));
}

TEST_F(Tolerances, SavingStopsAtTheFirstFieldThatFails) {
    struct Case {
        const char* lng;
        std::vector<std::pair<int, const char*>> typed;
        QString message;
        int highlight;
    };
    const Case cases[] = {
        {"ENG", {{1, "0"}},
         QString::fromUtf8("- Minimum Value for «Maximum Difference in HorizontalAngels» is 1 -"), 1},
        {"GER", {{4, "00"}},
         QString::fromUtf8("- Der MindestWert für «Minimum Number of Pairs to ignore Minimum and "
                           "Maximum» ist 1 -"),
         4},
        {"ENG", {{1, "100"}}, QString::fromUtf8("Overflow in »Maximum Difference in HorizontalAngels«"),
         1},
        {"GER", {{5, "150"}}, QString::fromUtf8("Overflow in »Maximum Difference of HeightValues«"), 5},
        {"ENG", {{3, ""}}, NotNull3, 3},
        {"GER", {{3, ""}}, NotNull3, 3},
        // Field by field, each checked whole before the next: the minimum of field 2 comes
        // before the overflow of field 3 and the empty field 4.
        {"ENG", {{4, ""}, {3, "100"}, {2, "0"}, {1, "7"}},
         QString::fromUtf8("- Minimum Value for «Maximum Difference in VerticalAngles» is 1 -"), 2},
    };
    InsertFlights(7, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lng << " " << c.highlight);
        LngKvr = c.lng;
        recorder.messages.clear();
        Open([&] {
            StcErr& w = STC_ERR();
            for (auto [i, text] : c.typed) TypeInto(i, text);
            const int last = c.typed.back().first;
            Enter();
            ASSERT_EQ(recorder.messages, QStringList{c.message});
            EXPECT_TRUE(w.IsLoaded());
            EXPECT_TRUE(w.Enabled());
            EXPECT_EQ(w.icons.WrkCtrImg[45].Top(), 0);
            EXPECT_EQ(w.icons.WrkCtrImg[45].GetMousePointer(), ui::MousePointer::Custom);
            // The highlight goes to the failing field; the keyboard stays where it typed.
            EXPECT_EQ(w.CurInp, c.highlight);
            EXPECT_EQ(Mark(c.highlight), ColBckAct);
            EXPECT_TRUE(w.InpTxt[last].HasFocus());
            for (auto [i, text] : c.typed) EXPECT_EQ(w.InpTxt[i].Text(), QString(text)) << i;
        });
        EXPECT_TRUE(recorder.questions.isEmpty());
        EXPECT_EQ(Globals(), Values({3, 4, 2, 5, 10}));
        EXPECT_EQ(Row(), Values({3, 4, 2, 5, 10}));
    }
    EXPECT_TRUE(recalcs.empty());
}

// Unchanged values close the window with a note and write nothing (the row differs from the
// globals here, so that a write would show); the stations window takes the focus.
TEST_F(Tolerances, NoChangesNoted) {
    ObjDbs->Execute("UPDATE kvr_cnt SET hrz_err = 9 WHERE cnt_index = 7");
    InsertFlights(7, 3);
    ui::Form stations, other;
    test::RegisterPlainWorkWindow(wrk::Stations, &stations);
    stations.Move(0, 0, 3000, 3000);
    other.Move(4000, 0, 3000, 3000);
    struct Case {
        const char* lng;
        const char* typed;  // into field 1
        QString message;
    };
    const Case cases[] = {
        {"ENG", nullptr, QStringLiteral("- No changes noted -")},
        {"GER", "03", QString::fromUtf8("- Keine Änderung der aktuellen Einstellungen -")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lng);
        LngKvr = c.lng;
        recorder.messages.clear();
        ShowWorkWindow(wrk::Stations);
        other.Show();
        ASSERT_TRUE(other.IsActive());
        bool closedAtOnce = false;
        Open([&] {
            if (c.typed) TypeInto(1, c.typed);
            Enter();
            closedAtOnce = !STC_ERR().IsLoaded();
        });
        EXPECT_TRUE(closedAtOnce);
        EXPECT_EQ(recorder.messages, QStringList{c.message});
        EXPECT_TRUE(stations.IsActive());
        EXPECT_TRUE(recorder.questions.isEmpty());
        EXPECT_EQ(Row(), Values({9, 4, 2, 5, 10}));
        EXPECT_EQ(Globals(), Values({3, 4, 2, 5, 10}));
    }
    // A change goes back to the window that was active before.
    recorder.answer = [] { return QStringLiteral("+"); };
    ShowWorkWindow(wrk::Stations);
    other.Show();
    Open([&] {
        TypeInto(2, "6");
        Enter();
    });
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(Row(), Values({3, 6, 2, 5, 10}));
    EXPECT_EQ(recalcs.size(), 1u);
    stations.Unload();
    other.Unload();
}

TEST_F(Tolerances, QuestionBeforeARecalculation) {
    struct Case {
        const char* what;
        int stations, competitors, flights;
        const char* answer;
        bool asked, stored;
    };
    const Case cases[] = {
        {"flights, yes", 4, 2, 3, "+", true, true},
        {"flights, no", 4, 2, 3, "-", true, false},
        {"one station", 1, 2, 3, "+", false, true},
        {"no competitor", 4, 0, 3, "+", false, true},
        {"no flight of this contest", 4, 2, 0, "+", false, true},
    };
    // Flights of another contest and freed rows do not count.
    InsertFlights(8, 5);
    InsertFlights(0, 2);
    QStringList asked;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjDbs->Execute("UPDATE kvr_cnt SET hrz_err = 3, vtc_err = 4 WHERE cnt_index = 7");
        ObjDbs->Execute("UPDATE kvr_fly SET cnt_index = 0 WHERE cnt_index = 7");
        InsertFlights(7, c.flights);
        HrzErr = 3;
        VtcErr = 4;
        LstStcCtr.NbrRec = c.stations;
        LstCmpCtr.NbrRec = c.competitors;
        recorder.questions.clear();
        recorder.answer = [&] { return QString(c.answer); };
        recalcs.clear();
        bool open = false;
        int highlight = 0;
        Open([&] {
            TypeInto(1, "12");
            TypeInto(2, "7");
            Enter();
            open = STC_ERR().IsLoaded();
            highlight = STC_ERR().CurInp;
            if (open) {
                EXPECT_EQ(STC_ERR().InpTxt[1].Text(), QString("12"));
                EXPECT_TRUE(STC_ERR().Enabled());
                EXPECT_EQ(STC_ERR().icons.WrkCtrImg[45].Top(), 0);
            }
        });
        EXPECT_EQ(recorder.questions.size(), c.asked ? 1 : 0);
        asked << recorder.questions;
        EXPECT_EQ(open, !c.stored);
        const Values stored{12, 7, 2, 5, 10}, before{3, 4, 2, 5, 10};
        EXPECT_EQ(Row(), c.stored ? stored : before);
        EXPECT_EQ(Globals(), c.stored ? stored : before);
        EXPECT_EQ(Row(8), before);
        EXPECT_TRUE(recorder.messages.isEmpty());
        if (c.asked && c.stored) {
            // After the window closed, with the new tolerances stored.
            ASSERT_EQ(recalcs.size(), 1u);
            EXPECT_FALSE(recalcs[0].windowOpen);
            EXPECT_EQ(recalcs[0].globals, stored);
            EXPECT_EQ(recalcs[0].row, stored);
        } else {
            EXPECT_TRUE(recalcs.empty());
        }
        // A refused question returns the highlight to the field that held it.
        if (c.asked && !c.stored) {
            EXPECT_EQ(highlight, 2);
        }
    }
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked[0],
              QStringLiteral("For current Contest I already calculated MeasureRelults. Changes in "
                             "ErrorDefinitions requires a completly new Calculation of all Flights "
                             "of this Contest - proceed anyway?"));
}

TEST_F(Tolerances, GermanQuestionAndRecalculationAfterTheWindowClosed) {
    LngKvr = QStringLiteral("GER");
    InsertFlights(7, 1);
    recorder.answer = [] { return QStringLiteral("+"); };
    bool returned = false;
    StationsCalls().cntClcFlights = [&] {
        recalcs.push_back({STC_ERR().IsLoaded(), Globals(), Row()});
        EXPECT_FALSE(returned);
    };
    Open([&] {
        TypeInto(5, "25");
        Enter();
    });
    returned = true;
    ASSERT_EQ(recorder.questions.size(), 1);
    EXPECT_EQ(recorder.questions[0],
              QString::fromUtf8("Für den Wettbewerb sind bereits Ergebnisse berechnet worden. Die "
                                "Änderung der FehlerBewertung erfordert eine NeuBerechnung "
                                "sämtlicher Flüge. Sollen jetzt alle Flüge mit den geänderten "
                                "Parametern neu berechnet werden?"));
    ASSERT_EQ(recalcs.size(), 1u);
    EXPECT_FALSE(recalcs[0].windowOpen);
    EXPECT_EQ(recalcs[0].globals, Values({3, 4, 2, 5, 25}));
}

// Tolerances 1 and 99 are taken in every field, NbrIgn 1 and 2 too.
TEST_F(Tolerances, EdgesOfTheRange) {
    Open([&] {
        for (int i = 1; i <= 5; ++i) TypeInto(i, i % 2 ? "1" : "99");
        Enter();
        EXPECT_FALSE(STC_ERR().IsLoaded());
    });
    EXPECT_EQ(Row(), Values({1, 99, 1, 99, 1}));
    Open([&] {
        TypeInto(4, "2");
        Enter();
    });
    EXPECT_EQ(Globals(), Values({1, 99, 1, 2, 1}));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// A read or write that fails is reported with its kind; the globals and the row stay as they
// were and the window returns to editing with the field that held the highlight.
TEST_F(Tolerances, FailingReadsAndWrites) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;  // before the window opens
        std::function<void()> whileAsked;  // when the question is asked
        QString message;  // the start of it
    };
    // A table file that cannot be read any more (a link to itself): the layer reports a lost
    // connection, the handler reconnects and names the operation.
    auto unreadable = [this](const char* file) {
        const QString path = db->path() + "/" + file;
        QFile::remove(path);
        QFile::link(QString::fromLatin1(file), path);
    };
    const Case cases[] = {
        {"flight count", [&] { unreadable("KVR_FLY.DBF"); }, {},
         QStringLiteral("- Access Failed -")},
        {"contest row opened", {}, [&] { unreadable("KVR_CNT.DBF"); },
         QStringLiteral("- Access Failed -")},
        {"no contest row", [] { IdxCnt = 9; }, {}, QStringLiteral("There is no current row.")},
        {"row update", [] {
             // A contest table whose hgh_err column is a date: the value cannot be stored.
             ObjDbs->DropTable("kvr_cnt");
             db::TableDef def{"kvr_cnt",
                              {{"cnt_index", db::ColType::Integer}, {"hrz_err", db::ColType::Integer},
                               {"vtc_err", db::ColType::Integer}, {"min_duo", db::ColType::Integer},
                               {"nbr_ign", db::ColType::Integer}, {"hgh_err", db::ColType::Date}}};
             ObjDbs->CreateTable(def);
             test::TempDatabase::insert("kvr_cnt", {{"cnt_index", 7}, {"hrz_err", 3},
                                                    {"vtc_err", 4}, {"min_duo", 2},
                                                    {"nbr_ign", 5}});
         },
         {}, QStringLiteral("Data type mismatch")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.reset();  // the old one closes ObjDbs as it goes
        db = std::make_unique<test::TempDatabase>();
        DbsKvr = db->path();
        test::InsertContest(7);
        InsertFlights(7, 2);
        IdxCnt = 7;
        if (c.breakIt) c.breakIt();
        recorder.messages.clear();
        recorder.answer = [&] {
            if (c.whileAsked) c.whileAsked();
            return QStringLiteral("+");
        };
        Open([&] {
            StcErr& w = STC_ERR();
            TypeInto(4, "8");
            TypeInto(2, "9");
            Enter();
            ASSERT_EQ(recorder.messages.size(), 1);
            EXPECT_TRUE(recorder.messages[0].startsWith(c.message))
                << recorder.messages[0].toStdString();
            EXPECT_TRUE(w.IsLoaded());
            EXPECT_TRUE(w.Enabled());
            EXPECT_EQ(w.CurInp, 2);
            EXPECT_EQ(w.InpTxt[2].Text(), QString("9"));
            EXPECT_EQ(w.icons.WrkCtrImg[45].Top(), 0);
            EXPECT_EQ(w.icons.WrkCtrImg[45].GetMousePointer(), ui::MousePointer::Custom);
        });
        EXPECT_EQ(Globals(), Values({3, 4, 2, 5, 10}));
        EXPECT_FALSE(ObjRst);
        EXPECT_TRUE(recalcs.empty());
    }
    // The row of a readable table stays as it was.
    db.reset();
    db = std::make_unique<test::TempDatabase>();
    test::InsertContest(7);
    IdxCnt = 9;
    recorder.messages.clear();
    Open([&] {
        TypeInto(2, "9");
        Enter();
    });
    EXPECT_EQ(Row(), Values({3, 4, 2, 5, 10}));
}

// Closing stores the window's place, and only that; a stored place beyond the screen's edge
// is moved back onto it.
TEST_F(Tolerances, ClosingKeepsOnlyThePlace) {
    LftStcErr = 14000;
    TopStcErr = 11000;
    LftStcEdt = 111;
    TopStcEdt = 222;
    Open([&] {
        StcErr& w = STC_ERR();
        EXPECT_EQ(w.Left(), 15360 - 6990);
        EXPECT_EQ(w.Top(), 11520 - 3600);
        Key(w, key::Left, ui::kAltMask);
        Key(w, key::Up, ui::kAltMask | ui::kShiftMask);
        TypeInto(1, "44");
        Key(w, key::Escape);
        Settle();
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(LftStcErr, 15360 - 6990 - 60);
    EXPECT_EQ(TopStcErr, 11520 - 3600 - 240);
    EXPECT_EQ(LftStcEdt, 111);
    EXPECT_EQ(TopStcEdt, 222);
    EXPECT_EQ(Globals(), Values({3, 4, 2, 5, 10}));
    EXPECT_EQ(Row(), Values({3, 4, 2, 5, 10}));
    // Opened again: the stored values, not what was typed.
    Open([&] { EXPECT_EQ(STC_ERR().InpTxt[1].Text(), QString("3")); });
}

// The header drags the window without moving the keyboard focus; a mouse move over the window
// leaves the grey cover; the Ctrl+Tab cycle and Ctrl+Enter over the save icon; help tags.
TEST_F(Tolerances, HeaderHotSpotsAndHelp) {
    Open([&] {
        StcErr& w = STC_ERR();
        // A failed save leaves the highlight on field 1 and the keyboard in field 3.
        TypeInto(1, "0");
        TypeInto(3, "6");
        Enter();
        ASSERT_EQ(w.CurInp, 1);
        ASSERT_TRUE(w.InpTxt[3].HasFocus());
        const int left = w.Left(), top = w.Top();
        QWidget* hdr = w.HdrImg().Widget();
        Press(hdr, 300, 150);
        Move(hdr, 600, 300, ui::kLeftButton);
        Release(hdr, 600, 300);
        Settle();
        EXPECT_EQ(w.Left(), left + 300);
        EXPECT_EQ(w.Top(), top + 150);
        EXPECT_TRUE(w.InpTxt[3].HasFocus());
        EXPECT_EQ(w.CurInp, 1);
        EXPECT_EQ(w.IdxHov, 101);

        KVR_DMY().Show();
        Move(w.Widget(), 3000, 3300);
        Settle();
        EXPECT_TRUE(KVR_DMY().Visible());
        EXPECT_EQ(w.IdxHov, 0);
        w.Refresh();
        Settle();
        EXPECT_FALSE(KVR_DMY().Visible());

        // Help: the caption of field 1 (left invalid) and F1 in field 3 (valid).
        QStringList tags;
        auto closeInfoSoon = [&] {
            QTimer::singleShot(0, [&] {
                tags << TagInf;
                KVR_INF().SendKey(key::Escape, 0);
            });
        };
        TypeInto(1, "100");
        Click(w.InpTxt[3].Widget(), 30, 60);
        Settle();
        ASSERT_EQ(w.ErrInp[1], 1);
        closeInfoSoon();
        Click(w.CptImg[1].Widget(), 15, 15);
        Settle();
        closeInfoSoon();
        Key(w, key::F1);
        Settle();
        EXPECT_EQ(tags, QStringList({"02110621", "02110603"}));

        for (int code : {245, 248, 300, 245}) {
            Key(w, key::Tab, ui::kCtrlMask);
            Settle();
            EXPECT_EQ(w.IdxHov, code);
        }
        TypeInto(1, "11");
        ASSERT_EQ(w.IdxHov, 245);
        Key(w, key::Return, ui::kCtrlMask);
        Settle();
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(Row(), Values({11, 4, 6, 5, 10}));
}

// The pointer over each element writes its text into the panel and lights the element; the
// info icon asks for the window's help, by a click and by Ctrl+Enter over it.
TEST_F(Tolerances, HoverTextsAndTheInfoIcon) {
    Open([&] {
        StcErr& w = STC_ERR();
        const struct {
            QWidget* at;
            int code;
            const char* text;
        } cases[] = {
            {w.HdrImg().Widget(), 101, "Move Window  [ Alt + <- | -> ]"},
            {w.icons.WrkCtrImg[45].Widget(), 245, "Save Settings  [ Enter ]"},
            {w.icons.WrkCtrImg[48].Widget(), 248, "Info about ErrorHandling"},
            {w.WinCtrImg().Widget(), 300, "Cancel  [ Esc ]"},
            {w.CptImg[3].Widget(), 299, "Click to get Information about DataField"},
            {w.Widget(), 0, "Settings for ErrorHandlig ..."},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            Move(w.Widget(), 3000, 3300);
            Move(c.at, 30, 30);
            Settle();
            EXPECT_EQ(w.IdxHov, c.code);
            // The panel shows what writing the text itself shows.
            const QImage shown = w.InfPnlPct().PersistentImage();
            WrtInfText(w, QString::fromUtf8(c.text));
            EXPECT_EQ(shown, w.InfPnlPct().PersistentImage());
            if (c.code == 245 || c.code == 248) {
                EXPECT_EQ(w.icons.WrkCtrImg[c.code - 200].Top(), -300);
            }
            EXPECT_EQ(w.WinCtrImg().Top(), c.code == 300 ? -240 : 0);
        }
        QStringList tags;
        auto closeInfoSoon = [&] {
            QTimer::singleShot(0, [&] {
                tags << TagInf;
                KVR_INF().SendKey(key::Escape, 0);
            });
        };
        closeInfoSoon();
        Press(w.icons.WrkCtrImg[48].Widget(), 150, 150);
        Settle();
        Move(w.Widget(), 3000, 3300);
        Key(w, key::Tab, ui::kCtrlMask);
        Key(w, key::Tab, ui::kCtrlMask);
        Settle();
        ASSERT_EQ(w.IdxHov, 248);
        closeInfoSoon();
        Key(w, key::Return, ui::kCtrlMask);
        Settle();
        EXPECT_EQ(tags, QStringList({"02110248", "02110248"}));
        EXPECT_EQ(w.icons.WrkCtrImg[48].Top(), 0);
        EXPECT_TRUE(w.IsLoaded());
    });
    EXPECT_EQ(Row(), Values({3, 4, 2, 5, 10}));
}

// A paste is typed character by character through the digit filter.
TEST_F(Tolerances, APasteTakesDigitsOnly) {
    Open([&] {
        StcErr& w = STC_ERR();
        const struct {
            int field;
            const char* clipboard;
            const char* text;
        } cases[] = {{2, "7a.1", "71"}, {5, "1234", "123"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.clipboard);
            TypeInto(c.field, "");
            QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
            Key(w, key::A + 'V' - 'A', ui::kCtrlMask);
            Settle();
            EXPECT_EQ(w.InpTxt[c.field].Text(), QString::fromLatin1(c.text));
        }
    });
    EXPECT_EQ(Row(), Values({3, 4, 2, 5, 10}));
}

}  // namespace
