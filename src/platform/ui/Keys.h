#pragma once
// Key codes of the windows' key events (the classic virtual-key numbers) and the one table that
// turns Qt keys into them. Key events carry a code and a shift mask (1 Shift, 2 Ctrl, 4 Alt).
#include "Types.h"

#include <Qt>

namespace kvr::ui {

// Key codes. Letters are their upper-case character (65-90), digits of the main block 48-57.
namespace key {
inline constexpr int Back = 8, Tab = 9, Clear = 12, Return = 13;
inline constexpr int Shift = 16, Control = 17, Alt = 18, Pause = 19, CapsLock = 20;
inline constexpr int Escape = 27, Space = 32;
inline constexpr int PageUp = 33, PageDown = 34, End = 35, Home = 36;
inline constexpr int Left = 37, Up = 38, Right = 39, Down = 40;
inline constexpr int Print = 44, Insert = 45, Delete = 46;
inline constexpr int D0 = 48;       // '0'; digits of the main block are 48-57
inline constexpr int A = 65;        // 'A'; letters are 65-90
inline constexpr int Numpad0 = 96;  // keypad digits with NumLock on are 96-105
inline constexpr int Multiply = 106, Add = 107, Separator = 108, Subtract = 109, Decimal = 110,
                     Divide = 111;
inline constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118,
                     F8 = 119, F9 = 120, F10 = 121, F11 = 122, F12 = 123;
inline constexpr int NumLock = 144, ScrollLock = 145;
// Keys of the main block by their meaning (the "+" key is 187 and "-" 189 on every layout).
inline constexpr int Semicolon = 186, Plus = 187, Comma = 188, Minus = 189, Period = 190,
                     Slash = 191, Grave = 192, BracketLeft = 219, Backslash = 220,
                     BracketRight = 221, Quote = 222;
}  // namespace key

// The key code of a Qt key; keypad keys (KeypadModifier) give 96-111 for digits and operators,
// and with NumLock off their navigation codes (Home 36, Up 38, Clear 12 ...). The digit keys of
// the main block are known by the event's native scan code when it has one (48-57 whatever the
// layout and the shift state), else by the Qt key. 0 when unknown.
int VbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode = 0);
// The shift mask of Qt modifiers (AltGr counts as Ctrl+Alt, as on the original platform).
int ShiftMask(Qt::KeyboardModifiers modifiers);

// The Qt key and modifiers that produce a key code (tests send real events with it).
struct QtKeyStroke {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
QtKeyStroke QtKeyFor(int keyCode, int shift = 0);

}  // namespace kvr::ui
