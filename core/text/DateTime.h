#pragma once
// The program's date-time: a day count since 1899-12-30 with the time of day as the fraction. Before that day
// the integral part counts days backwards while the fraction is still the time of day, so -1.25 is
// 1899-12-29 06:00. Everything here is calendar arithmetic (proleptic Gregorian); time zones belong to the
// platform layer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantora {

using TDateTime = double;

// 0001-01-01 00:00:00.000 and 9999-12-31 23:59:59.999: the range every routine here accepts.
inline constexpr TDateTime MinDateTime = -693593.0;
inline constexpr TDateTime MaxDateTime = 2958465.0 + 86399999.0 / 86400000.0;

inline constexpr std::int64_t MSecsPerDay = 86400000;
// A FILETIME counts 100-ns units since 1601-01-01 00:00 UTC.
inline constexpr std::uint64_t FileTimeTicksPerDay = 864000000000ULL;

struct TDateTimeParts {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;

    bool operator==(const TDateTimeParts&) const = default;
};

bool IsLeapYear(int year);
// 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// Nothing when a part is out of range (year 1..9999, hour 0..23, minute and second 0..59, ms 0..999).
std::optional<TDateTime> TryEncodeDate(int year, int month, int day);
std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second, int millisecond);
std::optional<TDateTime> TryEncodeDateTime(const TDateTimeParts& parts);
// A date (whole days) and a time of day (a fraction below 1) as one date-time; before the epoch the time is
// subtracted, as the format counts the fraction there.
TDateTime CombineDateTime(TDateTime date, TDateTime time);

// Rounded to the millisecond (a carry moves to the next day). Values outside the supported range are clamped
// to it and a NaN reads as the epoch, so decoding never fails.
TDateTimeParts DecodeDateTime(TDateTime value);
// 0 = Sunday ... 6 = Saturday.
int DayOfWeek(TDateTime value);

// FILETIME (UTC, 100-ns units) to date-time and back; no time-zone conversion. A date-time resolves about a
// microsecond, so the way back is rounded to whole milliseconds: a millisecond-aligned file time survives the
// round trip exactly. Nothing when the date-time lies before 1601 or is not a number.
TDateTime FileTimeToDateTime(std::uint64_t fileTime);
std::optional<std::uint64_t> DateTimeToFileTime(TDateTime value);

// The locale-independent text form "yyyy-mm-dd hh:nn:ss" used in files (milliseconds are dropped).
std::wstring DateTimeToText(TDateTime value);
// Strict inverse of DateTimeToText: exactly that layout, ASCII digits, and a real calendar date and time.
std::optional<TDateTime> TextToDateTime(std::wstring_view text);

} // namespace vantora
