/*
 * Checks the window number before touching anything: outside 1 to 4 a query gives false or null
 * and a command does nothing.
 */
#include "WorkWindows.h"

#include "core/Globals.h"
#include "core/KitSlots.h"

namespace kvr {

namespace {
bool valid(int k) { return k >= 1 && k <= 4; }
// No range check here, so callers test valid(k) first.
WorkWindowSlots& slots(int k) { return KitCalls().work[size_t(k)]; }
}  // namespace

bool WorkWindowRegistered(int k) { return valid(k) && slots(k).show.Filled(); }

// mid() past the end of a short OpnWrk is empty, which counts as closed.
bool IsWorkWindowOpen(int k) { return valid(k) && OpnWrk.mid(k - 1, 1) == QLatin1String("*"); }

void MarkWorkWindow(int k, bool open) {
    if (!valid(k)) return;
    // Padding makes index k - 1 exist before it is written.
    if (OpnWrk.size() < 5) OpnWrk = OpnWrk.leftJustified(5, QLatin1Char(' '));
    OpnWrk[k - 1] = open ? QLatin1Char('*') : QLatin1Char(' ');
}

void WorkWindowClosed(int k) {
    if (valid(k)) KitCalls().workWindowClosed(k);
}

void ShowWorkWindow(int k) {
    if (valid(k)) slots(k).show();
}

void UnloadWorkWindow(int k) {
    if (!IsWorkWindowOpen(k)) return;
    slots(k).unload();
    // A window's unload blanks its position itself; never leave it marked open.
    MarkWorkWindow(k, false);
}

void RefreshWorkWindow(int k) {
    if (IsWorkWindowOpen(k)) slots(k).refresh();
}

ui::Form* WorkWindowForm(int k) { return valid(k) ? slots(k).form() : nullptr; }

}  // namespace kvr
