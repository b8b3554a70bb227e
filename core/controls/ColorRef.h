#pragma once
// Colours in the system's 32-bit layout 0x00BBGGRR, for the arithmetic of the controls (core cannot see
// COLORREF; the values are interchangeable with it).
#include <cstdint>

namespace vantora {

using TColorRef = std::uint32_t;

constexpr TColorRef MakeColorRef(int ARed, int AGreen, int ABlue) {
    return static_cast<TColorRef>((ARed & 0xFF) | ((AGreen & 0xFF) << 8) | ((ABlue & 0xFF) << 16));
}
constexpr int ColorRed(TColorRef AColor) {
    return static_cast<int>(AColor & 0xFF);
}
constexpr int ColorGreen(TColorRef AColor) {
    return static_cast<int>((AColor >> 8) & 0xFF);
}
constexpr int ColorBlue(TColorRef AColor) {
    return static_cast<int>((AColor >> 16) & 0xFF);
}

// Each channel moved from AFrom towards ATo by AFraction (clamped to 0..1) and rounded half to even.
TColorRef InterpolateColor(TColorRef AFrom, TColorRef ATo, double AFraction);
// Each channel halved (the dim rows of a level meter).
TColorRef HalveColor(TColorRef AColor);
// Lighter (APercent > 0, towards white) or darker (APercent < 0, towards black) by that share of the way.
TColorRef AdjustLuminosity(TColorRef AColor, int APercent);
// AOver painted over AUnder with AOpacity of 255.
TColorRef BlendColor(TColorRef AUnder, TColorRef AOver, int AOpacity);

} // namespace vantora
