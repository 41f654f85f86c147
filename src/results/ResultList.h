#pragma once
// The result list of the current contest on the printer: the singles ranking and, when the
// competitors form teams, the team ranking, each as a print job of its own.
namespace kvr::print {
class Printer;
}

namespace kvr {

// Prints the list from the competitor lines of LstCmpCtr (the places they hold, not ranked
// here); a failure leaves its text in TxtMsg, success leaves TxtMsg as it was. A contest row
// that cannot be read prints nothing and leaves the database's text.
void CmpCtrPrnResults(print::Printer& prn);

}  // namespace kvr
