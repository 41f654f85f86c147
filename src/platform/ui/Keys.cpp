/*
 * Translates between Qt's keys and modifiers and the numeric key codes and shift masks of this
 * layer. VbKeyCode and ShiftMask turn what Qt reports into a code and a mask, and QtKeyFor builds
 * a Qt key and modifiers from such a pair. The two directions are not exact inverses: several Qt
 * keys share one code, and QtKeyFor picks a single key for it. Nothing here keeps state, so the
 * result depends on the arguments alone.
 */
#include "Keys.h"

#include <QGuiApplication>

namespace kvr::ui {

namespace {

// Answers only for keys whose code differs on the keypad or is fixed there; 0 sends the caller on
// to its general table. With NumLock on, Key_7 gives Numpad0 + 7; with it off the same key arrives
// as Key_Home, gives 0 here and becomes key::Home in VbKeyCode.
int KeypadCode(int k) {
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return key::Numpad0 + (k - Qt::Key_0);
    switch (k) {
    case Qt::Key_Asterisk: return key::Multiply;
    case Qt::Key_Plus: return key::Add;
    case Qt::Key_Minus: return key::Subtract;
    case Qt::Key_Period:
    // Which of the two characters the keypad's decimal key types depends on the layout, so both
    // give the one code.
    case Qt::Key_Comma: return key::Decimal;
    case Qt::Key_Slash: return key::Divide;
    case Qt::Key_Enter:
    case Qt::Key_Return: return key::Return;
    // NumLock off: the keypad keys are the navigation keys, 5 is Clear.
    case Qt::Key_Clear: return key::Clear;
    default: return 0;
    }
}

// The digit of a main-block digit key by its place on the keyboard, -1 for any other key or no
// scan code: what a shifted digit key types depends on the layout (German Shift+0 is "=",
// Shift+6 "&"), its place does not.
int MainBlockDigit(quint32 scanCode) {
#ifdef Q_OS_WIN
    constexpr quint32 one = 2;  // set-1 scan codes: 1..9 are 2..10, 0 is 11
#else
    constexpr quint32 one = 10;  // XKB key codes (evdev + 8) of xcb, Wayland and the rest
#endif
    // With one = 10, code 10 is digit 1, 15 is digit 6 and 19 is digit 0, which stands after 9 on
    // the keyboard. A missing scan code of 0 lies below the range and gives -1.
    if (scanCode < one || scanCode > one + 9) return -1;
    return scanCode == one + 9 ? 0 : int(scanCode - one) + 1;
}

}  // namespace

// The order of the tests matters: keypad, then the place of a digit key, then the Qt key. German
// Shift+6 arrives as Key_Ampersand with scan code 15 on xcb: its place gives digit 6, whereas the
// table below, made for the US layout, would say 7.
int VbKeyCode(int k, Qt::KeyboardModifiers mods, quint32 nativeScanCode) {
    if (mods & Qt::KeypadModifier) {
        // A 0 falls through to the tests below, which is how keypad arrows and Home get their
        // codes. The scan code is not consulted for keypad keys.
        if (const int c = KeypadCode(k)) return c;
    } else if (const int d = MainBlockDigit(nativeScanCode); d >= 0) {
        return key::D0 + d;
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;  // same numbers
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
    // Both ranges run without gaps, so the offset carries over: F4 is key::F1 + 3.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return key::F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return key::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; the code stays that of Tab and the Shift shows
    // only in the mask.
    case Qt::Key_Backtab: return key::Tab;
    case Qt::Key_Clear: return key::Clear;
    case Qt::Key_Return:
    case Qt::Key_Enter: return key::Return;
    case Qt::Key_Shift: return key::Shift;
    case Qt::Key_Control: return key::Control;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return key::Alt;
    case Qt::Key_Pause: return key::Pause;
    case Qt::Key_CapsLock: return key::CapsLock;
    case Qt::Key_Escape: return key::Escape;
    case Qt::Key_Space: return key::Space;
    case Qt::Key_PageUp: return key::PageUp;
    case Qt::Key_PageDown: return key::PageDown;
    case Qt::Key_End: return key::End;
    case Qt::Key_Home: return key::Home;
    case Qt::Key_Left: return key::Left;
    case Qt::Key_Up: return key::Up;
    case Qt::Key_Right: return key::Right;
    case Qt::Key_Down: return key::Down;
    case Qt::Key_Print: return key::Print;
    case Qt::Key_Insert: return key::Insert;
    case Qt::Key_Delete: return key::Delete;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return key::NumLock;
    case Qt::Key_ScrollLock: return key::ScrollLock;
    // Without a scan code, shifted digits of the US layout are their digit keys.
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_section: return '3';
    // Punctuation by meaning ("+" is 187 and "-" 189 on every layout).
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
    // The umlauts and the sharp s lie outside the A to Z test above and would give 0 if they were
    // not listed with the punctuation codes.
    case Qt::Key_Udiaeresis: return key::Semicolon;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    // Not the keypad's asterisk, which KeypadCode has already answered, nor US Shift+8 with a scan
    // code, which is digit 8 by its place. What is left is, for example, the German plus key with
    // Shift.
    case Qt::Key_Asterisk: return key::Plus;
    case Qt::Key_Comma: return key::Comma;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return key::Minus;
    case Qt::Key_Period: return key::Period;
    case Qt::Key_Slash:
    case Qt::Key_Question:
    case Qt::Key_NumberSign: return key::Slash;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
    case Qt::Key_Odiaeresis: return key::Grave;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
    case Qt::Key_ssharp: return key::BracketLeft;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
    case Qt::Key_AsciiCircum: return key::Backslash;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return key::BracketRight;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
    case Qt::Key_Adiaeresis: return key::Quote;
    case Qt::Key_Less:
    case Qt::Key_Greater: return 226;
    // A key without an entry gives 0, the same value a key handler sets to swallow a key.
    default: return 0;
    }
}

// Only Shift, Ctrl and Alt have bits in the mask; other modifiers, such as the keypad flag, are
// dropped.
int ShiftMask(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= kShiftMask;
    if (m & Qt::ControlModifier) s |= kCtrlMask;
    if (m & Qt::AltModifier) s |= kAltMask;
    // AltGr can arrive as the group switch and counts as Ctrl and Alt held together, so Shift with
    // AltGr sets all three bits.
    if (m & Qt::GroupSwitchModifier) s |= kCtrlMask | kAltMask;
    return s;
}

// For a code of 115 with kAltMask, the close key of the forms, the result is Key_F4 with the Alt
// modifier. A code without an entry leaves k.key as it was constructed, but the modifiers are
// still filled in.
QtKeyStroke QtKeyFor(int code, int shift) {
    QtKeyStroke k;
    Qt::KeyboardModifiers m;
    if (shift & kShiftMask) m |= Qt::ShiftModifier;
    if (shift & kCtrlMask) m |= Qt::ControlModifier;
    if (shift & kAltMask) m |= Qt::AltModifier;
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
        // Qt numbers these keys like their characters, so the code is the key.
        k.key = Qt::Key(code);
    } else if (code >= key::Numpad0 && code <= key::Numpad0 + 9) {
        k.key = Qt::Key(Qt::Key_0 + code - key::Numpad0);
        // Tells the keypad digit from the main one: without this modifier VbKeyCode would turn
        // Key_7 back into '7' and not into Numpad0 + 7.
        m |= Qt::KeypadModifier;
    } else if (code >= key::F1 && code <= key::F1 + 23) {
        k.key = Qt::Key(Qt::Key_F1 + code - key::F1);
    } else {
        switch (code) {
        case key::Back: k.key = Qt::Key_Backspace; break;
        case key::Tab: k.key = Qt::Key_Tab; break;
        case key::Clear: k.key = Qt::Key_Clear; m |= Qt::KeypadModifier; break;
        case key::Return: k.key = Qt::Key_Return; break;
        case key::Shift: k.key = Qt::Key_Shift; break;
        case key::Control: k.key = Qt::Key_Control; break;
        case key::Alt: k.key = Qt::Key_Alt; break;
        case key::Pause: k.key = Qt::Key_Pause; break;
        case key::Escape: k.key = Qt::Key_Escape; break;
        case key::Space: k.key = Qt::Key_Space; break;
        case key::PageUp: k.key = Qt::Key_PageUp; break;
        case key::PageDown: k.key = Qt::Key_PageDown; break;
        case key::End: k.key = Qt::Key_End; break;
        case key::Home: k.key = Qt::Key_Home; break;
        case key::Left: k.key = Qt::Key_Left; break;
        case key::Up: k.key = Qt::Key_Up; break;
        case key::Right: k.key = Qt::Key_Right; break;
        case key::Down: k.key = Qt::Key_Down; break;
        case key::Print: k.key = Qt::Key_Print; break;
        case key::Insert: k.key = Qt::Key_Insert; break;
        case key::Delete: k.key = Qt::Key_Delete; break;
        // The keypad modifier is needed on the five operator keys. Without it VbKeyCode would read
        // the asterisk and the plus as key::Plus, and the minus, period and slash as the
        // punctuation codes of the main block.
        case key::Multiply: k.key = Qt::Key_Asterisk; m |= Qt::KeypadModifier; break;
        case key::Add: k.key = Qt::Key_Plus; m |= Qt::KeypadModifier; break;
        case key::Subtract: k.key = Qt::Key_Minus; m |= Qt::KeypadModifier; break;
        case key::Decimal: k.key = Qt::Key_Period; m |= Qt::KeypadModifier; break;
        case key::Divide: k.key = Qt::Key_Slash; m |= Qt::KeypadModifier; break;
        // Gives the plain key for each punctuation code, although VbKeyCode maps further keys to
        // the same code: a colon becomes key::Semicolon and returns from here as Key_Semicolon.
        case key::Semicolon: k.key = Qt::Key_Semicolon; break;
        case key::Plus: k.key = Qt::Key_Plus; break;
        case key::Comma: k.key = Qt::Key_Comma; break;
        case key::Minus: k.key = Qt::Key_Minus; break;
        case key::Period: k.key = Qt::Key_Period; break;
        case key::Slash: k.key = Qt::Key_Slash; break;
        default: break;
        }
    }
    k.modifiers = m;
    return k;
}

}  // namespace kvr::ui
