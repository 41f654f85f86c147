// The focus of a form loaded again: what a window's opening gives the focus to has it, whatever
// Qt kept from the form's last showing.
#include "common/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kvr;
using namespace kvr::ui;

namespace {

struct TwoFields : Form {
    PictureBox list{*this};
    TextBox field{*this};
    TwoFields() {
        Move(600, 600, 6000, 3000);
        list.Move(300, 300, 3000, 1200);
        field.Move(300, 1800, 3000, 300);
    }
};

TEST(Focus, AControlFocusedAgainAfterItsFormWasUnloadedAndShownHasTheFocus) {
    Host::Get().SetScreenSize(1024, 768);
    TwoFields f;
    std::vector<std::string> log;
    f.list.onGotFocus = [&] { log.push_back("list got"); };
    f.list.onLostFocus = [&] { log.push_back("list lost"); };
    // Twice: with the list focused when the form goes, and with the field.
    for (Control* last : {static_cast<Control*>(&f.list), static_cast<Control*>(&f.field)}) {
        SCOPED_TRACE(last == &f.list ? "list focused at unload" : "field focused at unload");
        f.Show();
        uitest::Settle();
        ASSERT_TRUE(last->SetFocus());
        uitest::Settle();
        f.Unload();
        uitest::Settle();
        log.clear();

        f.Show();
        uitest::Settle();
        ASSERT_TRUE(f.list.SetFocus());
        uitest::Settle();
        EXPECT_TRUE(f.list.HasFocus());
        EXPECT_EQ(f.ActiveControl(), &f.list);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "list got");
        f.Unload();
        uitest::Settle();
    }
}

}  // namespace
