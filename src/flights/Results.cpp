/*
 * Derives a competitor's result from his flights and the places from the results, writing both to
 * kvr_cmp before the in-memory lists take them. A change to one flight enters through
 * CmpUpdResult, which goes on to the places only when the result moved. The functions returning a
 * DbFailure report nothing themselves, so the recalculation of the whole contest can undo its
 * transaction and report once; CmpClcResult and CmpClcPlaces add the report for single changes.
 */
#include "Results.h"

#include "FlightsSlots.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "platform/base/ProgramState.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"

#include <algorithm>
#include <numeric>

namespace kvr {

namespace {
struct SortState {
    std::vector<int> ResSrt, IdxSrt;
};
SortState g;
const StateReset kReset{[] { g = SortState{}; }};
}  // namespace

// Both refer to the vectors inside g. The reset assigns a fresh SortState to the same g, so the
// references stay bound and then see empty vectors.
std::vector<int> &ResSrt = g.ResSrt, &IdxSrt = g.IdxSrt;

int CmpBestResult(int row) {
    int best = 0;
    for (int f = 1; f <= 3; ++f)
        if (StsCmp(f, row) == QLatin1String("OK") && HghCmp(f, row) > best) best = HghCmp(f, row);
    return best;
}

std::optional<DbFailure> CmpStoreResult(int row, int result) {
    if (!ObjDbs) return DbFailure{2, QStringLiteral("- The DataBase is not open -")};
    try {
        ObjDbs->Execute(QStringLiteral("UPDATE kvr_cmp SET result = %1 WHERE cnt_index = %2 AND "
                                       "cmp_index = %3")
                            .arg(result)
                            .arg(IdxCnt)
                            .arg(CmpIndexOfRow(row)));
    } catch (const db::DbError& e) {
        return DbFailure{2, e.text()};
    } catch (const std::exception& e) {
        return DbFailure{2, QString::fromLocal8Bit(e.what())};
    }
    // After a failed UPDATE this line is not reached: ResCmp still differs from the computed
    // result, so the next CmpClcResult tries the write again.
    ResCmp(row) = int16_t(result);
    return std::nullopt;
}

void CmpClcResult(int row) {
    const int result = CmpBestResult(row);
    if (result == ResCmp(row)) return;
    if (auto fail = CmpStoreResult(row, result)) {
        DbsErrHandler(fail->kind, fail->text);
        return;
    }
    CmpCtrSetResult(row);
}

void CmpUpdResult(int row, int flight) {
    CmpCtrSetFlight(row, flight);
    const int old = ResCmp(row);
    CmpClcResult(row);
    // A failed store leaves ResCmp as it was too, so the places are not ranked then either.
    if (ResCmp(row) == old) return;
    CmpClcPlaces();
    for (int k = 1; k <= LstCmpCtr.NbrRec; ++k) CmpCtrSetPlace(k);
    FlightsCalls().cmpCtrDrwFrame(row, 2);
}

std::vector<int> CmpRankPlaces(const std::vector<int>& results) {
    const int n = results.empty() ? 0 : int(results.size()) - 1;
    ResSrt.assign(size_t(n) + 1, 0);
    IdxSrt.assign(size_t(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        ResSrt[size_t(i)] = results[size_t(i)];
        IdxSrt[size_t(i)] = i;
    }
    // Highest first; equal results keep the order of the list.
    std::stable_sort(IdxSrt.begin() + 1, IdxSrt.end(),
                     [&](int a, int b) { return results[size_t(a)] > results[size_t(b)]; });
    for (int i = 1; i <= n; ++i) ResSrt[size_t(i)] = results[size_t(IdxSrt[size_t(i)])];

    std::vector<int> places(size_t(n) + 1, 0);
    int place = 0;
    for (int i = 1; i <= n && ResSrt[size_t(i)] != 0; ++i) {
        if (i == 1 || ResSrt[size_t(i)] != ResSrt[size_t(i - 1)]) place = i;
        places[size_t(IdxSrt[size_t(i)])] = place;
    }
    return places;
}

std::optional<DbFailure> CmpClcPlacesStore() {
    const int n = std::max(LstCmpCtr.NbrRec, 0);
    std::vector<int> results(size_t(n) + 1, 0);
    for (int i = 1; i <= n; ++i) results[size_t(i)] = ResCmp(i);
    const std::vector<int> places = CmpRankPlaces(results);
    for (int j = 1; j <= n; ++j) {
        const int place = places[size_t(j)];
        if (place == PlcCmp(j)) continue;
        if (!ObjDbs) return DbFailure{2, QStringLiteral("- The DataBase is not open -")};
        try {
            // One text for every row: the engine finds it parsed without reading it again.
            ObjDbs->Execute(QStringLiteral("UPDATE kvr_cmp SET place = ? WHERE cnt_index = ? "
                                           "AND cmp_index = ?"),
                            {db::Value(place), db::Value(IdxCnt), db::Value(CmpIndexOfRow(j))});
        } catch (const db::DbError& e) {
            return DbFailure{2, e.text()};
        } catch (const std::exception& e) {
            return DbFailure{2, QString::fromLocal8Bit(e.what())};
        }
        // Set row by row, so a failure part way leaves the earlier rows changed here; a caller
        // that rolls back must load the list again.
        PlcCmp(j) = int16_t(place);
    }
    return std::nullopt;
}

void CmpClcPlaces() {
    if (auto fail = CmpClcPlacesStore()) DbsErrHandler(fail->kind, fail->text);
}

}  // namespace kvr
