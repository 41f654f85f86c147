#pragma once
// The calculator's program-wide values: one set of three stations, their pairs and the rated
// point, the day's protocol names, the window positions and the message text. Indexes 1 to 3
// (element 0 unused), as the names are used throughout the calculator.
#include "platform/base/Slot.h"

#include <QString>

namespace kvr::hr {

// The two builds of the one program: texts and a few differences of the calculation.
enum class Build { German, English };

struct HrState {
    Build build = Build::German;

    // Station set-up.
    int RctHrz[4] = {0, 90, 90, 90};
    int RctVtc[4] = {0, 100, 100, 100};
    float LftHrz[4] = {0, 30, 30, 30};
    float RgtHrz[4] = {0, -30, -30, -30};
    float GmaLnc[4] = {0, 0, 0, 0};
    double DstLnc[4] = {0, 300, 300, 300};
    // Bearings of the apogee.
    double AlpApg[4] = {};
    double GmaApg[4] = {};

    double PiHalf = 0, Pi = 0, PiTwo = 0;
    double LftRad[4] = {}, RgtRad[4] = {}, LncRad[4] = {}, AlpRad[4] = {}, GmaRad[4] = {};
    int HrzDst[4] = {};
    double StcAzm[4] = {}, StcXxx[4] = {}, StcZzz[4] = {}, StcYyy[4] = {};
    int DifCrc = 0;

    // Pairs 1/2, 2/3, 3/1.
    double DuoHgh[4] = {}, DuoXxx[4] = {}, DuoZzz[4] = {};
    int DuoHrzErr[4] = {}, DuoVtcErr[4] = {}, DuoSts[4] = {};
    bool DuoCalc[4] = {};  // the pair was computed (both vertical bearings given)
    double LinXxx[4][4] = {}, LinZzz[4][4] = {};

    double ResHgh = 0, ResXxx = 0, ResZzz = 0;
    int ResHrzDev = 0, ResHrzPct = 0, ResVtcDev = 0, ResVtcPct = 0, ResSts = 0;

    QString FlnPrt, DtmPrt, DirHom;

    // Window positions of KVR_HR.INI, twips.
    int LFT_CTR = 0, TOP_CTR = 0, LFT_STC = 0, TOP_STC = 0, LFT_LOC = 0, TOP_LOC = 0,
        LFT_MSR = 0, TOP_MSR = 0;
    // Set when KVR_HR.INI was there at start-up but could not be read: it is not overwritten.
    bool IniUnreadable = false;

    // The text of the next message of KHR_STP.
    QString TxtMsg;
};

HrState& Hr();

// The modal windows one calculator window opens from another: filled by the program's
// start-up, emptied by the one reset.
struct CalculatorSlots {
    Slot<void()> showStations;  // the main window's stations icon: STC_CTR
    Slot<void()> showView;      // the main window's view icon: MSR_SHW
    Slot<void()> showLocation;  // the station data window's location button: STC_SHW
};
CalculatorSlots& CalculatorCalls();

// The stations of pair k (1/2, 2/3, 3/1).
inline int PairA(int k) { return k; }
inline int PairB(int k) { return k == 3 ? 1 : k + 1; }

inline bool German() { return Hr().build == Build::German; }
// The build's text.
inline QString Txt(const char* german, const char* english) {
    return QString::fromUtf8(German() ? german : english);
}

}  // namespace kvr::hr
