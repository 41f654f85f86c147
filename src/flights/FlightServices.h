#pragma once
// What the flight calculation asks of the windows while it runs: the results, flights,
// calculations and stations windows and the main bar. The windows install an implementation
// when they exist; until then (and without a window system) the default one does nothing, except
// that the results list's row drawing goes to the results subsystem's own procedures, which
// themselves do nothing while the results window is closed.
namespace kvr {

class FlightServices {
public:
    virtual ~FlightServices() = default;

    // Lets pending window events run.
    virtual void DoEvents() {}

    // Main bar KVR_CTR.
    virtual void SetMainBarEnabled(bool enabled) {}

    // Results window CMP_CTR. Showing and closing windows mark OpnWrk as their loading and
    // unloading do: the calculation reads it to learn which windows are open.
    virtual void ResultsShow() {}             // shows the closed window non-modal
    virtual void ResultsSetFocus() {}         // gives the open window the focus
    virtual void ResultsSetEnabled(bool enabled) {}
    virtual void ResultsEnableList() {}       // enables its list picture RecLstPct
    virtual void ResultsDrwScrBar() {}        // DrwScrBar for LstCmpCtr
    virtual void ResultsSetScrPointer() {}    // SetScrPointer for LstCmpCtr
    virtual void CmpCtrShwRecList();
    virtual void CmpCtrDrwFrame(int row, int mode);

    // Stations window STC_CTR.
    virtual void StationsSetEnabled(bool enabled) {}

    // Flights window MSR_CTR.
    virtual void FlightsSetEnabled(bool enabled) {}
    virtual void MsrCtrShwCompetitor() {}
    virtual void MsrCtrLodFlight() {}
    virtual void MsrCtrSetFlyButtons(int flight) {}
    // One flight button's picture offset: -600 pressed, 0 released.
    virtual void MsrCtrSetFlyButton(int flight, int top) {}

    // Calculations window CLC_CTR.
    virtual void CalculationsClose() {}
};

// The installed services (the default ones until SetFlightServices installed others).
FlightServices& FlightSrv();
// Installs the services (nullptr: back to the default); the caller keeps ownership.
void SetFlightServices(FlightServices* services);

}  // namespace kvr
