#pragma once
// The number rules of the original run time, in one place: rounding, truncation, the texts that
// numbers become in files and messages, and the leading-number reader. Independent of the locale.
#include <QString>
#include <cstdint>

namespace kvr {

// Round half to even ("banker's rounding"), the rule of every "rounded" value.
double RoundHalfEven(double x);
// Integer part toward zero ("cut").
double Fix(double x);
// Largest whole number not above x.
double Int(double x);

// Rounded (half to even) and kept in range: values beyond the type's range are clamped.
int16_t ToInt16(double x);
int32_t ToInt32(double x);
// True when x rounds (half to even) into the range of the type.
bool FitsInt16(double x);
bool FitsInt32(double x);

// Shortest text of a Single: at most 7 significant digits, no leading zero before the point,
// no trailing zeros, minus sign for negatives, no blanks: 0.29f -> ".29", -0.5f -> "-.5", 3 -> "3".
// Exponent form (1.5E+07, 1E-05) outside 1e-5 .. 1e7 as the run time did.
QString SngText(float x);
// The same for a Double with at most 15 significant digits (exponent form from 1e15 on).
QString DblText(double x);
// Text form of a number (Str): a blank for a number that is not negative, else the minus sign,
// then the shortest digits: 3 -> " 3", -3 -> "-3", .5 -> " .5".
QString StrSng(float x);
QString StrDbl(double x);
QString StrInt(int64_t x);
// Print form, the way the run time prints a number into a text file: the text form and one
// trailing blank: 3 -> " 3 ", -3 -> "-3 ".
QString PrintInt(int64_t x);
QString PrintSng(float x);
QString PrintDbl(double x);

// The leading-number reader (Val): skips blanks, tabs and line feeds anywhere, reads an optional
// sign, digits, one point and an exponent (E or D); &H and &O prefixes read hexadecimal and
// octal. Reading stops at the first character that does not fit; nothing readable gives 0.
double Val(const QString& text);

}  // namespace kvr
