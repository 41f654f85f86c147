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
    KHR_CTR().showStations = [] { STC_CTR().ShowModal(); };
    KHR_CTR().showView = [] { MSR_SHW().ShowModal(); };
    STC_CTR().showLocation = [] { STC_SHW().ShowModal(); };
}

int RunCalculator(Build build) {
    Hr().build = build;
    QString home = FindHomeDir(QString::fromLatin1(kIniName));
    if (home.isEmpty()) home = ProgramDir();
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
