/*
 * Checks FormatSize, which divides by 1024 until the count fits, writes two decimals with the
 * locale's decimal separator and stops at GB. It also checks FormatSizeTo, which writes the same
 * text into a fixed buffer.
 */
#include "core/text/Format.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(FormatSize, PicksUnitByPowersOf1024) {
    EXPECT_EQ(FormatSize(1023), L"1023.00 B");
    EXPECT_EQ(FormatSize(1536), L"1.50 KB");
    EXPECT_EQ(FormatSize(1073741824.0), L"1.00 GB");
    // The unit follows the rounded count: 1023.6 bytes already read as a kilobyte.
    EXPECT_EQ(FormatSize(1023.6), L"1.00 KB");
    EXPECT_EQ(FormatSize(1023.4), L"1023.40 B");
    // GB is the largest unit, so 5 TB reads as 5120.00 GB.
    EXPECT_EQ(FormatSize(5 * 1099511627776.0), L"5120.00 GB");
}

TEST(FormatSize, UsesTheLocaleDecimalSeparator) {
    TLocaleFormat de;
    de.DecimalSeparator = L',';
    EXPECT_EQ(FormatSize(1536, de), L"1,50 KB");
    EXPECT_EQ(FormatSize(3.5 * 1048576, de), L"3,50 MB");
}

TEST(FormatSize, IntoABufferGivesTheSameTextOrCutsIt) {
    TLocaleFormat de;
    de.DecimalSeparator = L',';
    wchar_t text[32];
    for (double bytes : {0.0, 1023.6, 3.5 * 1048576, 5 * 1099511627776.0}) {
        const std::size_t n = FormatSizeTo(text, 32, bytes, de);
        EXPECT_EQ(std::wstring(text, n), FormatSize(bytes, de)) << bytes;
        EXPECT_EQ(text[n], L'\0');
    }
    // Too short: cut, always terminated, never overrun.
    wchar_t small[5] = {L'x', L'x', L'x', L'x', L'x'};
    // With room for 4 characters, 3 are written plus the terminating NUL, and the return value
    // counts only the 3. small[4] lies outside the given size and stays untouched.
    EXPECT_EQ(FormatSizeTo(small, 4, 1536), 3u);
    EXPECT_EQ(std::wstring(small), L"1.5");
    EXPECT_EQ(small[4], L'x');
}
