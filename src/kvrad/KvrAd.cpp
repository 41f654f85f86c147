#include "KvrAd.h"

#include "kvrad/IniProgram.h"
#include "kvrad/KvrCtr.h"

#include "core/InfoPanel.h"
#include "core/KitSlots.h"
#include "core/KvrAsk.h"
#include "core/KvrStp.h"
#include "platform/files/Home.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/Ui.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

namespace kvr {

namespace {

bool g_startupDone = false;

// A key of the test hook: "[Shift+][Ctrl+][Alt+]Name"; false when the name is unknown.
bool ParseKey(const QString& token, int* code, int* shift) {
    *shift = 0;
    QString name = token;
    for (;;) {
        if (name.startsWith(QLatin1String("Shift+"), Qt::CaseInsensitive)) {
            *shift |= ui::kShiftMask;
            name = name.mid(6);
        } else if (name.startsWith(QLatin1String("Ctrl+"), Qt::CaseInsensitive)) {
            *shift |= ui::kCtrlMask;
            name = name.mid(5);
        } else if (name.startsWith(QLatin1String("Alt+"), Qt::CaseInsensitive)) {
            *shift |= ui::kAltMask;
            name = name.mid(4);
        } else {
            break;
        }
    }
    static const struct {
        const char* name;
        int code;
    } names[] = {{"Enter", ui::key::Return}, {"Return", ui::key::Return},
                 {"Esc", ui::key::Escape},   {"Escape", ui::key::Escape},
                 {"Tab", ui::key::Tab},      {"Space", ui::key::Space},
                 {"Left", ui::key::Left},    {"Right", ui::key::Right},
                 {"Up", ui::key::Up},        {"Down", ui::key::Down},
                 {"Home", ui::key::Home},    {"End", ui::key::End},
                 {"Insert", ui::key::Insert}, {"Delete", ui::key::Delete}};
    for (const auto& n : names) {
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            *code = n.code;
            return true;
        }
    }
    if (name.size() >= 2 && (name[0] == QLatin1Char('F') || name[0] == QLatin1Char('f'))) {
        bool ok = false;
        const int f = name.mid(1).toInt(&ok);
        if (ok && f >= 1 && f <= 12) {
            *code = ui::key::F1 + f - 1;
            return true;
        }
    }
    if (name.size() == 1 && name[0].isLetterOrNumber() && name[0].unicode() < 128) {
        *code = name[0].toUpper().unicode();
        return true;
    }
    return false;
}

void StartTestKeys(const QString& keyList) {
    static QStringList keys;
    keys = keyList.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (keys.isEmpty()) return;
    static bool sending = false;
    auto* timer = new QTimer(qApp);
    timer->setInterval(150);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        if (sending) return;
        if (keys.isEmpty()) {
            timer->stop();
            return;
        }
        ui::Host& h = ui::Host::Get();
        ui::Form* target = nullptr;
        if (!h.ModalForms().empty())
            target = h.ModalForms().back();
        else if (g_startupDone)
            target = h.ActiveForm() ? h.ActiveForm() : &KVR_CTR();
        if (!target) return;
        int code = 0, shift = 0;
        const QString token = keys.takeFirst();
        if (!ParseKey(token, &code, &shift)) {
            std::fprintf(stderr, "KVR_TEST_KEYS: unknown key %s\n", qPrintable(token));
            return;
        }
        sending = true;
        target->SendKey(code, shift);
        sending = false;
    });
    timer->start();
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
}

int RunKvrAd() {
    QString home = FindHomeDirectory(QLatin1String(KvrAdPattern), DefaultHomeDirs());
    if (!qEnvironmentVariableIsEmpty("KVR_TEST_AUTOQUIT")) {
        std::printf("home=%s\n", qPrintable(QDir::toNativeSeparators(home)));
        std::fflush(stdout);
    }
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
    StartTestKeys(qEnvironmentVariable("KVR_TEST_KEYS"));

    KvrCtr& bar = KVR_CTR();
    bar.Load();
    bar.KvrCtrLodForm();
    g_startupDone = true;
    return QApplication::exec();
}

}  // namespace kvr
