#include "FlightServices.h"

#include "results/CompetitorList.h"

namespace kvr {

void FlightServices::CmpCtrShwRecList() { kvr::CmpCtrShwRecList(); }
void FlightServices::CmpCtrDrwFrame(int row, int mode) { kvr::CmpCtrDrwFrame(row, mode); }

namespace {
FlightServices& defaultServices() {
    static FlightServices s;
    return s;
}
FlightServices* installed = nullptr;
}  // namespace

FlightServices& FlightSrv() { return installed ? *installed : defaultServices(); }
void SetFlightServices(FlightServices* services) { installed = services; }

}  // namespace kvr
