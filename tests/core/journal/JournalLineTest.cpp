/*
 * Tests FormatJournalLine, which writes the date and time right-aligned in 26 characters, then ":
 * " and the message. It uses the default or a given locale's short date format and time separator,
 * and cuts a longer stamp to 26 characters.
 */
#include "core/journal/JournalLine.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

TDateTime At(int y, int m, int d, int h, int n, int s, int ms) {
    return TryEncodeDateTime({y, m, d, h, n, s, ms}).value_or(0);
}

} // namespace

TEST(JournalLine, PadsOrCutsTheStampTo26Characters) {
    const TDateTime t = At(2024, 1, 31, 9, 5, 7, 89);
    EXPECT_EQ(FormatJournalLine(t, L"TSysProcMonThread created"),
              L"   2024-01-31 09:05:07.089: TSysProcMonThread created");

    TLocaleFormat de;
    de.ShortDateFormat = L"dd.MM.yyyy";
    EXPECT_EQ(FormatJournalLine(t, L"x", de), L"   31.01.2024 09:05:07.089: x");

    TLocaleFormat longDate;
    longDate.ShortDateFormat = L"dddd, d. MMMM yyyy";
    longDate.TimeSeparator = L'.';
    // The long date alone fills the 26 characters, so the time is lost and the year loses its last
    // digit.
    EXPECT_EQ(FormatJournalLine(t, L"", longDate), L"Wednesday, 31. January 202: ");
    longDate.ShortDateFormat = L"d.M.yy";
    EXPECT_EQ(FormatJournalLine(t, L"y", longDate), L"      31.1.24 09.05.07.089: y");
}
