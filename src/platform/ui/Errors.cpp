#include "Guard_p.h"
#include "UiSlots.h"

#include "platform/base/ProgramState.h"

#include <QCoreApplication>
#include <QTimer>

namespace kvr::ui {

namespace {

std::exception_ptr g_end;  // the end handler's exception on its way up

QString TextOf(const std::exception_ptr& error) {
    try {
        const QString own = UiCalls().errorText(error);
        if (!own.isEmpty()) return own;
    } catch (...) {
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}

void Report(const QString& text) {
    try {
        UiCalls().reportError(text);
    } catch (...) {
        if (g_end && std::current_exception() == g_end) throw;
        // The report itself failed: the text still reaches the console.
        WarnOfError(text);
    }
}

const StateReset kReset{[] { g_end = nullptr; }, -10};

}  // namespace

void WarnOfError(const QString& text) { qWarning("%s", qPrintable(text)); }

UiSlots& UiCalls() { return OwnedState<UiSlots>(); }

namespace detail {

void PassOnEnd(std::exception_ptr end) { g_end = std::move(end); }

void ReportEscaped(bool afterPaint) {
    const std::exception_ptr error = std::current_exception();
    if (g_end && error == g_end) throw;
    const QString text = TextOf(error);
    if (afterPaint && qApp)
        QTimer::singleShot(0, qApp, [text] { Guarded([&] { Report(text); }); });
    else
        Report(text);
}

}  // namespace detail

}  // namespace kvr::ui
