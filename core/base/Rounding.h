#pragma once
// Rounding a double to a 64-bit integer half to even (2.5 -> 2, 3.5 -> 4), whatever the floating-point
// environment's rounding mode. Values beyond the 64-bit range are clamped, and NaN gives 0, so no figure read
// from the system can make the conversion undefined.
#include <cmath>
#include <cstdint>
#include <limits>

namespace vantora {

inline std::int64_t RoundHalfEven(double v) {
    if (std::isnan(v)) return 0;
    // 2^63 is exactly representable; everything at or beyond it is out of range.
    if (v >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    double r = std::round(v); // half away from zero
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
    return static_cast<std::int64_t>(r);
}

} // namespace vantora
