#pragma once
// Helpers of the tests that run the program's sequences in-process: a temporary home that the
// program finds, recorders of the message window and of the main bar's info panel, the end of
// the program as an exception, and a clock that moves on at every look.
#include "common/TestUtil.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/WorkWindows.h"
#include "platform/ui/Env.h"
#include "platform/ui/Form.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <utility>

namespace kvr::test {

// What the end handler throws instead of ending the test program.
struct ProgramEnded {
    int code;
};
// From now on EndProgram throws ProgramEnded (the reset before the next test takes it back).
inline void ThrowOnProgramEnd() {
    ui::SetEndHandler([](int code) { throw ProgramEnded{code}; });
}

// Time that passes by `step` seconds at every look at the clock: waits end and zooms are short.
// `onRead` runs first at every look (tests watch an animation frame by frame with it).
inline void SteppingClock(double step, std::function<void()> onRead = {}) {
    ui::SetClockSource([step, onRead = std::move(onRead), now = 0.0]() mutable {
        if (onRead) onRead();
        return now += step;
    });
}

// A temporary home directory holding the given (empty) files, the current directory while the
// object lives.
class ProgramHome {
public:
    explicit ProgramHome(const QStringList& files = {QStringLiteral("KVR_AD.EXE"),
                                                      QStringLiteral("KVR_INFO.ENG")})
        : before_(QDir::currentPath()) {
        for (const QString& f : files) writeBytes(dir_.filePath(f), QByteArray());
        QDir::setCurrent(dir_.path());
    }
    ~ProgramHome() { QDir::setCurrent(before_); }
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    // KVR.INI with the section [KVR] and these key lines (CR LF each).
    void WriteIni(const QByteArray& kvrKeys) const {
        writeBytes(file(QStringLiteral("KVR.INI")), "[KVR]\r\n" + kvrKeys + "\r\n");
    }

private:
    QString before_;
    QTemporaryDir dir_;
};

// Writes down what reaches the message and question windows and the bar's info panel: every
// message (TxtMsg, then emptied), every question (answered by `answer`, "-" when empty) and
// every text of the panel (also written on to `panel` when it is set, the bar's real writer).
struct Recorder {
    QStringList messages, questions, barTexts;
    std::function<QString()> answer;
    std::function<void(const QString&)> panel;

    Recorder() { Install(); }
    // Puts the recorders into the slots again (after start-up filled them with the windows).
    void Install() {
        KitSlots& kit = KitCalls();
        kit.showMessage = [this] {
            messages << TxtMsg;
            TxtMsg.clear();
        };
        kit.askQuestion = [this] {
            questions << TxtAsk;
            TxtAsk = answer ? answer() : QStringLiteral("-");
        };
        kit.writeBarInfo = [this](const QString& t) {
            barTexts << t;
            if (panel) panel(t);
        };
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
};

// Work window k as a plain form: showing it marks the window open, unloading it closed.
inline void RegisterPlainWorkWindow(int k, ui::Form* f) {
    WorkWindowSlots& s = KitCalls().work[size_t(k)];
    s.form = [f] { return f; };
    s.show = [f, k] {
        f->Show();
        MarkWorkWindow(k, true);
    };
    s.unload = [f, k] {
        MarkWorkWindow(k, false);
        f->Unload();
    };
}
// Work window k's slots empty again, as in a version without that window.
inline void WithdrawWorkWindow(int k) { KitCalls().work[size_t(k)] = KitSlots().work[size_t(k)]; }

}  // namespace kvr::test
