/*
 * Checks how a TLocaleFormat's short date picture drives the date order, the formatting of picture
 * tokens and literals, the FixDateFormat repair of the date separator, and the joined
 * date-and-time text.
 */
#include "core/text/LocaleFormat.h"
#include <gtest/gtest.h>

using namespace vantora;

// The order follows the first d, M or y that appears outside quotes. A day-name run such as "dddd"
// does not count as the day position, and an empty picture gives year-month-day.
TEST(LocaleFormat, DateOrderFollowsTheShortDatePicture) {
    const std::pair<const wchar_t*, TDateOrder> cases[] = {
        {L"dd.MM.yyyy", doDMY},  {L"M/d/yyyy", doMDY},           {L"yyyy-MM-dd", doYMD},
        {L"'d'yy/MM/dd", doYMD}, {L"dddd, MMMM d, yyyy", doMDY}, {L"", doYMD},
    };
    for (auto [picture, order] : cases) {
        TLocaleFormat f;
        f.ShortDateFormat = picture;
        EXPECT_EQ(f.DateOrder(), order) << testing::PrintToString(std::wstring(picture));
    }
}

// d and M pad to two digits when doubled, and take a short or full name at three or four letters.
// Text in quotes is copied as it is, and '' inside quotes gives an apostrophe. "gg" gives nothing
// with the default locale.
TEST(LocaleFormat, FormatsDatePictures) {
    const TLocaleFormat f;
    const TDateTime d = TryEncodeDate(2024, 1, 5).value_or(0);
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"d/M/yy", L"5/1/24"},
        {L"dd.MM.yyyy", L"05.01.2024"},
        {L"ddd dd MMM yyyy", L"Fri 05 Jan 2024"},
        {L"dddd, MMMM d", L"Friday, January 5"},
        {L"yyyy'\u5E74'M'\u6708'd'\u65E5'", L"2024\u5E74"
                                            L"1\u6708"
                                            L"5\u65E5"},
        {L"'It''s' yyyy", L"It's 2024"},
        {L"gg yyyy", L" 2024"},
        {L"y", L"24"},
    };
    for (auto [picture, expected] : cases)
        EXPECT_EQ(FormatDatePicture(d, picture, f), expected)
            << testing::PrintToString(std::wstring(picture));
    // For year 5, "yyyy" pads to four digits, "yy" to two, and "y" does not pad.
    EXPECT_EQ(FormatDatePicture(TryEncodeDate(5, 3, 9).value_or(0), L"yyyy y yy", f), L"0005 5 05");
}

// In these cases a picture containing '.' sets the separator to '.', even over another one, and
// for 1051 the blanks after each dot are removed. A '/' picture keeps its separator, even when
// that separator is 0.
TEST(LocaleFormat, DateSeparatorFixFollowsTheShortDateFormat) {
    struct TCase {
        std::uint32_t Lcid;
        std::wstring Format;
        wchar_t Separator;
        std::wstring WantFormat;
        wchar_t WantSeparator;
    } cases[] = {
        {1051, L"d. M. yyyy", 0, L"d.M.yyyy", L'.'},   // Slovak without a separator
        {1051, L"d/M/yyyy", L'/', L"d/M/yyyy", L'/'},  // a separator of its own stays
        {1031, L"dd.MM.yyyy", 0, L"dd.MM.yyyy", L'.'}, // a format with "." gets "."
        {1031, L"dd.MM.yyyy", L'-', L"dd.MM.yyyy", L'.'}, {1033, L"M/d/yyyy", L'/', L"M/d/yyyy", L'/'},
        {1033, L"M/d/yyyy", 0, L"M/d/yyyy", 0},
    };
    for (const TCase& c : cases) {
        TLocaleFormat f;
        f.ShortDateFormat = c.Format;
        f.DateSeparator = c.Separator;
        FixDateFormat(f, c.Lcid);
        EXPECT_EQ(f.ShortDateFormat, c.WantFormat) << c.Lcid << L" " << c.Format;
        EXPECT_EQ(f.DateSeparator, c.WantSeparator) << c.Lcid << L" " << c.Format;
    }
}

TEST(LocaleFormat, DateTimesShowTheShortDateAndTheTimeWithTheLocalesSeparators) {
    TLocaleFormat f;
    f.ShortDateFormat = L"dd.MM.yyyy";
    f.DateSeparator = L'.';
    f.TimeSeparator = L'.';
    const TDateTime t = *TryEncodeDateTime({2023, 12, 31, 23, 5, 8, 999});
    // The time uses the locale's time separator, here also '.', and 08.999 is shown as 08.
    EXPECT_EQ(FormatLocaleDateTime(t, f), L"31.12.2023 23.05.08") << "milliseconds are not rounded up";
    EXPECT_EQ(FormatLocaleDateTime(t, InvariantLocale()), L"2023-12-31 23:05:08");
}
