// Cutting a table field at the next column: the longest beginning that fits, for rooms from
// none to more than the text needs.
#include "common/WindowTesting.h"
#include "core/FitText.h"

#include <gtest/gtest.h>

using namespace kvr;

namespace {

TEST(FitText, TheLongestBeginningThatFits) {
    wintest::FreshScreen();
    ui::Form f;
    f.SetFont(ui::Font{QStringLiteral("Arial"), 12, false});
    const QString name = QStringLiteral("Wolfgang Wwwwwwwwwwwwwwwwwwwwwww");
    for (int n = 0; n <= name.size(); ++n) {
        const double room = n == 0 ? 0 : f.TextWidth(name.left(n));
        SCOPED_TRACE(n);
        EXPECT_EQ(FitText(f, name, room), name.left(n));
        // Narrower than the n characters: fewer of them.
        if (n > 0) {
            EXPECT_LT(FitText(f, name, room - 1).size(), n);
        }
    }
    EXPECT_EQ(FitText(f, name, -100), QString());
    EXPECT_EQ(FitText(f, name, 1e9), name);
    EXPECT_EQ(FitText(f, QString(), 500), QString());
    // A text far longer than any column is measured only near the cut.
    const QString huge(1000000, QLatin1Char('x'));
    EXPECT_EQ(FitText(f, huge, f.TextWidth(QStringLiteral("xxxxx"))), QStringLiteral("xxxxx"));
}

}  // namespace
