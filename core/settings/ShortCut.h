#pragma once
// Keyboard shortcut codes as the settings file stores them: the virtual-key code in the low byte, Shift
// 0x2000, Ctrl 0x4000, Alt 0x8000 (so "Ctrl+Alt+Shift+F12" is 0xE07B). Menus and hot-key captions show them
// as text.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantora {

using TShortCut = std::uint16_t;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

inline constexpr std::uint8_t ShortCutKey(TShortCut s) {
    return static_cast<std::uint8_t>(s & 0xFF);
}
inline constexpr TShortCut MakeShortCut(std::uint8_t AKey, TShortCut AModifiers) {
    return static_cast<TShortCut>(AKey | (AModifiers & (scShift | scCtrl | scAlt)));
}

// "Ctrl+Alt+Shift+F12", "Ctrl+N", "F5"; empty for 0 or a key without a name.
std::wstring ShortCutToText(TShortCut AShortCut);

// The reverse: modifiers in any order and any case ("shift+ctrl+n"); 0 when the text names no key.
TShortCut TextToShortCut(std::wstring_view AText);

} // namespace vantora
