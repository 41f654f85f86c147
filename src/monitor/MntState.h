#pragma once
// The result monitor's program-wide state: the database state and the board as the last
// complete load of the monitored contest left it (rows, stations, leader). IdxCnt, TtlMnt,
// HomKvr, DbsKvr, LngKvr, TxtMsg, ObjDbs and the angle constants are the kit's globals.
#include "core/Globals.h"

#include <QString>

#include <array>
#include <cstdint>

namespace kvr::mnt {

// Station numbers the arrays hold: 1..99, element 0 the launch point.
inline constexpr int MaxStc = 99;

// Per station the stored values and the computed geometry, as the stations of Kvr_ad keep
// them (angles in instrument units and radians, lengths in metres).
struct StationArrays {
    std::array<double, MaxStc + 1> HrzRct{}, HrzPrc{}, VtcRct{}, VtcPrc{}, LftStc{}, RgtStc{},
        VtcLnc{}, DstLnc{};
    std::array<double, MaxStc + 1> LftStcRad{}, RgtStcRad{}, VtcLncRad{}, AzmStc{}, XxxStc{},
        YyyStc{}, ZzzStc{};
    std::array<int, MaxStc + 1> HrzDst{};
    // DstNbr[1][i] to the left neighbour, DstNbr[2][i] to the right one (row 0 unused).
    std::array<std::array<int32_t, MaxStc + 1>, 3> DstNbr{};
};

// The leader of the board and his best flight ("0": none).
struct LeaderValues {
    QString IdxCmpWin = QStringLiteral("0");
    QString NamWin;
    QString IdxFlyWin = QStringLiteral("0");
    bool operator==(const LeaderValues&) const = default;
};

extern int& OpnDbs;         // 1 while the database is open with its three tables
extern int& NbrRec;         // result rows on the board
extern LineStore& TxtRec;   // the rows 1..NbrRec, competitor lines in start-number order
extern QString& NamMax;     // widest name & 11 blanks & addition of the last load
extern int& WdtMax;         // its width in the row picture's font, twips
extern QString& IdxCmpWin;  // start number of the leader, "0" none
extern QString& NamWin;     // the leader's name " - " addition
extern QString& IdxFlyWin;  // his best flight "1".."3", "0" none
extern int& NbrStc;         // stations of the monitored contest
extern StationArrays& Stc;

// The leader values as one value (and back).
LeaderValues CurrentLeader();
void SetLeader(const LeaderValues& l);

}  // namespace kvr::mnt
