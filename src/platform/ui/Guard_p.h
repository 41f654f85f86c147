#pragma once
// The catch at the places where Qt calls into the layer (widget events, the input filter,
// timers, signals): no exception of a handler unwinds through Qt's event loop.
#include <exception>
#include <utility>

namespace kvr::ui::detail {

// Inside a catch block: the end of the program (a test's end handler throws) goes on up as it
// came; any other error is reported through UiCalls().reportError. An error of a paint is
// reported once the paint is over, as a message window cannot open in the middle of one.
void ReportEscaped(bool afterPaint = false);

// Runs what Qt called us for; what it lets escape is reported and goes no further.
template <class F>
void Guarded(F&& handler, bool paint = false) {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        ReportEscaped(paint);
    }
}

// EndProgram tells which exception is the end handler's, so that the catch lets it pass.
void PassOnEnd(std::exception_ptr end);

}  // namespace kvr::ui::detail
