#pragma once
// The result list of the current contest on the printer: the singles ranking and, when the
// competitors form teams, the team ranking.
namespace kvr::print {
class Printer;
}

namespace kvr {

// Prints the list; a failure leaves its text in TxtMsg, success leaves TxtMsg as it was.
void CmpCtrPrnResults(print::Printer& prn);

}  // namespace kvr
