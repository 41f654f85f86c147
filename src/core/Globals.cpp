#include "Globals.h"

#include "platform/files/Numbers.h"

#include <cmath>

namespace kvr {

double PiHalf, Pi, PiTwo;
QString HomKvr, LngKvr;
int BsyCtr;
PointPx PntMou;
QString ConDbs, OpnWrk;
int StsDbs;
QString TxtMsg, TxtAsk, TagInf, ModEdt;
int IdxImp, IdxFly;
QString TtlCnt, TtlMnt;
int32_t ColTxtAct, ColBckAct, ColTxtPas, ColBckPas;
int HghFrm, MrgLst, HghRec;
int HrzErr, VtcErr, NbrIgn, HghErr, MinDuo;
int32_t DstHrn;
double XxxObsCnt, YyyObsCnt, ZzzObsCnt;
int32_t WdtFocCnt, LftSccCnt, TopSccCnt;
double XxxObsFly, YyyObsFly, ZzzObsFly;
int32_t WdtFocFly, LftSccFly, TopSccFly;
double XxxFly, ZzzFly, HghFly;
int32_t ColD3d[3][3];
int ModD3d, StpIst, KrkFoc;
int LftKvr, TopKvr, LftSet, TopSet;
int32_t ColRec;
int BldRec;
int32_t ColFrm;
int BldFrm;
int32_t ColLst;
int LftStp, TopStp, LftAsk, TopAsk, LftInf, TopInf;
QString DbsKvr;
int IdxCnt;
double ZomStp;
int LftCntLst, TopCntLst, NrwCntLst, NrwCntImp, LftCntEdt, TopCntEdt;
int LftStcEdt, TopStcEdt, LftStcLst, TopStcLst, NrwStcLst, LftStcErr, TopStcErr;
int LftCmpEdt, TopCmpEdt, LftCmpLod, TopCmpLod, NrwCmpLod;
WrkLst LstStcCtr, LstCmpCtr, LstMsrCtr, LstClcCtr;
db::DatabasePtr ObjDbs;
db::RecordsetPtr ObjRst;
db::RecordsetPtr ObjRst2;

static WrkLst list(int lft, int top, int rows) {
    WrkLst l;
    l.Lft = lft;
    l.Top = top;
    l.NrwLst = rows;
    return l;
}

void ResetGlobals(int sw, int sh) {
    PiHalf = 2 * std::atan(1.0);
    Pi = 3.14159265358979;
    PiTwo = 6.28318530717958;

    HomKvr.clear();
    LngKvr = QStringLiteral("ENG");
    BsyCtr = 0;
    PntMou = {};
    ConDbs = QStringLiteral("dBase 5.0");
    OpnWrk = QStringLiteral("     ");
    StsDbs = 0;
    TxtMsg.clear();
    TxtAsk.clear();
    TagInf.clear();
    ModEdt.clear();
    IdxImp = 0;
    IdxFly = 0;
    TtlCnt.clear();
    TtlMnt.clear();

    ColTxtAct = 0x000000;
    ColBckAct = 0xFFFFFF;
    ColTxtPas = 0x000000;
    ColBckPas = 0xC0C0C0;
    HghFrm = 225;
    MrgLst = 90;
    HghRec = 270;
    HrzErr = 5;
    VtcErr = 5;
    NbrIgn = 5;
    HghErr = 10;
    MinDuo = 0;

    DstHrn = 3000;
    XxxObsCnt = 1500;
    YyyObsCnt = 1077;
    ZzzObsCnt = 1400;
    WdtFocCnt = ToInt32(1.5 * sw);
    LftSccCnt = ToInt32(0.55 * sw);
    TopSccCnt = ToInt32(0.65 * sh);
    XxxObsFly = 1500;
    YyyObsFly = 1107;
    ZzzObsFly = 1400;
    WdtFocFly = WdtFocCnt;
    LftSccFly = LftSccCnt;
    TopSccFly = TopSccCnt;
    XxxFly = ZzzFly = HghFly = 0;
    for (auto& row : ColD3d)
        for (auto& c : row) c = 0;
    ColD3d[2][1] = 0x00FFFF;
    ColD3d[2][2] = 0x0000FF;
    ModD3d = 0;
    StpIst = 142;
    KrkFoc = 1500;

    LftKvr = 0;
    TopKvr = 0;
    LftSet = 4140;
    TopSet = 4650;
    ColRec = 0xFFFF00;
    BldRec = 0;
    ColFrm = 0x00FFFF;
    BldFrm = 0;
    ColLst = 0;
    LftStp = 5745;
    TopStp = 4410;
    LftAsk = 4095;
    TopAsk = 4545;
    LftInf = 2460;
    TopInf = 3945;
    DbsKvr.clear();
    IdxCnt = 1;
    ZomStp = 1000000000.0;
    LftCntLst = 3930;
    TopCntLst = 2460;
    NrwCntLst = 9;
    NrwCntImp = 10;
    LftCntEdt = 5205;
    TopCntEdt = 2985;
    LftStcEdt = 6000;
    TopStcEdt = 3825;
    LftStcLst = 7695;
    TopStcLst = 2475;
    NrwStcLst = 5;
    LftStcErr = 4440;
    TopStcErr = 3195;
    LftCmpEdt = 4455;
    TopCmpEdt = 5955;
    LftCmpLod = 3150;
    TopCmpLod = 2445;
    NrwCmpLod = 7;

    LstStcCtr = list(1740, 3000, 5);
    LstCmpCtr = list(6690, 1635, 12);
    LstMsrCtr = list(180, 6645, 3);
    LstClcCtr = list(8145, 5910, 3);

    ObjRst2.reset();
    ObjRst.reset();
    ObjDbs.reset();
}

}  // namespace kvr

namespace kvr {
// Globals hold their start-up values from the first moment, before any start-up code runs.
static const bool kGlobalsReady = (ResetGlobals(), true);
}  // namespace kvr
