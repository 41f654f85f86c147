/*
 * Gives each slot a default built from an English and a German text, so the bar can call a slot
 * without first testing whether start-up has assigned it; BarCalls hands out the one shared set.
 */
#include "BarSlots.h"

#include "core/Messages.h"

#include "platform/base/ProgramState.h"

namespace kvr {

BarSlots::BarSlots()
    : contestList(SaysNotAvailable({"The contest list", "Die Liste der Wettbewerbe"})),
      contestImport(SaysNotAvailable({"The contest import", "Der Import von Wettbewerben"})),
      contestEditor(SaysNotAvailable({"The contest editor", "Der Editor der Wettbewerbe"})),
      printStations(NotesNotAvailable(
          {"The printout of the station data", "Der Ausdruck der StationsDaten"})),
      printResults(
          NotesNotAvailable({"The printout of the results", "Der Ausdruck der Resultate"})) {}

BarSlots& BarCalls() { return OwnedState<BarSlots>(); }

}  // namespace kvr
