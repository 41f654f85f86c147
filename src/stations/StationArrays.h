#pragma once
// The station arrays: per station number 1..99 the stored values of its kvr_stc row and the
// launch-site geometry computed from them. Element 0 of the positions is the launch point
// (0, 0, 0); element 0 of the stored values is the station editor's save slot.
#include <QString>

#include <array>
#include <cstdint>

namespace kvr {

constexpr int MaxStc = 99;
template <typename T>
using StcArray = std::array<T, MaxStc + 1>;

// Stored values.
extern StcArray<int16_t>& HrzRct;  // units per right angle, horizontal scale (90 or 100)
extern StcArray<float>& HrzPrc;    // precision of the horizontal scale
extern StcArray<int16_t>& VtcRct;  // units per right angle, vertical scale
extern StcArray<float>& VtcPrc;    // precision of the vertical scale
extern StcArray<float>& LftStc;    // horizontal reading toward the left neighbour
extern StcArray<float>& RgtStc;    // horizontal reading toward the right neighbour
extern StcArray<float>& VtcLnc;    // vertical reading toward the launch point
extern StcArray<int32_t>& DstLnc;  // slant distance to the launch point, m

// Computed geometry.
extern StcArray<double> &LftStcRad, &RgtStcRad, &VtcLncRad;
extern StcArray<int16_t>& HrzDst;  // horizontal distance to the launch point, m
extern StcArray<double>& AzmStc;   // azimuth around the launch point, radians
extern StcArray<double> &XxxStc, &ZzzStc, &YyyStc;  // position, m
extern std::array<StcArray<int32_t>, 3>& DstNbr;  // DstNbr[1][i] left, DstNbr[2][i] right, m
extern StcArray<double> &XxxChk, &ZzzChk, &YyyChk;  // check positions, m
extern int16_t& ErrCls;   // closure error of the horizontal angles, degrees
extern QString& NeaStc;   // neighbouring pairs closer than 10 m: " 1&3, 2&3,"
extern QString& DbtStc;   // doubtful stations: " 1, 4,"
extern int16_t& NbrDuo;   // number of station pairs

// All station arrays back to zero and the findings empty (also part of the one reset).
void ResetStationArrays();

}  // namespace kvr
