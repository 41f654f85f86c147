#pragma once
// Loading the monitored contest: which contest KVR.MNT names, its title, its stations with
// their positions and one result row per competitor with the leader and his best flight. The
// board changes only when a load completes.
#include "monitor/MntState.h"

#include "platform/dbase/Database.h"
#include "platform/ui/Surface.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace kvr::mnt {

// One stored flight as the board needs it (kvr_fly).
struct FlightRow {
    std::optional<double> hgh, err;
    QString sts;
};
// A competitor's flights 1..3 (index 0 unused); an empty one has no row.
using CompetitorFlights = std::array<std::optional<FlightRow>, 4>;

// What building the rows of one load accumulates: the widest name and the leader.
struct LineContext {
    const ui::Surface* font = nullptr;  // where names are measured (the row picture)
    QString NamMax;
    int WdtMax = 0;
    LeaderValues leader;
};

// The competitor line of the competitor at the current row of cmp (cmp_index, name, name_add,
// result, place) with his flights: 14 fields, field k closed by the character of code k.
// Updates the widest name and, for a competitor placed first with a result, the leader.
QString MntGetLine(int idxCnt, const db::Recordset& cmp, const CompetitorFlights& flights,
                   LineContext& ctx);

// The station positions of stations 1..n of the arrays.
void MntClcGeometry(StationArrays& s, int n);

// The contest index that the text of KVR.MNT names; empty when it names none (0, no number,
// outside an Integer).
std::optional<int> MntIndexOf(const QString& mntText);

// The load. On failure TxtMsg holds the reason and the board is as it was. `font` is the
// surface the names are measured on; `layout` runs after a complete load (the paging layout).
void MntLodContest(const ui::Surface& font, const std::function<void()>& layout);

}  // namespace kvr::mnt
