// Input to forms: real key and mouse events arrive with key codes, shift mask and twip
// positions; key preview, typed and pasted characters and text limits; Tab between fields;
// focus and activation; modal forms block the others; input holds of long commands; Alt+F4 and
// the window system's close request.
#include "common/UiTesting.h"
#include "platform/base/ProgramState.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::ui;
using namespace kvr::uitest;

namespace {

std::string S(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string S(const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// A form that writes down its events.
struct Recorder : Form {
    std::vector<std::string> log;
    int consumeCode = -1;            // KeyDown sets this code to 0
    std::function<void(int&)> onPress;
    bool cancelUnload = false;
    void OnKeyDown(int& k, int s) override {
        log.push_back(S("down %d %d", k, s));
        if (k == consumeCode) k = 0;
    }
    void OnKeyUp(int& k, int s) override { log.push_back(S("up %d %d", k, s)); }
    void OnKeyPress(int& a) override {
        log.push_back(S("press %d", a));
        if (onPress) onPress(a);
    }
    void OnMouseDown(int b, int s, double x, double y) override {
        log.push_back(S("mdown %d %d %g %g", b, s, x, y));
    }
    void OnMouseMove(int b, int s, double x, double y) override {
        log.push_back(S("mmove %d %d %g %g", b, s, x, y));
    }
    void OnMouseUp(int b, int s, double x, double y) override {
        log.push_back(S("mup %d %d %g %g", b, s, x, y));
    }
    void OnClick() override { log.push_back("click"); }
    void OnDblClick() override { log.push_back("dblclick"); }
    void OnActivate() override { log.push_back("activate"); }
    void OnDeactivate() override { log.push_back("deactivate"); }
    void OnUnload(bool& cancel) override {
        log.push_back("unload");
        cancel = cancelUnload;
    }
    bool Has(const std::string& e) const {
        return std::find(log.begin(), log.end(), e) != log.end();
    }
};

void Wire(Control& c, const std::string& name, std::vector<std::string>& log) {
    c.onMouseDown = [&log, name](int b, int s, double x, double y) {
        log.push_back(S("%s mdown %d %d %g %g", name.c_str(), b, s, x, y));
    };
    c.onMouseMove = [&log, name](int b, int s, double x, double y) {
        log.push_back(S("%s mmove %d %d %g %g", name.c_str(), b, s, x, y));
    };
    c.onMouseUp = [&log, name](int b, int s, double x, double y) {
        log.push_back(S("%s mup %d %d %g %g", name.c_str(), b, s, x, y));
    };
    c.onClick = [&log, name] { log.push_back(name + " click"); };
    c.onDblClick = [&log, name] { log.push_back(name + " dblclick"); };
    c.onKeyDown = [&log, name](int& k, int s) { log.push_back(S("%s down %d %d", name.c_str(), k, s)); };
    c.onKeyPress = [&log, name](int& a) { log.push_back(S("%s press %d", name.c_str(), a)); };
    c.onGotFocus = [&log, name] { log.push_back(name + " got"); };
    c.onLostFocus = [&log, name] { log.push_back(name + " lost"); };
}

// Input posted to a widget, as it waits in the queue while a command runs.
void PostKey(QWidget* w, QEvent::Type type, Qt::Key k, const QString& text = {}) {
    QCoreApplication::postEvent(w, new QKeyEvent(type, k, Qt::NoModifier, text));
}
void PostKey(QWidget* w, Qt::Key k, const QString& text = {}) {
    PostKey(w, QEvent::KeyPress, k, text);
    PostKey(w, QEvent::KeyRelease, k, text);
}
void PostMouse(QWidget* w, QEvent::Type type, double x, double y, Qt::MouseButtons held) {
    const QPointF local = Px(x, y);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(
        w, new QMouseEvent(type, local, w->window()->mapFromGlobal(w->mapToGlobal(local)),
                           w->mapToGlobal(local), button, held, Qt::NoModifier));
}
void PostClick(QWidget* w, double x, double y) {
    PostMouse(w, QEvent::MouseButtonPress, x, y, Qt::LeftButton);
    PostMouse(w, QEvent::MouseButtonRelease, x, y, Qt::NoButton);
}

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        Host::Get().SetScreenSize(1024, 768);
    }
};

// Tests type keys by their codes: every code the key table knows comes back as itself.
TEST(KeyTable, EveryKeyCodeComesBackFromItsQtKey) {
    std::vector<int> codes = {8, 9, 12, 13, 16, 17, 18, 19, 27, 44, 45, 46};
    for (int c = 32; c <= 40; ++c) codes.push_back(c);
    for (int c = 48; c <= 57; ++c) codes.push_back(c);
    for (int c = 65; c <= 90; ++c) codes.push_back(c);
    for (int c = 96; c <= 123; ++c)
        if (c != key::Separator) codes.push_back(c);  // no key of today's keyboards
    for (int c = 186; c <= 191; ++c) codes.push_back(c);
    for (int code : codes)
        for (int shift = 0; shift < 8; ++shift) {
            const QtKeyStroke k = QtKeyFor(code, shift);
            EXPECT_EQ(VbKeyCode(k.key, k.modifiers), code) << "code " << code << " shift " << shift;
            EXPECT_EQ(ShiftMask(k.modifiers), shift) << "code " << code;
        }
}

TEST_F(Input, KeysArriveWithTheirCodesAndShiftMask) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int code, shift;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 65, 0},        {Qt::Key_Z, Qt::ShiftModifier, 90, 1},
        {Qt::Key_0, Qt::NoModifier, 48, 0},        {Qt::Key_9, Qt::NoModifier, 57, 0},
        {Qt::Key_F1, Qt::NoModifier, 112, 0},      {Qt::Key_F4, Qt::AltModifier, 115, 4},
        {Qt::Key_F12, Qt::NoModifier, 123, 0},     {Qt::Key_Left, Qt::NoModifier, 37, 0},
        {Qt::Key_Up, Qt::ControlModifier, 38, 2},  {Qt::Key_Right, Qt::NoModifier, 39, 0},
        {Qt::Key_Down, Qt::ShiftModifier, 40, 1},  {Qt::Key_Return, Qt::NoModifier, 13, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 13, 0}, {Qt::Key_Escape, Qt::NoModifier, 27, 0},
        {Qt::Key_Tab, Qt::ControlModifier, 9, 2},  {Qt::Key_Home, Qt::NoModifier, 36, 0},
        {Qt::Key_End, Qt::NoModifier, 35, 0},      {Qt::Key_PageUp, Qt::NoModifier, 33, 0},
        {Qt::Key_PageDown, Qt::NoModifier, 34, 0}, {Qt::Key_Insert, Qt::NoModifier, 45, 0},
        {Qt::Key_Delete, Qt::NoModifier, 46, 0},   {Qt::Key_Backspace, Qt::NoModifier, 8, 0},
        {Qt::Key_Space, Qt::NoModifier, 32, 0},
        // The numeric keypad with NumLock on, and with it off (navigation codes, 5 = Clear).
        {Qt::Key_0, Qt::KeypadModifier, 96, 0},    {Qt::Key_5, Qt::KeypadModifier, 101, 0},
        {Qt::Key_9, Qt::KeypadModifier, 105, 0},   {Qt::Key_Asterisk, Qt::KeypadModifier, 106, 0},
        {Qt::Key_Plus, Qt::KeypadModifier, 107, 0}, {Qt::Key_Minus, Qt::KeypadModifier, 109, 0},
        {Qt::Key_Period, Qt::KeypadModifier, 110, 0}, {Qt::Key_Slash, Qt::KeypadModifier, 111, 0},
        {Qt::Key_Home, Qt::KeypadModifier, 36, 0}, {Qt::Key_Clear, Qt::KeypadModifier, 12, 0},
        {Qt::Key_Left, Qt::KeypadModifier, 37, 0},
        // Main block "+" and "-" (also with Alt, as the list windows use them).
        {Qt::Key_Plus, Qt::NoModifier, 187, 0},    {Qt::Key_Minus, Qt::AltModifier, 189, 4},
        {Qt::Key_Equal, Qt::NoModifier, 187, 0},
        // The modifier keys themselves carry their own bit.
        {Qt::Key_Shift, Qt::NoModifier, 16, 1},    {Qt::Key_Control, Qt::NoModifier, 17, 2},
        {Qt::Key_Alt, Qt::NoModifier, 18, 4},      {Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier, 37, 6},
    };
    Recorder f;
    f.Move(0, 0, 3000, 3000);
    f.consumeCode = key::F4;  // keep the form for the cases after Alt+F4
    f.Show();
    for (const Case& c : cases) {
        f.log.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods);
        QApplication::sendEvent(f.Widget(), &press);
        ASSERT_FALSE(f.log.empty());
        EXPECT_EQ(f.log.front(), S("down %d %d", c.code, c.shift)) << "Qt key " << c.key;
        QKeyEvent release(QEvent::KeyRelease, c.key, c.mods);
        QApplication::sendEvent(f.Widget(), &release);
    }
    // Releasing a modifier key: its bit is gone.
    f.log.clear();
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(f.Widget(), &shiftUp);
    EXPECT_EQ(f.log, std::vector<std::string>{"up 16 0"});
}

// The digit row typed with Shift on a German keyboard, as the window system sends it: the
// layout's Qt key and text, the physical key's scan code (XKB: 1 is 10 ... 0 is 19). The key
// codes are the digits, the typed characters stay the layout's.
TEST_F(Input, ShiftedDigitKeysOfAnotherLayoutArriveAsTheirDigits) {
    struct GermanKey {
        Qt::Key key;
        quint32 scanCode;
        const char* text;
        int code;
    };
    const GermanKey keys[] = {
        {Qt::Key_Equal, 19, "=", '0'},     {Qt::Key_Dollar, 13, "$", '4'},
        {Qt::Key_QuoteDbl, 11, "\"", '2'}, {Qt::Key_Ampersand, 15, "&", '6'},
        {Qt::Key_ParenRight, 18, ")", '9'}, {Qt::Key_Exclam, 10, "!", '1'},
    };
    Recorder f;
    f.Move(0, 0, 3000, 3000);
    f.Show();
    for (const GermanKey& k : keys) {
        f.log.clear();
        const QString text = QString::fromUtf8(k.text);
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::ShiftModifier, k.scanCode, k.key, 1, text);
        QApplication::sendEvent(f.Widget(), &press);
        QKeyEvent release(QEvent::KeyRelease, k.key, Qt::ShiftModifier, k.scanCode, k.key, 1, text);
        QApplication::sendEvent(f.Widget(), &release);
        EXPECT_EQ(f.log, (std::vector<std::string>{S("down %d 1", k.code),
                                                    S("press %d", text[0].unicode()),
                                                    S("up %d 1", k.code)}))
            << k.text;
    }

    // Shift+0, 4, 2 as a start-number buffer reads them: 042.
    QString digits;
    f.log.clear();
    for (const GermanKey& k : {keys[0], keys[1], keys[2]}) {
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::ShiftModifier, k.scanCode, k.key, 1,
                        QString::fromUtf8(k.text));
        QApplication::sendEvent(f.Widget(), &press);
    }
    for (const std::string& e : f.log) {
        int code = 0, shift = 0;
        if (std::sscanf(e.c_str(), "down %d %d", &code, &shift) == 2 && shift == kShiftMask &&
            code >= key::D0 && code <= key::D0 + 9)
            digits += QChar(code);
    }
    EXPECT_EQ(digits, QStringLiteral("042"));

    // Keys beside the digit row and the keypad keep their codes by the Qt key.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        quint32 scanCode;
        int code;
    } others[] = {
        {Qt::Key_ssharp, Qt::NoModifier, 20, key::BracketLeft},
        {Qt::Key_Question, Qt::ShiftModifier, 20, key::Slash},
        {Qt::Key_7, Qt::KeypadModifier, 79, key::Numpad0 + 7},
        {Qt::Key_Q, Qt::NoModifier, 24, 'Q'},
    };
    for (const auto& o : others) {
        f.log.clear();
        QKeyEvent press(QEvent::KeyPress, o.key, o.mods, o.scanCode, o.key, 0);
        QApplication::sendEvent(f.Widget(), &press);
        ASSERT_FALSE(f.log.empty());
        EXPECT_EQ(f.log.front(), S("down %d %d", o.code, ShiftMask(o.mods))) << o.key;
    }
}

TEST_F(Input, KeyDownKeyPressKeyUpInOrderAndAutoRepeatReleasesFiltered) {
    Recorder f;
    f.Move(0, 0, 3000, 3000);
    f.Show();
    f.log.clear();
    QTest::keyClick(f.Widget(), Qt::Key_A);
    EXPECT_EQ(f.log, (std::vector<std::string>{"down 65 0", "press 97", "up 65 0"}));
    f.log.clear();
    // A held key: repeated presses arrive, the repeated releases do not.
    QKeyEvent p1(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), false);
    QKeyEvent r1(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true);
    QKeyEvent p2(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
    QKeyEvent r2(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), false);
    for (QKeyEvent* e : {&p1, &r1, &p2, &r2}) QApplication::sendEvent(f.Widget(), e);
    EXPECT_EQ(f.log, (std::vector<std::string>{"down 37 0", "down 37 0", "up 37 0"}));
}

TEST_F(Input, KeyPreviewSeesKeysFirstAndTheHandlersMayChangeOrSwallowThem) {
    Recorder f;
    f.Move(0, 0, 6000, 3000);
    TextBox box(f);
    box.Move(300, 300, 3000, 300);
    Wire(box, "box", f.log);
    f.SetKeyPreview(true);
    f.Show();
    ASSERT_TRUE(box.SetFocus());
    f.log.clear();
    QTest::keyClick(box.Widget(), Qt::Key_X);
    EXPECT_EQ(f.log, (std::vector<std::string>{"down 88 0", "box down 88 0", "press 120",
                                               "box press 120", "up 88 0"}));
    EXPECT_EQ(box.Text(), "x");
    // A key code set to 0 by the form does not reach the box; its character still does.
    f.consumeCode = 89;
    f.log.clear();
    QTest::keyClick(box.Widget(), Qt::Key_Y);
    EXPECT_FALSE(std::count(f.log.begin(), f.log.end(), "box down 89 0"));
    EXPECT_EQ(box.Text(), "xy");
    // The form turns "a" into "b"; the box swallows "1".
    f.onPress = [](int& a) {
        if (a == 'a') a = 'b';
    };
    box.onKeyPress = [](int& a) {
        if (a == '1') a = 0;
    };
    QTest::keyClicks(box.Widget(), QStringLiteral("a1c"));
    EXPECT_EQ(box.Text(), "xybc");
    // A character changed to a Windows-1252 code types that character (146: the typed
    // apostrophe).
    box.onKeyPress = [](int& a) {
        if (a == '\'') a = 146;
    };
    QTest::keyClick(box.Widget(), Qt::Key_Apostrophe, Qt::NoModifier);
    EXPECT_EQ(box.Text(), QStringLiteral("xybc\u2019"));
}

TEST_F(Input, MaxLengthLimitsTypingButNotTheProgramsText) {
    Form f;
    TextBox box(f);
    box.Move(0, 0, 3000, 300);
    box.SetMaxLength(3);
    f.Show();
    box.SetFocus();
    QTest::keyClicks(box.Widget(), QStringLiteral("abcde"));
    EXPECT_EQ(box.Text(), "abc");
    box.SetText(QStringLiteral("123456"));
    EXPECT_EQ(box.Text(), "123456");
    EXPECT_EQ(box.SelStart(), 0);
    box.SetSelStart(6);
    QTest::keyClick(box.Widget(), Qt::Key_7);
    EXPECT_EQ(box.Text(), "123456");
    // A selection is replaced within the limit; Backspace, Delete and arrows edit.
    box.SetText(QStringLiteral("abc"));
    box.SetSelStart(1);
    box.SetSelLength(2);
    EXPECT_EQ(box.SelText(), "bc");
    QTest::keyClick(box.Widget(), Qt::Key_Z);
    EXPECT_EQ(box.Text(), "az");
    QTest::keyClick(box.Widget(), Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), "a");
    QTest::keyClick(box.Widget(), Qt::Key_Home);
    QTest::keyClick(box.Widget(), Qt::Key_Delete);
    EXPECT_EQ(box.Text(), "");
}

// A paste is typing: each character of the clipboard's first line goes through the KeyPress
// handlers (here the form's preview turns "b" into "B" and the box swallows "c"), control
// characters are dropped, and MaxLength holds.
TEST_F(Input, APasteTypesEachCharacterThroughTheKeyPressHandlers) {
    struct Case {
        QString clipboard;
        int maxLength;
        QString text;
        std::vector<int> seen;  // what the box's handler saw after Ctrl+V itself (22)
    };
    const Case cases[] = {
        {QStringLiteral("ab\tc\x01" "d\x7f\r\nsecond line"), 0, "aBd", {97, 66, 99, 100}},
        {QStringLiteral("abdefg"), 4, "aBde", {97, 66, 100, 101, 102, 103}},
        // Windows-1252 characters arrive by their codes.
        {QStringLiteral("\u20ac\u00e9"), 0, QStringLiteral("\u20ac\u00e9"), {128, 233}},
    };
    for (const Case& c : cases) {
        Recorder f;
        f.Move(0, 0, 6000, 3000);
        TextBox box(f);
        box.Move(300, 300, 3000, 300);
        box.SetMaxLength(c.maxLength);
        f.SetKeyPreview(true);
        f.onPress = [](int& a) {
            if (a == 'b') a = 'B';
        };
        std::vector<int> seen;
        box.onKeyPress = [&](int& a) {
            seen.push_back(a);
            if (a == 'c') a = 0;
        };
        int changes = 0;
        box.onChange = [&] { ++changes; };
        f.Show();
        ASSERT_TRUE(box.SetFocus());
        QApplication::clipboard()->setText(c.clipboard);
        Key(f, key::A + 'V' - 'A', kCtrlMask);
        EXPECT_EQ(box.Text(), c.text) << qPrintable(c.clipboard);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), 22);
        EXPECT_EQ(std::vector<int>(seen.begin() + 1, seen.end()), c.seen)
            << qPrintable(c.clipboard);
        EXPECT_EQ(changes, 1) << "the paste is one change";
    }
}

TEST_F(Input, TabMovesBetweenFieldsAndIsAKeyWhereThereIsOnlyOne) {
    Recorder f;
    f.Move(0, 0, 6000, 3000);
    TextBox a(f), b(f), c(f);
    a.Move(0, 0, 1500, 300);
    b.Move(0, 450, 1500, 300);
    c.Move(0, 900, 1500, 300);
    Wire(a, "a", f.log);
    Wire(b, "b", f.log);
    Wire(c, "c", f.log);
    c.SetTabStop(false);
    f.SetKeyPreview(true);
    f.Show();
    EXPECT_EQ(f.ActiveControl(), &a);  // the first field takes the focus
    f.log.clear();
    Key(f, key::Tab);
    // The press moves the focus; only its release is a key event (of the new field).
    EXPECT_EQ(f.log, (std::vector<std::string>{"a lost", "b got", "up 9 0"}));
    Key(f, key::Tab);
    EXPECT_EQ(f.ActiveControl(), &a);
    Key(f, key::Tab, kShiftMask);
    EXPECT_EQ(f.ActiveControl(), &b);
    // With one field Tab is an ordinary key.
    Recorder g;
    TextBox only(g);
    only.Move(0, 0, 1500, 300);
    g.SetKeyPreview(true);
    g.Show();
    g.log.clear();
    Key(g, key::Tab);
    EXPECT_TRUE(g.Has("down 9 0"));
    EXPECT_TRUE(g.Has("press 9"));
}

TEST_F(Input, MouseEventsCarryButtonShiftAndTwipPositions) {
    Recorder f;
    f.Move(0, 0, 6000, 4500);
    PictureBox pic(f);
    pic.Move(1500, 1500, 3000, 1500);
    Image img(f);
    img.Move(300, 3000, 600, 600);
    Wire(pic, "pic", f.log);
    Wire(img, "img", f.log);
    f.Show();
    EXPECT_TRUE(f.Has("pic got"));  // the picture box is the form's first field
    f.log.clear();
    Press(pic.Widget(), 150, 75, kLeftButton, kShiftMask);
    Move(pic.Widget(), 300, 90, kLeftButton);
    Release(pic.Widget(), 300, 90, kLeftButton);
    EXPECT_EQ(f.log, (std::vector<std::string>{"pic mdown 1 1 150 75",
                                               "pic mmove 1 0 300 90", "pic mup 1 0 300 90",
                                               "pic click"}));
    f.log.clear();
    Click(img.Widget(), 15, 30, kRightButton, kCtrlMask);
    EXPECT_EQ(f.log, (std::vector<std::string>{"img mdown 2 2 15 30", "img mup 2 2 15 30",
                                               "img click"}));
    f.log.clear();
    Click(f.Widget(), 4500, 3750);
    EXPECT_EQ(f.log, (std::vector<std::string>{"mdown 1 0 4500 3750", "mup 1 0 4500 3750",
                                               "click"}));
    f.log.clear();
    DoubleClick(pic.Widget(), 600, 600);
    EXPECT_TRUE(std::count(f.log.begin(), f.log.end(), "pic dblclick") == 1);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "pic click"), 1);  // not for the 2nd press
    // A border puts the drawing area one pixel inside.
    pic.SetBorderStyle(BorderStyle::FixedSingle);
    f.log.clear();
    Press(pic.Widget(), 150, 150);
    EXPECT_EQ(f.log.back(), "pic mdown 1 0 135 135");
    Release(pic.Widget(), 150, 150);
}

TEST_F(Input, ADisabledControlsMouseGoesToItsContainer) {
    Recorder f;
    f.Move(0, 0, 6000, 4500);
    PictureBox pic(f);
    pic.Move(1500, 1500, 3000, 1500);
    Wire(pic, "pic", f.log);
    pic.SetEnabled(false);
    f.Show();
    f.log.clear();
    Click(pic.Widget(), 150, 75);
    EXPECT_EQ(f.log, (std::vector<std::string>{"mdown 1 0 1650 1575", "mup 1 0 1650 1575",
                                               "click"}));
    // A disabled form takes no input at all.
    f.SetEnabled(false);
    f.log.clear();
    Click(f.Widget(), 150, 75);
    QTest::keyClick(f.Widget(), Qt::Key_A);
    EXPECT_TRUE(f.log.empty());
}

TEST_F(Input, ActivationFollowsShowClickAndHide) {
    Recorder a, b;
    a.Move(0, 0, 3000, 3000);
    b.Move(4500, 0, 3000, 3000);
    a.Show();
    b.Show();
    EXPECT_EQ(a.log, (std::vector<std::string>{"activate", "deactivate"}));
    EXPECT_EQ(b.log, (std::vector<std::string>{"activate"}));
    EXPECT_TRUE(b.IsActive());
    Click(a.Widget(), 150, 150);
    EXPECT_TRUE(a.IsActive());
    EXPECT_EQ(b.log.back(), "deactivate");
    a.Hide();
    EXPECT_TRUE(b.IsActive());
    b.ZOrder(1);
    EXPECT_EQ(Host::Get().Forms().front(), &b);
    // A disabled form, like the backdrop, shows without taking the activation.
    Recorder backdrop;
    backdrop.SetEnabled(false);
    backdrop.Show();
    EXPECT_TRUE(b.IsActive());
    EXPECT_FALSE(backdrop.Has("activate"));
}

// A form activated by a click on its visible part, or by SetFocus, comes to the front.
TEST_F(Input, AClickOrSetFocusBringsACoveredFormToTheFront) {
    constexpr Color kRed = Rgb(255, 0, 0), kBlue = Rgb(0, 0, 255);
    Recorder a, b;
    a.Move(0, 0, 3000, 3000);
    b.Move(1500, 1500, 3000, 3000);  // overlaps a's lower right quarter
    a.SetBackColor(kRed);
    b.SetBackColor(kBlue);
    a.Show();
    b.Show();
    auto overlap = [] {
        Settle();
        return PixelAt(Host::Get().Grab(), 2250, 2250);
    };
    ASSERT_EQ(overlap(), kBlue);
    Click(a.Widget(), 300, 300);
    EXPECT_TRUE(a.IsActive());
    EXPECT_EQ(overlap(), kRed);
    EXPECT_EQ(Host::Get().Forms().back(), &a);
    EXPECT_TRUE(b.SetFocus());
    EXPECT_TRUE(b.IsActive());
    EXPECT_EQ(overlap(), kBlue);
    Click(b.Widget(), 300, 300);  // a click on the front form changes nothing
    EXPECT_EQ(overlap(), kBlue);
    EXPECT_TRUE(a.SetFocus());
    EXPECT_EQ(overlap(), kRed);
    EXPECT_EQ(Host::Get().Forms().back(), &a);
}

TEST_F(Input, AModalFormBlocksTheOthersAndReturnsWhenItUnloads) {
    Recorder main, modal;
    main.Move(0, 0, 4500, 3000);
    modal.Move(1500, 1500, 3000, 1500);
    main.Show();
    bool returned = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(modal.IsShownModal());
        EXPECT_TRUE(modal.IsActive());
        main.log.clear();
        Click(main.Widget(), 150, 150);
        QTest::keyClick(main.Widget(), Qt::Key_A);
        EXPECT_TRUE(main.log.empty()) << main.log.front();
        EXPECT_FALSE(main.SetFocus());
        Click(modal.Widget(), 150, 150);
        EXPECT_TRUE(modal.Has("mdown 1 0 150 150"));
        // A form shown non-modal meanwhile stays behind the modal one.
        main.Show();
        EXPECT_EQ(Host::Get().Forms().back(), &modal);
        EXPECT_FALSE(returned);
        modal.Unload();
    });
    modal.ShowModal();
    returned = true;
    EXPECT_FALSE(modal.IsLoaded());
    EXPECT_TRUE(main.IsActive());
    main.log.clear();
    Click(main.Widget(), 150, 150);
    EXPECT_TRUE(main.Has("mdown 1 0 150 150"));
}

// Keys that reach the screen itself (no field has the focus) belong to the active form, and a
// pointer move over the bare screen is the layer's pointer position; a modal form blocks both.
TEST_F(Input, KeysAndMovesOnTheScreenItselfGoToTheActiveFormAndThePointer) {
    Recorder f, modal;
    f.Move(0, 0, 3000, 3000);
    f.Show();
    QWidget* screen = Host::Get().Widget();
    auto moveOnScreen = [&](int x, int y) {
        const QPointF at(x, y);
        QMouseEvent e(QEvent::MouseMove, at, at, screen->mapToGlobal(at), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(screen, &e);
    };
    f.log.clear();
    QTest::keyClick(screen, Qt::Key_B);
    EXPECT_EQ(f.log, (std::vector<std::string>{"down 66 0", "press 98", "up 66 0"}));
    moveOnScreen(500, 400);
    EXPECT_EQ(GetCursorPos(), QPoint(500, 400));
    QTimer::singleShot(0, [&] {
        f.log.clear();
        QTest::keyClick(screen, Qt::Key_B);
        moveOnScreen(600, 450);
        modal.Unload();
    });
    modal.ShowModal();
    EXPECT_FALSE(f.Has("down 66 0"));
    EXPECT_EQ(GetCursorPos(), QPoint(500, 400));
}

// ---- input holds ----------------------------------------------------------------------------

// While a held command lets events run, keys, clicks and moves to the forms already shown are
// dropped (and not replayed afterwards); timers and paint go on.
TEST_F(Input, AHeldCommandDropsInputToTheShownFormsWhileTimersAndPaintGoOn) {
    Recorder a;
    a.Move(0, 0, 4500, 3000);
    PictureBox pic(a);
    pic.Move(300, 300, 1500, 1500);
    Wire(pic, "pic", a.log);
    a.SetKeyPreview(true);
    Timer tick(a);
    int ticks = 0, paints = 0;
    tick.onTimer = [&] { ++ticks; };
    pic.onPaint = [&] { ++paints; };
    a.Show();
    Settle();
    auto userInput = [&] {
        PostKey(KeyTarget(a), Qt::Key_A, QStringLiteral("a"));
        PostClick(pic.Widget(), 150, 150);
        PostMouse(pic.Widget(), QEvent::MouseMove, 600, 600, Qt::NoButton);
    };
    a.log.clear();
    RunHoldingInput([&] {
        userInput();
        tick.SetInterval(1);
        paints = 0;
        pic.Widget()->update();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0 && paints > 0; }));
        DoEvents();
        tick.SetInterval(0);
    });
    Settle();
    EXPECT_TRUE(a.log.empty()) << a.log.front();
    userInput();
    Settle();
    EXPECT_TRUE(a.Has("down 65 0"));
    EXPECT_TRUE(a.Has("pic click"));
    EXPECT_TRUE(a.Has("pic mmove 0 0 600 600"));
}

// A form that comes into view after the hold began (a message window of the command) takes
// input as usual, shown modally or not; the forms shown before stay held.
TEST_F(Input, FormsShownDuringAHoldTakeInputModalOrNot) {
    Recorder a, b, modal;
    a.Move(0, 0, 3000, 3000);
    b.Move(3000, 0, 3000, 3000);
    modal.Move(6000, 0, 3000, 3000);
    a.Show();
    Settle();
    RunHoldingInput([&] {
        b.Show();
        PostClick(a.Widget(), 150, 150);
        PostClick(b.Widget(), 150, 150);
        Settle();
        QTimer::singleShot(0, [&] {
            PostClick(a.Widget(), 150, 150);
            PostClick(modal.Widget(), 150, 150);
            PostKey(modal.Widget(), Qt::Key_M, QStringLiteral("m"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return modal.Has("up 77 0"); }));
            modal.Unload();
        });
        modal.ShowModal();
    });
    EXPECT_TRUE(b.Has("click"));
    EXPECT_TRUE(modal.Has("click"));
    EXPECT_TRUE(modal.Has("press 109"));
    EXPECT_FALSE(a.Has("mdown 1 0 150 150"));
}

// A key or button pressed during the hold stays away until its release: no key-up, mouse-up,
// drag or click reaches the form after the hold; the next press is the form's again.
TEST_F(Input, TheRestOfAKeyOrButtonPressedDuringAHoldIsDroppedToo) {
    Recorder a;
    a.Move(0, 0, 4500, 3000);
    PictureBox pic(a);
    pic.Move(300, 300, 1500, 1500);
    Wire(pic, "pic", a.log);
    a.SetKeyPreview(true);
    a.Show();
    Settle();
    a.log.clear();
    {
        const InputHold hold;
        PostMouse(pic.Widget(), QEvent::MouseButtonPress, 150, 150, Qt::LeftButton);
        PostKey(KeyTarget(a), QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"));
        Settle();
    }
    PostMouse(pic.Widget(), QEvent::MouseMove, 300, 300, Qt::LeftButton);
    PostMouse(pic.Widget(), QEvent::MouseButtonRelease, 300, 300, Qt::NoButton);
    PostKey(KeyTarget(a), QEvent::KeyRelease, Qt::Key_A, QStringLiteral("a"));
    Settle();
    EXPECT_TRUE(a.log.empty()) << a.log.front();
    PostClick(pic.Widget(), 150, 150);
    PostKey(KeyTarget(a), Qt::Key_A, QStringLiteral("a"));
    Settle();
    EXPECT_TRUE(a.Has("pic mup 1 0 150 150"));
    EXPECT_TRUE(a.Has("pic click"));
    EXPECT_TRUE(a.Has("up 65 0"));
}

// The release of the button whose press started a held command is the end of that click,
// not new input: it comes once the command is over, at the place it was released.
TEST_F(Input, TheReleaseOfTheClickThatStartedAHeldCommandComesAfterIt) {
    Recorder a;
    a.Move(0, 0, 4500, 3000);
    PictureBox pic(a);
    pic.Move(300, 300, 1500, 1500);
    Wire(pic, "pic", a.log);
    pic.onMouseDown = [&](int b, int, double x, double y) {
        a.log.push_back(S("pic mdown %d %g %g", b, x, y));
        RunHoldingInput([&] {
            PostMouse(pic.Widget(), QEvent::MouseButtonRelease, 600, 150, Qt::NoButton);
            DoEvents();
            a.log.push_back("command done");
        });
    };
    a.Show();
    Settle();
    a.log.clear();
    PostMouse(pic.Widget(), QEvent::MouseButtonPress, 150, 150, Qt::LeftButton);
    Settle();
    const std::vector<std::string> want{"pic mdown 1 150 150", "command done",
                                        "pic mup 1 0 600 150"};
    ASSERT_GE(a.log.size(), want.size()) << (a.log.empty() ? "" : a.log.back());
    EXPECT_EQ(std::vector<std::string>(a.log.begin(), a.log.begin() + 3), want);
}

// Holds nest: each holds the forms shown before it began. The layer's own pointer moves reach
// a held form, the user's do not.
TEST_F(Input, HoldsNestAndTheLayersOwnPointerMovesStillArrive) {
    Recorder a, b, c;
    a.Move(0, 0, 3000, 3000);
    b.Move(3000, 0, 3000, 3000);
    c.Move(6000, 0, 3000, 3000);
    a.Show();
    Settle();
    auto clicked = [](Recorder& r) {
        const bool got = r.Has("mdown 1 0 150 150");
        r.log.clear();
        return got;
    };
    {
        const InputHold outer;
        b.Show();
        {
            const InputHold inner;
            c.Show();
            for (Recorder* r : {&a, &b, &c}) PostClick(r->Widget(), 150, 150);
            Settle();
            EXPECT_FALSE(clicked(a));
            EXPECT_FALSE(clicked(b));
            EXPECT_TRUE(clicked(c));
        }
        for (Recorder* r : {&a, &b}) PostClick(r->Widget(), 150, 150);
        Settle();
        EXPECT_FALSE(clicked(a));
        EXPECT_TRUE(clicked(b));
        // A move of the layer carries the keyboard's shift state of the moment: any will do.
        auto movedTo = [&](const std::string& at) {
            return std::any_of(a.log.begin(), a.log.end(), [&](const std::string& l) {
                return l.rfind("mmove 0 ", 0) == 0 && l.ends_with(at);
            });
        };
        SetCursorPos(20, 20);
        Settle();
        EXPECT_TRUE(movedTo(" 300 300"));
        PostMouse(a.Widget(), QEvent::MouseMove, 900, 900, Qt::NoButton);
        Settle();
        EXPECT_FALSE(movedTo(" 900 900"));
    }
    PostClick(a.Widget(), 150, 150);
    Settle();
    EXPECT_TRUE(clicked(a));
}

TEST_F(Input, AltF4UnloadsTheFormUnlessAHandlerTakesIt) {
    Recorder f;
    f.Move(0, 0, 3000, 3000);
    f.Show();
    f.consumeCode = key::F4;
    Key(f, key::F4, kAltMask);
    EXPECT_TRUE(f.IsLoaded());
    f.consumeCode = -1;
    Key(f, key::F4, kAltMask);
    EXPECT_TRUE(f.Has("unload"));
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(Input, TheWindowSystemsCloseRequestReachesTheActiveFormAsAltF4) {
    Recorder a, b;
    a.Move(0, 0, 3000, 3000);
    b.Move(3000, 0, 3000, 3000);
    a.Show();
    b.Show();
    b.cancelUnload = true;
    QCloseEvent close;
    QApplication::sendEvent(Host::Get().Widget(), &close);
    EXPECT_FALSE(close.isAccepted());  // the screen itself does not close
    EXPECT_TRUE(b.Has("down 115 4"));
    EXPECT_TRUE(b.Has("unload"));
    EXPECT_FALSE(a.Has("unload"));
    EXPECT_TRUE(b.IsLoaded());  // its unload was cancelled
}

TEST_F(Input, MinimisingTheScreenAndRestoringItRunsTheFormsActivation) {
    Recorder f;
    f.Move(0, 0, 3000, 3000);
    f.Show();
    f.log.clear();
    f.SetWindowState(WindowState::Minimized);
    EXPECT_TRUE(Host::Get().IsMinimized());
    EXPECT_EQ(f.GetWindowState(), WindowState::Minimized);
    QWidget* screen = Host::Get().Widget();
    screen->setWindowState(screen->windowState() & ~Qt::WindowMinimized);
    EXPECT_TRUE(f.Has("activate"));
    EXPECT_EQ(f.GetWindowState(), WindowState::Minimized);  // until the form says Normal
    f.SetWindowState(WindowState::Normal);
    EXPECT_FALSE(Host::Get().IsMinimized());
}

}  // namespace
