#pragma once
// The program-wide values of Kvr_ad that its windows hand to each other: constants, settings,
// the current contest, the list records of the work windows, the message channels and the one
// open database. Every subsystem reads and writes them by these names, which refer into one
// state struct with its start values (Globals.cpp), reset as a whole.
#include "platform/dbase/Database.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace kvr {

// Lines of a list: index 0 is never used, lines 1..NbrRec are. Reading past the end gives an
// empty line; writing past the end grows the store, so a list holds as many lines as its data.
class LineStore {
public:
    QString& operator[](int i) {
        if (i < 0) i = 0;
        if (size_t(i) >= v_.size()) v_.resize(size_t(i) + 1);
        return v_[size_t(i)];
    }
    QString operator[](int i) const {
        return (i >= 0 && size_t(i) < v_.size()) ? v_[size_t(i)] : QString();
    }
    void clear() { v_.clear(); }
    // Moves lines i.. one down (line i becomes empty) / removes line i, moving the rest up.
    void insertAt(int i) {
        if (i < 0) i = 0;
        (*this)[i];
        v_.insert(v_.begin() + i, QString());
    }
    void removeAt(int i) {
        if (i >= 0 && size_t(i) < v_.size()) v_.erase(v_.begin() + i);
    }

private:
    std::vector<QString> v_;
};

// The list record of a work window.
struct WrkLst {
    int Lft = 0;      // window left, twips
    int Top = 0;      // window top, twips
    int NrwLst = 3;   // visible rows (3..99)
    int NbrRec = 0;   // number of lines
    LineStore TxtRec; // the lines, 1..NbrRec
    int IdxTop = 0;   // first visible line minus 1
    int IdxSel = 0;   // selected line, 0 = none
    std::array<int, 23> TabStp{};  // column stops, twips
};

// Angle constants: these exact values, not the library's pi; every altitude depends on them.
extern double& PiHalf;  // 2 * atan(1)
extern double& Pi;      // 3.14159265358979
extern double& PiTwo;   // 6.28318530717958

// Program state.
extern QString& HomKvr;  // home directory
extern QString& LngKvr;  // language code; German texts when "GER"
extern int& BsyCtr;      // 1 while the main bar runs a program-wide operation
struct PointPx { int32_t x = 0, y = 0; };
extern PointPx& PntMou;  // last read mouse position, pixels
extern QString& ConDbs;  // connect text of the database, "dBase 5.0"
extern QString& OpnWrk;  // five characters; "*" at 1..4 while stations/results/flights/calculations are open
extern int& StsDbs;      // 0 no usable database, 1 empty, 2 contests present

// Hand-over globals.
extern QString& TxtMsg;  // text for the message window; also the error channel of the input checks
extern QString& TxtAsk;  // question in, answer "+" or "-" out
extern QString& TagInf;  // help tag for the info window
extern QString& ModEdt;  // "INSERT" or "UPDATE" for an editor
extern int& IdxImp;      // contest just imported
extern int& IdxFly;      // current flight 1..3
extern QString& TtlCnt;  // title of the current contest shown in the main bar
extern QString& TtlMnt;  // title of the in-program monitor

// Input field colours (&HBBGGRR).
extern int32_t &ColTxtAct, &ColBckAct, &ColTxtPas, &ColBckPas;

// Drawn lists: frame height, y of the first row, row pitch (twips).
extern int &HghFrm, &MrgLst, &HghRec;

// Tolerances of the current contest.
extern int &HrzErr, &VtcErr, &NbrIgn, &HghErr, &MinDuo;

// Three-dimensional views.
extern int32_t& DstHrn;  // horizon distance, m
extern double &XxxObsCnt, &YyyObsCnt, &ZzzObsCnt;  // site view observer, m
extern int32_t &WdtFocCnt, &LftSccCnt, &TopSccCnt; // site view focal width and centre, twips
extern double &XxxObsFly, &YyyObsFly, &ZzzObsFly;  // flight view observer, m
extern int32_t &WdtFocFly, &LftSccFly, &TopSccFly; // flight view focal width and centre, twips
extern double &XxxFly, &ZzzFly, &HghFly;           // computed apogee shown by the flight view, m
extern int32_t (&ColD3d)[3][3];  // stereo colours: (2,1) left glass, (2,2) right, (1,i) dark forms
extern int& ModD3d;   // 0 flat, 1 stereo
extern int& StpIst;   // steps of the views' opening animation
extern int& KrkFoc;   // stereo parallax, twips

// Settings of KVR.INI (positions in twips, colours &HBBGGRR).
extern int &LftKvr, &TopKvr, &LftSet, &TopSet;
extern int32_t& ColRec;  // list row text colour
extern int& BldRec;      // list rows bold
extern int32_t& ColFrm;  // selection frame colour
extern int& BldFrm;      // selection frame double
extern int32_t& ColLst;  // list background
extern int &LftStp, &TopStp, &LftAsk, &TopAsk, &LftInf, &TopInf;
extern QString& DbsKvr;  // database directory
extern int& IdxCnt;      // current contest, 0 = none
extern double& ZomStp;   // zoom budget
extern int &LftCntLst, &TopCntLst, &NrwCntLst, &NrwCntImp, &LftCntEdt, &TopCntEdt;
extern int &LftStcEdt, &TopStcEdt, &LftStcLst, &TopStcLst, &NrwStcLst, &LftStcErr, &TopStcErr;
extern int &LftCmpEdt, &TopCmpEdt, &LftCmpLod, &TopCmpLod, &NrwCmpLod;

// List records of the four work windows.
extern WrkLst &LstStcCtr, &LstCmpCtr, &LstMsrCtr, &LstClcCtr;

// The one open database and the shared recordsets.
extern db::DatabasePtr& ObjDbs;
extern db::RecordsetPtr& ObjRst;
extern db::RecordsetPtr& ObjRst2;

// Puts every global above back to its start-up value (constants, defaults of the settings,
// screen-dependent cameras for the given screen size in twips): the shared recordsets and the
// database are closed first. The one reset of program state runs it for a 15360 x 11520 screen;
// the program's initialisation runs it for the real one.
void ResetGlobals(int screenWidthTw = 15360, int screenHeightTw = 11520);
// Sets the place globals of the bar, the settings window or a notice window (LftKvr and TopKvr,
// LftSet and TopSet, LftStp and TopStp, LftAsk and TopAsk, LftInf and TopInf) to the values
// they start with.
void DefaultPlace(int& left, int& top);

}  // namespace kvr
