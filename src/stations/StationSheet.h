#pragma once
// The station sheet of the current contest on the printer.
namespace kvr::print {
class Printer;
}

namespace kvr {

// Prints the sheet; a failure leaves its text in TxtMsg, success leaves TxtMsg as it was.
void StcCtrPrnStations(print::Printer& prn);

}  // namespace kvr
