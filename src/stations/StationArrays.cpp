#include "StationArrays.h"

namespace kvr {

StcArray<int16_t> HrzRct;
StcArray<float> HrzPrc;
StcArray<int16_t> VtcRct;
StcArray<float> VtcPrc;
StcArray<float> LftStc;
StcArray<float> RgtStc;
StcArray<float> VtcLnc;
StcArray<int32_t> DstLnc;
StcArray<double> LftStcRad, RgtStcRad, VtcLncRad;
StcArray<int16_t> HrzDst;
StcArray<double> AzmStc;
StcArray<double> XxxStc, ZzzStc, YyyStc;
std::array<StcArray<int32_t>, 3> DstNbr;
StcArray<double> XxxChk, ZzzChk, YyyChk;
int16_t ErrCls;
QString NeaStc;
QString DbtStc;
int16_t NbrDuo;

void ResetStationArrays() {
    HrzRct = {}; HrzPrc = {}; VtcRct = {}; VtcPrc = {};
    LftStc = {}; RgtStc = {}; VtcLnc = {}; DstLnc = {};
    LftStcRad = {}; RgtStcRad = {}; VtcLncRad = {};
    HrzDst = {}; AzmStc = {};
    XxxStc = {}; ZzzStc = {}; YyyStc = {};
    DstNbr = {};
    XxxChk = {}; ZzzChk = {}; YyyChk = {};
    ErrCls = 0;
    NeaStc.clear();
    DbtStc.clear();
    NbrDuo = 0;
}

}  // namespace kvr
