/*
 * Computes percentages and a grouped integer text for the Performance page; each function turns
 * zero, negative or non-finite input into 0 instead of returning a value out of range.
 */
#include "core/performance/PerformanceFigures.h"
#include <algorithm>
#include <cmath>

namespace vantora {

int RatioPercent(double APart, double AWhole) {
    // The negated comparison also rejects a whole that is NaN.
    if (!(AWhole > 0) || !std::isfinite(APart)) return 0;
    return static_cast<int>(std::clamp<long>(std::lround(APart / AWhole * 100), 0, 100));
}

int UsedPercent(double AFree, double ATotal) {
    if (!(ATotal > 0) || !std::isfinite(AFree)) return 0;
    // For example, 25 free of 100 gives 100 - 25 = 75.
    return std::clamp(100 - static_cast<int>(std::lround(AFree / ATotal * 100)), 0, 100);
}

int MemoryLoadOf(const TSystemPerformance& APerformance) {
    return UsedPercent(static_cast<double>(APerformance.PhysicalAvailable),
                       static_cast<double>(APerformance.PhysicalTotal));
}

std::wstring FormatGroupedInteger(double AValue, const TLocaleFormat& ALocale) {
    const double rounded = std::isfinite(AValue) ? std::round(AValue) : 0;
    const bool negative = rounded < 0;
    // Above 2^63 a double holds no units anyway; the text is capped there.
    const double magnitude = std::min(std::fabs(rounded), 9.2e18);
    const std::wstring digits = std::to_wstring(static_cast<unsigned long long>(magnitude));
    std::wstring text;
    // A value that rounds to zero prints without a sign, so -0.4 shows as 0.
    if (negative && magnitude > 0) text += L'-';
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits after it, so
        // 1234567 becomes 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0 && ALocale.ThousandSeparator)
            text += ALocale.ThousandSeparator;
        text += digits[i];
    }
    return text;
}

} // namespace vantora
