/*
 * Checks the serial date-time type, whose whole part counts days from 1899-12-30 and whose
 * fraction gives the time of day. The fraction's size stays the time even before the epoch, so
 * -1.25 is 1899-12-29 06:00. The tests cover encoding and decoding with rounding to the
 * millisecond, clamping of out-of-range serials, day of week, conversion to and from file-time
 * ticks (100 ns counted from 1601), and the strict "yyyy-MM-dd HH:mm:ss" text form.
 */
#include "core/text/DateTime.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace vantora;

namespace {

// EXPECT rather than ASSERT records a failed encode and returns 0, so the calling test keeps
// running.
TDateTime Encode(const TDateTimeParts& p) {
    const auto v = TryEncodeDateTime(p);
    EXPECT_TRUE(v.has_value());
    return v.value_or(0);
}

} // namespace

// 1900-03-01 is day 2 (1900-01-01) plus 31 January days plus 28 February days, which gives 61,
// since 1900 is not a leap year.
TEST(DateTime, EncodesKnownSerialsAndDecodesThemBack) {
    struct Case {
        TDateTimeParts parts;
        double serial;
    } cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
        {{1899, 12, 30, 6, 0, 0, 0}, 0.25},
        {{1899, 12, 29, 6, 0, 0, 0}, -1.25}, // before the epoch the fraction is still the time of day
        {{1899, 12, 29, 18, 0, 0, 0}, -1.75},
        {{1900, 3, 1, 0, 0, 0, 0}, 61.0},
        {{1970, 1, 1, 0, 0, 0, 0}, 25569.0},
        {{2000, 1, 1, 12, 0, 0, 0}, 36526.5},
        {{2024, 2, 29, 0, 0, 0, 0}, 45351.0},
        {{1, 1, 1, 0, 0, 0, 0}, MinDateTime},
        {{9999, 12, 31, 23, 59, 59, 999}, MaxDateTime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        EXPECT_DOUBLE_EQ(Encode(c.parts), c.serial);
        EXPECT_EQ(DecodeDateTime(c.serial), c.parts);
    }
}

TEST(DateTime, CombinesDateAndTimeOnEitherSideOfTheEpoch) {
    EXPECT_DOUBLE_EQ(CombineDateTime(5, 0.5), 5.5);
    // The time is added away from zero for a negative day: day -1 plus 0.25 gives -1.25.
    EXPECT_DOUBLE_EQ(CombineDateTime(-1, 0.25), -1.25);
    EXPECT_EQ(DecodeDateTime(CombineDateTime(*TryEncodeDate(1800, 6, 1), *TryEncodeTime(6, 0, 0, 0))),
              (TDateTimeParts{1800, 6, 1, 6, 0, 0, 0}));
}

TEST(DateTime, EveryMillisecondPartSurvivesARoundTrip) {
    // Years at both ends of the range, around the epoch and around a leap year meet milliseconds
    // at the rounding edges 499/500 and 998/999.
    for (int year : {1, 1600, 1899, 1900, 2024, 9999})
        for (int ms : {0, 1, 499, 500, 998, 999}) {
            const TDateTimeParts p{year, 12, 31, 23, 59, 59, ms};
            EXPECT_EQ(DecodeDateTime(Encode(p)), p) << year << " " << ms;
        }
}

// 1900 is rejected because a year divisible by 100 is a leap year only when it is also divisible
// by 400. Year 0 and year 10000 fall outside the range 1 to 9999.
TEST(DateTime, RejectsImpossibleParts) {
    const TDateTimeParts bad[] = {
        {1900, 2, 29, 0, 0, 0, 0}, {2023, 2, 29, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0, 0}, {2024, 0, 1, 0, 0, 0, 0},  {2024, 1, 0, 0, 0, 0, 0},
        {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0}, {2024, 1, 1, 24, 0, 0, 0},
        {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000},
        {2024, 1, 1, -1, 0, 0, 0},
    };
    for (const auto& p : bad)
        EXPECT_FALSE(TryEncodeDateTime(p)) << p.Year << "-" << p.Month << "-" << p.Day << " " << p.Hour << ":"
                                           << p.Minute << ":" << p.Second << "." << p.Millisecond;
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29)); // divisible by 400
}

TEST(DateTime, DecodingRoundsToTheMillisecondAndCarriesIntoTheNextDay) {
    const double almostMidnight = 1.0 - 0.4 / MSecsPerDay;
    // 0.4 ms below serial 1 rounds up to a whole millisecond at midnight and becomes 1899-12-31
    // 00:00:00.000.
    EXPECT_EQ(DecodeDateTime(almostMidnight), (TDateTimeParts{1899, 12, 31, 0, 0, 0, 0}));
    // Before the epoch the next calendar day is the day number one higher.
    EXPECT_EQ(DecodeDateTime(-1.0 - almostMidnight), (TDateTimeParts{1899, 12, 30, 0, 0, 0, 0}));
    // Garbage decodes to something in range rather than overflowing.
    EXPECT_EQ(DecodeDateTime(1e300).Year, 9999);
    EXPECT_EQ(DecodeDateTime(-1e300).Year, 1);
    // A NaN serial decodes to default-constructed parts.
    EXPECT_EQ(DecodeDateTime(std::nan("")), TDateTimeParts{});
}

TEST(DateTime, DayOfWeek) {
    // In these results Monday is 1 and Saturday is 6. The day is taken from the day part -1
    // (1899-12-29), not from a floor to -2.
    EXPECT_EQ(DayOfWeek(0), 6);                                  // 1899-12-30, Saturday
    EXPECT_EQ(DayOfWeek(-1.75), 5);                              // 1899-12-29, Friday
    EXPECT_EQ(DayOfWeek(Encode({2024, 1, 31, 23, 0, 0, 0})), 3); // Wednesday
    EXPECT_EQ(DayOfWeek(Encode({1, 1, 1, 0, 0, 0, 0})), 1);      // Monday
}

TEST(DateTimeFileTime, ConvertsBothWays) {
    constexpr std::uint64_t unixEpoch = 116444736000000000ULL;
    EXPECT_EQ(DecodeDateTime(FileTimeToDateTime(0)), (TDateTimeParts{1601, 1, 1, 0, 0, 0, 0}));
    // The tick count named unixEpoch must land on serial 25569, which is 1970-01-01.
    EXPECT_DOUBLE_EQ(FileTimeToDateTime(unixEpoch), 25569.0);

    // 2024-01-31 12:34:56.789 UTC, and the same instant with sub-millisecond ticks.
    const std::uint64_t ft = unixEpoch + 1706704496789ULL * 10000;
    EXPECT_EQ(DecodeDateTime(FileTimeToDateTime(ft)), (TDateTimeParts{2024, 1, 31, 12, 34, 56, 789}));
    EXPECT_EQ(DateTimeToFileTime(FileTimeToDateTime(ft)), ft);
    // DateTimeToFileTime rounds to whole milliseconds: 4900 ticks (0.49 ms) round down, and 5100
    // ticks round up to ft + 10000.
    EXPECT_EQ(DateTimeToFileTime(FileTimeToDateTime(ft + 4900)), ft);
    EXPECT_EQ(DateTimeToFileTime(FileTimeToDateTime(ft + 5100)), ft + 10000);
    EXPECT_EQ(DateTimeToFileTime(FileTimeToDateTime(0)), 0u);
    // The expected value is 2958465 days from the epoch to 9999-12-31, plus 109205 days from 1601
    // to the epoch, converted to ticks, plus the last millisecond of that day.
    EXPECT_EQ(DateTimeToFileTime(MaxDateTime),
              FileTimeTicksPerDay * (2958465 + 109205) + 86399999ULL * 10000);

    // A serial before 1601, a NaN or a serial past MaxDateTime yields no file time.
    EXPECT_FALSE(DateTimeToFileTime(Encode({1600, 12, 31, 23, 59, 59, 999})));
    EXPECT_FALSE(DateTimeToFileTime(std::nan("")));
    EXPECT_FALSE(DateTimeToFileTime(MaxDateTime + 1));
}

TEST(DateTimeText, FormatsAndParsesTheFileForm) {
    const double v = Encode({2024, 1, 31, 9, 5, 7, 999});
    // 09:05:07.999 is written as :07 because the milliseconds are cut.
    EXPECT_EQ(DateTimeToText(v), L"2024-01-31 09:05:07"); // milliseconds are dropped, not rounded up
    EXPECT_EQ(DateTimeToText(MinDateTime), L"0001-01-01 00:00:00");
    EXPECT_EQ(DateTimeToText(-1.25), L"1899-12-29 06:00:00");

    const auto parsed = TextToDateTime(L"2024-01-31 09:05:07");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(DecodeDateTime(*parsed), (TDateTimeParts{2024, 1, 31, 9, 5, 7, 0}));
    for (const wchar_t* t : {L"1899-12-29 06:00:00", L"0001-01-01 00:00:00", L"9999-12-31 23:59:59"})
        EXPECT_EQ(DateTimeToText(TextToDateTime(t).value_or(0)), t);
}

// Only the exact form is read: no blanks around it, one-digit fields, 'T', '/', milliseconds,
// signs or non-ASCII digits. Impossible dates and times are rejected as well.
TEST(DateTimeText, ParserIsStrict) {
    const wchar_t* bad[] = {
        L"",
        L"2024-01-31",
        L"2024-01-31 09:05",
        L"2024-01-31 09:05:07 ",
        L" 2024-01-31 09:05:07",
        L"2024-01-31T09:05:07",
        L"2024/01/31 09:05:07",
        L"2024-1-31 09:05:07",
        L"2024-01-31 9:05:07 ",
        L"2024-02-30 09:05:07",
        L"2023-02-29 00:00:00",
        L"0000-01-01 00:00:00",
        L"2024-01-31 24:00:00",
        L"2024-01-31 23:60:00",
        L"2024-01-31 23:59:60",
        L"2024-01-31 09:05:07.000",
        L"2024-0\x0661-31 09:05:07", // an Arabic-Indic digit
        L"+024-01-31 09:05:07",
    };
    for (const wchar_t* t : bad)
        EXPECT_FALSE(TextToDateTime(t)) << testing::PrintToString(std::wstring(t));
}
