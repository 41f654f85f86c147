// The commands of the results window CMP_CTR: copy, edit, add, remove, the flight view and the
// printout with its icon animation.
#include "CmpCtr.h"

#include "CmpEdt.h"
#include "CmpLod.h"
#include "CompetitorArrays.h"
#include "CompetitorList.h"
#include "ResultList.h"
#include "ResultsSlots.h"

#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/KitSlots.h"
#include "core/Language.h"
#include "core/Messages.h"
#include "core/WorkWindows.h"

#include "platform/files/Numbers.h"
#include "platform/print/Printer.h"
#include "platform/ui/Env.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace kvr {

namespace {

// Runs a command with its icon lit and disabled; the icon comes back unless the window went
// meanwhile (a property set on it would load it again).
template <class F>
void WithIconDisabled(CmpCtr& w, int n, F&& command) {
    ui::Image& icon = w.icons.WrkCtrImg[n];
    w.icons.Hold(n, 1);
    icon.SetEnabled(false);
    command();
    if (!w.IsLoaded()) return;
    icon.SetEnabled(true);
    w.icons.Release(n, 0);
}

}  // namespace

// ---- copy, edit, add ------------------------------------------------------------------------

void CmpCtr::CmpCtrWrkLoad() {
    WithIconDisabled(*this, 1, [this] {
        if (lst.NbrRec <= 0) {
            ShowCmpLod();
            // The copy fills the list after the window was activated again, with nothing to
            // frame then: the first copied competitor is framed now.
            if (lst.NbrRec > 0 && IsLoaded() && IsActive()) list.DrwFrame(lst.IdxSel, 1);
        } else {
            ShowMessage(Lng("You can import Competitors from another Contest, when for the "
                            "current Contest no Competitors are registered.",
                            "Wettkämpfer können nur dann aus einem anderen gespeicherten "
                            "Wettbewerb übernommen werden, wenn für den aktuellen Wettbewerb "
                            "noch keine Wettkämpfer eingetragen sind."));
        }
    });
}

void CmpCtr::CmpCtrWrkEdit() {
    WithIconDisabled(*this, 2, [this] {
        if (lst.IdxSel != 0) {
            ModEdt = QStringLiteral("UPDATE");
            ShowCmpEdt();
        } else {
            ShowMessage(Lng("No Competitor in current Contest wich Data You could Edit.",
                            "- Es sind keine Wettkämpfer für den aktuellen Wettbewerb "
                            "registriert."));
        }
    });
}

void CmpCtr::CmpCtrWrkAdd() {
    WithIconDisabled(*this, 3, [] {
        ModEdt = QStringLiteral("INSERT");
        ShowCmpEdt();
    });
}

// ---- remove ---------------------------------------------------------------------------------

void CmpCtr::CmpCtrWrkDelete() {
    // The question and the redrawn places let events run: input waits until the end, and the
    // command keeps the competitor it began with.
    const ui::InputHold hold;
    icons.Hold(4, 1);
    icons.WrkCtrPct.SetEnabled(false);
    if (RemoveCompetitor()) {
        CloseSharedRecordset();
        ui::SetScreenMousePointer(ui::MousePointer::Default);
    }
    if (!TxtMsg.isEmpty()) ShowMessage();
    if (!IsLoaded()) return;
    icons.Release(4, 0);
    icons.WrkCtrPct.SetEnabled(true);
}

namespace {

// The list and the competitor arrays as they were before a removal, put back when it fails.
struct ListState {
    WrkLst list = LstCmpCtr;
    FlyArray<int16_t> hgh = HghCmp, err = ErrCmp;
    FlyArray<QString> sts = StsCmp;
    CmpArray<int16_t> res = ResCmp, plc = PlcCmp;
    void restore() const {
        LstCmpCtr = list;
        HghCmp = hgh;
        ErrCmp = err;
        StsCmp = sts;
        ResCmp = res;
        PlcCmp = plc;
    }
};

}  // namespace

// The question, the stored removal and what it shows; false when nothing was removed.
bool CmpCtr::RemoveCompetitor() {
    const int sel = lst.IdxSel;
    if (lst.NbrRec < 1 || sel < 1 || sel > lst.NbrRec) {
        TxtMsg = Lng("- No Competitors stored to Remove -",
                     "Es ist kein Wettkämpfer registriert, der gelöscht werden könnte.");
        return false;
    }
    const QString number = LineField(lst.TxtRec[sel], 1);
    const int start = int(Val(number));
    TxtAsk = Lng(QStringLiteral("Are You shure that You want to remove all Data for Competitor "
                                "Number ") +
                     number + QStringLiteral("?"),
                 QStringLiteral("Sind Sie sicher, daß Sie den Wettkämpfer mit der StartNummer ") +
                     number + QStringLiteral(" aus diesem Wettbewerb entfernen möchten?"));
    AskQuestion();
    ui::DoEvents();
    if (TxtAsk != QStringLiteral("+")) return false;
    if (sel > lst.NbrRec || LineField(lst.TxtRec[sel], 1) != number) return false;

    ui::SetScreenMousePointer(ui::MousePointer::Hourglass);
    // The freed rows and the new places of the others in one transaction: a failure leaves
    // the tables, the list and the arrays as they were.
    const ListState before;
    db::Database* dbs = ObjDbs.get();
    try {
        if (!dbs) throw db::DbError(QStringLiteral("The database is not open."));
        dbs->BeginTrans();
        for (const char* table : {"kvr_cmp", "kvr_msr", "kvr_clc", "kvr_fly"})
            dbs->Execute(QStringLiteral("UPDATE %1 SET cnt_index = 0 WHERE cnt_index = %2 AND "
                                        "cmp_index = ?")
                             .arg(QLatin1String(table))
                             .arg(IdxCnt),
                         {db::Value(start)});
        lst.TxtRec.removeAt(sel);
        RemoveCompetitorAt(sel);
        lst.NbrRec -= 1;
        ResultsCalls().cmpClcPlacesStore();
        dbs->CommitTrans();
    } catch (...) {
        try {
            if (dbs && dbs->InTransaction()) dbs->Rollback();
        } catch (...) {
        }
        before.restore();
        ui::SetScreenMousePointer(ui::MousePointer::Default);
        DbsErrHandler(4);
        return false;
    }
    ShowRemoval(sel);
    return true;
}

// The stored removal on the screen: the shorter list with the new places, and the windows
// that follow the current competitor.
void CmpCtr::ShowRemoval(int sel) {
    const int n = lst.NbrRec;
    if (n == 0) {
        lst.IdxSel = 0;
        lst.IdxTop = 0;
        if (IsLoaded() && IsWorkWindowOpen(Number)) list.ShowEmpty();
        UnloadWorkWindow(wrk::Flights);
        // The calculations window stays, without the pairs of a competitor who is gone.
        RefreshWorkWindow(wrk::Calculations);
        return;
    }
    const int oldTop = lst.IdxTop;
    lst.IdxSel = std::min(sel, n);
    if (lst.IdxTop >= lst.IdxSel) lst.IdxTop = lst.IdxSel - 1;
    // The top stays within its range for the shorter list.
    lst.IdxTop = std::clamp(lst.IdxTop, 0, std::max(0, n - lst.NrwLst + 1));
    // Every visible line's row is drawn again with its new place.
    for (int i = 1; i <= n; ++i) CmpCtrSetPlace(i);
    if (IsLoaded() && IsWorkWindowOpen(Number)) {
        // What those rows leave behind: the old last line below the new one, or a frame that
        // stood on another row.
        if (lst.IdxTop != oldTop || lst.IdxSel != sel || n - lst.IdxTop < lst.NrwLst)
            CmpCtrShwRecList();
        DrwScrBar(list, n, lst.NrwLst, lst.IdxTop);
        list.DrwFrame(lst.IdxSel, 1);
    }
    CmpCtrRefreshOthers();
}

// ---- the flight view ------------------------------------------------------------------------

namespace {

// A stored camera value times its scale: none for Null (the global keeps its value), 0 for a
// value that is not finite or does not fit 32 bits.
std::optional<double> CameraValue(const db::Value& v, double scale = 1) {
    if (v.isNull()) return std::nullopt;
    const double x = v.toDouble() * scale;
    if (!std::isfinite(x) || !FitsInt32(x)) return 0.0;
    return RoundHalfEven(x);
}

}  // namespace

void CmpCtr::CmpCtrShwFly() {
    const int sel = lst.IdxSel;
    const int fly = IdxFly;
    if (HghCmp(fly, sel) <= 0) {
        if (StsCmp(fly, sel) == QLatin1String("DQ"))
            ShowMessage(Lng("- Flight was disqualified -", "- Der Flug wurde disqualifiziert -"));
        else
            ShowMessage(Lng("- No AltitudeData -", "- Es gibt keine HöhenWerte für diesen Flug -"));
        return;
    }
    const int start = int(Val(LineField(lst.TxtRec[sel], 1)));
    std::array<db::Value, 9> v;
    try {
        if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
        ObjRst = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT xxx_obs, zzz_obs, yyy_obs, wdt_foc, lft_scc, top_scc, xxx, zzz, "
                           "hgh FROM kvr_fly WHERE cnt_index = %1 AND cmp_index = %2 AND "
                           "fly_index = %3")
                .arg(IdxCnt)
                .arg(start)
                .arg(fly),
            db::OpenMode::ReadOnly);
        const bool found = !ObjRst->Eof();
        if (found)
            for (int i = 0; i < 9; ++i) v[size_t(i)] = ObjRst->Field(i);
        CloseSharedRecordset();
        if (!found) {
            ShowMessage(Lng("- No FlightData -", "- Keine FlugDaten im Speicher -"));
            return;
        }
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(1);
        return;
    }

    const double sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    auto take = [](const db::Value& value, auto& global, double scale = 1) {
        if (const auto x = CameraValue(value, scale)) global = decltype(+global)(*x);
    };
    take(v[0], XxxObsFly);
    take(v[1], ZzzObsFly);
    take(v[2], YyyObsFly);
    take(v[3], WdtFocFly, sw);
    take(v[4], LftSccFly, sw);
    take(v[5], TopSccFly, sh);
    take(v[6], XxxFly);
    take(v[7], ZzzFly);
    take(v[8], HghFly);

    const double d = std::sqrt(XxxObsFly * XxxObsFly + YyyObsFly * YyyObsFly +
                               ZzzObsFly * ZzzObsFly);
    if (RoundHalfEven(d) < 1500) {
        XxxObsFly = 1500;
        YyyObsFly = 1077;
        ZzzObsFly = 1400;
    }
    if (WdtFocFly == 0) WdtFocFly = ToInt32(1.5 * sw);
    if (LftSccFly == 0) LftSccFly = ToInt32(0.6 * sw);
    if (TopSccFly == 0) TopSccFly = ToInt32(0.6 * sh);
    ResultsCalls().flightView();
}

// ---- print ----------------------------------------------------------------------------------

void CmpCtr::CmpCtrWrkPrint() {
    // The printout and its animation let events run: input waits until they are over.
    const ui::InputHold hold;
    ui::DoEvents();
    if (!IsLoaded()) return;
    ui::Image& icon = icons.WrkCtrImg[45];
    icon.SetMousePointer(ui::MousePointer::Hourglass);
    icons.Hold(45, 1);
    list.DrwFrame(lst.IdxSel, 0);
    SetEnabled(false);
    InfPnlPct().SetForeColor(InkRed);
    WrtInfText(*this, QStringLiteral("Printing ResultList ..."));

    TxtMsg.clear();
    CmpCtrPrnResults(print::Printer::Get());
    if (!IsLoaded()) return;
    if (TxtMsg.isEmpty()) {
        PrintAnimation();
        if (!IsLoaded()) return;
        InfPnlPct().SetForeColor(InkBlue);
        WrtInfText(*this, QStringLiteral("ResultList was printed."));
        // No text of its own: the success text stays until the pointer reaches something.
        IdxHov = hov::Idle;
    } else {
        ShowMessage();
        if (!IsLoaded()) return;
        icon.SetTop(0);
        SetInfText(hov::Idle);
    }
    SetEnabled(true);
    SetCustomPointer(icon);
    icons.Release(45, 0);
    list.DrwFrame(lst.IdxSel, 1);
}

}  // namespace kvr
