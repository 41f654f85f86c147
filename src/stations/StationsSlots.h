#pragma once
// What the stations subsystem calls in other subsystems: the site view, the recalculation of
// the contest's flights and the competitor list. Start-up fills these slots; the one reset
// empties them.
#include "platform/base/Slot.h"

namespace kvr {

struct StationsSlots {
    StationsSlots();

    // The site view STC_SHW, shown non-modal (it reads the stations and the contest's camera
    // itself). Empty: says that this version has no view of the launching site.
    Slot<void()> siteView;
    // CntClcFlights: every flight of the current contest computed again from its readings.
    Slot<void()> cntClcFlights;
    // CmpCtrLodList: the competitor list of the current contest read again from the tables.
    Slot<void()> cmpCtrLodList;
    // CmpCtrShwRecList: the results window's visible rows drawn again (while it is open).
    Slot<void()> cmpCtrShwRecList;
};

StationsSlots& StationsCalls();

}  // namespace kvr
