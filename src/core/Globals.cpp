/*
 * Keeps the program-wide values as fields of one struct object and gives them plain names through
 * references bound to those fields. Code elsewhere reads and writes the names, so it works on the
 * struct directly. A reset assigns a new struct over the old one, after letting go of the database
 * objects, and then works out the cameras for the given screen. Default window places are found by
 * comparing addresses with the same fields, so names, reset and defaults share one set of start
 * values.
 */
#include "Globals.h"

#include "platform/base/ProgramState.h"
#include "platform/files/Numbers.h"

#include <cmath>
#include <utility>

namespace kvr {

namespace {

// Sets only the place and the row count; the other fields keep the defaults of WrkLst: no lines,
// no selection and column stops of 0.
WrkLst list(int lft, int top, int rows) {
    WrkLst l;
    l.Lft = lft;
    l.Top = top;
    l.NrwLst = rows;
    return l;
}

// Screen-dependent start values of the views' cameras: for the reset's 15360 x 11520 twips.
constexpr int kScreenW = 15360, kScreenH = 11520;

// The initialisers here are the single source of start values, used at start-up, by ResetGlobals
// and by DefaultPlace. A new global needs a field with its initialiser here, a reference below and
// an extern line in the header.
struct KitState {
    // Calculated to full double precision, while Pi below is cut after 14 decimals, so 2 * PiHalf
    // and Pi are not equal.
    double PiHalf = 2 * std::atan(1.0);
    double Pi = 3.14159265358979;
    double PiTwo = 6.28318530717958;

    QString HomKvr;
    QString LngKvr = QStringLiteral("ENG");
    int BsyCtr = 0;
    PointPx PntMou;
    QString ConDbs = QStringLiteral("dBase 5.0");
    QString OpnWrk = QStringLiteral("     ");
    int StsDbs = 0;
    QString TxtMsg, TxtAsk, TagInf, ModEdt;
    int IdxImp = 0, IdxFly = 0;
    QString TtlCnt, TtlMnt;

    int32_t ColTxtAct = 0x000000, ColBckAct = 0xFFFFFF, ColTxtPas = 0x000000, ColBckPas = 0xC0C0C0;
    int HghFrm = 225, MrgLst = 90, HghRec = 270;
    int HrzErr = 5, VtcErr = 5, NbrIgn = 5, HghErr = 10, MinDuo = 0;

    int32_t DstHrn = 3000;
    double XxxObsCnt = 1500, YyyObsCnt = 1077, ZzzObsCnt = 1400;
    // For the 15360 x 11520 start screen these come to 23040, 8448 and 7488 twips.
    int32_t WdtFocCnt = ToInt32(1.5 * kScreenW), LftSccCnt = ToInt32(0.55 * kScreenW),
            TopSccCnt = ToInt32(0.65 * kScreenH);
    double XxxObsFly = 1500, YyyObsFly = 1107, ZzzObsFly = 1400;
    // Copies the site view's values, which works because fields are initialised in the order of
    // declaration; these must stay below the three they read.
    int32_t WdtFocFly = WdtFocCnt, LftSccFly = LftSccCnt, TopSccFly = TopSccCnt;
    double XxxFly = 0, ZzzFly = 0, HghFly = 0;
    // Colours are &HBBGGRR, so row 2 holds yellow in column 1 and red in column 2; the other
    // entries start black.
    int32_t ColD3d[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0x00FFFF, 0x0000FF}};
    int ModD3d = 0, StpIst = 142, KrkFoc = 1500;

    int LftKvr = 0, TopKvr = 0, LftSet = 4140, TopSet = 4650;
    int32_t ColRec = 0xFFFF00;
    int BldRec = 0;
    int32_t ColFrm = 0x00FFFF;
    int BldFrm = 0;
    int32_t ColLst = 0;
    int LftStp = 5745, TopStp = 4410, LftAsk = 4095, TopAsk = 4545, LftInf = 2460, TopInf = 3945;
    QString DbsKvr;
    int IdxCnt = 1;
    double ZomStp = 1000000000.0;
    int LftCntLst = 3930, TopCntLst = 2460, NrwCntLst = 9, NrwCntImp = 10, LftCntEdt = 5205,
        TopCntEdt = 2985;
    int LftStcEdt = 6000, TopStcEdt = 3825, LftStcLst = 7695, TopStcLst = 2475, NrwStcLst = 5,
        LftStcErr = 4440, TopStcErr = 3195;
    int LftCmpEdt = 4455, TopCmpEdt = 5955, LftCmpLod = 3150, TopCmpLod = 2445, NrwCmpLod = 7;

    WrkLst LstStcCtr = list(1740, 3000, 5);
    WrkLst LstCmpCtr = list(6690, 1635, 12);
    WrkLst LstMsrCtr = list(180, 6645, 3);
    WrkLst LstClcCtr = list(8145, 5910, 3);

    // Declared before the recordsets so that it is destroyed after them, as members go in reverse
    // order.
    db::DatabasePtr ObjDbs;
    db::RecordsetPtr ObjRst;
    db::RecordsetPtr ObjRst2;
};

// Made before any name below is bound to it; the names are constant references, valid from the
// first moment.
KitState g;

}  // namespace

// A reference cannot be bound again, so all these names rely on g staying the same object; its
// contents may be replaced, its address may not change.
double& PiHalf = g.PiHalf;
double& Pi = g.Pi;
double& PiTwo = g.PiTwo;
QString& HomKvr = g.HomKvr;
QString& LngKvr = g.LngKvr;
int& BsyCtr = g.BsyCtr;
PointPx& PntMou = g.PntMou;
QString& ConDbs = g.ConDbs;
QString& OpnWrk = g.OpnWrk;
int& StsDbs = g.StsDbs;
QString& TxtMsg = g.TxtMsg;
QString& TxtAsk = g.TxtAsk;
QString& TagInf = g.TagInf;
QString& ModEdt = g.ModEdt;
int& IdxImp = g.IdxImp;
int& IdxFly = g.IdxFly;
QString& TtlCnt = g.TtlCnt;
QString& TtlMnt = g.TtlMnt;
int32_t &ColTxtAct = g.ColTxtAct, &ColBckAct = g.ColBckAct, &ColTxtPas = g.ColTxtPas,
        &ColBckPas = g.ColBckPas;
int &HghFrm = g.HghFrm, &MrgLst = g.MrgLst, &HghRec = g.HghRec;
int &HrzErr = g.HrzErr, &VtcErr = g.VtcErr, &NbrIgn = g.NbrIgn, &HghErr = g.HghErr,
    &MinDuo = g.MinDuo;
int32_t& DstHrn = g.DstHrn;
double &XxxObsCnt = g.XxxObsCnt, &YyyObsCnt = g.YyyObsCnt, &ZzzObsCnt = g.ZzzObsCnt;
int32_t &WdtFocCnt = g.WdtFocCnt, &LftSccCnt = g.LftSccCnt, &TopSccCnt = g.TopSccCnt;
double &XxxObsFly = g.XxxObsFly, &YyyObsFly = g.YyyObsFly, &ZzzObsFly = g.ZzzObsFly;
int32_t &WdtFocFly = g.WdtFocFly, &LftSccFly = g.LftSccFly, &TopSccFly = g.TopSccFly;
double &XxxFly = g.XxxFly, &ZzzFly = g.ZzzFly, &HghFly = g.HghFly;
// A reference to the whole array, not a pointer, so both dimensions stay part of the type.
int32_t (&ColD3d)[3][3] = g.ColD3d;
int& ModD3d = g.ModD3d;
int& StpIst = g.StpIst;
int& KrkFoc = g.KrkFoc;
int &LftKvr = g.LftKvr, &TopKvr = g.TopKvr, &LftSet = g.LftSet, &TopSet = g.TopSet;
int32_t& ColRec = g.ColRec;
int& BldRec = g.BldRec;
int32_t& ColFrm = g.ColFrm;
int& BldFrm = g.BldFrm;
int32_t& ColLst = g.ColLst;
int &LftStp = g.LftStp, &TopStp = g.TopStp, &LftAsk = g.LftAsk, &TopAsk = g.TopAsk,
    &LftInf = g.LftInf, &TopInf = g.TopInf;
QString& DbsKvr = g.DbsKvr;
int& IdxCnt = g.IdxCnt;
double& ZomStp = g.ZomStp;
int &LftCntLst = g.LftCntLst, &TopCntLst = g.TopCntLst, &NrwCntLst = g.NrwCntLst,
    &NrwCntImp = g.NrwCntImp, &LftCntEdt = g.LftCntEdt, &TopCntEdt = g.TopCntEdt;
int &LftStcEdt = g.LftStcEdt, &TopStcEdt = g.TopStcEdt, &LftStcLst = g.LftStcLst,
    &TopStcLst = g.TopStcLst, &NrwStcLst = g.NrwStcLst, &LftStcErr = g.LftStcErr,
    &TopStcErr = g.TopStcErr;
int &LftCmpEdt = g.LftCmpEdt, &TopCmpEdt = g.TopCmpEdt, &LftCmpLod = g.LftCmpLod,
    &TopCmpLod = g.TopCmpLod, &NrwCmpLod = g.NrwCmpLod;
WrkLst &LstStcCtr = g.LstStcCtr, &LstCmpCtr = g.LstCmpCtr, &LstMsrCtr = g.LstMsrCtr,
       &LstClcCtr = g.LstClcCtr;
db::DatabasePtr& ObjDbs = g.ObjDbs;
db::RecordsetPtr& ObjRst = g.ObjRst;
db::RecordsetPtr& ObjRst2 = g.ObjRst2;

// Any reference to a database or recordset that a caller still needs must not depend on these
// three globals after the call, since they are empty from here on.
void ResetGlobals(int sw, int sh) {
    // The recordsets go before the database they read.
    g.ObjRst2.reset();
    g.ObjRst.reset();
    g.ObjDbs.reset();
    // Assigns field by field in the order of declaration, which would replace ObjDbs before the
    // recordsets; that is why they are emptied by hand first. The references stay valid because g
    // itself remains in place.
    g = KitState{};
    // Must follow the assignment, which has just put back the values for the start screen. A
    // screen of 12000 x 9000 twips gives 18000, 6600 and 5850.
    g.WdtFocCnt = ToInt32(1.5 * sw);
    g.LftSccCnt = ToInt32(0.55 * sw);
    g.TopSccCnt = ToInt32(0.65 * sh);
    g.WdtFocFly = g.WdtFocCnt;
    g.LftSccFly = g.LftSccCnt;
    g.TopSccFly = g.TopSccCnt;
}

// Recognises the pair by address, so the caller must pass the globals themselves; copies with
// equal values match nothing and stay unchanged.
void DefaultPlace(int& left, int& top) {
    // Built once on the first call and never altered, so it still holds the start values after
    // settings have changed g.
    static const KitState fresh{};
    using Pair = std::pair<int KitState::*, int KitState::*>;
    for (const Pair& p : {Pair{&KitState::LftKvr, &KitState::TopKvr},
                          Pair{&KitState::LftSet, &KitState::TopSet},
                          Pair{&KitState::LftStp, &KitState::TopStp},
                          Pair{&KitState::LftAsk, &KitState::TopAsk},
                          Pair{&KitState::LftInf, &KitState::TopInf}}) {
        // Both addresses must belong to the same pair: LftSet with TopSet becomes 4140 and 4650,
        // but LftSet with TopStp is left alone.
        if (&left == &(g.*p.first) && &top == &(g.*p.second)) {
            left = fresh.*p.first;
            top = fresh.*p.second;
            return;
        }
    }
}

namespace {
// The lambda supplies the default screen size, because default arguments are not part of a
// function's type.
const StateReset kReset{[] { ResetGlobals(); }};
}  // namespace

}  // namespace kvr
