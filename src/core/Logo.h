#pragma once
// The program's logo on the printouts of the three-dimensional views: the logo file KVR.PCT in
// the home directory, read once, drawn on the printer as short horizontal lines.
//
// File layout: any prefix, the marker (two bytes 161), then the rows one after the other. A row
// is its length L (the number of segment bytes, a multiple of 4) followed by L / 4 segments of
// two numbers each (start x, end x). A number is two bytes b1 b2 from 50 to 249:
// v = 200 x (b1 - 50) + (b2 - 50). Row k lies at y = 15 x k; x counts in the same units.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace kvr {

// The whole logo file, one character per byte; empty until it has been read.
extern QString& TxtPct;

// Draws the logo on the printer page being composed, its origin at (LFTprn, TOPprn) printer
// twips, every unit scaled by SCLprn. Draws nothing when the file is missing or damaged (no
// marker, a row running past the end, a byte outside the number code).
void PrnLogo(int32_t LFTprn, int32_t TOPprn, double SCLprn);

// One run of the picture: row k, from x1 to x2 (picture units).
struct LogoRun {
    int row, x1, x2;
};
// The runs of a logo text; false (and no runs) when the text is damaged.
bool ParseLogo(const QString& text, std::vector<LogoRun>* runs);
// The bytes of a logo file for the runs (rows in order, empty rows included); runs must lie
// within 0..39999 and be sorted by row.
QByteArray EncodeLogo(const std::vector<LogoRun>& runs, const QByteArray& prefix = {});

}  // namespace kvr
