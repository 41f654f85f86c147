#include "WorkWindows.h"

#include "core/Globals.h"

#include <array>

namespace kvr {

namespace {
std::array<WorkWindowEntry, 5>& table() {
    static std::array<WorkWindowEntry, 5> t;
    return t;
}
bool valid(int k) { return k >= 1 && k <= 4; }
}  // namespace

void RegisterWorkWindow(int k, WorkWindowEntry entry) {
    if (valid(k)) table()[size_t(k)] = std::move(entry);
}

bool WorkWindowRegistered(int k) { return valid(k) && bool(table()[size_t(k)].show); }

bool IsWorkWindowOpen(int k) {
    return valid(k) && OpnWrk.mid(k - 1, 1) == QLatin1String("*");
}

void ShowWorkWindow(int k) {
    if (WorkWindowRegistered(k)) table()[size_t(k)].show();
}

bool UnloadRegisteredWorkWindow(int k) {
    if (!valid(k) || !table()[size_t(k)].unload) return false;
    table()[size_t(k)].unload();
    return true;
}

void RefreshWorkWindow(int k) {
    if (valid(k) && IsWorkWindowOpen(k) && table()[size_t(k)].refresh) table()[size_t(k)].refresh();
}

ui::Form* WorkWindowForm(int k) {
    if (!valid(k) || !table()[size_t(k)].form) return nullptr;
    return table()[size_t(k)].form();
}

}  // namespace kvr
