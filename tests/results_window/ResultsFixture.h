#pragma once
// The results work window CMP_CTR on real table files: a contest of competitors with flights,
// readings and pair rows, the flights and calculations windows as plain forms that write down
// every refresh, the real ranking of the flights subsystem in the ranking slot and a recorder
// of the flight view.
#include "common/ContestRows.h"
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/WorkWindows.h"
#include "flights/Results.h"
#include "results/CmpCtr.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"
#include "results/ResultsSlots.h"

#include <QTimer>

#include <climits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

// Texts in the failure reports as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kvr::resultstest {

using namespace kvr::uitest;

inline constexpr int Contest = 7;

// One flight of a competitor: its kvr_fly row (a Null status when sts is null) and, with
// readings, one kvr_msr and one kvr_clc row.
struct Flight {
    int fly;
    int hgh;
    const char* sts;
};

// A competitor of contest cnt with its flights; result and place Null when not given.
inline void InsertCompetitor(int cnt, int start, const char* name, std::optional<int> result,
                             std::optional<int> place, const std::vector<Flight>& flights = {},
                             bool readings = true) {
    // A column left out is Null.
    std::vector<std::pair<QString, db::Value>> cmp = {
        {"cnt_index", cnt}, {"cmp_index", start}, {"name", name}, {"name_add", "GER"}};
    if (result) cmp.push_back({"result", *result});
    if (place) cmp.push_back({"place", *place});
    test::TempDatabase::insert(QStringLiteral("kvr_cmp"), cmp);
    for (const Flight& f : flights) {
        std::vector<std::pair<QString, db::Value>> fly = {
            {"cnt_index", cnt}, {"cmp_index", start}, {"fly_index", f.fly}, {"hgh", f.hgh},
            {"err", 3},         {"xxx", 12},          {"zzz", -7}};
        if (f.sts) fly.push_back({"sts", f.sts});
        test::TempDatabase::insert(QStringLiteral("kvr_fly"), fly);
        if (!readings) continue;
        test::TempDatabase::insert(QStringLiteral("kvr_msr"),
                                   {{"cnt_index", cnt}, {"cmp_index", start}, {"fly_index", f.fly},
                                    {"stc_index", 1}, {"hrz_angle", 10.0f}, {"vtc_angle", 20.0f}});
        test::TempDatabase::insert(QStringLiteral("kvr_clc"),
                                   {{"cnt_index", cnt}, {"cmp_index", start}, {"fly_index", f.fly},
                                    {"st1_index", 1}, {"st2_index", 2}, {"hgh", f.hgh},
                                    {"sts", "OK"}});
    }
}

// Competitors 1..n named "Nk", each with flight 1 "OK" at 300 + 10 k, results and places as
// the ranking gives them.
inline void InsertField(int cnt, int n) {
    for (int k = 1; k <= n; ++k)
        InsertCompetitor(cnt, k, qPrintable(QStringLiteral("N%1").arg(k)), 300 + 10 * k,
                         n + 1 - k, {{1, 300 + 10 * k, "OK"}});
}

inline int Count(const QString& where) {
    int n = 0;
    for (const char* t : {"kvr_cmp", "kvr_msr", "kvr_clc", "kvr_fly"}) {
        auto r = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(t), where));
        n += int(r->Field(0).toInt());
    }
    return n;
}

// The places of the contest's competitors by start number in the table (-1 for Null).
inline std::vector<std::pair<int, int>> StoredPlaces(int cnt) {
    std::vector<std::pair<int, int>> out;
    auto r = ObjDbs->OpenRecordset(
        QStringLiteral("SELECT cmp_index, place FROM kvr_cmp WHERE cnt_index = %1 ORDER BY "
                       "cmp_index")
            .arg(cnt));
    for (; !r->Eof(); r->MoveNext())
        out.push_back({int(r->Field(0).toInt()),
                       r->Field(1).isNull() ? -1 : int(r->Field(1).toInt())});
    return out;
}

// The flight-view globals as the view finds them.
struct Camera {
    double xo, yo, zo;
    int32_t wdt, lft, top;
    double x, z, h;
    bool operator==(const Camera&) const = default;
};
inline Camera CameraNow() {
    return {XxxObsFly, YyyObsFly, ZzzObsFly, WdtFocFly, LftSccFly, TopSccFly,
            XxxFly,    ZzzFly,    HghFly};
}
inline void PrintTo(const Camera& c, std::ostream* os) {
    *os << "obs (" << c.xo << ", " << c.yo << ", " << c.zo << ") foc " << c.wdt << " scc ("
        << c.lft << ", " << c.top << ") point (" << c.x << ", " << c.z << ", " << c.h << ")";
}

class ResultsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        ZomStp = 1;
        LngKvr = QStringLiteral("ENG");
        rec_.answer = [this] {
            return answers_.isEmpty() ? QStringLiteral("-") : answers_.takeFirst();
        };
        db_ = std::make_unique<test::TempDatabase>();
        test::InsertContest(Contest);
        // Another contest with competitors: the copy list has something to offer.
        test::InsertContest(8, "Autumn Cup");
        InsertCompetitor(8, 2, "Other", 500, 1, {{1, 500, "OK"}});
        IdxCnt = Contest;
        RegisterResultsWindow();
        test::RegisterPlainWorkWindow(wrk::Flights, &flights_);
        test::RegisterPlainWorkWindow(wrk::Calculations, &calculations_);
        // What the flights and calculations windows were shown: competitor line and flight.
        KitCalls().work[wrk::Flights].refresh = [this] {
            refreshes_ << QStringLiteral("F%1.%2").arg(LstCmpCtr.IdxSel).arg(IdxFly);
        };
        KitCalls().work[wrk::Calculations].refresh = [this] {
            refreshes_ << QStringLiteral("C%1.%2").arg(LstCmpCtr.IdxSel).arg(IdxFly);
        };
        ResultsCalls().cmpClcPlacesStore = [] {
            if (auto fail = CmpClcPlacesStore()) throw db::DbError(fail->text);
        };
        ResultsCalls().flightView = [this] { views_.push_back(CameraNow()); };
        // The editor and the copy list open modal: each that comes up is written down and
        // closed again, as a user would with Esc.
        modalCloser_.setInterval(10);
        QObject::connect(&modalCloser_, &QTimer::timeout, [this] {
            const auto& modal = ui::Host::Get().ModalForms();
            if (modal.empty()) return;
            ui::Form* f = modal.back();
            if (f->Caption() != QLatin1String("Competitor") &&
                f->Caption() != QLatin1String("Load Competitors"))
                return;
            modals_ << f->Caption();
            f->Unload();
        });
        modalCloser_.start();
    }
    void TearDown() override {
        if (hoverWrite_) w().hover.write = std::move(hoverWrite_);
        modalCloser_.stop();
        BsyCtr = 1;
        for (ui::Form* f : {static_cast<ui::Form*>(&CMP_CTR()), &flights_, &calculations_})
            if (f->IsLoaded()) f->Unload();
        BsyCtr = 0;
        Settle();
        db_.reset();
    }
    CmpCtr& w() { return CMP_CTR(); }
    // The competitors of the contest loaded, then the window shown and up.
    CmpCtr& Open() {
        CmpCtrLodList();
        ShowWorkWindow(wrk::Results);
        Settle();
        rec_.messages.clear();
        refreshes_.clear();
        return w();
    }
    // The flights and calculations windows open beside it, the results window active.
    void OpenOthers() {
        ShowWorkWindow(wrk::Flights);
        ShowWorkWindow(wrk::Calculations);
        w().SetFocus();
        Settle();
        refreshes_.clear();
    }
    // From now on every text the hover code writes is also written down in written_.
    void RecordHoverTexts() {
        hoverWrite_ = w().hover.write;
        w().hover.write = [this](const QString& t) {
            written_ << t;
            hoverWrite_(t);
        };
    }
    QString LastHoverText() const { return written_.value(written_.size() - 1); }
    QImage ListImage() { return w().list.RecLstPct.PersistentImage(); }
    QWidget* ListWidget() { return w().list.RecLstPct.Widget(); }
    static double RowY(int r) { return MrgLst + (r - 1) * HghRec; }
    void ClickList(double x, int row) {
        Click(ListWidget(), x, RowY(row) + 100);
        Settle();
    }
    void ClickIcon(int n) {
        Move(w().icons.WrkCtrImg[n].Widget(), 60, 60);
        Click(w().icons.WrkCtrImg[n].Widget(), 60, 60);
        Settle();
    }
    // Whether the selection frame shows at line RECx in the colour.
    bool FrameAt(int RECx, ui::Color c) {
        return ui::ColorAt(ListImage(), 90, RowY(RECx - LstCmpCtr.IdxTop) + 100) == c;
    }
    // Whether row r of the list shows any text.
    bool RowInked(int r) {
        return wintest::HasColour(ListImage(), 150, RowY(r) + 15, 7700, RowY(r) + 180, ColRec);
    }
    bool InfoPanelHas(ui::Color c) {
        const ui::PictureBox& p = w().InfPnlPct();
        return wintest::HasColour(w().Grab(), p.Left() + 120, p.Top() + 45, p.Left() + 5000,
                                  p.Top() + 255, c);
    }

    test::Recorder rec_;
    QStringList answers_;
    QStringList refreshes_;
    QStringList modals_;
    QStringList written_;
    std::function<void(const QString&)> hoverWrite_;
    std::vector<Camera> views_;
    QTimer modalCloser_;
    std::unique_ptr<test::TempDatabase> db_;
    ui::Form flights_, calculations_;
};

}  // namespace kvr::resultstest
