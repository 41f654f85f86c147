#pragma once
// The value format codes of the input fields ("NBR_3_0", "NBR_4,2", "DTM_NBR", "NAM_FNM",
// "TXT_SRW", "LOV_RCT", "LIC"): checking and normalising a typed text, and the display text of
// a stored value. Errors go into TxtMsg, which these procedures set but never clear.
#include <QDate>
#include <QString>

namespace kvr {

// Checks TXTinp against the code. Without an error: the normalised text, TxtMsg untouched.
// With an error: TxtMsg = "Invalid Character", "Overflow", "Unknown RectangleValue" or the date
// message, and the typed text without blanks at either end.
QString VerInpValue(const QString& TXTinp, const QString& FMTinp);

// Display text of a stored value given in its shortest number text (".5", "12.5", "-3").
// Never sets TxtMsg.
QString FmtValue(const QString& TXTval, const QString& FMTinp);

// 1-based position of the first character of TXTinp outside SETchr (MODchk <> 0) or inside it
// (MODchk = 0), 0 when there is none. Sets TxtMsg = "Invalid Character" when it finds one.
int GetInvChar(const QString& TXTinp, const QString& SETchr, int MODchk);

// The program's date conversion, shared by the date fields and whatever stores their value:
// the German short date d.m.yyyy or d.m.yy (years 00-29 are 2000-2029, 30-99 are 1930-1999)
// and yyyy-mm-dd, blanks at either end ignored. False when the text is no valid date.
bool TextToDate(const QString& text, QDate* date = nullptr);
// The message of a text that does not convert to a date.
extern const char* const DateErrorText;

}  // namespace kvr
