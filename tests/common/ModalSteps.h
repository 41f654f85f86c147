#pragma once
// Helpers of the tests that drive several windows of the program together: the modal windows
// answered step by step as they come up, and the printouts of a test in a PDF file of its own.
#include "common/UiTesting.h"
#include "core/KvrAsk.h"
#include "core/KvrStp.h"
#include "platform/ui/Host.h"
#include "platform/ui/Keys.h"

#include <QTimer>
#include <QtGlobal>

#include <deque>
#include <functional>

namespace kvr::test {

// The modal windows as they come up on top, each answered by the next step meant for it, once
// it is still on top when the step begins. A message no step is waiting for is counted and
// closed; steps left over when the test looks mean a window that never came. Each step runs
// from a timer of its own, so that the watch goes on while a step waits in a window it opened.
// A guard unloads the modal windows when nothing happened for twenty seconds, so that a failing
// test cannot hang.
class Modals {
public:
    using Act = std::function<void(ui::Form&)>;

    Modals() {
        watch_.setInterval(5);
        QObject::connect(&watch_, &QTimer::timeout, [this] { Look(); });
        watch_.start();
        guard_.setSingleShot(true);
        guard_.setInterval(20000);
        QObject::connect(&guard_, &QTimer::timeout, [this] {
            stuck = true;
            const auto modal = ui::Host::Get().ModalForms();
            for (auto it = modal.rbegin(); it != modal.rend(); ++it) (*it)->Unload();
        });
        guard_.start();
    }
    ~Modals() {
        watch_.stop();
        guard_.stop();
    }

    Modals& Then(ui::Form& f, Act act) {
        steps_.push_back({&f, std::move(act)});
        return *this;
    }
    // Closes the message window that comes next by Enter.
    Modals& Acknowledge() {
        return Then(KVR_STP(), [](ui::Form& f) { uitest::Key(f, ui::key::Return); });
    }
    // Answers the question window: "+" by the left button, else Esc.
    Modals& Answer(bool yes) {
        return Then(KVR_ASK(), [yes](ui::Form& f) {
            if (yes) uitest::Key(f, ui::key::Left);
            uitest::Key(f, yes ? ui::key::Return : ui::key::Escape);
        });
    }

    bool Done() const { return steps_.empty() && !starting_ && !stuck; }
    bool stuck = false;
    // Messages closed without a step of their own (their texts are the recorder's).
    int closed = 0;

private:
    void Look() {
        const auto& modal = ui::Host::Get().ModalForms();
        if (modal.empty() || starting_) return;
        ui::Form* top = modal.back();
        if (!steps_.empty() && steps_.front().form == top) {
            Act act = std::move(steps_.front().act);
            steps_.pop_front();
            starting_ = true;
            guard_.start();
            QTimer::singleShot(0, [this, top, act] {
                starting_ = false;
                uitest::Settle();
                // A window that came up meanwhile (a warning at a first paint) goes first.
                const auto& now = ui::Host::Get().ModalForms();
                if (now.empty() || now.back() != top) {
                    steps_.push_front({top, act});
                    return;
                }
                act(*top);
            });
            return;
        }
        if (top == &KVR_STP()) {
            ++closed;
            guard_.start();
            uitest::Key(*top, ui::key::Escape);
        }
    }

    struct Step {
        ui::Form* form;
        Act act;
    };
    std::deque<Step> steps_;
    bool starting_ = false;
    QTimer watch_, guard_;
};

// The printouts of a test go to a PDF file of its own.
struct PrintTo {
    explicit PrintTo(const QString& file) { qputenv("KVR_PRINT_PDF", file.toLocal8Bit()); }
    ~PrintTo() { qunsetenv("KVR_PRINT_PDF"); }
};

}  // namespace kvr::test
