/*
 * Starts the result monitor and connects the kit's message and error slots to its windows.
 * RunKvrWatch sets up the test hooks, the host and the globals, fills the slots, brings up MNT_CTR
 * and then stays in the Qt event loop.
 */
#include "KvrWatch.h"

#include "monitor/MntCtr.h"
#include "monitor/MntStart.h"
#include "monitor/MntStp.h"

#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "platform/files/Home.h"
#include "platform/ui/TestHooks.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSlots.h"

#include <QApplication>
#include <QTimer>

namespace kvr {

namespace {

bool g_startupDone = false;

// An error a handler let escape, in the message window; one that comes while a message is up
// waits until it has closed.
void ReportError(const QString& text) {
    // TxtMsg is one shared text, so writing it now would replace the message on screen. The lambda
    // keeps its own copy and tries again 100 ms later.
    if (mnt::MNT_STP().IsLoaded()) {
        QTimer::singleShot(100, qApp, [text] { ReportError(text); });
        return;
    }
    TxtMsg = text;
    mnt::ShowMntStp();
}

}  // namespace

void InstallKvrWatchServices() {
    KitCalls().showMessage = mnt::ShowMntStp;
    ui::UiCalls().reportError = ReportError;
    ui::UiCalls().errorText = [](const std::exception_ptr& error) { return DbsErrorText(error); };
}

int RunKvrWatch() {
    QString home = FindHomeDir(QLatin1String(mnt::KvrWatchPattern));
    ui::StartTestHooks(home.isEmpty() ? ProgramDir() : home,
                       {[]() -> ui::Form* { return &mnt::MNT_CTR(); }, [] { return g_startupDone; }});
    ui::Host::Configure(ui::HostKind::Screen);
    ui::Host& host = ui::Host::Get();
    host.SetTitle(QStringLiteral("KVR-Monotor"));
    host.SetBackColor(0);
    ResetGlobals(ui::ScreenWidth(), ui::ScreenHeight());
    InstallKvrWatchServices();
    mnt::MNT_CTR().MntCtrLodForm();
    // Set once the first load and the first page are through; the test hooks read it as the end of
    // start-up.
    g_startupDone = true;
    return QApplication::exec();
}

}  // namespace kvr
