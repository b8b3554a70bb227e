/*
 * Builds a debug journal line: the date-and-time stamp is right-aligned and cut to 26 characters,
 * then the text follows after a colon.
 */
#include "core/journal/JournalLine.h"
#include "core/text/CodePoint.h"
#include <cstdio>

namespace vantora {

std::wstring FormatJournalLine(TDateTime ALocalTime, std::wstring_view AText, const TLocaleFormat& ALocale) {
    constexpr std::size_t width = 26;
    const TDateTimeParts p = DecodeDateTime(ALocalTime);
    wchar_t time[32];
    std::swprintf(time, 32, L" %02d:%02d:%02d.%03d", p.Hour, p.Minute, p.Second, p.Millisecond);
    // Positions 3 and 6 are the two colons that follow the leading blank and the two hour digits.
    time[3] = time[6] = ALocale.TimeSeparator;
    const std::wstring stamp = FormatShortDate(ALocalTime, ALocale) + time;

    // Width and precision count characters, not UTF-16 code units.
    std::size_t end = 0, chars = 0;
    while (end < stamp.size() && chars < width) {
        NextCodePoint(stamp, end);
        ++chars;
    }
    std::wstring line(width - chars, L' ');
    line.append(stamp, 0, end).append(L": ").append(AText);
    return line;
}

} // namespace vantora
