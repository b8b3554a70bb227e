/*
 * Converts between the day-count date-time and calendar parts, FILETIME ticks and a fixed text
 * layout. Encoders turn a date into days since 1970 with DaysFromCivil and shift that to the
 * epoch. Decoders go through SplitDateTime, which clamps, rounds to the millisecond and carries
 * into the next day, and then through CivilFromDays. JoinDateTime applies the rule that the
 * fraction is subtracted before the epoch, and every path that adds a time to a day number uses
 * it.
 */
#include "core/text/DateTime.h"
#include <cmath>
#include <cstdio>

namespace vantora {

namespace {

// Day number of the epoch 1899-12-30 counted from 1970-01-01, and of 1601-01-01 counted from the epoch.
constexpr std::int64_t EpochFrom1970 = -25569;
constexpr std::int64_t FileTimeOriginDays = -109205;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm, shifted to March-based years).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day is the last day of its year. The era division rounds down for negative years.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// Splits a date-time into its day number and the milliseconds of its time of day, rounded, with a carry of
// the rounding moved to the next calendar day.
void SplitDateTime(TDateTime value, std::int64_t& day, std::int64_t& msOfDay) {
    // A NaN becomes the epoch and out-of-range values are clamped, so decoding never fails.
    if (std::isnan(value)) value = 0;
    if (value < MinDateTime) value = MinDateTime;
    if (value > MaxDateTime) value = MaxDateTime;
    const double whole = std::trunc(value);
    day = static_cast<std::int64_t>(whole);
    // fabs reads the fraction of a negative value as a time of day: -1.25 gives day -1 and
    // 21600000 ms, which is 06:00.
    msOfDay = std::llround(std::fabs(value - whole) * MSecsPerDay);
    // A fraction that rounds up to a full day moves to the next day: 0.9999999999 becomes day 1 at
    // 0 ms.
    if (msOfDay >= MSecsPerDay) {
        msOfDay -= MSecsPerDay;
        ++day;
    }
}

// Joins a day number and a time-of-day fraction the way the format defines negative values.
TDateTime JoinDateTime(std::int64_t day, double timeFraction) {
    const double d = static_cast<double>(day);
    // Day -1 with fraction 0.25 gives -1.25, not -0.75.
    return day < 0 ? d - timeFraction : d + timeFraction;
}

} // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

std::optional<TDateTime> TryEncodeDate(int year, int month, int day) {
    // DaysInMonth returns 0 for a month outside 1..12, so the day check also rejects a bad month.
    if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                               EpochFrom1970);
}

std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    // The time is summed in whole milliseconds and divided once, so 12:00 gives exactly 0.5.
    const std::int64_t ms = ((hour * 60 + minute) * 60 + second) * 1000LL + millisecond;
    return static_cast<double>(ms) / MSecsPerDay;
}

std::optional<TDateTime> TryEncodeDateTime(const TDateTimeParts& p) {
    const auto date = TryEncodeDate(p.Year, p.Month, p.Day);
    const auto time = TryEncodeTime(p.Hour, p.Minute, p.Second, p.Millisecond);
    if (!date || !time) return std::nullopt;
    // The date is whole days, so the cast loses nothing; JoinDateTime applies the sign rule.
    return JoinDateTime(static_cast<std::int64_t>(*date), *time);
}

// The date is truncated toward zero before the time is joined to it.
TDateTime CombineDateTime(TDateTime date, TDateTime time) {
    return JoinDateTime(static_cast<std::int64_t>(date), time);
}

TDateTimeParts DecodeDateTime(TDateTime value) {
    std::int64_t day = 0, ms = 0;
    SplitDateTime(value, day, ms);
    TDateTimeParts p;
    // CivilFromDays counts from 1970, so the epoch offset is added back.
    CivilFromDays(day + EpochFrom1970, p.Year, p.Month, p.Day);
    p.Millisecond = static_cast<int>(ms % 1000);
    p.Second = static_cast<int>(ms / 1000 % 60);
    p.Minute = static_cast<int>(ms / 60000 % 60);
    p.Hour = static_cast<int>(ms / 3600000);
    return p;
}

int DayOfWeek(TDateTime value) {
    std::int64_t day = 0, ms = 0;
    // Day 0 gives (0 + 6) % 7 = 6, Saturday. The outer + 7 and % 7 keep negative days in range:
    // day -1 gives 5, Friday.
    SplitDateTime(value, day, ms);
    // The epoch was a Saturday.
    return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

TDateTime FileTimeToDateTime(std::uint64_t fileTime) {
    // Integer division first: a double of the whole tick count would lose the sub-day part's precision.
    const std::int64_t day = static_cast<std::int64_t>(fileTime / FileTimeTicksPerDay) + FileTimeOriginDays;
    // The remainder is below a full day, so the fraction stays below 1.
    const double fraction =
        static_cast<double>(fileTime % FileTimeTicksPerDay) / static_cast<double>(FileTimeTicksPerDay);
    return JoinDateTime(day, fraction);
}

std::optional<std::uint64_t> DateTimeToFileTime(TDateTime value) {
    if (std::isnan(value) || value < MinDateTime || value > MaxDateTime) return std::nullopt;
    std::int64_t day = 0, ms = 0;
    SplitDateTime(value, day, ms);
    // Checked after clamping, so any date-time before the FILETIME origin gives nothing.
    if (day < FileTimeOriginDays) return std::nullopt;
    // One millisecond is 10000 ticks; ticks below a millisecond are lost.
    return static_cast<std::uint64_t>(day - FileTimeOriginDays) * FileTimeTicksPerDay +
           static_cast<std::uint64_t>(ms) * 10000;
}

std::wstring DateTimeToText(TDateTime value) {
    const TDateTimeParts p = DecodeDateTime(value);
    wchar_t buf[32];
    // Decoding clamps the year to 1..9999, so four digits always fit; the 19 characters fit the
    // buffer.
    std::swprintf(buf, 32, L"%04d-%02d-%02d %02d:%02d:%02d", p.Year, p.Month, p.Day, p.Hour, p.Minute,
                  p.Second);
    return buf;
}

std::optional<TDateTime> TextToDateTime(std::wstring_view text) {
    static constexpr std::wstring_view layout = L"0000-00-00 00:00:00";
    if (text.size() != layout.size()) return std::nullopt;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const bool digit = text[i] >= L'0' && text[i] <= L'9';
        // A '0' in the layout stands for any ASCII digit; every other character must match
        // exactly.
        if (layout[i] == L'0' ? !digit : text[i] != layout[i]) return std::nullopt;
    }
    const auto num = [&](std::size_t at, std::size_t len) {
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i)
            v = v * 10 + (text[i] - L'0');
        return v;
    };
    // The layout check alone lets through month 13 or second 60; TryEncodeDateTime rejects them.
    return TryEncodeDateTime({num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2), 0});
}

} // namespace vantora
