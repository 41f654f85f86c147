#pragma once
// The colours the windows are drawn in, as &HBBGGRR values.
#include "platform/ui/Types.h"

namespace kvr::colour {

inline constexpr ui::Color Black = 0x000000;
inline constexpr ui::Color White = 0xFFFFFF;
inline constexpr ui::Color LightGrey = 0xC0C0C0;  // window faces
inline constexpr ui::Color Grey = 0x808080;       // shadows, inactive texts, empty lists
inline constexpr ui::Color Red = 0x0000FF;
inline constexpr ui::Color DarkRed = 0x0000C0;
inline constexpr ui::Color Blue = 0xFF0000;
inline constexpr ui::Color Yellow = 0x00FFFF;
inline constexpr ui::Color Cyan = 0xFFFF00;

}  // namespace kvr::colour
