// Slots and the one reset: an empty slot runs its stand-in, a filled one its function; owners
// reset in rank order, one made during a reset included; a slot struct comes back with its
// stand-ins after the reset.
#include "platform/base/ProgramState.h"
#include "platform/base/Slot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace kvr;

namespace {

// Checks Slot calls on local objects, then drives ResetProgramState over state held by OwnedState
// and callbacks added with AddStateReset. The callbacks outlast the test that adds them, so
// function-static flags add them only once per process, even when tests repeat.
TEST(Slots, AnEmptySlotRunsItsStandInAndAFilledOneItsFunction) {
    Slot<int(int)> plain;
    EXPECT_FALSE(plain.Filled());
    EXPECT_EQ(plain(5), 0) << "no stand-in: a default value";
    Slot<int(int)> doubled{[](int x) { return 2 * x; }};
    EXPECT_EQ(doubled(5), 10);
    doubled = [](int x) { return x + 1; };
    EXPECT_TRUE(doubled.Filled());
    EXPECT_EQ(doubled(5), 6);
    doubled.Empty();
    EXPECT_EQ(doubled(5), 10) << "emptied, the stand-in answers again";
    Slot<void(std::string&)> say{[](std::string& s) { s = "not available"; }};
    std::string out;
    say(out);
    EXPECT_EQ(out, "not available");
}

struct Calls {
    Slot<int()> answer{[] { return -1; }};
    int count = 3;
};

TEST(ProgramStateReset, OwnersResetInRankOrderAndSlotStructsComeBackWithTheirStandIns) {
    // Static because the callbacks, which capture nothing, still write to it after this test body
    // has ended.
    static std::vector<std::string> order;
    static bool registered = false;
    if (!registered) {
        registered = true;
        // Added out of rank order (5, -10, 0), so call order cannot pass for rank order.
        AddStateReset([] { order.push_back("late"); }, 5);
        AddStateReset([] { order.push_back("screen"); }, -10);
        AddStateReset([] { order.push_back("values"); }, 0);
    }
    Calls& c = OwnedState<Calls>();
    c.answer = [] { return 42; };
    c.count = 7;
    // Drops names left by earlier resets; the size check below counts one reset.
    order.clear();
    ResetProgramState();
    const auto at = [&](const char* name) {
        return std::find(order.begin(), order.end(), name) - order.begin();
    };
    ASSERT_EQ(order.size(), 3u);
    EXPECT_LT(at("screen"), at("values"));
    EXPECT_LT(at("values"), at("late"));
    // The reference taken before the reset is still used, so the struct must be restored in place.
    EXPECT_FALSE(c.answer.Filled());
    EXPECT_EQ(c.answer(), -1);
    EXPECT_EQ(c.count, 3);
}

struct MadeDuringReset {
    int value = 1;
};

TEST(ProgramStateReset, AnOwnerMadeDuringAResetStartsAtItsStartAndIsResetNextTime) {
    static bool registered = false;
    static MadeDuringReset* made = nullptr;
    if (!registered) {
        registered = true;
        AddStateReset([] { made = &OwnedState<MadeDuringReset>(); }, 0);
    }
    ResetProgramState();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->value, 1);
    // Differs from the initial 1, so the second reset has something to undo.
    made->value = 9;
    ResetProgramState();
    EXPECT_EQ(made->value, 1);
}

}  // namespace
