#pragma once
// The calculator's engine: station geometry, the three pairs by the least horizontal distance
// of their bearing lines, the pair check, the rating, and the position check of the stations.
// It works on the program-wide values of HrState.h and draws nothing.
#include <QString>

namespace kvr::hr {

// Sets PiHalf, Pi and PiTwo (start-up).
void SetAngleConstants();

// Station geometry and DifCrc from the station values.
void ClcStcGeometry();

// Pairs, checks and rating from AlpApg/GmaApg; a calculation with at least one OK pair is
// appended to the day's protocol. Returns "" or the message of a protocol that could not be
// written (the results stay).
QString ClcDuoAltitudes();

// The rating from the OK pairs (their unrounded heights and points): the rated point, the
// deviations and percentages, ResSts (10 % is still OK). No OK pair: ResSts 0, nothing else.
void RateFlight();

// Errors and status of pair k.
void ClcDuoCheck(int k);

// The heights are searched upwards up to this height (metres).
inline constexpr double kTopHeight = 32767;

// Where the neighbours' directions say station s lies (the position check and its picture).
struct StationZone {
    bool parallel = true;  // the two lines never meet: no point, no check
    double x = 0, z = 0;   // the intersection
    int tolerance = 0;     // half the sum of the distances to the two neighbours, rounded
};
StationZone ZoneOf(int s);
// Rounded straight distance between stations i and j.
int StationDistance(int i, int j);

// The accept checks of the station data window after the cell was stored: "" when the circle
// closes within 5 and every station's position agrees with its neighbours' bearings.
QString CheckStations();

// The normalised number text of the calculator's cells: decimal comma, no leading blank, "0"
// before a leading comma ("12.5" -> "12,5", ",5" -> "0,5", "abc" -> "0").
QString FmtDecComma(const QString& text);
// The value of a typed text: its first "," read as "." (no number reads 0).
double ReadTyped(const QString& text);
// The same for a station cell, where a number too large even for a Double reads as the
// infinity of its sign (and is refused), not as 0.
double ReadTypedCell(const QString& text);

}  // namespace kvr::hr
