/*
 * Drives the program from environment variables: it types keys, saves a screenshot and closes a
 * form with Alt+F4. StartTestHooks only sets up timers that belong to qApp, so the application
 * object must exist and nothing happens before its event loop runs. Keys and auto-quit run on
 * separate timers, and the quit does not wait for keys still to be typed.
 */
#include "TestHooks.h"

#include "Form.h"
#include "Guard_p.h"
#include "Host.h"
#include "Keys.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace kvr::ui {

namespace {

void ScreenshotAndQuit(const QString& shot, bool quit) {
    Host& h = Host::Get();
    if (!shot.isEmpty()) {
        QDir().mkpath(QFileInfo(shot).absolutePath());
        h.Grab().save(shot);
    }
    if (quit) {
        // The key goes to the innermost modal form, else the active form, else the last one in the
        // list of loaded forms.
        Form* target = h.ModalForms().empty() ? h.ActiveForm() : h.ModalForms().back();
        if (!target) {
            const auto loaded = h.Forms();
            if (!loaded.empty()) target = loaded.back();
        }
        if (target) target->SendKey(key::F4, kAltMask);
    }
}

// Waits for the first form, then takes the screenshot and types the auto-quit.
void StartScreenshotAndQuit() {
    const QString shot = qEnvironmentVariable("KVR_TEST_SCREENSHOT");
    bool quit = false;
    // quit becomes true only if the value is a whole number: "0" quits without delay, while "abc"
    // does not quit. A screenshot without auto-quit is taken after 500 ms.
    const int ms = qEnvironmentVariable("KVR_TEST_AUTOQUIT").toInt(&quit);
    if (shot.isEmpty() && !quit) return;
    auto* watch = new QTimer(qApp);
    watch->setInterval(10);
    QObject::connect(watch, &QTimer::timeout, [watch, shot, quit, ms] {
        if (!Host::Get().AnyFormShown()) return;
        // Stopping here makes sure the single shot is set up just once.
        watch->stop();
        watch->deleteLater();
        // The hooks type Alt+F4 into the program's own handlers.
        QTimer::singleShot(quit ? std::max(0, ms) : 500,
                           [shot, quit] { detail::Guarded([&] { ScreenshotAndQuit(shot, quit); }); });
    });
    watch->start();
}

void StartKeys(const QString& keyList, const TestHookTarget& target) {
    const QStringList keys = keyList.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (keys.isEmpty()) return;
    auto* timer = new QTimer(qApp);
    timer->setInterval(150);
    QObject::connect(timer, &QTimer::timeout, [timer, keys, target, next = 0, sending = false]() mutable {
        if (sending) return;
        if (next >= keys.size()) {
            timer->stop();
            return;
        }
        Host& h = Host::Get();
        Form* to = nullptr;
        // A modal form gets the key without asking target.ready; otherwise an empty ready counts
        // as ready. While there is no form, next stays put and the same key is tried again at the
        // next tick.
        if (!h.ModalForms().empty())
            to = h.ModalForms().back();
        else if (!target.ready || target.ready())
            to = h.ActiveForm() ? h.ActiveForm() : (target.mainForm ? target.mainForm() : nullptr);
        if (!to) return;
        const QString token = keys[next++];
        int code = 0, shift = 0;
        // An unknown key is reported and skipped, as next has already moved on.
        if (!ParseTestKey(token, &code, &shift)) {
            std::fprintf(stderr, "KVR_TEST_KEYS: unknown key %s\n", qPrintable(token));
            return;
        }
        // A key may open a modal window: the timer goes on inside its loop, but waits.
        sending = true;
        detail::Guarded([&] { to->SendKey(code, shift); });
        sending = false;
    });
    timer->start();
}

}  // namespace

// Prefixes may come in any order and case: "ctrl+Shift+F5" sets both masks and gives key::F1 + 4.
// On failure code is left unwritten, but shift may already hold masks.
bool ParseTestKey(const QString& token, int* code, int* shift) {
    *shift = 0;
    QString name = token;
    for (;;) {
        if (name.startsWith(QLatin1String("Shift+"), Qt::CaseInsensitive)) {
            *shift |= kShiftMask;
            name = name.mid(6);
        } else if (name.startsWith(QLatin1String("Ctrl+"), Qt::CaseInsensitive)) {
            *shift |= kCtrlMask;
            name = name.mid(5);
        } else if (name.startsWith(QLatin1String("Alt+"), Qt::CaseInsensitive)) {
            *shift |= kAltMask;
            name = name.mid(4);
        } else {
            break;
        }
    }
    static const struct {
        const char* name;
        int code;
    } names[] = {{"Enter", key::Return}, {"Return", key::Return},   {"Esc", key::Escape},
                 {"Escape", key::Escape}, {"Tab", key::Tab},         {"Space", key::Space},
                 {"Left", key::Left},     {"Right", key::Right},     {"Up", key::Up},
                 {"Down", key::Down},     {"Home", key::Home},       {"End", key::End},
                 {"Insert", key::Insert}, {"Delete", key::Delete}};
    for (const auto& n : names) {
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            *code = n.code;
            return true;
        }
    }
    // A lone "F" is too short for this and is taken as a letter below; "F13" matches nothing and
    // fails.
    if (name.size() >= 2 && (name[0] == QLatin1Char('F') || name[0] == QLatin1Char('f'))) {
        bool ok = false;
        const int f = name.mid(1).toInt(&ok);
        if (ok && f >= 1 && f <= 12) {
            *code = key::F1 + f - 1;
            return true;
        }
    }
    // "a" and "A" both give the code of A, and neither sets the Shift mask.
    if (name.size() == 1 && name[0].isLetterOrNumber() && name[0].unicode() < 128) {
        *code = name[0].toUpper().unicode();
        return true;
    }
    return false;
}

void StartTestHooks(const QString& home, TestHookTarget target) {
    if (!qEnvironmentVariableIsEmpty("KVR_TEST_AUTOQUIT")) {
        std::printf("home=%s\n", qPrintable(QDir::toNativeSeparators(home)));
        // Output to a pipe is buffered, so without the flush a reader might get the line only at
        // exit.
        std::fflush(stdout);
    }
    StartScreenshotAndQuit();
    StartKeys(qEnvironmentVariable("KVR_TEST_KEYS"), target);
}

}  // namespace kvr::ui
