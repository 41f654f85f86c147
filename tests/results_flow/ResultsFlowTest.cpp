// The results windows together, as an official meets them after a real start-up of Kvr_ad in a
// temporary home: the results window with the competitor editor, the copy list, the message and
// question windows and the printed result list, on real table files, driven by real keys and
// clicks. The ranking is the flights subsystem's, reached through the results subsystem's slot.
// This version has no flights and calculations windows: their slots are empty, so all that can
// be seen of them is that they stay closed and nothing asks for them.
#include "common/ContestRows.h"
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/TestUtil.h"
#include "common/ModalSteps.h"
#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/KvrAsk.h"
#include "core/KvrStp.h"
#include "core/WorkWindows.h"
#include "kvrad/KvrAd.h"
#include "kvrad/KvrCtr.h"
#include "kvrad/KvrLod.h"
#include "kvrad/KvrScr.h"
#include "results/CmpCtr.h"
#include "results/CmpEdt.h"
#include "results/CmpLod.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"
#include "stations/StcCtr.h"

#include "platform/ui/Keys.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <tuple>

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (const QString& s : l) *os << " \"" << s.toStdString() << '"';
    *os << " }";
}

using namespace kvr;
using namespace kvr::uitest;
namespace key = kvr::ui::key;

namespace {

constexpr int Contest = 7, Autumn = 8, Summer = 9;

using test::Modals;
using test::PrintTo;

int Rows(const QString& sql) {
    db::RecordsetPtr r = ObjDbs->OpenRecordset(sql, db::OpenMode::ReadOnly);
    int n = 0;
    for (; !r->Eof(); r->MoveNext()) ++n;
    return n;
}

// The rows of a contest's competitor in the four tables that hold them.
int RowsOf(int cnt, int start) {
    int n = 0;
    for (const char* t : {"kvr_cmp", "kvr_msr", "kvr_clc", "kvr_fly"})
        n += Rows(QStringLiteral("SELECT * FROM %1 WHERE cnt_index = %2 AND cmp_index = %3")
                      .arg(QLatin1String(t))
                      .arg(cnt)
                      .arg(start));
    return n;
}

// The rows of a table file as another reader (dbfread) sees them, "v1|v2|..." with Null as
// "None", in file order.
QStringList DbfRows(const QString& file) {
    const char* script = R"PY(
import json, sys, dbfread
t = dbfread.DBF(sys.argv[1], load=True)
print(json.dumps(['|'.join('None' if v is None else str(v) for v in r.values())
                  for r in t.records]))
)PY";
    QByteArray out;
    if (test::runProgram(test::debianPython(), {"-c", script, file}, &out) != 0)
        return {QStringLiteral("dbfread failed")};
    QStringList rows;
    for (const auto& v : QJsonDocument::fromJson(out).array()) rows << v.toString();
    return rows;
}

// The lines with their array elements: what the window works on.
QStringList ListInMemory() {
    QStringList out;
    for (int i = 1; i <= LstCmpCtr.NbrRec; ++i) {
        QString s = LstCmpCtr.TxtRec[i];
        for (int f = 1; f <= 3; ++f)
            s += QStringLiteral(" | %1 %2 %3").arg(HghCmp(f, i)).arg(ErrCmp(f, i)).arg(StsCmp(f, i));
        s += QStringLiteral(" | %1 %2").arg(ResCmp(i)).arg(PlcCmp(i));
        out << s;
    }
    return out;
}

// The page text of a PDF file (pdftotext -layout), pages divided by form feeds.
QString PdfText(const QString& pdf) {
    QByteArray text;
    if (test::runProgram(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &text) != 0)
        return QStringLiteral("pdftotext failed");
    return QString::fromUtf8(text);
}

// The printed rows of the singles table (their blanks run together), from the first page of the
// text on: those that begin with a start number.
QStringList SinglesRows(const QString& pages) {
    QStringList rows;
    for (const QString& l : pages.section(QLatin1Char('\f'), 0, 0).split(QLatin1Char('\n'))) {
        const QString s = l.simplified();
        if (s.size() > 4 && s[0].isDigit() && s[1].isDigit() && s[2].isDigit() && s[3] == ' ')
            rows << s;
    }
    return rows;
}

class ResultsFlow : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        messages_.clear();
        questions_.clear();
        InstallKvrAdServices();
        // The real message and question windows, each text written down on its way.
        KitSlots& kit = KitCalls();
        kit.showMessage = [this] {
            messages_ << TxtMsg;
            ShowKvrStp();
        };
        kit.askQuestion = [this] {
            questions_ << TxtAsk;
            ShowKvrAsk();
        };
        ui::SetCursorPos(400, 300);
        test::SteppingClock(0.01);
        ui::SetNowSource([] { return QDateTime(QDate(2005, 5, 14), QTime(9, 5)); });
        test::ThrowOnProgramEnd();
    }
    void TearDown() override {
        BsyCtr = 1;
        for (ui::Form* f : {static_cast<ui::Form*>(&CMP_CTR()), static_cast<ui::Form*>(&STC_CTR()),
                            static_cast<ui::Form*>(&KVR_CTR()), static_cast<ui::Form*>(&KVR_SCR()),
                            static_cast<ui::Form*>(&KVR_LOD())})
            if (f->IsLoaded()) f->Unload();
        BsyCtr = 0;
        Settle();
    }

    // A competitor of contest cnt with flights (altitude, status) 1, 2, 3 in order; each flight
    // has two readings and one pair result. Result and place Null when not given.
    static void Competitor(int cnt, int start, const char* name, const db::Value& addition,
                           std::optional<int> result, std::optional<int> place,
                           const std::vector<std::pair<int, const char*>>& flights = {}) {
        std::vector<std::pair<QString, db::Value>> row = {
            {"cnt_index", cnt}, {"cmp_index", start}, {"name", name}, {"name_add", addition}};
        if (result) row.push_back({"result", *result});
        if (place) row.push_back({"place", *place});
        test::TempDatabase::insert(QStringLiteral("kvr_cmp"), row);
        int fly = 0;
        for (const auto& [hgh, sts] : flights) {
            ++fly;
            test::TempDatabase::insert(QStringLiteral("kvr_fly"),
                                       {{"cnt_index", cnt}, {"cmp_index", start},
                                        {"fly_index", fly}, {"xxx", 3}, {"zzz", -4},
                                        {"hgh", hgh}, {"err", 2}, {"sts", sts}});
            for (int s = 1; s <= 2; ++s)
                test::TempDatabase::insert(QStringLiteral("kvr_msr"),
                                           {{"cnt_index", cnt}, {"cmp_index", start},
                                            {"fly_index", fly}, {"stc_index", s},
                                            {"hrz_angle", 10.0f * s}, {"vtc_angle", 70.0f}});
            test::TempDatabase::insert(QStringLiteral("kvr_clc"),
                                       {{"cnt_index", cnt}, {"cmp_index", start},
                                        {"fly_index", fly}, {"st1_index", 1}, {"st2_index", 2},
                                        {"hgh", hgh}, {"sts", "OK"}});
        }
    }

    // Contest 7 of 1 May 2005 with four stations in a sound square and four competitors: 001
    // NED 380 m (3rd), 002 GER 450 m (1st), 005 GER 420 m (2nd), 006 without team and flights;
    // a free competitor row. Contest 8 of September 2004 with three competitors, one of them
    // with a flight and a result; contest 9 of June 2005 without competitors. Two nations.
    static void FillTables() {
        auto contest = [](int cnt, const char* titel, QDate date) {
            test::TempDatabase::insert(
                QStringLiteral("kvr_cnt"),
                {{"cnt_index", cnt}, {"titel", titel}, {"location", "Field"}, {"date", date},
                 {"category", "S6A"}, {"director", "Otto Weiss"}, {"jury", "Paula Roth"},
                 {"hrz_err", 3}, {"vtc_err", 4}, {"min_duo", 2}, {"nbr_ign", 5},
                 {"hgh_err", 10}});
        };
        contest(Contest, "Spring Cup", QDate(2005, 5, 1));
        contest(Autumn, "Autumn Cup", QDate(2004, 9, 1));
        contest(Summer, "Summer Cup", QDate(2005, 6, 1));
        test::InsertStations(Contest, 4, true);
        Competitor(Contest, 1, "Anna Berg", "NED", 380, 3, {{380, "OK"}});
        Competitor(Contest, 2, "Bernd Kurz", "GER", 450, 1, {{450, "OK"}, {300, "OK"}});
        Competitor(Contest, 5, "Carl Lenz", "GER", 420, 2, {{420, "OK"}});
        Competitor(Contest, 6, "Dora Maas", db::Value(), std::nullopt, std::nullopt);
        Competitor(0, 4, "Gone", "XX", 0, 0);
        Competitor(Autumn, 1, "Eva Frank", "AUT", 0, 0);
        Competitor(Autumn, 3, "Fritz Gold", db::Value(), 0, 0);
        Competitor(Autumn, 10, "Hans Iber", "GER", 500, 1, {{500, "OK"}});
        for (const auto& [lcd, eng, ger] :
             {std::tuple{"GER", "Germany", "Deutschland"}, {"NED", "Netherlands", "Niederlande"}})
            test::TempDatabase::insert(QStringLiteral("kvr_lcd"),
                                       {{"lcd", lcd}, {"ger", ger}, {"eng", eng}});
    }

    // KVR.INI naming the contest, the tables in <home>/DATA, then the real start-up; the results
    // window is up once it is over.
    CmpCtr& Start(int contest = Contest, const char* language = "ENG") {
        home_.WriteIni("ZOM_STP = 1000000\r\nIDX_CNT = " + QByteArray::number(contest) +
                       " \r\nLNG_KVR = " + QByteArray(language) + "\r\n");
        test::writeBytes(home_.file(QStringLiteral("KVR_INFO.GER")), "");
        test::TempDatabase::MakeTables(home_.file(QStringLiteral("DATA")), FillTables);
        KVR_CTR().KvrCtrLodForm();
        Settle();
        EXPECT_EQ(IdxCnt, contest);
        EXPECT_TRUE(IsWorkWindowOpen(wrk::Results));
        EXPECT_TRUE(CMP_CTR().Visible());
        EXPECT_EQ(messages_, QStringList());
        messages_.clear();
        return CMP_CTR();
    }
    QString Table(const char* file) const {
        return QDir(home_.file(QStringLiteral("DATA"))).filePath(QLatin1String(file));
    }

    static QWidget* ListWidget() { return CMP_CTR().list.RecLstPct.Widget(); }
    static double RowY(int r) { return MrgLst + (r - 1) * HghRec; }
    // Clicks row r of the results list on the name, which chooses no flight; the list takes the
    // keys from then on.
    static void ClickRow(int r) {
        Click(ListWidget(), 1000, RowY(r) + 100);
        Settle();
    }
    static QImage ListImage() { return CMP_CTR().list.RecLstPct.PersistentImage(); }
    static bool RowInked(int r) {
        return wintest::HasColour(ListImage(), 150, RowY(r) + 15, 7700, RowY(r) + 180, ColRec);
    }
    static bool FrameAt(int line, ui::Color c) {
        return PixelAt(ListImage(), 90, RowY(line - LstCmpCtr.IdxTop) + 100) == c;
    }
    // Gives field i of the editor the keyboard focus by a click and types text over it.
    static void TypeInto(FieldEditor& e, int i, const QString& text) {
        ui::TextBox& box = e.InpTxt[i];
        Click(box.Widget(), 30, 60);
        Settle();
        box.SetSelStart(0);
        box.SetSelLength(int(box.Text().size()));
        if (!box.Text().isEmpty()) Key(e, key::Delete);
        Type(e, text);
    }

    // The window shows what drawing its list afresh shows, and its lines and elements are what
    // loading the contest from the tables gives (which leaves line 1 current).
    void ExpectListAsStored() {
        CmpCtr& w = CMP_CTR();
        const QImage shown = ListImage();
        CmpCtrShwRecList();
        w.list.DrwFrame(LstCmpCtr.IdxSel, 1);
        EXPECT_EQ(shown, ListImage()) << "the list on the screen";
        const QStringList memory = ListInMemory();
        CmpCtrLodList();
        EXPECT_EQ(memory, ListInMemory());
    }

    test::ProgramHome home_;
    QStringList messages_, questions_;
};

TEST_F(ResultsFlow, ACompetitorAddedThroughTheEditorTakesTheFreeRowAndHisPlaceInTheList) {
    CmpCtr& w = Start();
    ASSERT_EQ(LstCmpCtr.NbrRec, 4);
    EXPECT_TRUE(w.IsActive()) << "the contest has competitors: the results window has the focus";
    EXPECT_EQ(OpnWrk.left(2), QString("**"));
    const int rowsBefore = Rows(QStringLiteral("SELECT * FROM kvr_cmp"));
    ClickRow(2);
    ASSERT_EQ(LstCmpCtr.IdxSel, 2);

    // The number of another competitor first, then a free one.
    QString proposed;
    bool iconHeld = false;
    Modals m;
    m.Then(CMP_EDT(), [&](ui::Form&) {
        CmpEdt& e = CMP_EDT();
        proposed = e.Text(1);
        // The add icon lit and disabled while its editor is up.
        iconHeld = !w.icons.WrkCtrImg[3].Enabled() && w.icons.WrkCtrImg[3].Top() == -300;
        TypeInto(e, 1, "5");
        TypeInto(e, 2, "Ute Voss");
        TypeInto(e, 3, "NED");
        Key(e, key::Return);
    });
    m.Acknowledge().Then(CMP_EDT(), [](ui::Form&) {
        CmpEdt& e = CMP_EDT();
        TypeInto(e, 1, "3");
        Key(e, key::Return);
    });
    Key(w, key::Insert);
    Settle();
    EXPECT_TRUE(m.Done());
    EXPECT_EQ(m.closed, 0);
    EXPECT_FALSE(CMP_EDT().IsLoaded());
    EXPECT_EQ(proposed, "007");
    EXPECT_TRUE(iconHeld);
    EXPECT_EQ(messages_, QStringList("StartNumber 005 in this Contest is already given to the  "
                                     "Competitor Carl Lenz. You must use another Number or change "
                                     "the Number for Carl Lenz."));
    EXPECT_EQ(questions_, QStringList());

    // Stored in the free row, with Null result and place, as another reader sees the file.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM kvr_cmp")), rowsBefore);
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM kvr_cmp WHERE cnt_index = 0")), 0);
    EXPECT_TRUE(DbfRows(Table("KVR_CMP.DBF")).contains("7|3|Ute Voss|NED|None|None"))
        << DbfRows(Table("KVR_CMP.DBF")).join("; ").toStdString();

    // Its line between 002 and 005, current and framed; the lines below moved down with their
    // elements; the window as before.
    ASSERT_EQ(LstCmpCtr.NbrRec, 5);
    QStringList numbers;
    for (int i = 1; i <= 5; ++i) numbers << LineField(LstCmpCtr.TxtRec[i], 1);
    EXPECT_EQ(numbers, QStringList({"001", "002", "003", "005", "006"}));
    EXPECT_EQ(LstCmpCtr.IdxSel, 3);
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[3], 2), "Ute Voss");
    EXPECT_EQ(HghCmp(1, 3), 0);
    EXPECT_EQ(HghCmp(1, 4), 420);
    EXPECT_EQ(PlcCmp(4), 2);
    for (int r = 1; r <= 5; ++r) EXPECT_TRUE(RowInked(r)) << r;
    EXPECT_FALSE(RowInked(6));
    EXPECT_TRUE(w.IsActive());
    EXPECT_TRUE(FrameAt(3, ColFrm));
    EXPECT_TRUE(w.icons.WrkCtrImg[3].Enabled());
    EXPECT_EQ(w.icons.WrkCtrImg[3].Top(), 0);
    ExpectListAsStored();
}

TEST_F(ResultsFlow, RenumberingMovesTheCompetitorsRowsAndLineButNeverOntoAnothersName) {
    Start();
    ClickRow(2);
    const int rowsOf2 = RowsOf(Contest, 2);
    ASSERT_EQ(rowsOf2, 1 + 2 * 4);
    const QString flights = ListInMemory()[1].section(QChar(char16_t(3)), 1);

    // 002 as 008 under the name and team of 001: refused; then 008 under its own name.
    QStringList shown;
    Modals m;
    m.Then(CMP_EDT(), [&](ui::Form&) {
        CmpEdt& e = CMP_EDT();
        for (int k = 1; k <= 3; ++k) shown << e.Text(k);
        TypeInto(e, 1, "8");
        TypeInto(e, 2, "Anna Berg");
        TypeInto(e, 3, "NED");
        Key(e, key::Return);
    });
    m.Acknowledge().Then(CMP_EDT(), [](ui::Form&) {
        CmpEdt& e = CMP_EDT();
        TypeInto(e, 2, "Bernd Kurz");
        TypeInto(e, 3, "GER");
        Key(e, key::Return);
    });
    DoubleClick(ListWidget(), 1000, RowY(2) + 100);
    Settle();
    EXPECT_TRUE(m.Done());
    EXPECT_EQ(m.closed, 0);
    EXPECT_EQ(shown, QStringList({"002", "Bernd Kurz", "GER"}));
    EXPECT_EQ(messages_, QStringList("The  Competitor Anna Berg - NED in this Contest is already "
                                     "registered under StartNumber 001."));

    // The rows of all four tables under the new number, none left under the old one.
    EXPECT_EQ(RowsOf(Contest, 2), 0);
    EXPECT_EQ(RowsOf(Contest, 8), rowsOf2);
    EXPECT_TRUE(DbfRows(Table("KVR_CMP.DBF")).contains("7|8|Bernd Kurz|GER|450|1"));
    // The line behind 006 with its flights, result and place, still current and framed.
    QStringList numbers;
    for (int i = 1; i <= LstCmpCtr.NbrRec; ++i) numbers << LineField(LstCmpCtr.TxtRec[i], 1);
    EXPECT_EQ(numbers, QStringList({"001", "005", "006", "008"}));
    EXPECT_EQ(LstCmpCtr.IdxSel, 4);
    EXPECT_EQ(ListInMemory()[3].section(QChar(char16_t(3)), 1), flights);
    EXPECT_EQ(HghCmp(2, 4), 300);
    EXPECT_EQ(ResCmp(4), 450);
    EXPECT_EQ(PlcCmp(4), 1);
    EXPECT_EQ(HghCmp(2, 2), 0) << "005 moved up without 002's second flight";
    EXPECT_TRUE(FrameAt(4, ColFrm));
    EXPECT_FALSE(FrameAt(2, ColFrm));
    ExpectListAsStored();
}

TEST_F(ResultsFlow, RemovingTheLeaderRanksTheOthersInTheTablesTheLinesAndThePrintout) {
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("results.pdf"));
    const PrintTo to(pdf);
    CmpCtr& w = Start();
    ClickRow(2);
    const int freeBefore = Rows(QStringLiteral("SELECT * FROM kvr_fly WHERE cnt_index = 0"));
    bool stripHeld = false;
    Modals m;
    m.Then(KVR_ASK(), [&](ui::Form& f) {
        // The whole icon strip disabled while the question is up, the remove icon lit.
        stripHeld = !w.icons.WrkCtrPct.Enabled() && w.icons.WrkCtrImg[4].Top() == -300;
        Key(f, key::Left);
        Key(f, key::Return);
    });
    Key(w, key::Delete);
    Settle();
    EXPECT_TRUE(m.Done());
    EXPECT_EQ(m.closed, 0);
    EXPECT_EQ(questions_, QStringList("Are You shure that You want to remove all Data for "
                                      "Competitor Number 002?"));
    EXPECT_TRUE(stripHeld);
    EXPECT_EQ(messages_, QStringList());

    // The leader's rows freed in all four tables; the others ranked again.
    EXPECT_EQ(RowsOf(Contest, 2), 0);
    EXPECT_EQ(RowsOf(0, 2), 1 + 2 * 4);
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM kvr_fly WHERE cnt_index = 0")), freeBefore + 2);
    QStringList places = DbfRows(Table("KVR_CMP.DBF")).filter(QRegularExpression("^7\\|"));
    EXPECT_EQ(places, QStringList({"7|1|Anna Berg|NED|380|2", "7|5|Carl Lenz|GER|420|1",
                                   "7|6|Dora Maas||None|None"}));
    // The list: 005 moved up into the removed line, current, framed, with its new place.
    ASSERT_EQ(LstCmpCtr.NbrRec, 3);
    EXPECT_EQ(LstCmpCtr.IdxSel, 2);
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[2], 1), "005");
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[1], 14), "2");
    EXPECT_EQ(LineField(LstCmpCtr.TxtRec[2], 14), "1");
    EXPECT_EQ(PlcCmp(2), 1);
    EXPECT_FALSE(RowInked(4));
    EXPECT_TRUE(FrameAt(2, ColFrm));
    EXPECT_TRUE(w.icons.WrkCtrPct.Enabled());
    EXPECT_EQ(w.icons.WrkCtrImg[4].Top(), 0);

    // The printout from the window ranks as the table does: the new leader first with place 1.
    Key(w, 'P', ui::kCtrlMask);
    Settle();
    EXPECT_EQ(messages_, QStringList());
    EXPECT_TRUE(w.Enabled());
    EXPECT_EQ(SinglesRows(PdfText(pdf)),
              QStringList({"005 Carl Lenz GER 420 m 2% OK 420 m 1.",
                           "001 Anna Berg NED 380 m 2% OK 380 m 2.", "006 Dora Maas -- --"}));
    ExpectListAsStored();
}

TEST_F(ResultsFlow, CompetitorsCopiedFromAnotherContestIntoAnEmptyOne) {
    CmpCtr& w = Start(Summer);
    ASSERT_EQ(LstCmpCtr.NbrRec, 0);
    EXPECT_FALSE(w.list.RecLstPct.Enabled());
    const int rowsBefore = Rows(QStringLiteral("SELECT * FROM kvr_cmp"));

    // The contests with competitors by date, the latest preselected; the one before it chosen.
    QStringList lines;
    int preselected = 0;
    Modals m;
    m.Then(CMP_LOD(), [&](ui::Form& f) {
        CmpLod& l = CMP_LOD();
        for (int i = 1; i <= l.lst.NbrRec; ++i)
            lines << l.lst.TxtRec[i].section(QChar(char16_t(9)), 1);
        preselected = l.lst.IdxSel;
        Key(f, key::Up);
        Key(f, key::Return);
    });
    Move(w.icons.WrkCtrImg[1].Widget(), 60, 60);
    Click(w.icons.WrkCtrImg[1].Widget(), 60, 60);
    Settle();
    EXPECT_TRUE(m.Done());
    EXPECT_EQ(m.closed, 0);
    EXPECT_EQ(messages_, QStringList());
    EXPECT_EQ(lines, QStringList({"Autumn Cup - S6A", "Spring Cup - S6A"}));
    EXPECT_EQ(preselected, 2);

    // Stored: the free row first, then appended rows; result and place 0, no flights.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM kvr_cmp")), rowsBefore + 2);
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM kvr_cmp WHERE cnt_index = 0")), 0);
    EXPECT_EQ(DbfRows(Table("KVR_CMP.DBF")).filter(QRegularExpression("^9\\|")),
              QStringList({"9|1|Eva Frank|AUT|0|0", "9|3|Fritz Gold||0|0",
                           "9|10|Hans Iber|GER|0|0"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM kvr_fly WHERE cnt_index = 9")), 0);

    // The list: three competitors in the list's colours, the first current and framed.
    ASSERT_EQ(LstCmpCtr.NbrRec, 3);
    EXPECT_EQ(LstCmpCtr.IdxSel, 1);
    EXPECT_EQ(ListInMemory()[2].section(QChar(char16_t(3)), 0, 0),
              QStringLiteral("010") + QChar(char16_t(1)) + "Hans Iber" + QChar(char16_t(2)) +
                  "GER");
    EXPECT_TRUE(w.list.RecLstPct.Enabled());
    for (int r = 1; r <= 3; ++r) EXPECT_TRUE(RowInked(r)) << r;
    EXPECT_EQ(PixelAt(ListImage(), 3000, RowY(8)), ui::Color(ColLst));
    EXPECT_TRUE(w.IsActive());
    EXPECT_TRUE(FrameAt(1, ColFrm));
    EXPECT_TRUE(w.icons.WrkCtrImg[1].Enabled());
    EXPECT_EQ(w.icons.WrkCtrImg[1].Top(), 0);

    // A second copy is refused now that the contest has competitors.
    Move(w.icons.WrkCtrImg[1].Widget(), 60, 60);
    Click(w.icons.WrkCtrImg[1].Widget(), 60, 60);
    Settle();
    EXPECT_TRUE(m.Done());
    EXPECT_EQ(m.closed, 1);
    EXPECT_EQ(messages_, QStringList("You can import Competitors from another Contest, when for "
                                     "the current Contest no Competitors are registered."));
    ExpectListAsStored();
}

TEST_F(ResultsFlow, TheResultListPrintsFromTheWindowAndFromTheBar) {
    struct Case {
        const char* language;
        QStringList texts;
        const char* smallPrint;
    };
    const Case cases[] = {
        {"ENG",
         {"Spring Cup", "Field, 01.05.2005", "Category S6A", "- Singles -", "Competitor",
          "Flight 1", "Result", "- Teams -", "-   Germany", "-   Netherlands",
          "Jury President: Paula Roth", "Director of Contest: Otto Weiss"},
         "Kvr_ad - ResultList - 14.05.2005 09:05"},
        {"GER",
         {"Spring Cup", "Field, 01.05.2005", "Klasse S6A", "- EinzelWertung -", "Wettkämpfer",
          "Flug 1", "Resultat", "- MannschaftsWertung -", "-   Deutschland", "-   Niederlande",
          "SportLeiter: Paula Roth", "WettkampfLeiter: Otto Weiss"},
         "Kvr_ad - ErgebnisListe - 14.05.2005 09:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        TearDown();
        SetUp();
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("results.pdf"));
        const PrintTo to(pdf);
        CmpCtr& w = Start(Contest, c.language);

        // From the window, by its print icon: the singles in the order of their results with
        // the stored places, then the teams of the three best members.
        Modals m;
        Move(w.icons.WrkCtrImg[45].Widget(), 60, 60);
        Click(w.icons.WrkCtrImg[45].Widget(), 60, 60);
        Settle();
        EXPECT_EQ(messages_, QStringList());
        EXPECT_TRUE(w.Enabled());
        EXPECT_EQ(w.icons.WrkCtrImg[45].Top(), 0);
        const QString pages = PdfText(pdf);
        // pdftotext lays runs of blanks out as it measures them: compared with single blanks.
        for (const QString& t : c.texts)
            EXPECT_TRUE(pages.simplified().contains(t.simplified())) << t.toStdString();
        EXPECT_EQ(pages.count(QLatin1Char('\f')), 2) << "singles and teams";
        EXPECT_EQ(pages.count(QLatin1String(c.smallPrint)), 2);
        const QStringList singles = SinglesRows(pages);
        ASSERT_EQ(singles.size(), 4);
        EXPECT_TRUE(singles[0].startsWith("002 Bernd Kurz GER 450 m 2% OK 300 m 2% OK"));
        EXPECT_TRUE(singles[0].endsWith("450 m 1.")) << singles[0].toStdString();
        EXPECT_TRUE(singles[1].startsWith("005 Carl Lenz GER"));
        EXPECT_TRUE(singles[2].startsWith("001 Anna Berg NED"));
        EXPECT_EQ(singles[3], "006 Dora Maas -- --");
        const QString teams = pages.section(QLatin1Char('\f'), 1, 1);
        EXPECT_LT(teams.indexOf("GER"), teams.indexOf("NED"));
        EXPECT_TRUE(teams.simplified().contains("870 m 1.")) << "450 + 420";
        EXPECT_TRUE(teams.simplified().contains("380 m 2."));

        // The bar's print command: the station sheet, then the result list once more.
        KvrCtr& bar = KVR_CTR();
        Move(bar.CtrImg[46].Widget(), 240, 180);
        Click(bar.CtrImg[46].Widget(), 240, 180);
        Settle();
        EXPECT_TRUE(m.Done());
        EXPECT_EQ(m.closed, 0);
        EXPECT_EQ(messages_, QStringList());
        EXPECT_TRUE(bar.Enabled());
        const QString all = PdfText(pdf);
        EXPECT_EQ(all.count(QLatin1Char('\f')), 5);
        EXPECT_EQ(all.count(QLatin1String(c.smallPrint)), 4);
        EXPECT_EQ(SinglesRows(all.section(QLatin1Char('\f'), 3)), singles);
        EXPECT_TRUE(w.Enabled());
        EXPECT_EQ(LstCmpCtr.NbrRec, 4);
    }
}

}  // namespace
