// The field-editor convention on a small test editor: frames, captions and the highlight mark
// read from the rendered window; focus moves and the validation of the field left; the key
// filters; field help tags; the save frame with its messages; the hot-spot keys.
#include "core/KitSlots.h"
#include "core/FieldEditor.h"
#include "core/Globals.h"
#include "core/KvrInf.h"
#include "core/Messages.h"
#include "common/UiTesting.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::uitest;
namespace key = kvr::ui::key;

namespace {

constexpr ui::Color Grey = 0x808080, White = 0xFFFFFF, Red = 0x0000FF;

struct TestEditor : FieldEditor {
    using FieldEditor::rules;
    int saves = 0;
    bool saveOk = true;
    int failAt = 0;
    int posL = 900, posT = 900;
    std::vector<FieldLayout> fields{
        {"Title", "Title of Test", "TXT_SRW", 1, 30, 600, 900, 4500, 240, false},
        {"Name", "Name of Person", "NAM_FNM", 0, 20, 1800, 1500, 3000, 240, true},
        {"Number", "Start Number", "NBR_3_0", 0, 3, 1800, 1950, 600, 240, true},
        {"Date", "Date of Contest", "DTM_NBR", 0, 10, 600, 2550, 1500, 240, false}};

    explicit TestEditor(KeyRule keys = KeyRule::Contest) {
        TagFrm = QStringLiteral("0199");
        rules.keys = keys;
        rules.posLeft = &posL;
        rules.posTop = &posT;
    }
    void OnLoad() override { LayEditor(6000, 3600, fields); }
    void FillFields() override { InpTxt[4].SetText(QStringLiteral("1.5.2024")); }
    QString IdleText() override { return QStringLiteral("Edit the test record ..."); }
    std::optional<HoverText> IconText(int n) override {
        if (n == 45) return HoverText{QStringLiteral("Save  [ Enter ]")};
        if (n == 48) return HoverText{QStringLiteral("Info  [ F1 ]")};
        return std::nullopt;
    }
    bool SaveWork(int& failField) override {
        ++saves;
        if (saveOk) return true;
        TxtMsg = QStringLiteral("- Update Failed -");
        if (failAt) failField = failAt;
        return false;
    }
    ui::Color Mark(const QImage& img, int i) {
        return ui::ColorAt(img, InpTxt[i].Left() - 60, InpTxt[i].Top() + 60);
    }
};

class Editors : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        LngKvr = QStringLiteral("ENG");
        ui::Host::Get().SetScreenSize(1024, 768);
        messages.clear();
        KitCalls().showMessage = [this] {
            messages.push_back(TxtMsg);
            shownAt.push_back(ed ? ed->CurInp : 0);
            TxtMsg.clear();
        };
        ed = std::make_unique<TestEditor>();
    }
    void open() {
        ed->Show();
        Settle();
    }
    // Types into field i after giving it the focus by a click.
    void typeInto(int i, const QString& text) {
        Click(ed->InpTxt[i].Widget(), 30, 60);
        Settle();
        Type(*ed, text);
    }
    // Closes the info window right after it has opened, noting the tag it was asked for.
    void closeInfoSoon() {
        QTimer::singleShot(0, [this] {
            tags.push_back(TagInf);
            infoIconTop = ed->icons.WrkCtrImg[48].Top();
            KVR_INF().SendKey(key::Escape, 0);
        });
    }
    std::unique_ptr<TestEditor> ed;
    std::vector<QString> messages, tags;
    std::vector<int> shownAt;  // the field holding the highlight when each message was shown
    int infoIconTop = 0;
};

TEST_F(Editors, FramesCaptionsAndHighlightStandAtTheirPlaces) {
    open();
    const QImage img = ed->Grab();
    // Field 1: frame L = left - 150, T = top - 30, R = left + width + 15, B = top + height + 15.
    const double L = 450, T = 870, R = 5115, B = 1155;
    EXPECT_EQ(ui::ColorAt(img, L, T), Grey);
    EXPECT_EQ(ui::ColorAt(img, L + 900, T), Grey);
    EXPECT_EQ(ui::ColorAt(img, L, T + 150), Grey);
    EXPECT_EQ(ui::ColorAt(img, L + 900, B), White);
    EXPECT_EQ(ui::ColorAt(img, R, T + 150), White);
    // Caption above at (L + 90, T - 225), caption left ending 60 twips before the frame.
    EXPECT_EQ(ed->CptImg[1].Left(), L + 90);
    EXPECT_EQ(ed->CptImg[1].Top(), T - 225);
    EXPECT_NEAR(ed->CptImg[2].Left() + ed->CptImg[2].Width(), 1800 - 150 - 60, 15);
    EXPECT_EQ(ed->CptImg[2].Top(), 1500 - 30 + 60);
    // Some black caption ink lies inside the caption's image.
    bool ink = false;
    for (double x = ed->CptImg[1].Left(); x < ed->CptImg[1].Left() + ed->CptImg[1].Width();
         x += 15)
        for (double y = T - 225; y < T - 60; y += 15) ink |= ui::ColorAt(img, x, y) == 0;
    EXPECT_TRUE(ink);
    // The first field holds the highlight: white mark and field, the others grey.
    EXPECT_EQ(ed->CurInp, 1);
    EXPECT_EQ(ed->Mark(img, 1), ColBckAct);
    EXPECT_EQ(ed->Mark(img, 2), ColBckPas);
    EXPECT_EQ(ed->InpTxt[1].BackColor(), ColBckAct);
    EXPECT_EQ(ed->InpTxt[2].BackColor(), ColBckPas);
    // Icons 45 and 48 in a strip ending 300 twips left of the close box frame.
    EXPECT_EQ(ed->icons.WrkCtrPct.Left() + ed->icons.WrkCtrPct.Width(),
              ed->WinCtrPct().Left() - 300);
    EXPECT_EQ(ed->icons.WrkCtrPct.Width(), ed->icons.WrkCtrImg[48].Left() + 450);
    EXPECT_EQ(ed->WinCtrPct().Left(), 6000 - 390);
}

TEST_F(Editors, LeavingAFieldValidatesItAndSwitchesItsHelp) {
    open();
    // Tab visits the fields in order; the highlight follows.
    Key(*ed, key::Tab);
    EXPECT_EQ(ed->CurInp, 2);
    Key(*ed, key::Tab);
    EXPECT_EQ(ed->CurInp, 3);
    EXPECT_EQ(ed->Mark(ed->Grab(), 3), ColBckAct);
    EXPECT_EQ(ed->Mark(ed->Grab(), 2), ColBckPas);
    // Leaving the empty first field left no mark.
    EXPECT_EQ(ed->ErrInp[1], 0);
    EXPECT_EQ(ed->InpTxt[1].ForeColor(), ColTxtPas);

    Type(*ed, "1x");
    Key(*ed, key::Tab);
    EXPECT_EQ(ed->CurInp, 4);
    EXPECT_EQ(ed->ErrInp[3], 1);
    EXPECT_EQ(ed->InpTxt[3].ForeColor(), Red);
    EXPECT_TRUE(TxtMsg.isEmpty());
    EXPECT_TRUE(messages.empty());
    // The caption of field 3 gives its error help while field 4 holds the highlight; the info
    // icon is lit while the info window is open.
    closeInfoSoon();
    Click(ed->CptImg[3].Widget(), 15, 15);
    Settle();
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0], QString("01990623"));
    EXPECT_EQ(infoIconTop, -300);
    EXPECT_EQ(ed->icons.WrkCtrImg[48].Top(), 0);

    // Corrected and left again: normalised, black, the plain help.
    Key(*ed, key::Tab, ui::kShiftMask);
    EXPECT_EQ(ed->CurInp, 3);
    ed->InpTxt[3].SetText(QString());
    Type(*ed, "7");
    Key(*ed, key::Tab);
    EXPECT_EQ(ed->InpTxt[3].Text(), QString("007"));
    EXPECT_EQ(ed->ErrInp[3], 0);
    EXPECT_EQ(ed->InpTxt[3].ForeColor(), ColTxtPas);
    closeInfoSoon();
    Click(ed->CptImg[3].Widget(), 15, 15);
    Settle();
    EXPECT_EQ(tags.back(), QString("01990603"));

    // F1 in a field asks for that field; each return to the editor validates the highlighted
    // field, which keeps the highlight.
    ed->InpTxt[4].SetText(QStringLiteral(" 2.3.2024 "));
    closeInfoSoon();
    Key(*ed, key::F1);
    Settle();
    EXPECT_EQ(tags.back(), QString("01990604"));
    EXPECT_EQ(ed->InpTxt[4].Text(), QString("2.3.2024"));
    EXPECT_EQ(ed->CurInp, 4);
    EXPECT_EQ(ed->InpTxt[4].BackColor(), ColBckAct);
    EXPECT_EQ(ed->InpTxt[4].ForeColor(), ColTxtAct);
}

TEST_F(Editors, KeyFiltersByEditorAndFormat) {
    struct Case {
        KeyRule rule;
        int field;
        char typed;
        int result;  // character typed; 0 swallowed
        bool beep;
        bool empties;
    };
    // Fields: 1 TXT, 2 NAM, 3 NBR, 4 DTM.
    const Case cases[] = {
        {KeyRule::Contest, 1, '\'', 146, false, false},
        {KeyRule::Contest, 1, 'a', 'a', false, false},
        {KeyRule::Contest, 2, '7', 0, true, false},
        {KeyRule::Contest, 2, '@', 0, true, false},
        {KeyRule::Contest, 2, '\'', '\'', false, false},
        {KeyRule::Contest, 3, 'x', 'x', false, false},
        {KeyRule::Contest, 4, ' ', 0, false, true},
        {KeyRule::Contest, 4, 'x', 'x', false, false},
        {KeyRule::Competitor, 3, 'x', 0, true, false},
        {KeyRule::Competitor, 3, '5', '5', false, false},
        {KeyRule::Competitor, 3, ' ', 0, false, true},
        {KeyRule::Competitor, 4, '.', '.', false, false},
        {KeyRule::Competitor, 4, '-', 0, true, false},
        {KeyRule::Competitor, 1, '\'', 146, false, false},
        {KeyRule::Station, 2, 'x', 'x', false, false},
        {KeyRule::Station, 2, ' ', ' ', false, false},
        {KeyRule::Station, 3, ',', ',', false, false},
        {KeyRule::Station, 3, 'x', 0, true, false},
        {KeyRule::Station, 1, ' ', 0, false, true},
        {KeyRule::Tolerances, 1, '5', '5', false, false},
        {KeyRule::Tolerances, 1, '.', 0, true, false},
        {KeyRule::Tolerances, 3, ' ', 0, false, true},
    };
    for (const Case& c : cases) {
        TestEditor e(c.rule);
        e.Load();
        e.InpTxt[c.field].SetText(QStringLiteral("abc"));
        const int beeps = ui::BeepCount();
        EXPECT_EQ(e.VerInpKey(c.field, c.typed), c.result) << int(c.rule) << " " << c.field;
        EXPECT_EQ(ui::BeepCount() - beeps, c.beep ? 1 : 0) << int(c.rule) << " " << c.field;
        EXPECT_EQ(e.InpTxt[c.field].Text().isEmpty(), c.empties) << int(c.rule) << " " << c.field;
        // Enter, line feed, Esc and 127 never reach a field; Backspace does.
        for (int k : {13, 10, 27, 127}) EXPECT_EQ(e.VerInpKey(c.field, k), 0);
        EXPECT_EQ(e.VerInpKey(c.field, 8), 8);
        e.Unload();
    }
    // Typed for real: the apostrophe arrives as the right single quotation mark, a digit in a
    // name field is refused.
    open();
    typeInto(1, "Tom's");
    EXPECT_EQ(ed->InpTxt[1].Text(), QString::fromUtf8("Tom\u2019s"));
    const int beeps = ui::BeepCount();
    typeInto(2, "Ann3");
    EXPECT_EQ(ed->InpTxt[2].Text(), QString("Ann"));
    EXPECT_EQ(ui::BeepCount() - beeps, 1);
    typeInto(4, " ");
    EXPECT_EQ(ed->InpTxt[4].Text(), QString());
}

TEST_F(Editors, SavingStopsAtTheFirstFailingField) {
    open();
    // The required title is empty (blanks count as empty).
    typeInto(1, "   ");
    typeInto(3, "5");
    Key(*ed, key::Return);
    Settle();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QString::fromUtf8("Field «Title of Test» can not be empty."));
    EXPECT_EQ(ed->CurInp, 1);
    EXPECT_TRUE(ed->InpTxt[1].HasFocus());
    EXPECT_TRUE(ed->Enabled());
    EXPECT_EQ(ed->icons.WrkCtrImg[45].Top(), 0);
    EXPECT_EQ(ed->saves, 0);

    // An invalid field: its message; the fields before it keep their normalised texts.
    ed->InpTxt[1].SetText(QStringLiteral("  Cup  "));
    ed->InpTxt[3].SetText(QStringLiteral("1234"));
    Key(*ed, key::Return);
    Settle();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], QString::fromUtf8("Overflow in Field «Start Number» -"));
    EXPECT_EQ(ed->InpTxt[1].Text(), QString("Cup"));
    EXPECT_EQ(ed->CurInp, 3);

    // German wording.
    LngKvr = QStringLiteral("GER");
    ed->InpTxt[1].SetText(QString());
    Key(*ed, key::Return);
    Settle();
    EXPECT_EQ(messages.back(),
              QString::fromUtf8("Das Feld «Title of Test» darf nicht leer sein."));
    ed->InpTxt[1].SetText(QStringLiteral("Cup"));
    ed->InpTxt[3].SetText(QStringLiteral("x"));
    Key(*ed, key::Return);
    Settle();
    EXPECT_EQ(messages.back(), QString::fromUtf8("Invalid Character im Feld «Start Number» -"));
    LngKvr = QStringLiteral("ENG");

    // The editor's own work fails: its message, back to the field it names.
    ed->InpTxt[3].SetText(QStringLiteral("5"));
    ed->saveOk = false;
    ed->failAt = 2;
    Key(*ed, key::Return);
    Settle();
    EXPECT_EQ(messages.back(), QString("- Update Failed -"));
    EXPECT_EQ(ed->saves, 1);
    EXPECT_EQ(ed->CurInp, 2);
    EXPECT_TRUE(ed->IsLoaded());

    // A text left in TxtMsg by someone else (a warning never shown) is no field's error.
    ed->saveOk = true;
    TxtMsg = QStringLiteral("left over");
    ed->Move(1200, 1500);
    Key(*ed, key::Return);
    Settle();
    EXPECT_EQ(ed->saves, 2);
    EXPECT_FALSE(ed->IsLoaded());
    EXPECT_EQ(ed->InpTxt[3].Text(), QString("005"));
    EXPECT_EQ(ed->posL, 1200);
    EXPECT_EQ(ed->posT, 1500);
}

// With the focus given before the message, the message still shows, and the field left is
// judged by its own value only.
TEST_F(Editors, FocusBeforeTheMessageKeepsTheMessageAndMarksOnlyTheFieldLeft) {
    struct Case {
        bool focusFirst;
        const char* typed;  // into field 3, which holds the highlight when Enter is pressed
        int errLeft;        // ErrInp(3) afterwards
    };
    const Case cases[] = {{true, "5", 0}, {true, "1x", 1}, {false, "5", 0}, {false, "1x", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.focusFirst << " " << c.typed);
        ed = std::make_unique<TestEditor>();
        ed->rules.focusBeforeMessage = c.focusFirst;
        messages.clear();
        shownAt.clear();
        open();
        // The required title stays empty.
        typeInto(3, c.typed);
        Key(*ed, key::Return);
        Settle();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], QString::fromUtf8("Field «Title of Test» can not be empty."));
        EXPECT_EQ(shownAt[0], c.focusFirst ? 1 : 3);
        EXPECT_TRUE(TxtMsg.isEmpty());
        // The failing field holds the highlight; the field left is red only when invalid.
        EXPECT_EQ(ed->CurInp, 1);
        EXPECT_TRUE(ed->InpTxt[1].HasFocus());
        const QImage img = ed->Grab();
        EXPECT_EQ(ed->Mark(img, 1), ColBckAct);
        EXPECT_EQ(ed->Mark(img, 3), ColBckPas);
        EXPECT_EQ(ed->ErrInp[1], 0);
        EXPECT_EQ(ed->InpTxt[1].ForeColor(), ColTxtAct);
        EXPECT_EQ(ed->ErrInp[3], c.errLeft);
        EXPECT_EQ(ed->InpTxt[3].ForeColor(), c.errLeft ? Red : ColTxtPas);
        EXPECT_EQ(ed->saves, 0);
        ed->Unload();
    }
}

TEST_F(Editors, EscapeClosesWithoutSavingAndKeepsNothing) {
    open();
    typeInto(1, "Cup");
    typeInto(3, "1x");
    typeInto(4, " 9.9.2024");
    ASSERT_EQ(ed->ErrInp[3], 1);
    ASSERT_EQ(ed->InpTxt[4].Text(), QString("9.9.2024"));
    Key(*ed, key::Escape);
    Settle();
    EXPECT_FALSE(ed->IsLoaded());
    EXPECT_EQ(ed->saves, 0);

    // Reopened: empty fields but for what the editor fills in, nothing red, the first field lit.
    open();
    EXPECT_EQ(ed->InpTxt[1].Text(), QString());
    EXPECT_EQ(ed->InpTxt[2].Text(), QString());
    EXPECT_EQ(ed->InpTxt[3].Text(), QString());
    EXPECT_EQ(ed->InpTxt[4].Text(), QString("1.5.2024"));
    for (int i = 1; i <= ed->NbrInp; ++i) {
        EXPECT_EQ(ed->ErrInp[size_t(i)], 0) << i;
        EXPECT_NE(ed->InpTxt[i].ForeColor(), Red) << i;
    }
    EXPECT_EQ(ed->CurInp, 1);
    EXPECT_EQ(ed->Mark(ed->Grab(), 1), ColBckAct);
}

TEST_F(Editors, HotSpotKeysWalkIconsAndCloseBox) {
    open();
    const int expected[] = {245, 248, 300, 245};
    for (int code : expected) {
        Key(*ed, key::Tab, ui::kCtrlMask);
        Settle();
        EXPECT_EQ(ed->IdxHov, code);
    }
    // The lit icon follows the hover code.
    EXPECT_EQ(ed->icons.WrkCtrImg[45].Top(), -300);
    EXPECT_EQ(ed->icons.WrkCtrImg[48].Top(), 0);
    // An activation resets the code while the pointer rests on icon 45: Ctrl+Tab still lands
    // there with its code.
    ed->SetInfText(0);
    Key(*ed, key::Tab, ui::kCtrlMask);
    Settle();
    EXPECT_EQ(ed->IdxHov, 245);
    // Ctrl+Enter with the pointer on the bare window shows the Ctrl+Tab hint.
    Move(ed->Widget(), 3000, 3300);
    EXPECT_EQ(ed->IdxHov, 0);
    EXPECT_EQ(ed->icons.WrkCtrImg[45].Top(), 0);
    Key(*ed, key::Return, ui::kCtrlMask);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith("MousePointer is not placed on a HotSpot."));
    EXPECT_TRUE(messages[0].endsWith("please press  [CTRL+TAB]."));
    // On the close box it closes the editor.
    Key(*ed, key::Tab, ui::kCtrlMask);
    Key(*ed, key::Tab, ui::kCtrlMask);
    Key(*ed, key::Tab, ui::kCtrlMask);
    Settle();
    EXPECT_EQ(ed->IdxHov, 300);
    Key(*ed, key::Return, ui::kCtrlMask);
    Settle();
    EXPECT_FALSE(ed->IsLoaded());
    EXPECT_EQ(ed->saves, 0);
}

}  // namespace
