/*
 * Integer arithmetic for the gauge: the percent of the range done, the clamped progress, the bar's
 * length and the shown text.
 */
#include "core/controls/GaugeMath.h"
#include <algorithm>
#include <limits>

namespace vantora {

int GaugePercentDone(std::int64_t AMin, std::int64_t AMax, std::int64_t AProgress) {
    if (AMax <= AMin) return 0;
    const std::int64_t p = std::clamp(AProgress, AMin, AMax);
    // Differences in unsigned arithmetic: a range spanning both signs may exceed the signed type.
    const std::uint64_t done = static_cast<std::uint64_t>(p) - static_cast<std::uint64_t>(AMin);
    const std::uint64_t range = static_cast<std::uint64_t>(AMax) - static_cast<std::uint64_t>(AMin);
    // done x 100 fits in 64 bits while done is at most max / 100; above that, a wider type takes
    // the product. Since done never exceeds range, the result stays within 0..100.
    if (done <= std::numeric_limits<std::uint64_t>::max() / 100) return static_cast<int>(done * 100 / range);
#ifdef __SIZEOF_INT128__
    return static_cast<int>(static_cast<unsigned __int128>(done) * 100 / range);
#else
    return static_cast<int>(static_cast<long double>(done) * 100 / static_cast<long double>(range));
#endif
}

std::int64_t ClampGaugeProgress(std::int64_t AMin, std::int64_t AMax, std::int64_t AProgress) {
    // An empty or inverted range pins the progress to AMin.
    if (AMax <= AMin) return AMin;
    return std::clamp(AProgress, AMin, AMax);
}

int GaugeBarLength(int AExtent, int APercent) {
    if (AExtent <= 0) return 0;
    // Widened before multiplying: an extent of 250 at 33 percent gives 8250 / 100 = 82.
    return static_cast<int>(static_cast<std::int64_t>(AExtent) * std::clamp(APercent, 0, 100) / 100);
}

std::wstring GaugeText(std::wstring_view AText, int APercent, bool AProgressInText) {
    std::wstring s(AText);
    // The percent follows the text directly: "Copy" at 40 becomes "Copy40%".
    if (AProgressInText) s += std::to_wstring(APercent) + L"%";
    return s;
}

} // namespace vantora
