#include "core/system/TimeZoneDates.h"

namespace vantora {

std::optional<TDateTime> ZoneRuleDate(int AYear, const TZoneRule& R) {
    if (R.Month < 1 || R.Month > 12 || R.Week < 1 || R.Week > 5 || R.DayOfWeek < 0 || R.DayOfWeek > 6)
        return std::nullopt;
    const std::optional<TDateTime> first = TryEncodeDate(AYear, R.Month, 1);
    const std::optional<TDateTime> time = TryEncodeTime(R.Hour, R.Minute, 0, 0);
    if (!first || !time) return std::nullopt;
    int day = 1 + (R.DayOfWeek - DayOfWeek(*first) + 7) % 7 + 7 * (R.Week - 1);
    // Week 5 means the last such day: step back while it runs past the month.
    while (day > DaysInMonth(AYear, R.Month))
        day -= 7;
    return CombineDateTime(*first + (day - 1), *time);
}

} // namespace vantora
