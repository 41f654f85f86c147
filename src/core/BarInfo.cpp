/*
 * Keeps the installed writer in a function-local static, so it exists whenever either function is
 * first called.
 */
#include "BarInfo.h"

namespace kvr {
namespace {
std::function<void(const QString&)>& writer() {
    static std::function<void(const QString&)> w;
    return w;
}
}  // namespace

void WriteBarInfo(const QString& text) {
    if (writer()) writer()(text);
}

void SetBarInfoWriter(std::function<void(const QString&)> w) { writer() = std::move(w); }

}  // namespace kvr
