#pragma once
// A call to code that stands on a higher floor or is built later. Each floor keeps its slots in
// one struct; the program's start-up fills them and the one reset (ResetProgramState) empties
// them. An empty slot runs its stand-in: by default it does nothing and returns a default value;
// a command that a later part of the program brings says that it is missing (see the kit's
// NotAvailable).
#include <functional>
#include <type_traits>
#include <utility>

namespace kvr {

template <class Sig>
class Slot;

template <class R, class... A>
class Slot<R(A...)> {
public:
    using Function = std::function<R(A...)>;

    Slot() = default;
    // A slot whose empty state runs this stand-in.
    explicit Slot(Function standIn) : standIn_(std::move(standIn)) {}

    // Fills the slot (an empty function empties it).
    Slot& operator=(Function f) {
        fill_ = std::move(f);
        return *this;
    }
    void Empty() { fill_ = nullptr; }
    bool Filled() const { return bool(fill_); }

    R operator()(A... a) const {
        if (fill_) return fill_(std::forward<A>(a)...);
        if (standIn_) return standIn_(std::forward<A>(a)...);
        if constexpr (!std::is_void_v<R>) return R{};
    }

private:
    Function fill_;
    Function standIn_;
};

}  // namespace kvr
