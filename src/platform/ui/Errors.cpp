/*
 * Turns an exception that escaped a handler or a paint into one reported text, but rethrows the
 * end handler's exception noted by PassOnEnd. ReportEscaped needs a catch block around its call,
 * since it reads the current exception. The text goes to the reportError slot, or to the console
 * if that throws.
 */
#include "Guard_p.h"
#include "UiSlots.h"

#include "platform/base/ProgramState.h"

#include <QCoreApplication>
#include <QTimer>

#include <set>

namespace kvr::ui {

namespace {

struct ErrorState {
    std::exception_ptr end;               // the end handler's exception on its way up
    std::set<const void*> failedPainters;  // widgets whose last paint failed and was reported
};
ErrorState g;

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
        // An end raised during the report must travel on, not shrink to a warning.
        if (g.end && std::current_exception() == g.end) throw;
        // The report itself failed: the text still reaches the console.
        WarnOfError(text);
    }
}

const StateReset kReset{[] { g = ErrorState{}; }, -10};

}  // namespace

void WarnOfError(const QString& text) { qWarning("%s", qPrintable(text)); }

UiSlots& UiCalls() { return OwnedState<UiSlots>(); }

namespace detail {

void PassOnEnd(std::exception_ptr end) { g.end = std::move(end); }

void ReportEscaped(bool afterPaint, const void* painter) {
    const std::exception_ptr error = std::current_exception();
    if (g.end && error == g.end) throw;
    // A painter already in the set stays silent: three failed paints in a row give one report,
    // until PaintWentWell erases it.
    if (afterPaint && painter && !g.failedPainters.insert(painter).second) return;
    const QString text = TextOf(error);
    // The text is captured because the exception is no longer current when the timer fires.
    if (afterPaint && qApp)
        QTimer::singleShot(0, qApp, [text] { Guarded([&] { Report(text); }); });
    else
        Report(text);
}

void PaintWentWell(const void* painter) { g.failedPainters.erase(painter); }

}  // namespace detail

}  // namespace kvr::ui
