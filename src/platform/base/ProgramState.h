#pragma once
// The one reset of program state. Every owner of state that outlives a call (the shared values
// of a floor, its slots, the screen) registers how it returns to its start; ResetProgramState
// runs them all; the test main runs it before every test.
#include <functional>

namespace kvr {

// Registers an owner's reset; owners with a lower rank are reset first (the screen before the
// values computed from its size).
void AddStateReset(std::function<void()> reset, int rank = 0);

// Puts every registered owner back to its start.
void ResetProgramState();

// Registers at static initialisation: `const StateReset kReset{[] { ... }};` beside the state.
struct StateReset {
    explicit StateReset(std::function<void()> reset, int rank = 0) {
        AddStateReset(std::move(reset), rank);
    }
};

// One owner's state: one struct with its start values, reset as a whole. The owner's public
// names are references into it.
template <class T>
T& OwnedState() {
    static T state;
    static const StateReset reset{[] { state = T{}; }};
    return state;
}

}  // namespace kvr
