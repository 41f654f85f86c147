#pragma once
// The hover code of a window: the element under the mouse pointer, the look of that element
// (a lit icon, close box or scroll thumb) and the text the window's info panel shows for it.
// Each window holds one HoverCode and fills in its texts; its SetInfText is HoverCode::SetInfText.
#include "core/Colours.h"
#include "platform/ui/Types.h"

#include <QString>

#include <functional>
#include <optional>

namespace kvr::ui {
class PictureBox;
}  // namespace kvr::ui

namespace kvr {

class WorkIcons;

// Hover codes common to all windows.
namespace hov {
inline constexpr int Idle = 0;
inline constexpr int Header = 101, HeaderDrag = 102;
inline constexpr int Grip = 111, GripDrag = 112;
inline constexpr int IconBase = 200;  // 200 + n: work icon n
inline constexpr int Caption = 299;
inline constexpr int CloseBox = 300, SecondBox = 301;
inline constexpr int List = 501;
inline constexpr int Thumb = 902, ThumbDrag = 903, Track = 904;
}  // namespace hov

// Ink colours of the info panels.
inline constexpr ui::Color InkBlue = colour::Blue;
inline constexpr ui::Color InkRed = colour::Red;
inline constexpr ui::Color InkGrey = colour::Grey;

// The text of a hover code. A warning is written in red and leaves its icon unlit.
struct HoverText {
    QString text;
    bool warning = false;
};

class HoverCode {
public:
    HoverCode() = default;
    HoverCode(const HoverCode&) = delete;
    HoverCode& operator=(const HoverCode&) = delete;
    // The element under the pointer; a window that keeps its code elsewhere binds it here.
    int& IdxHov = own_;
    explicit HoverCode(int& code) : IdxHov(code) {}

    // The window's texts; nullopt for a code without a text (the panel keeps its text).
    std::function<std::optional<HoverText>(int code)> textOf;
    // Writes into the info panel (WrtInfText of the window).
    std::function<void(const QString&)> write;
    // The info panel, whose ink carries meaning.
    ui::PictureBox* panel = nullptr;
    // Windows whose texts are always blue set the ink on every call.
    bool blueEveryCall = false;

    // The elements that show the code: the icon strip, the close box(es) (code 300 + index;
    // looks 0 normal, 1 lit) and the scroll thumb (looks 0 at rest, 1 pointed at, 2 dragged).
    WorkIcons* icons = nullptr;
    int boxCount = 0;
    std::function<void(int index, int look)> boxLook;
    std::function<void(int look)> thumbLook;

    // Makes c the hover code: the element of the old code returns to its normal look, the new
    // one is lit and its text written.
    void SetInfText(int c);
    // What the events call: SetInfText only when the code differs from the stored one.
    void Set(int c) {
        if (c != IdxHov) SetInfText(c);
    }

private:
    int own_ = 0;
};

// Puts the keyboard hint for hover code 0, 101 or 102 into TxtMsg (German when LngKvr is
// "GER"); any other code leaves TxtMsg as it is.
void SetMouHint(int IDXx);

}  // namespace kvr
