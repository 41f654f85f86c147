#include "KvrAd.h"

#include "kvrad/IniProgram.h"
#include "kvrad/BarSlots.h"
#include "kvrad/KvrCtr.h"

#include "contests/CntEdt.h"
#include "contests/CntImp.h"
#include "contests/CntLst.h"
#include "core/DataBase.h"
#include "core/InfoPanel.h"
#include "core/KitSlots.h"
#include "core/KvrAsk.h"
#include "core/KvrStp.h"
#include "core/Messages.h"
#include "flights/ClcCtr.h"
#include "flights/FlightsSlots.h"
#include "flights/MsrCtr.h"
#include "flights/Recalc.h"
#include "flights/Results.h"
#include "platform/files/Home.h"
#include "platform/print/Printer.h"
#include "results/CmpCtr.h"
#include "results/CompetitorList.h"
#include "results/ResultsSlots.h"
#include "results/ResultList.h"
#include "stations/StationSheet.h"
#include "stations/StcCtr.h"
#include "stations/StationsSlots.h"
#include "views3d/ClcShw.h"
#include "views3d/StcShw.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/TestHooks.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSlots.h"

#include <QApplication>
#include <QTimer>

namespace kvr {

namespace {
bool g_startupDone = false;
}  // namespace

namespace {

// An error a handler let escape, in the message window. One that comes while a message is up
// (a timer's, under that message) waits until it has closed: a second show would return at once
// and the text be lost.
void ReportError(const QString& text) {
    if (KVR_STP().IsLoaded()) {
        QTimer::singleShot(100, qApp, [text] { ReportError(text); });
        return;
    }
    ShowMessage(text);
}

}  // namespace

void InstallKvrAdServices() {
    KitSlots& kit = KitCalls();
    kit.showMessage = ShowKvrStp;
    kit.askQuestion = ShowKvrAsk;
    // Every text of the bar's info panel, its own and those of others, goes through one writer.
    kit.writeBarInfo = [](const QString& text) { WrtInfText(KVR_CTR(), text); };
    kit.setBarInfoInk = [](ui::Color ink) { KVR_CTR().InfPnlPct().SetForeColor(ink); };
    kit.focusBar = [] { KVR_CTR().SetFocus(); };
    // A work window's icon stays pressed while the window is open.
    kit.workWindowClosed = [](int k) { KVR_CTR().SetIconFrame(k, 0); };
    kit.closingZoomTarget = [] { return KVR_CTR().TerminateIconCentre(); };
    // The work windows that exist in this version, and what the recalculation asks of them.
    RegisterStationsWindow();
    FlightsSlots& flights = FlightsCalls();
    flights.stationsSetEnabled = [](bool enabled) { STC_CTR().SetEnabled(enabled); };
    RegisterResultsWindow();
    flights.resultsShow = [] { CMP_CTR().ResultsShow(); };
    flights.resultsSetFocus = [] { CMP_CTR().ResultsSetFocus(); };
    flights.resultsSetEnabled = [](bool enabled) { CMP_CTR().ResultsSetEnabled(enabled); };
    flights.resultsEnableList = [] { CMP_CTR().ResultsEnableList(); };
    flights.resultsDrwScrBar = [] { CMP_CTR().ResultsDrwScrBar(); };
    flights.resultsSetScrPointer = [] { CMP_CTR().ResultsSetScrPointer(); };
    RegisterFlightsWindow();  // with its slots of the flight calculation
    RegisterCalculationsWindow();
    flights.calculationsClose = [] { CLC_CTR().CalculationsClose(); };
    // The contest recalculation locks the bar with the windows, so that no icon starts another
    // change meanwhile.
    flights.setMainBarEnabled = [](bool enabled) { KVR_CTR().SetEnabled(enabled); };
    // The recalculation holds the user's input; its windows repaint between the competitors.
    flights.doEvents = [] { ui::DoEvents(); };
    // A removal ranks the others inside its own transaction: a failure rolls it back.
    ResultsCalls().cmpClcPlacesStore = [] {
        if (const auto failure = CmpClcPlacesStore()) throw db::DbError(failure->text);
    };
    // The main bar prints the station sheet and the result list on the program's printer.
    BarCalls().printStations = [] { StcCtrPrnStations(print::Printer::Get()); };
    BarCalls().printResults = [] { CmpCtrPrnResults(print::Printer::Get()); };
    // The contest windows; an import that replaced the current contest loads it again.
    BarCalls().contestList = ShowCntLst;
    BarCalls().contestEditor = ShowCntEdt;
    BarCalls().contestImport = ShowCntImp;
    CntLstCalls().loadContest = [] { KVR_CTR().ChangeContest(); };
    // What the stations subsystem asks of the flights and results subsystems.
    StationsSlots& stations = StationsCalls();
    stations.cntClcFlights = CntClcFlights;
    stations.cmpCtrLodList = CmpCtrLodList;
    stations.cmpCtrShwRecList = CmpCtrShwRecList;
    stations.siteView = ShowSiteView;
    ResultsCalls().flightView = ShowFlightView;
    // An error that a window's handler let escape is shown in the message window, with the
    // database's own text for a database error; the program goes on.
    ui::UiCalls().reportError = ReportError;
    ui::UiCalls().errorText = [](const std::exception_ptr& error) { return DbsErrorText(error); };
}

int RunKvrAd() {
    QString home = FindHomeDirectory(QLatin1String(KvrAdPattern), DefaultHomeDirs());
    ui::StartTestHooks(home, {[]() -> ui::Form* { return &KVR_CTR(); }, [] { return g_startupDone; }});
    // A second start brings the running bar to the front and ends before any window shows.
    const ui::InstanceClaim claim =
        ui::ClaimInstance(ui::InstanceName(QStringLiteral("kvr_ad"),
                                           home.isEmpty() ? ProgramDir() : home),
                          [] { KVR_CTR().SetFocus(); ui::Host::Get().BringToFront(); });
    if (claim != ui::InstanceClaim::First) return 0;

    ui::Host::Configure(ui::HostKind::Screen);
    ui::Host& host = ui::Host::Get();
    host.SetTitle(QStringLiteral("KVR-Altitude"));
    host.SetBackColor(0x100000);
    InstallKvrAdServices();

    KvrCtr& bar = KVR_CTR();
    bar.Load();
    bar.KvrCtrLodForm();
    g_startupDone = true;
    return QApplication::exec();
}

}  // namespace kvr
