/*
 * Keeps the station values in one state object and publishes its members through namespace-level
 * references, so users read and write the same storage. A reset replaces the object's contents as
 * a whole.
 */
#include "StationArrays.h"

#include "platform/base/ProgramState.h"

namespace kvr {

namespace {

struct StationsState {
    StcArray<int16_t> HrzRct{};
    StcArray<float> HrzPrc{};
    StcArray<int16_t> VtcRct{};
    StcArray<float> VtcPrc{};
    StcArray<float> LftStc{};
    StcArray<float> RgtStc{};
    StcArray<float> VtcLnc{};
    StcArray<int32_t> DstLnc{};
    StcArray<double> LftStcRad{}, RgtStcRad{}, VtcLncRad{};
    StcArray<int16_t> HrzDst{};
    StcArray<double> AzmStc{};
    StcArray<double> XxxStc{}, ZzzStc{}, YyyStc{};
    std::array<StcArray<int32_t>, 3> DstNbr{};
    StcArray<double> XxxChk{}, ZzzChk{}, YyyChk{};
    int16_t ErrCls = 0;
    QString NeaStc;
    QString DbtStc;
    int16_t NbrDuo = 0;
};

// Stands before the references so that it is constructed before they are bound to its members.
StationsState g;

}  // namespace

StcArray<int16_t>& HrzRct = g.HrzRct;
StcArray<float>& HrzPrc = g.HrzPrc;
StcArray<int16_t>& VtcRct = g.VtcRct;
StcArray<float>& VtcPrc = g.VtcPrc;
StcArray<float>& LftStc = g.LftStc;
StcArray<float>& RgtStc = g.RgtStc;
StcArray<float>& VtcLnc = g.VtcLnc;
StcArray<int32_t>& DstLnc = g.DstLnc;
StcArray<double> &LftStcRad = g.LftStcRad, &RgtStcRad = g.RgtStcRad, &VtcLncRad = g.VtcLncRad;
StcArray<int16_t>& HrzDst = g.HrzDst;
StcArray<double>& AzmStc = g.AzmStc;
StcArray<double> &XxxStc = g.XxxStc, &ZzzStc = g.ZzzStc, &YyyStc = g.YyyStc;
std::array<StcArray<int32_t>, 3>& DstNbr = g.DstNbr;
StcArray<double> &XxxChk = g.XxxChk, &ZzzChk = g.ZzzChk, &YyyChk = g.YyyChk;
int16_t& ErrCls = g.ErrCls;
QString& NeaStc = g.NeaStc;
QString& DbtStc = g.DbtStc;
int16_t& NbrDuo = g.NbrDuo;

// Assigns into the existing object rather than making another, so the references stay bound and
// see the zeros and empty strings at once.
void ResetStationArrays() { g = StationsState{}; }

namespace {
// Hands over the reset function during static initialisation.
const StateReset kReset{ResetStationArrays};
}  // namespace

}  // namespace kvr
