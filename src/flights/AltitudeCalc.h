#pragma once
// The altitude of one flight from the bearings of all measuring stations: every station pair
// gives a height from the closest approach of its two bearing lines, the pairs are judged
// against the contest's tolerances, and the flight gets its altitude, apogee point, deviation
// and status. FlyClcAltitude computes and stores; FlyClcCompute only computes (no database).
#include "platform/dbase/Database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kvr {

// Working arrays of the last calculation, re-sized and zeroed at every call. Readings in
// radians 0..N; per pair p = 1..NbrDuo the pair point (whole metres), the pair's errors in the
// second station's units and its status "OK", "NC", "TL", "MX" or "MN". Element 0 is unused.
// The pair values are whole numbers kept as doubles, so that no reading, however wild, can
// overflow them before the column check refuses to store it.
extern std::vector<double> &HrzAngRad, &VtcAngRad;
extern std::vector<double> &XxxDuo, &ZzzDuo, &HghDuo;
extern std::vector<double> &HrzDuo, &VtcDuo;
extern std::vector<QString>& StsDuo;

// Highest search height: a pair whose search would pass it is not accepted.
constexpr double MaxSearchHeight = 32767.0;

// The outcome of one flight, before it is stored.
struct FlightOutcome {
    QString sts;              // "OK", "NC" or "TL"
    double xxx = 0, zzz = 0;  // apogee point, m
    double hgh = 0;           // altitude, m
    double err = 0;           // deviation of the pair heights, per cent (kept within 16 bits)
    int nbrValid = 0;         // pairs within the tolerances ("OK", "MX", "MN")
};

// Search of one pair, exposed for the comparison of search methods: the closest approach of
// the two bearing lines, stepping 0.5 m up from the higher station. accepted is false for a
// pair that is "NC" by the search itself (no point, zeros).
struct PairSearch {
    bool accepted = false;
    double w = 0;           // height where the search ended
    double xxx = 0, zzz = 0;  // midpoint of the two lines at w + 0.5, rounded
    long steps = 0;         // steps taken (for the benchmark)
};
PairSearch FlySrcPair(int l, int m);
// The search one step at a time from the higher station: the reference FlySrcPair must match.
PairSearch FlySrcPairStepwise(int l, int m);
// When set, flights are computed with the stepwise search (comparisons and measurements).
extern bool& FlyStepwiseSearch;

// Computes the flight from HrzAng/VtcAng, the station arrays (N = LstStcCtr.NbrRec) and the
// tolerances into the working arrays and returns its outcome. Touches no table and no
// competitor array.
FlightOutcome FlyClcCompute();

// What went wrong while storing a flight (or any other write of the calculation).
struct DbFailure {
    int kind = 1;  // 1 access, 2 update, 3 insert
    QString text;
};

// Computes the flight of competitor line `row` (1-based in LstCmpCtr) and flight 1..3, stores
// it in kvr_fly and its pairs in kvr_clc (one transaction, unless the caller already holds
// one) and sets HghCmp/ErrCmp/StsCmp. A database failure is reported through DbsErrHandler;
// nothing of the flight is then stored and the arrays keep their old values.
void FlyClcAltitude(int row, int flight);

// The same without the report: returns the failure for the caller to handle. Opens no
// transaction of its own; the caller decides what a failure undoes.
std::optional<DbFailure> FlyClcAltitudeStore(int row, int flight);

// The start number of competitor line `row`: the numeric value of its first field.
int CmpIndexOfRow(int row);

}  // namespace kvr
