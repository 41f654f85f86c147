/*
 * Keeps the board's state in one struct and hands it out through references bound to its members.
 * A reset and SetLeader assign into g instead of replacing it, so the references stay valid and
 * show the new values at once.
 */
#include "MntState.h"

#include "platform/base/ProgramState.h"

namespace kvr::mnt {

namespace {

struct State {
    int OpnDbs = 0;
    int NbrRec = 0;
    LineStore TxtRec;
    QString NamMax;
    int WdtMax = 0;
    LeaderValues leader;
    int NbrStc = 0;
    StationArrays Stc;
};

State g;
const StateReset kReset{[] { g = State{}; }};

}  // namespace

int& OpnDbs = g.OpnDbs;
int& NbrRec = g.NbrRec;
LineStore& TxtRec = g.TxtRec;
QString& NamMax = g.NamMax;
int& WdtMax = g.WdtMax;
QString& IdxCmpWin = g.leader.IdxCmpWin;
QString& NamWin = g.leader.NamWin;
QString& IdxFlyWin = g.leader.IdxFlyWin;
int& NbrStc = g.NbrStc;
StationArrays& Stc = g.Stc;

LeaderValues CurrentLeader() { return g.leader; }
void SetLeader(const LeaderValues& l) { g.leader = l; }

}  // namespace kvr::mnt
