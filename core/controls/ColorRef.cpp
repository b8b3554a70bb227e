/*
 * Colour arithmetic built on InterpolateColor, which moves each channel on its own and rounds half
 * to even. Lightening, darkening and blending only choose the target colour and the fraction.
 */
#include "core/controls/ColorRef.h"
#include <algorithm>
#include "core/base/Rounding.h"

namespace vantora {

namespace {

// From 0 to 255 at 0.5 gives 127.5, which rounds to 128.
int Lerp(int AFrom, int ATo, double AFraction) {
    return static_cast<int>(RoundHalfEven(AFrom + (ATo - AFrom) * AFraction));
}

} // namespace

TColorRef InterpolateColor(TColorRef AFrom, TColorRef ATo, double AFraction) {
    const double f = std::clamp(AFraction, 0.0, 1.0);
    return MakeColorRef(Lerp(ColorRed(AFrom), ColorRed(ATo), f), Lerp(ColorGreen(AFrom), ColorGreen(ATo), f),
                        Lerp(ColorBlue(AFrom), ColorBlue(ATo), f));
}

TColorRef HalveColor(TColorRef AColor) {
    return MakeColorRef(ColorRed(AColor) / 2, ColorGreen(AColor) / 2, ColorBlue(AColor) / 2);
}

TColorRef AdjustLuminosity(TColorRef AColor, int APercent) {
    const int p = std::clamp(APercent, -100, 100);
    // Black is 0; APercent 50 on black moves each channel halfway to 255, giving 128.
    return InterpolateColor(AColor, p >= 0 ? MakeColorRef(255, 255, 255) : 0, (p >= 0 ? p : -p) / 100.0);
}

TColorRef BlendColor(TColorRef AUnder, TColorRef AOver, int AOpacity) {
    return InterpolateColor(AUnder, AOver, std::clamp(AOpacity, 0, 255) / 255.0);
}

} // namespace vantora
