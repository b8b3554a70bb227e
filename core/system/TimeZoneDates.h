#pragma once
// The date a time zone's rule changes to standard or daylight time in a given year. The rule is the
// system's: a month, a day of the week (0 = Sunday) and its occurrence in the month (1-4, 5 = the last), at a
// local time of day.
#include <optional>
#include "core/text/DateTime.h"

namespace vantora {

struct TZoneRule {
    int Month = 0; // 0: the zone has no change
    int DayOfWeek = 0;
    int Week = 0;
    int Hour = 0, Minute = 0;
};

std::optional<TDateTime> ZoneRuleDate(int AYear, const TZoneRule& ARule);

} // namespace vantora
