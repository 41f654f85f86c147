#include "ProgramState.h"

#include <algorithm>
#include <vector>

namespace kvr {

namespace {
struct Entry {
    int rank;
    std::function<void()> reset;
};
std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
}
}  // namespace

void AddStateReset(std::function<void()> reset, int rank) {
    std::vector<Entry>& e = entries();
    // Stable by rank: owners of one rank are reset in the order they registered.
    auto at = std::upper_bound(e.begin(), e.end(), rank,
                               [](int r, const Entry& x) { return r < x.rank; });
    e.insert(at, Entry{rank, std::move(reset)});
}

void ResetProgramState() {
    // An owner made on first use during a reset registers itself then, already at its start.
    const std::vector<Entry> now = entries();
    for (const Entry& e : now) e.reset();
}

}  // namespace kvr
