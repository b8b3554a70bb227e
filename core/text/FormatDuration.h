#pragma once
// Durations as "hh:mm:ss", with a three-digit (at least) day count in front ("%3.3d %s") and optionally the
// milliseconds after (".%3.3d").
//
// Whole seconds are rounded only when the milliseconds are not shown; when they are, the seconds are cut, so
// that 1.6 s reads "00:00:01.600" and not "00:00:02.600".
#include <cstdint>
#include <string>

namespace vantora {

// Milliseconds, such as the system tick count. Without ADaysOnlyWhenNonZero the day count is always shown.
std::wstring FormatUptime(std::uint64_t AMilliseconds, bool ANoMilliseconds = false,
                          bool ADaysOnlyWhenNonZero = false);
// Whole seconds; never milliseconds.
std::wstring FormatSeconds(std::uint64_t ASeconds, bool ADaysOnlyWhenNonZero = false);
// 100-ns units, such as CPU times; the day count only when it is not 0.
std::wstring FormatTime100ns(std::uint64_t AUnits, bool ANoMilliseconds = false);

} // namespace vantora
