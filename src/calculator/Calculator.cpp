/*
 * Connects the calculator's windows through callback slots and starts the program, settling build,
 * home directory and host before the main form loads and then returning the exit code of the Qt
 * event loop.
 */
#include "Calculator.h"

#include "HrIni.h"
#include "HrPlans.h"
#include "KhrCtr.h"
#include "StcCtr.h"
#include "platform/files/Home.h"
#include "platform/ui/TestHooks.h"
#include "platform/ui/Ui.h"

#include <QApplication>
#include <QDir>

namespace kvr::hr {

void InstallCalculatorServices() {
    CalculatorSlots& c = CalculatorCalls();
    // The window is fetched only when the slot is called, so installing the slots opens nothing.
    c.showStations = [] { STC_CTR().ShowModal(); };
    c.showView = [] { MSR_SHW().ShowModal(); };
    c.showLocation = [] { STC_SHW().ShowModal(); };
}

int RunCalculator(Build build) {
    Hr().build = build;
    QString home = FindHomeDir(QString::fromLatin1(kIniName));
    if (home.isEmpty()) home = ProgramDir();
    // From here on relative paths resolve against the home directory.
    QDir::setCurrent(home);
    Hr().DirHom = home;
    ui::StartTestHooks(home, {[] { return static_cast<ui::Form*>(&KHR_CTR()); },
                              [] { return KHR_CTR().Visible(); }});
    ui::Host::Configure(ui::HostKind::Desktop);
    ui::Host::Get().SetTitle(build == Build::German ? QStringLiteral("KVR-HeightReckoner")
                                                    : QStringLiteral("HeightReckoner"));
    InstallCalculatorServices();
    KHR_CTR().HrkCtrLodForm();
    return QApplication::exec();
}

}  // namespace kvr::hr
