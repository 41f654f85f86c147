#pragma once
// The catch at the places where Qt calls into the layer (widget events, the input filter,
// timers, signals): no exception of a handler unwinds through Qt's event loop.
#include <exception>
#include <utility>

namespace kvr::ui::detail {

// Inside a catch block: the end of the program (a test's end handler throws) goes on up as it
// came; any other error is reported through UiCalls().reportError. An error of a paint is
// reported once the paint is over, as a message window cannot open in the middle of one, and
// only once for the widget `painter` until it paints without error again: the message window's
// closing repaints the widget, which would fail and report again without end.
void ReportEscaped(bool afterPaint = false, const void* painter = nullptr);
// The widget painted without error: its next failure is reported again.
void PaintWentWell(const void* painter);

// Runs what Qt called us for; what it lets escape is reported and goes no further.
template <class F>
void Guarded(F&& handler, bool paint = false, const void* painter = nullptr) {
    try {
        std::forward<F>(handler)();
        if (paint && painter) PaintWentWell(painter);
    } catch (...) {
        ReportEscaped(paint, painter);
    }
}

// EndProgram tells which exception is the end handler's, so that the catch lets it pass.
void PassOnEnd(std::exception_ptr end);

}  // namespace kvr::ui::detail
