// The competitor editor on real table files, driven by real keys: its layout and proposal by
// mode, the field messages and the conflicts in both languages, the row (free or appended) and
// the line placed by start number with its elements, the name and start number tests on insert
// and update, renumbering that moves the rows of four tables and the line, and a renumbering
// whose third statement fails.
#include "ResultsEditorTesting.h"

#include "core/HoverCodes.h"
#include "core/KvrInf.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>

using namespace kvr;
using namespace kvr::cmptest;

namespace {

class CompetitorEditor : public ResultsTest {};

// Whether the contest's row with that start number holds the name and addition.
bool RowHolds(int number, const QString& name, const QString& addition) {
    db::RecordsetPtr r = ObjDbs->OpenRecordset(
        QStringLiteral("SELECT name, name_add FROM kvr_cmp WHERE cnt_index = %1 AND cmp_index = %2")
            .arg(Cnt)
            .arg(number));
    return !r->Eof() && r->Field(0).toString() == name && r->Field(1).toString() == addition;
}

// Notes every text the editor's hover code writes while it lives.
class HoverTexts {
public:
    explicit HoverTexts(HoverCode& h) : hover_(h), write_(h.write) {
        hover_.write = [this](const QString& t) {
            texts << t;
            if (write_) write_(t);
        };
    }
    ~HoverTexts() { hover_.write = write_; }
    HoverTexts(const HoverTexts&) = delete;
    HoverTexts& operator=(const HoverTexts&) = delete;
    QStringList texts;

private:
    HoverCode& hover_;
    std::function<void(const QString&)> write_;
};

TEST_F(CompetitorEditor, LaysOutAndFillsByMode) {
    struct Case {
        const char* name;
        std::function<void()> rows;
        const char* mode;
        int select;
        QStringList fields;
        int headerTop;
        const char* idle;
    };
    const Case cases[] = {
        {"a contest without competitors proposes 001", nullptr, "INSERT", 0, {"001", "", ""},
         -495, "Writing Data for New Competitor ..."},
        {"after 001, 002 and 007 the proposal is 008",
         [] {
             Competitor(Cnt, 1, "Ann");
             Competitor(Cnt, 2, "Bob");
             Competitor(Cnt, 7, "Cid");
             // Other contests and freed rows do not count.
             Competitor(8, 20, "Dan");
             Competitor(0, 30, "Eve");
         },
         "INSERT", 0, {"008", "", ""}, -495, "Writing Data for New Competitor ..."},
        {"a change shows the selected competitor",
         [] {
             Competitor(Cnt, 1, "Ann", "GER");
             Competitor(Cnt, 2, "Bob");
         },
         "UPDATE", 2, {"002", "Bob", ""}, 0, "Change Data of Competitor..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        if (c.rows) c.rows();
        LoadList();
        LstCmpCtr.IdxSel = c.select;
        LftCmpEdt = 4455;
        TopCmpEdt = 5955;
        std::unique_ptr<HoverTexts> texts;
        RunEditor(c.mode, [&](CmpEdt& e) {
            EXPECT_EQ(QStringList({e.Text(1), e.Text(2), e.Text(3)}), c.fields);
            EXPECT_EQ(e.HdrImg().Top(), c.headerTop);
            EXPECT_EQ(e.Caption(), QString("Competitor"));
            EXPECT_EQ(e.Left(), 4455);
            EXPECT_EQ(e.Top(), 5955);
            EXPECT_EQ(e.Width(), 6000);
            EXPECT_EQ(e.Height(), 2910);
            EXPECT_EQ(e.WinCtrPct().Left(), 5610);
            EXPECT_EQ(e.icons.WrkCtrPct.Left(), 4410);
            EXPECT_EQ(e.icons.WrkCtrPct.Width(), 900);
            // Field 1 holds the highlight and the keyboard: white mark and field.
            EXPECT_EQ(e.CurInp, 1);
            EXPECT_TRUE(e.InpTxt[1].HasFocus());
            const ui::TextBox& box = e.InpTxt[1];
            EXPECT_EQ(uitest::PixelAt(e.Grab(), box.Left() - 60, box.Top() + 60), ColBckAct);
            // The fields where the table has them.
            EXPECT_EQ(e.InpTxt[2].Left(), 750);
            EXPECT_EQ(e.InpTxt[2].Top(), 1350);
            EXPECT_EQ(e.InpTxt[3].Left(), 3600);
            EXPECT_EQ(e.InpTxt[3].Top(), 1920);
            // The idle text once the pointer moves over the bare window; the place kept on
            // closing after a move by keys.
            texts = std::make_unique<HoverTexts>(e.hover);
            e.SetInfText(hov::CloseBox);
            uitest::Move(e.Widget(), 3000, 2400);
            uitest::Key(e, key::Right, ui::kAltMask);
            uitest::Key(e, key::Escape);
        });
        ASSERT_TRUE(texts);
        EXPECT_EQ(texts->texts.value(texts->texts.size() - 1), QString(c.idle));
        texts.reset();
        EXPECT_FALSE(CMP_EDT().IsLoaded());
        EXPECT_EQ(LftCmpEdt, 4455 + 60);
        EXPECT_EQ(TopCmpEdt, 5955);
        EXPECT_EQ(rec_.messages, QStringList());
    }
}

TEST_F(CompetitorEditor, KeysHelpAndHoverTexts) {
    LoadList();
    RunEditor("INSERT", [&](CmpEdt& e) {
        // The start number takes digits only; a blank empties it.
        const int beeps = ui::BeepCount();
        TypeInto(e, 1, "1a2");
        EXPECT_EQ(e.Text(1), QString("12"));
        EXPECT_EQ(ui::BeepCount() - beeps, 1);
        uitest::Type(e, " ");
        EXPECT_EQ(e.Text(1), QString());
        // A paste is typing: the same filters.
        const int before = ui::BeepCount();
        TypeInto(e, 1, "");
        QApplication::clipboard()->setText(QStringLiteral("4a5"));
        uitest::Key(e, key::A + 'V' - 'A', ui::kCtrlMask);
        EXPECT_EQ(e.Text(1), QString("45"));
        EXPECT_EQ(ui::BeepCount() - before, 1);
        TypeInto(e, 3, "");
        QApplication::clipboard()->setText(QStringLiteral("d'Or"));
        uitest::Key(e, key::A + 'V' - 'A', ui::kCtrlMask);
        EXPECT_EQ(e.Text(3), QString::fromUtf8("d\u2019Or"));

        // Left with too many digits: red, and its help turns to the error text.
        TypeInto(e, 1, "1000");
        uitest::Key(e, key::Tab);
        EXPECT_EQ(e.CurInp, 2);
        EXPECT_EQ(e.ErrInp[1], 1);
        EXPECT_EQ(e.InpTxt[1].ForeColor(), 0x0000FFu);
        // The name takes digits; an apostrophe arrives as the right quotation mark.
        TypeInto(e, 2, "O'Neil 2");
        EXPECT_EQ(e.Text(2), QString::fromUtf8("O\u2019Neil 2"));
        CloseInfoSoon();
        uitest::Click(e.CptImg[1].Widget(), 15, 15);
        uitest::Settle();
        CloseInfoSoon();
        uitest::Click(e.CptImg[3].Widget(), 15, 15);
        uitest::Settle();
        CloseInfoSoon();
        uitest::Press(e.icons.WrkCtrImg[48].Widget(), 150, 150);
        uitest::Settle();

        HoverTexts texts(e.hover);
        for (int code : {hov::IconBase + 45, hov::IconBase + 48, hov::Caption, hov::CloseBox,
                         hov::Header})
            e.SetInfText(code);
        EXPECT_EQ(texts.texts,
                  QStringList({"Save Data of Competitor", "Info about Editor",
                               "Click to get Information about DataField", "Cancel  [ Esc ]",
                               "Move Window  [ Alt + <- | -> ]"}));
        uitest::Key(e, key::Escape);
    });
    EXPECT_EQ(tags_, QStringList({"03210621", "03210603", "03210248"}));
    EXPECT_EQ(Numbers("kvr_cmp", Cnt), std::vector<int>());
}

// The messages that stop a save, in both languages; the editor stays open with what was typed
// and nothing is stored. Stored: 001 Ann (GER), 002 Bob, 003 without a name.
TEST_F(CompetitorEditor, FieldAndConflictMessagesInBothLanguages) {
    struct Case {
        const char* name;
        bool german;
        const char* mode;
        const char* number;
        const char* person;
        const char* addition;
        const char* message;
    };
    const Case cases[] = {
        {"empty start number", false, "INSERT", "", "Eve", "", "Field «StartNumber» must not be empty."},
        {"leere StartNummer", true, "INSERT", "", "Eve", "",
         "Das Feld «StartNumber» darf nicht leer sein."},
        {"empty name", false, "INSERT", "5", "", "GER",
         "Field «Name of Competitor» must not be empty."},
        {"name of blanks", true, "INSERT", "5", "   ", "",
         "Das Feld «Name of Competitor» darf nicht leer sein."},
        {"four digits", false, "INSERT", "1000", "Eve", "", "Overflow in Field «StartNumber» -"},
        {"vier Ziffern", true, "INSERT", "0012", "Eve", "", "Overflow im Feld «StartNumber» -"},
        {"a start number given", false, "INSERT", "2", "Eve", "",
         "StartNumber 002 in this Contest is already given to the  Competitor Bob. You must use "
         "another Number or change the Number for Bob."},
        {"eine vergebene StartNummer", true, "INSERT", "2", "Eve", "",
         "Die StartNummer 002 ist in diesem Wettbewerb bereits für den Wettkämpfer Bob "
         "vergeben. Verwenden Sie eine freie StartNummer oder ändern Sie die StartNummer für "
         "Bob."},
        {"a start number given to a competitor without a name", false, "INSERT", "3", "Eve", "",
         "StartNumber 003 in this Contest is already given to the  Competitor. You must use "
         "another Number or change the Number for."},
        {"a name registered", false, "INSERT", "9", "Ann", "GER",
         "The  Competitor Ann in this Contest is already registered under StartNumber 001."},
        {"ein Name registriert", true, "INSERT", "9", "Ann", "GER",
         "Der Wettkämpfer Ann ist für diesen Wettkampf bereits unter der StartNummer 001 "
         "registriert."},
        {"a change names the competitor with the addition", false, "UPDATE", "2", "Ann", "GER",
         "The  Competitor Ann - GER in this Contest is already registered under StartNumber "
         "001."},
        {"eine Änderung auf eine vergebene Nummer", true, "UPDATE", "1", "Bob", "",
         "Die StartNummer 001 ist in diesem Wettbewerb bereits für den Wettkämpfer Ann "
         "vergeben. Verwenden Sie eine freie StartNummer oder ändern Sie die StartNummer für "
         "Ann."},
    };
    Competitor(Cnt, 1, "Ann", "GER");
    Competitor(Cnt, 2, "Bob");
    Competitor(Cnt, 3, Value());
    LoadList();
    const QString lines = LstCmpCtr.TxtRec[1] + LstCmpCtr.TxtRec[2] + LstCmpCtr.TxtRec[3];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LngKvr = c.german ? QStringLiteral("GER") : QStringLiteral("ENG");
        rec_.messages.clear();
        LstCmpCtr.IdxSel = 2;
        RunEditor(c.mode, [&](CmpEdt& e) {
            Save(e, QString::fromUtf8(c.number), QString::fromUtf8(c.person),
                 QString::fromUtf8(c.addition));
        });
        EXPECT_EQ(rec_.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(stayedOpen_);
        EXPECT_EQ(left_.value(1).trimmed(), QString::fromUtf8(c.person).trimmed());
        EXPECT_EQ(Numbers("kvr_cmp", Cnt), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(LstCmpCtr.NbrRec, 3);
        EXPECT_EQ(LstCmpCtr.TxtRec[1] + LstCmpCtr.TxtRec[2] + LstCmpCtr.TxtRec[3], lines);
        EXPECT_EQ(refreshes_, QStringList());
    }
}

// A new competitor: its row (a free one first, else appended) with Null result and place, its
// line at its place by start number, the lines behind it moved down with their elements.
TEST_F(CompetitorEditor, InsertStoresTheRowAndPlacesTheLine) {
    struct Case {
        const char* name;
        std::vector<int> stored;  // start numbers of the contest, 001 with a flight
        bool freeRow;
        const char* typed;
        int place;
        int idxTop;
        QStringList scroll;
    };
    const Case cases[] = {
        {"between two, into the free row", {1, 4, 7}, true, "5", 3, 0, {}},
        {"behind the last, appended: the page moves on", {1, 2, 3, 4, 5}, false, "9", 6, 3,
         {"bar 3"}},
        {"the first of a contest", {}, true, "0", 1, 0, {}},
        {"before the first", {1, 4, 7}, false, "0", 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        rec_.messages.clear();
        refreshes_.clear();
        for (int n : c.stored) Competitor(Cnt, n, "N", Value(), 300 + n, n);
        if (!c.stored.empty()) Flight(Cnt, c.stored.back(), 1, 350, 4, "OK");
        if (c.freeRow) Competitor(0, 44, "Old", "OLD", 1, 1);
        LoadList();
        std::vector<QString> linesBefore, elementsBefore;
        for (int i = 1; i <= LstCmpCtr.NbrRec; ++i) {
            linesBefore.push_back(LstCmpCtr.TxtRec[i]);
            elementsBefore.push_back(Elements(i));
        }
        const int rowsBefore = int(DbfRows(db_->path(), "KVR_CMP.DBF").size());
        OpenFlightWindows();
        RunEditor("INSERT", [&](CmpEdt& e) { Save(e, c.typed, "Eve", ""); });
        EXPECT_FALSE(stayedOpen_);
        EXPECT_EQ(rec_.messages, QStringList());

        const QString number = QString::fromLatin1(c.typed).rightJustified(3, '0');
        const int n = int(c.stored.size()) + 1;
        ASSERT_EQ(LstCmpCtr.NbrRec, n);
        EXPECT_EQ(LstCmpCtr.IdxSel, c.place);
        EXPECT_EQ(LstCmpCtr.IdxTop, c.idxTop);
        EXPECT_EQ(scroll_, c.scroll);
        EXPECT_EQ(Fields(LstCmpCtr.TxtRec[c.place]),
                  QStringList({number, "Eve", "", "", "", "", "", "", "", "", "", "", "", ""}));
        EXPECT_EQ(Elements(c.place), QString("0 0  | 0 0  | 0 0  | 0 0"));
        for (int i = 1; i <= n; ++i) {
            if (i == c.place) continue;
            const size_t was = size_t(i < c.place ? i - 1 : i - 2);
            EXPECT_EQ(LstCmpCtr.TxtRec[i], linesBefore[was]) << i;
            EXPECT_EQ(Elements(i), elementsBefore[was]) << i;
        }
        EXPECT_EQ(refreshes_, QStringList({"flights " + number, "calculations " + number}));
        // The row as another reader sees it.
        const QStringList rows = DbfRows(db_->path(), "KVR_CMP.DBF");
        EXPECT_EQ(int(rows.size()), rowsBefore + (c.freeRow ? 0 : 1));
        const QString row = QStringLiteral("7|%1|Eve||None|None").arg(QString(c.typed).toInt());
        EXPECT_EQ(c.freeRow ? rows.value(int(c.stored.size())) : rows.value(rows.size() - 1), row);
        // The list on the screen: enabled, the new row drawn where it stands.
        EXPECT_TRUE(results_->RecLstPct.Enabled());
        EXPECT_TRUE(RowInked(c.place - c.idxTop));
        // The line and the elements are those a contest load gives.
        std::vector<QString> lines, elements;
        for (int i = 1; i <= n; ++i) {
            lines.push_back(LstCmpCtr.TxtRec[i]);
            elements.push_back(Elements(i));
        }
        LoadList();
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(LstCmpCtr.TxtRec[i], lines[size_t(i - 1)]) << i;
            EXPECT_EQ(Elements(i), elements[size_t(i - 1)]) << i;
        }
        MarkWorkWindow(wrk::Flights, false);
        MarkWorkWindow(wrk::Calculations, false);
    }
}

// Stored: 001 Ann (GER), 002 Ann, 003 Bob (NED), 004 Cid. The name test compares the name with
// its addition; a change leaves the competitor's own row out, also when its number changes.
TEST_F(CompetitorEditor, NameAndStartNumberTestsOnInsertAndUpdate) {
    struct Case {
        const char* name;
        const char* mode;
        int select;
        const char* number;
        const char* person;
        const char* addition;
        const char* message;  // "" stored
    };
    const char* bobTaken =
        "The  Competitor Bob - NED in this Contest is already registered under StartNumber 003.";
    const Case cases[] = {
        {"the same name with another addition", "INSERT", 0, "5", "Ann", "NED", ""},
        {"the same name, both additions empty", "INSERT", 0, "5", "Ann", "",
         "The  Competitor Ann in this Contest is already registered under StartNumber 002."},
        {"the same name and addition", "INSERT", 0, "5", "Bob", "NED",
         "The  Competitor Bob in this Contest is already registered under StartNumber 003."},
        {"another's name and addition", "UPDATE", 4, "4", "Bob", "NED", bobTaken},
        {"another's name and addition under a new number", "UPDATE", 4, "10", "Bob", "NED",
         bobTaken},
        {"another's name, both additions empty, under a new number", "UPDATE", 4, "10", "Ann",
         "", "The  Competitor Ann in this Contest is already registered under StartNumber 002."},
        {"its own name and addition kept", "UPDATE", 2, "2", "Ann", "", ""},
        {"its own name and addition under a new number", "UPDATE", 2, "9", "Ann", "", ""},
        {"another name with another's addition", "UPDATE", 4, "4", "Bob", "GER", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDatabase();
        rec_.messages.clear();
        Competitor(Cnt, 1, "Ann", "GER");
        Competitor(Cnt, 2, "Ann");
        Competitor(Cnt, 3, "Bob", "NED");
        Competitor(Cnt, 4, "Cid");
        LoadList();
        LstCmpCtr.IdxSel = c.select;
        RunEditor(c.mode, [&](CmpEdt& e) { Save(e, c.number, c.person, c.addition); });
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(rec_.messages, message.isEmpty() ? QStringList() : QStringList{message});
        EXPECT_EQ(stayedOpen_, !message.isEmpty());
        const bool insert = QString(c.mode) == "INSERT";
        EXPECT_EQ(LstCmpCtr.NbrRec, insert && message.isEmpty() ? 5 : 4);
        if (message.isEmpty()) {
            EXPECT_TRUE(RowHolds(QString(c.number).toInt(), c.person, c.addition));
        } else {
            EXPECT_EQ(Numbers("kvr_cmp", Cnt), (std::vector<int>{1, 2, 3, 4}));
            EXPECT_TRUE(RowHolds(4, "Cid", ""));
        }
    }
}

// Competitor 004 with two flights (and its readings and pair results) becomes 010 or 015:
// its rows of kvr_cmp, kvr_msr, kvr_clc and kvr_fly take the new number, those of another
// contest keep theirs; its line moves behind 009 (or to the end) with its flights, result and
// place, and it stays the current competitor.
TEST_F(CompetitorEditor, RenumberingMovesTheRowsOfFourTablesAndTheLine) {
    struct Case {
        const char* typed;
        int place;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"10", 4, {2, 7, 9, 10, 12}},
        {"15", 5, {2, 7, 9, 12, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FreshDatabase();
        refreshes_.clear();
        rec_.messages.clear();
        for (int n : {2, 4, 7, 9, 12})
            Competitor(Cnt, n, QStringLiteral("N%1").arg(n), "GER", n == 4 ? 350 : 200 + n,
                       n == 4 ? 1 : 2);
        Flight(Cnt, 4, 1, 350, 4, "OK");
        Flight(Cnt, 4, 2, 0, 0, "TL");
        Flight(Cnt, 9, 1, 290, 7, "OK");
        // The same start number in another contest, and freed rows, stay as they are.
        Competitor(8, 4, "Other");
        Flight(8, 4, 1, 100, 1, "OK");
        Flight(0, 4, 1, 100, 1, "OK");
        LoadList();
        LstCmpCtr.IdxSel = 2;
        const QString line004 = LstCmpCtr.TxtRec[2];
        const QString elements004 = Elements(2);
        const QString elements009 = Elements(4);
        OpenFlightWindows();
        RunEditor("UPDATE", [&](CmpEdt& e) {
            EXPECT_EQ(e.Text(1), QString("004"));
            Save(e, c.typed, "N4", "GER");
        });
        EXPECT_FALSE(stayedOpen_);
        EXPECT_EQ(rec_.messages, QStringList());
        const int n = QString(c.typed).toInt();

        EXPECT_EQ(Numbers("kvr_cmp", Cnt), (std::vector<int>{2, n, 7, 9, 12}));
        for (const char* table : {"kvr_msr", "kvr_clc", "kvr_fly"}) {
            SCOPED_TRACE(table);
            std::vector<int> numbers = Numbers(table, Cnt);
            EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 4), 0);
            EXPECT_EQ(std::count(numbers.begin(), numbers.end(), n),
                      QString(table) == "kvr_msr" ? 4 : 2);
            EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 9),
                      QString(table) == "kvr_msr" ? 2 : 1);
            EXPECT_EQ(Numbers(table, 8), std::vector<int>(QString(table) == "kvr_msr" ? 2 : 1, 4));
            EXPECT_EQ(Numbers(table, 0), std::vector<int>(QString(table) == "kvr_msr" ? 2 : 1, 4));
        }
        EXPECT_EQ(Numbers("kvr_cmp", 8), std::vector<int>{4});
        // The same as another reader of the files sees it.
        for (const auto& [file, rows] : {std::pair{"KVR_CMP.DBF", 1}, std::pair{"KVR_MSR.DBF", 4},
                                         std::pair{"KVR_CLC.DBF", 2}, std::pair{"KVR_FLY.DBF", 2}}) {
            SCOPED_TRACE(file);
            const QStringList all = DbfRows(db_->path(), file);
            auto count = [&](const QString& head) {
                return std::count_if(all.begin(), all.end(),
                                     [&](const QString& r) { return r.startsWith(head); });
            };
            EXPECT_EQ(count(QStringLiteral("7|%1|").arg(n)), rows);
            EXPECT_EQ(count(QStringLiteral("7|4|")), 0);
            EXPECT_EQ(count(QStringLiteral("8|4|")), rows == 4 ? 2 : 1);
        }

        // The lines in start number order; the moved one keeps its flights, result and place.
        ASSERT_EQ(LstCmpCtr.NbrRec, 5);
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(LineField(LstCmpCtr.TxtRec[i], 1),
                      QString::number(c.order[size_t(i - 1)]).rightJustified(3, '0'));
        const QString moved = LstCmpCtr.TxtRec[c.place];
        EXPECT_EQ(Fields(moved).mid(3), Fields(line004).mid(3));
        EXPECT_EQ(Fields(moved).mid(0, 3),
                  QStringList({QString(c.typed).rightJustified(3, '0'), "N4", "GER"}));
        EXPECT_EQ(Elements(c.place), elements004);
        EXPECT_EQ(Elements(3), elements009);
        EXPECT_EQ(LstCmpCtr.IdxSel, c.place);
        EXPECT_EQ(LstCmpCtr.IdxTop, 2);
        EXPECT_EQ(scroll_, QStringList{"pointer 2"});
        const QString shown = QString(c.typed).rightJustified(3, '0');
        EXPECT_EQ(refreshes_, QStringList({"flights " + shown, "calculations " + shown}));
        EXPECT_TRUE(RowInked(c.place - 2));
        // What a contest load makes of the tables is what the list holds.
        std::vector<QString> lines, elements;
        for (int i = 1; i <= 5; ++i) {
            lines.push_back(LstCmpCtr.TxtRec[i]);
            elements.push_back(Elements(i));
        }
        LoadList();
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(LstCmpCtr.TxtRec[i], lines[size_t(i - 1)]) << i;
            EXPECT_EQ(Elements(i), elements[size_t(i - 1)]) << i;
        }
        MarkWorkWindow(wrk::Flights, false);
        MarkWorkWindow(wrk::Calculations, false);
    }
}

// The statement that renumbers the flights meets a damaged table: the competitor's row and its
// readings and pair results keep the old number, the list and its elements stay as they were,
// the failure is reported once and the editor stays open.
TEST_F(CompetitorEditor, ARenumberingWhoseThirdStatementFailsChangesNothing) {
    for (int n : {2, 4, 7}) Competitor(Cnt, n, QStringLiteral("N%1").arg(n), Value(), 300, 1);
    Flight(Cnt, 4, 1, 350, 4, "OK");
    LoadList();
    LstCmpCtr.IdxSel = 2;
    std::vector<QString> lines, elements;
    for (int i = 1; i <= 3; ++i) {
        lines.push_back(LstCmpCtr.TxtRec[i]);
        elements.push_back(Elements(i));
    }
    OpenFlightWindows();
    ObjRst.reset();
    {
        QFile f(db_->path() + QStringLiteral("/KVR_FLY.DBF"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("damaged");
    }
    bool enabled = false;
    int saveIconTop = -1;
    RunEditor("UPDATE", [&](CmpEdt& e) {
        TypeInto(e, 1, "10");
        uitest::Key(e, key::Return);
        uitest::Settle();
        stayedOpen_ = e.IsLoaded();
        enabled = e.Enabled();
        saveIconTop = int(e.icons.WrkCtrImg[45].Top());
        uitest::Key(e, key::Escape);
    });
    EXPECT_TRUE(stayedOpen_);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(saveIconTop, 0);
    ASSERT_EQ(rec_.messages.size(), 1) << "the database's report, once";
    EXPECT_EQ(Numbers("kvr_cmp", Cnt), (std::vector<int>{2, 4, 7}));
    EXPECT_EQ(Numbers("kvr_msr", Cnt), (std::vector<int>{4, 4}));
    EXPECT_EQ(Numbers("kvr_clc", Cnt), std::vector<int>{4});
    EXPECT_FALSE(ObjDbs->InTransaction());
    EXPECT_EQ(LstCmpCtr.NbrRec, 3);
    EXPECT_EQ(LstCmpCtr.IdxSel, 2);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(LstCmpCtr.TxtRec[i], lines[size_t(i - 1)]) << i;
        EXPECT_EQ(Elements(i), elements[size_t(i - 1)]) << i;
    }
    EXPECT_EQ(scroll_, QStringList());
    EXPECT_EQ(refreshes_, QStringList());
}

// The competitor table cannot be read: a new competitor's editor does not open, a change's
// start number test stops the save; each is reported once and the list stays as it was.
TEST_F(CompetitorEditor, ATableThatCannotBeReadStopsTheEditor) {
    for (const char* mode : {"INSERT", "UPDATE"}) {
        SCOPED_TRACE(mode);
        FreshDatabase();
        rec_.messages.clear();
        for (int n : {2, 4}) Competitor(Cnt, n, QStringLiteral("N%1").arg(n));
        LoadList();
        LstCmpCtr.IdxSel = 2;
        const QString lines = LstCmpCtr.TxtRec[1] + LstCmpCtr.TxtRec[2];
        OpenFlightWindows();
        ObjRst.reset();
        {
            QFile f(db_->path() + QStringLiteral("/KVR_CMP.DBF"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("damaged");
        }
        bool shown = false;
        RunEditor(mode, [&](CmpEdt& e) {
            shown = true;
            Save(e, "7", "N4", "");
        });
        const bool insert = QString(mode) == "INSERT";
        EXPECT_EQ(shown, !insert);
        EXPECT_EQ(stayedOpen_, !insert);
        EXPECT_FALSE(CMP_EDT().IsLoaded());
        ASSERT_EQ(rec_.messages.size(), 1) << "the database's report, once";
        EXPECT_FALSE(ObjRst);
        EXPECT_EQ(LstCmpCtr.NbrRec, 2);
        EXPECT_EQ(LstCmpCtr.IdxSel, 2);
        EXPECT_EQ(LstCmpCtr.TxtRec[1] + LstCmpCtr.TxtRec[2], lines);
        EXPECT_EQ(refreshes_, QStringList());
        MarkWorkWindow(wrk::Flights, false);
        MarkWorkWindow(wrk::Calculations, false);
    }
}

// A new competitor whose name does not fit the stored table (one whose names hold four
// characters): the insert fails, is reported once, and nothing is stored or listed.
TEST_F(CompetitorEditor, AnInsertThatCannotBeStoredChangesNothing) {
    db::TableDef def = KvrSchemaTable(QStringLiteral("kvr_cmp"))->def;
    for (db::ColumnDef& col : def.columns)
        if (col.name == QLatin1String("name")) col.size = 4;
    ObjDbs->DropTable(def.name);
    ObjDbs->CreateTable(def);
    Competitor(Cnt, 1, "Ann");
    Competitor(0, 9, "Old", "OLD", 5, 5);
    LoadList();
    const QString line = LstCmpCtr.TxtRec[1];
    const QStringList rows = DbfRows(db_->path(), "KVR_CMP.DBF");
    OpenFlightWindows();
    RunEditor("INSERT", [&](CmpEdt& e) { Save(e, "2", "Bernhard", ""); });
    EXPECT_TRUE(stayedOpen_);
    ASSERT_EQ(rec_.messages.size(), 1) << "the database's report, once";
    EXPECT_FALSE(ObjDbs->InTransaction());
    EXPECT_EQ(DbfRows(db_->path(), "KVR_CMP.DBF"), rows);
    EXPECT_EQ(LstCmpCtr.NbrRec, 1);
    EXPECT_EQ(LstCmpCtr.IdxSel, 1);
    EXPECT_EQ(LstCmpCtr.TxtRec[1], line);
    EXPECT_EQ(LstCmpCtr.TxtRec[2], QString());
    EXPECT_EQ(refreshes_, QStringList());
    EXPECT_EQ(scroll_, QStringList());
}

}  // namespace
