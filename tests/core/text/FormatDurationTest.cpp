/*
 * Checks the duration formatters, which write "ddd hh:mm:ss" with an optional ".mmm" and a day
 * count that widens past three digits. Milliseconds that are shown are cut, while hidden
 * milliseconds round the seconds half to even.
 */
#include "core/text/FormatDuration.h"
#include <gtest/gtest.h>

using namespace vantora;

// 90061000 ms is 86400 s (one day) plus 3661 s (01:01:01), so the result is "001 01:01:01".
TEST(FormatDuration, Uptime) {
    struct Case {
        std::uint64_t ms;
        bool noMs, daysOnlyWhenNonZero;
        const wchar_t* expected;
    } cases[] = {
        {90061000, true, true, L"001 01:01:01"},
        {3661000, true, true, L"01:01:01"},
        {3661000, true, false, L"000 01:01:01"},
        {3661000, false, true, L"01:01:01.000"},
        // With milliseconds shown the seconds are cut, never rounded up past the milliseconds they show.
        {1600, false, true, L"00:00:01.600"},
        {3661999, false, false, L"000 01:01:01.999"},
        // Without them the seconds are rounded half to even, and a carry reaches the day count.
        {1500, true, true, L"00:00:02"},
        {2500, true, true, L"00:00:02"},
        {2501, true, true, L"00:00:03"},
        {86399600, true, true, L"001 00:00:00"},
        {86400000ULL * 1000 + 5, false, true, L"1000 00:00:00.005"},
        {0, false, false, L"000 00:00:00.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatUptime(c.ms, c.noMs, c.daysOnlyWhenNonZero), c.expected) << c.ms;
}

// The flag hides a zero day count: 59 s shows no days, while the default for 0 shows "000".
TEST(FormatDuration, SecondsAnd100nsUnits) {
    EXPECT_EQ(FormatSeconds(90061, true), L"001 01:01:01");
    EXPECT_EQ(FormatSeconds(59, true), L"00:00:59");
    EXPECT_EQ(FormatSeconds(0), L"000 00:00:00");
    // 4294967295 s is 49710 days (4294944000 s) plus 23295 s, which is 06:28:15.
    EXPECT_EQ(FormatSeconds(4294967295ULL), L"49710 06:28:15");

    constexpr std::uint64_t second = 10000000;
    EXPECT_EQ(FormatTime100ns(3661 * second), L"01:01:01.000");
    // 1239999 ticks is 123.9999 ms, cut to .123.
    EXPECT_EQ(FormatTime100ns(3661 * second + 1239999), L"01:01:01.123");
    EXPECT_EQ(FormatTime100ns(3661 * second + 9999999), L"01:01:01.999");
    // 3661.5 s rounds to the even 3662, and 3662.5 s also rounds to 3662, so both lines read
    // 01:01:02.
    EXPECT_EQ(FormatTime100ns(3661 * second + second / 2, true), L"01:01:02");
    EXPECT_EQ(FormatTime100ns(3662 * second + second / 2, true), L"01:01:02");
    EXPECT_EQ(FormatTime100ns(90061 * second), L"001 01:01:01.000");
}
