#pragma once
// The station sheet of the current contest on the printer: header, the table of the stations'
// scales, readings and co-ordinates, and the plan of the launch site, on one page.
namespace kvr::print {
class Printer;
}

namespace kvr {

// Prints the sheet; a failure leaves its text in TxtMsg, success leaves TxtMsg as it was.
// Without stations nothing is printed and TxtMsg says so.
void StcCtrPrnStations(print::Printer& prn);

}  // namespace kvr
