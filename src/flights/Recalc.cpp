#include "Recalc.h"

#include "FlightReadings.h"
#include "FlightsSlots.h"
#include "Results.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/WorkWindows.h"
#include "platform/ui/Env.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"

#include <algorithm>

namespace kvr {

namespace {

bool StationsOpen() { return IsWorkWindowOpen(wrk::Stations); }
bool ResultsOpen() { return IsWorkWindowOpen(wrk::Results); }
bool FlightsOpen() { return IsWorkWindowOpen(wrk::Flights); }
bool CalculationsOpen() { return IsWorkWindowOpen(wrk::Calculations); }

// The line with start number, name and name addition kept and fields 4 to 14 empty.
QString EmptiedLine(const QString& line) {
    const int end = line.indexOf(QChar(3));
    QString out;
    if (end >= 0) {
        out = line.left(end + 1);
    } else {
        // A line that lacks its first fields gets their closers, so that fields stay in place.
        out = line;
        for (int k = 1; k <= 3; ++k)
            if (!out.contains(QChar(k))) out += QChar(k);
    }
    for (int k = 4; k <= 14; ++k) out += QChar(k);
    return out;
}

struct Failure {
    DbFailure f;
};

void Check(std::optional<DbFailure> fail) {
    if (fail) throw Failure{*fail};
}

// The first competitor's first flight shown, the list at its top, the selection marked.
void ShowFirstCompetitor(FlightsSlots& sv) {
    IdxFly = 1;
    LstCmpCtr.IdxTop = 0;
    LstCmpCtr.IdxSel = LstCmpCtr.NbrRec > 0 ? 1 : 0;
    sv.cmpCtrShwRecList();
    sv.resultsDrwScrBar();
    sv.resultsEnableList();
    sv.cmpCtrDrwFrame(1, 1);
    if (FlightsOpen()) {
        sv.msrCtrLodFlight();
        sv.msrCtrShwCompetitor();
        sv.msrCtrSetFlyButtons(1);
    }
}

void Unlock(FlightsSlots& sv) {
    sv.setMainBarEnabled(true);
    if (StationsOpen()) sv.stationsSetEnabled(true);
    if (ResultsOpen()) sv.resultsSetEnabled(true);
    if (FlightsOpen()) sv.flightsSetEnabled(true);
}

void RecalcCompetitor(FlightsSlots& sv, int j) {
    WrkLst& lst = LstCmpCtr;
    if (lst.IdxTop + lst.NrwLst < j) {
        lst.IdxTop = j - lst.NrwLst;
        sv.cmpCtrShwRecList();
        sv.resultsSetScrPointer();
    }
    sv.cmpCtrDrwFrame(j, 2);
    if (FlightsOpen()) {
        lst.IdxSel = j;
        sv.msrCtrShwCompetitor();
    }
    sv.doEvents();

    const int cmp = CmpIndexOfRow(j);
    int best = 0;
    for (int k = 1; k <= 3; ++k) {
        if (FlightsOpen()) {
            sv.msrCtrSetFlyButton(k, -600);
            IdxFly = k;
            try {
                sv.msrCtrLodFlight();
            } catch (const db::DbError& e) {
                throw Failure{{1, e.text()}};
            }
            sv.doEvents();
        }
        const QString sts = StsCmp(k, j);
        if (sts.isEmpty()) {
            HghCmp(k, j) = 0;
        } else if (sts == QLatin1String("DQ")) {
            HghCmp(k, j) = 0;
            CmpCtrSetFlight(j, k);
        } else {
            // Read here even while the flights window has loaded them for its display, so that
            // the altitude never depends on which windows are open.
            try {
                CntLodReadings(cmp, k);
            } catch (const db::DbError& e) {
                throw Failure{{1, e.text()}};
            }
            Check(FlyClcAltitudeStore(j, k));
            CmpCtrSetFlight(j, k);
        }
        if (StsCmp(k, j) == QLatin1String("OK") && HghCmp(k, j) > best) best = HghCmp(k, j);
        if (FlightsOpen()) {
            sv.msrCtrSetFlyButton(k, 0);
            sv.doEvents();
        }
    }
    if (best != ResCmp(j)) Check(CmpStoreResult(j, best));
    if (ResCmp(j) != 0) CmpCtrSetResult(j);
    sv.cmpCtrDrwFrame(j, 0);
    sv.doEvents();
}

// After a failure: the run's writes undone, the one report, the list as the tables hold it.
void Recover(bool own, const DbFailure& fail) {
    if (own && ObjDbs) {
        try {
            ObjDbs->Rollback();
        } catch (...) {
        }
    }
    ObjRst.reset();
    DbsErrHandler(fail.kind, fail.text);
    // When the tables cannot be read now, the one report above has said what is wrong.
    try {
        if (ObjDbs) CmpCtrLodList();
    } catch (...) {
        ObjRst.reset();
        ObjRst2.reset();
    }
}

}  // namespace

void CntLodReadings(int cmp, int flight) {
    ResetFlightReadings();
    if (!ObjDbs) throw db::DbError(QStringLiteral("- The DataBase is not open -"));
    const int n = std::clamp(LstStcCtr.NbrRec, 0, MaxStc);
    try {
        ObjRst = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT stc_index, hrz_angle, vtc_angle FROM kvr_msr WHERE cnt_index = "
                           "%1 AND cmp_index = %2 AND fly_index = %3")
                .arg(IdxCnt)
                .arg(cmp)
                .arg(flight),
            db::OpenMode::ReadOnly);
        for (; !ObjRst->Eof(); ObjRst->MoveNext()) {
            const db::Value s = ObjRst->Field(0);
            const db::Value h = ObjRst->Field(1);
            if (s.isNull() || h.isNull()) continue;
            const int64_t k = s.toInt();
            if (k < 1 || k > n) continue;
            HrzAng[size_t(k)] = h.toFloat();
            VtcAng[size_t(k)] = ObjRst->Field(2).toFloat();
        }
        ObjRst->Close();
        ObjRst.reset();
    } catch (...) {
        ObjRst.reset();
        throw;
    }
}

void CntClcFlights() {
    // The windows let events run between the competitors: no key or click may change the lists
    // or start a command until every flight is stored again.
    const ui::InputHold hold;
    FlightsSlots& sv = FlightsCalls();
    WrkLst& lst = LstCmpCtr;
    const int n = std::max(lst.NbrRec, 0);

    // 1. The list, emptied behind the competitors' names.
    for (int j = 1; j <= n; ++j) lst.TxtRec[j] = EmptiedLine(lst.TxtRec[j]);
    lst.IdxTop = 0;
    lst.IdxSel = n > 0 ? 1 : 0;

    // 2. The results window in front.
    if (ResultsOpen()) {
        sv.cmpCtrShwRecList();
        sv.resultsDrwScrBar();
        sv.resultsSetFocus();
    } else {
        sv.resultsShow();
    }

    // 3. Everything that could start another change is locked.
    sv.doEvents();
    sv.setMainBarEnabled(false);
    if (CalculationsOpen()) sv.calculationsClose();
    if (StationsOpen()) sv.stationsSetEnabled(false);
    if (FlightsOpen()) sv.flightsSetEnabled(false);
    if (ResultsOpen()) sv.resultsSetEnabled(false);
    sv.doEvents();

    bool own = false, reported = false;
    try {
        if (!ObjDbs) throw Failure{{1, QStringLiteral("- The DataBase is not open -")}};
        if (!ObjDbs->InTransaction()) {
            try {
                ObjDbs->BeginTrans();
            } catch (const db::DbError& e) {
                throw Failure{{2, e.text()}};
            }
            own = true;
        }
        // 4. Every flight of every competitor, and the results.
        for (int j = 1; j <= n; ++j) RecalcCompetitor(sv, j);
        // 5. The places.
        Check(CmpClcPlacesStore());
        if (own) {
            try {
                ObjDbs->CommitTrans();
            } catch (const db::DbError& e) {
                throw Failure{{2, e.text()}};
            }
            own = false;
        }
        for (int j = 1; j <= n; ++j) CmpCtrSetPlace(j);
    } catch (const Failure& fail) {
        Recover(own, fail.f);
        reported = true;
    } catch (const db::DbError& e) {
        Recover(own, {1, e.text()});
        reported = true;
    } catch (const std::exception& e) {
        Recover(own, {2, QString::fromLocal8Bit(e.what())});
        reported = true;
    }

    // 6. The first competitor's first flight; 7. the lock lifted, even when the flights window
    // cannot read that flight now (its failure is reported once, not after another report).
    try {
        ShowFirstCompetitor(sv);
    } catch (const std::exception& e) {
        ObjRst.reset();
        const auto* d = dynamic_cast<const db::DbError*>(&e);
        if (!reported) DbsErrHandler(1, d ? d->text() : QString::fromLocal8Bit(e.what()));
    }
    Unlock(sv);
}

}  // namespace kvr
