#pragma once
// The competitor editor's and the copy list's tests share this fixture: contests in real table
// files, the competitor list loaded from them by the built loader, a plain form standing in
// for the results window (its list picture in the results slots, its scroll bar calls noted),
// the flights and calculations windows as refresh recorders, recorders of messages, and
// helpers that type into the editor's fields with real keys and read tables with dbfread.
#include "common/ContestRows.h"
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/TestUtil.h"
#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/KvrInf.h"
#include "core/WorkWindows.h"
#include "results/CmpEdt.h"
#include "results/CmpLod.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"
#include "results/ResultsSlots.h"

#include "platform/ui/Keys.h"
#include "platform/ui/Ui.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Texts print as text in the failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (const QString& s : l) *os << " \"" << s.toStdString() << '"';
    *os << " }";
}

namespace kvr::cmptest {

namespace key = ui::key;
using db::Value;

constexpr int Cnt = 7;

// The results window's list as a plain form: the list picture at the window's place and size.
class ResultsStandIn : public ui::Form {
public:
    ui::PictureBox RecLstPct{*this};
    ResultsStandIn() {
        Move(6690, 1635, 8655, 5000);
        RecLstPct.Move(600, 1290, 7920, 4 * 270 + 90 + 60);
        RecLstPct.SetBorderStyle(ui::BorderStyle::None);
        RecLstPct.SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25});
        RecLstPct.SetAutoRedraw(true);
    }
};

// A competitor row of any contest.
inline void Competitor(int cnt, int number, const Value& name, const Value& addition = Value(),
                       const Value& result = Value(), const Value& place = Value()) {
    test::TempDatabase::insert(QStringLiteral("kvr_cmp"),
                               {{"cnt_index", cnt}, {"cmp_index", number}, {"name", name},
                                {"name_add", addition}, {"result", result}, {"place", place}});
}

// A contest row with its date, title and category.
inline void Contest(int cnt, const QDate& date, const Value& titel, const Value& category) {
    test::TempDatabase::insert(QStringLiteral("kvr_cnt"), {{"cnt_index", cnt},
                                                           {"date", date},
                                                           {"titel", titel},
                                                           {"category", category}});
}

// A flight of competitor `number` with its readings of two stations and one pair result.
inline void Flight(int cnt, int number, int fly, int hgh, int err, const char* sts) {
    test::TempDatabase::insert(QStringLiteral("kvr_fly"),
                               {{"cnt_index", cnt}, {"cmp_index", number}, {"fly_index", fly},
                                {"hgh", hgh}, {"err", err}, {"sts", sts}});
    for (int s = 1; s <= 2; ++s)
        test::TempDatabase::insert(QStringLiteral("kvr_msr"),
                                   {{"cnt_index", cnt}, {"cmp_index", number},
                                    {"fly_index", fly}, {"stc_index", s},
                                    {"hrz_angle", 10.0f * s}, {"vtc_angle", 40.0f}});
    test::TempDatabase::insert(QStringLiteral("kvr_clc"),
                               {{"cnt_index", cnt}, {"cmp_index", number}, {"fly_index", fly},
                                {"st1_index", 1}, {"st2_index", 2}, {"hgh", hgh},
                                {"sts", "OK"}});
}

// The start numbers of a table's rows of contest cnt, in file order.
inline std::vector<int> Numbers(const char* table, int cnt) {
    std::vector<int> n;
    db::RecordsetPtr r = ObjDbs->OpenRecordset(
        QStringLiteral("SELECT cmp_index FROM %1 WHERE cnt_index = %2")
            .arg(QLatin1String(table))
            .arg(cnt));
    for (; !r->Eof(); r->MoveNext()) n.push_back(int(r->Field(0).toInt()));
    return n;
}

// The rows of a table file as another reader (dbfread) sees them: "v1|v2|...", Null as "None".
inline QStringList DbfRows(const QString& dir, const QString& file) {
    const char* script = R"PY(
import json, sys, dbfread
t = dbfread.DBF(sys.argv[1] + '/' + sys.argv[2], load=True)
print(json.dumps(['|'.join('None' if v is None else str(v) for v in r.values())
                  for r in t.records]))
)PY";
    QByteArray out;
    if (test::runProgram(test::debianPython(), {"-c", script, dir, file}, &out) != 0)
        return {QStringLiteral("dbfread failed")};
    QStringList rows;
    for (const auto& v : QJsonDocument::fromJson(out).array()) rows << v.toString();
    return rows;
}

// The fields of a competitor line.
inline QStringList Fields(const QString& line) {
    QStringList f;
    for (int k = 1; k <= 14; ++k) f << LineField(line, k);
    return f;
}

// The array elements of line i as text: "h1 e1 s1 | h2 e2 s2 | h3 e3 s3 | result place".
inline QString Elements(int i) {
    QStringList parts;
    for (int f = 1; f <= 3; ++f)
        parts << QStringLiteral("%1 %2 %3").arg(HghCmp(f, i)).arg(ErrCmp(f, i)).arg(StsCmp(f, i));
    parts << QStringLiteral("%1 %2").arg(ResCmp(i)).arg(PlcCmp(i));
    return parts.join(QStringLiteral(" | "));
}

class ResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        LngKvr = QStringLiteral("ENG");
        db_ = std::make_unique<test::TempDatabase>();
        IdxCnt = Cnt;
        test::SteppingClock(0.05);
        // The results window with its column stops and four rows, open.
        results_ = std::make_unique<ResultsStandIn>();
        results_->Show();
        const int stops[15] = {0,    450,  510,  510,  3210, 3630, 3690, 4590,
                               5010, 5070, 5970, 6390, 6450, 7410, 7770};
        for (int k = 1; k <= 14; ++k) LstCmpCtr.TabStp[size_t(k)] = stops[k];
        LstCmpCtr.NrwLst = 4;
        MarkWorkWindow(wrk::Results, true);
        ResultsSlots& parts = ResultsCalls();
        parts.listPicture = [this] { return &results_->RecLstPct; };
        parts.drawScrollBar = [this] { scroll_ << QStringLiteral("bar %1").arg(LstCmpCtr.IdxTop); };
        parts.hideScrollBar = [this] { scroll_ << QStringLiteral("hide"); };
        parts.setScrollPointer = [this] {
            scroll_ << QStringLiteral("pointer %1").arg(LstCmpCtr.IdxTop);
        };
        // The flights and calculations windows note which competitor they were asked to show.
        for (int k : {wrk::Flights, wrk::Calculations})
            KitCalls().work[size_t(k)].refresh = [this, k] {
                refreshes_ << QStringLiteral("%1 %2")
                                  .arg(k == wrk::Flights ? "flights" : "calculations")
                                  .arg(LineField(LstCmpCtr.TxtRec[LstCmpCtr.IdxSel], 1));
            };
    }
    void TearDown() override {
        if (CMP_EDT().IsLoaded()) CMP_EDT().Unload();
        if (CMP_LOD().IsLoaded()) CMP_LOD().Unload();
        ResultsCalls().listPicture = nullptr;
        results_.reset();
        db_.reset();
    }

    // Empty tables again (the old ones closed first: closing them lets ObjDbs go).
    void FreshDatabase() {
        db_.reset();
        db_ = std::make_unique<test::TempDatabase>();
    }
    // Loads the contest's competitors into the list (the contest loader's way) and draws them.
    void LoadList() {
        CmpCtrLodList();
        scroll_.clear();
    }
    // Opens the flights and calculations windows (as far as the refresh goes).
    void OpenFlightWindows() {
        MarkWorkWindow(wrk::Flights, true);
        MarkWorkWindow(wrk::Calculations, true);
    }

    // Shows the editor as the results window does (modal) and acts inside it.
    void RunEditor(const char* mode, const std::function<void(CmpEdt&)>& inside) {
        ModEdt = QString::fromLatin1(mode);
        wintest::WhileModal(CMP_EDT(), ShowCmpEdt, [&] { inside(CMP_EDT()); });
    }
    // Gives field i the keyboard focus by a click and types text over what it held.
    void TypeInto(CmpEdt& e, int i, const QString& text) {
        ui::TextBox& box = e.InpTxt[i];
        uitest::Click(box.Widget(), 30, 60);
        uitest::Settle();
        box.SetSelStart(0);
        box.SetSelLength(int(box.Text().size()));
        if (!box.Text().isEmpty()) uitest::Key(e, key::Delete);
        uitest::Type(e, text);
    }
    // Types the three fields and saves with Enter; closes the editor with Esc when it stays
    // open, after noting what it held.
    void Save(CmpEdt& e, const QString& number, const QString& name, const QString& addition) {
        TypeInto(e, 1, number);
        TypeInto(e, 2, name);
        TypeInto(e, 3, addition);
        uitest::Key(e, key::Return);
        uitest::Settle();
        stayedOpen_ = e.IsLoaded();
        if (stayedOpen_) {
            left_ = {e.Text(1), e.Text(2), e.Text(3)};
            uitest::Key(e, key::Escape);
        }
    }
    // Closes the info window as soon as it shows, noting the tag it was asked for.
    void CloseInfoSoon() {
        QTimer::singleShot(0, [this] {
            tags_ << TagInf;
            KVR_INF().SendKey(key::Escape, 0);
        });
    }
    // Whether the list picture holds row ink (not the list colour) on row k.
    bool RowInked(int k) {
        const QImage img = results_->RecLstPct.PersistentImage();
        const double y = MrgLst + (k - 1) * HghRec;
        for (double yy = y; yy < y + 180; yy += 15)
            for (double x = 150; x < 7000; x += 15)
                if (ui::ColorAt(img, x, yy) == ColRec) return true;
        return false;
    }

    std::unique_ptr<test::TempDatabase> db_;
    std::unique_ptr<ResultsStandIn> results_;
    test::Recorder rec_;
    QStringList scroll_, refreshes_, tags_;
    bool stayedOpen_ = false;
    QStringList left_;  // the fields of an editor that stayed open
};

}  // namespace kvr::cmptest
