// The keyboard hints of Ctrl+Enter in both languages, and the help item tags of fields and
// list columns.
#include "core/Globals.h"
#include "core/HelpKeys.h"
#include "core/HoverCodes.h"

#include <gtest/gtest.h>

using namespace kvr;

namespace {

// Covers three rules: codes 101 and 102 share the hint for the header, an unknown language such as
// "XYZ" gets the English text, and codes without a hint leave TxtMsg alone.
TEST(HelpKeys, MouseHintsByHoverCodeAndLanguage) {
    const struct {
        const char* lng;
        int code;
        const char* hint;  // empty: TxtMsg stays as it was
    } cases[] = {
        {"ENG", 0,
         "MousePointer is not placed on a HotSpot. If You want to set the MousePointer by "
         "Keyboard, please press  [CTRL+TAB]."},
        {"ENG", 101,
         "MousePointer is placed on the header of the Window. If You want to move Window by "
         "Keyboard, please press  [ALT+Left/Right/Up/Down]."},
        {"ENG", 102,
         "MousePointer is placed on the header of the Window. If You want to move Window by "
         "Keyboard, please press  [ALT+Left/Right/Up/Down]."},
        {"GER", 0,
         "Der MausZeiger steht auf keinem aktivierbaren Symbol des Formulars. Wenn Sie "
         "SchaltSymbole mit der Tastatur ansteuern möchten, benutzen Sie STRG+TAB."},
        {"GER", 102,
         "Der MausZeiger steht auf dem FormularTitel. Wenn Sie mit der Tastatur navigieren "
         "möchten, benutzen Sie ALT zusammen mit den CursorTasten."},
        {"XYZ", 0,
         "MousePointer is not placed on a HotSpot. If You want to set the MousePointer by "
         "Keyboard, please press  [CTRL+TAB]."},
        {"ENG", 300, ""},
        {"GER", 501, ""},
    };
    for (const auto& c : cases) {
        LngKvr = c.lng;
        // A marker text makes "left as it was" visible: had the hint function cleared TxtMsg for
        // codes 300 or 501, an empty start value would not show it.
        TxtMsg = QStringLiteral("before");
        SetMouHint(c.code);
        EXPECT_EQ(TxtMsg, *c.hint ? QString::fromUtf8(c.hint) : QString("before"))
            << c.lng << " " << c.code;
    }
    TxtMsg.clear();
}

// In these cases a field tag is 600 plus the field number, plus 20 when the second argument is 1,
// so field 10 gives 600 + 20 + 10 = 630. A column tag is 510 plus the column number. Both are
// written with four digits.
TEST(HelpKeys, ItemTagsOfFieldsAndColumns) {
    EXPECT_EQ(FieldItemTag(3, 0), QString("0603"));
    EXPECT_EQ(FieldItemTag(3, 1), QString("0623"));
    EXPECT_EQ(FieldItemTag(10, 1), QString("0630"));
    EXPECT_EQ(ColumnItemTag(1), QString("0511"));
    EXPECT_EQ(ColumnItemTag(10), QString("0520"));
}

}  // namespace
