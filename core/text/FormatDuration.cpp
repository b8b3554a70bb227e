/*
 * Turns a duration into "hh:mm:ss" text with an optional day count in front and optional
 * milliseconds after. Each public function converts its unit to whole seconds and hands them to
 * Compose. When milliseconds are hidden, the seconds are rounded half to even through RoundDiv;
 * when they are shown, the seconds are cut and the remainder goes to Compose as milliseconds, with
 * -1 meaning none.
 */
#include "core/text/FormatDuration.h"
#include <cstdio>

namespace vantora {

namespace {

// Half to even, as every other rounding of the program.
std::uint64_t RoundDiv(std::uint64_t n, std::uint64_t d) {
    const std::uint64_t q = n / d, r = n % d;
    // Only an exact half looks at parity: RoundDiv(2500, 1000) gives 2 and RoundDiv(3500, 1000)
    // gives 4.
    return r * 2 > d || (r * 2 == d && q % 2 == 1) ? q + 1 : q;
}

std::wstring Compose(std::uint64_t seconds, bool daysOnlyWhenNonZero, int milliseconds) {
    // Days are split off after any rounding, so 86399.6 s without milliseconds reads as one day
    // and "00:00:00".
    const std::uint64_t days = seconds / 86400, s = seconds % 86400;
    wchar_t buf[64];
    int n = 0;
    if (!daysOnlyWhenNonZero || days != 0)
        n = std::swprintf(buf, 64, L"%3.3llu ", static_cast<unsigned long long>(days));
    n += std::swprintf(buf + n, 64 - n, L"%02u:%02u:%02u", static_cast<unsigned>(s / 3600),
                       static_cast<unsigned>(s / 60 % 60), static_cast<unsigned>(s % 60));
    if (milliseconds >= 0) std::swprintf(buf + n, 64 - n, L".%3.3d", milliseconds);
    return buf;
}

} // namespace

std::wstring FormatUptime(std::uint64_t AMilliseconds, bool ANoMilliseconds, bool ADaysOnlyWhenNonZero) {
    if (ANoMilliseconds) return Compose(RoundDiv(AMilliseconds, 1000), ADaysOnlyWhenNonZero, -1);
    return Compose(AMilliseconds / 1000, ADaysOnlyWhenNonZero, static_cast<int>(AMilliseconds % 1000));
}

std::wstring FormatSeconds(std::uint64_t ASeconds, bool ADaysOnlyWhenNonZero) {
    return Compose(ASeconds, ADaysOnlyWhenNonZero, -1);
}

std::wstring FormatTime100ns(std::uint64_t AUnits, bool ANoMilliseconds) {
    constexpr std::uint64_t perSecond = 10000000;
    if (ANoMilliseconds) return Compose(RoundDiv(AUnits, perSecond), true, -1);
    // 10000 units of 100 ns make one millisecond, so 16000000 units give one second and 600 ms:
    // "00:00:01.600".
    return Compose(AUnits / perSecond, true, static_cast<int>(AUnits / 10000 % 1000));
}

} // namespace vantora
