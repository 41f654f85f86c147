#pragma once
// The day's protocol of the calculator: one file per day in the home folder (FlnPrt), a German
// header describing the stations, one TAB line per calculation with an OK pair.
#include <QString>

namespace kvr::hr {

// The header of a new day's file, CR LF line ends.
QString ProtocolHeader();
// The line of the last calculation, with its CR LF.
QString ProtocolLine();
// Writes the line (a new day's file whole, with its header; else the line appended in one
// write). Returns "" or the message naming the file and the reason.
QString AppendProtocolLine();

}  // namespace kvr::hr
