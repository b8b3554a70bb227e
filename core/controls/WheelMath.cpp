/*
 * Holds the ring dial's arithmetic. Each function that takes a range first widens it with WheelMax
 * so it is not empty, then clamps the position into it before scaling.
 */
#include "core/controls/WheelMath.h"
#include <algorithm>
#include <cstdint>
#include <limits>

namespace vantora {

int WheelMax(int AMin, int AMax) {
    if (AMax > AMin) return AMax;
    // At the largest int there is no room above, so the range collapses to one point, which
    // WheelFraction and WheelText show as nothing done.
    return AMin < std::numeric_limits<int>::max() ? AMin + 1 : AMin;
}

int ClampWheelPosition(int AMin, int AMax, int APosition) {
    return std::clamp(APosition, AMin, WheelMax(AMin, AMax));
}

int ClampWheelInnerSize(int AInnerSize) {
    return std::clamp(AInnerSize, 0, 99);
}

double WheelFraction(int APosition, int AMin, int AMax) {
    const int max = WheelMax(AMin, AMax);
    if (max == AMin) return 0; // only when the minimum is the largest integer
    const int p = std::clamp(APosition, AMin, max);
    // Computing in double keeps the difference of a very wide range from overflowing int.
    return (static_cast<double>(p) - AMin) / (static_cast<double>(max) - AMin);
}

double WheelAngle(int AValue, int AMin, int AMax, int AStartAngle) {
    return WheelFraction(AValue, AMin, AMax) * 360.0 + AStartAngle;
}

TColorRef WheelDoneColor(TGradientMode AMode, TColorRef ADoneMin, TColorRef ADoneMax, int APosition, int AMin,
                         int AMax) {
    if (AMode != TGradientMode::gmPosition) return ADoneMax;
    return InterpolateColor(ADoneMin, ADoneMax, WheelFraction(APosition, AMin, AMax));
}

std::wstring WheelText(int APosition, int AMin, int AMax) {
    const int max = WheelMax(AMin, AMax);
    if (max == AMin) return L"0%";
    // 64-bit arithmetic keeps done x 100 from overflowing. Example: range 0..200 at position 50
    // gives 5000 / 200 = 25%; the division truncates.
    const std::int64_t done = static_cast<std::int64_t>(std::clamp(APosition, AMin, max)) - AMin;
    return std::to_wstring(done * 100 / (static_cast<std::int64_t>(max) - AMin)) + L"%";
}

TRectI WheelDialRect(int AWidth, int AHeight, TProgressAlign AAlign) {
    // A negative width or height gives an empty square.
    const int side = std::max(std::min(AWidth, AHeight), 0);
    const int spareX = std::max(AWidth - side, 0), spareY = std::max(AHeight - side, 0);
    int x = spareX / 2, y = spareY / 2;
    if (AAlign == TProgressAlign::paLeftOrTop) x = y = 0;
    if (AAlign == TProgressAlign::paRightOrBottom) x = spareX, y = spareY;
    return {x, y, x + side, y + side};
}

int WheelTextShift(int AInnerSize, int AClientHeight) {
    // Example: inner size 50 and client height 240 give 50 x 240 / 6000 = 2 pixels.
    return ClampWheelInnerSize(AInnerSize) * AClientHeight / 6000;
}

} // namespace vantora
