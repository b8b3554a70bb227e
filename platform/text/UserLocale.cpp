/*
 * Reads the user's default locale into a TLocaleFormat field by field. Where the system returns
 * nothing, the format's own default is kept. FixDateFormat then adjusts the result for the locale
 * id, and UserLocale caches one such read in a function-local static.
 */
#include "platform/text/UserLocale.h"
#include <windows.h>

namespace vantora {

namespace {

std::wstring LocaleText(LCTYPE AType) {
    wchar_t buf[96] = {};
    const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, AType, buf, 96);
    // n counts the terminating null, so n of 1 is an empty text and 0 is a failure, and both give
    // an empty string. Each item is limited to 96 characters.
    return n > 1 ? std::wstring(buf, static_cast<std::size_t>(n - 1)) : std::wstring();
}

// A separator is one character; an empty one reads as 0.
wchar_t LocaleChar(LCTYPE AType, wchar_t ADefault) {
    const std::wstring text = LocaleText(AType);
    return text.empty() ? ADefault : text[0];
}

} // namespace

TLocaleFormat ReadUserLocaleFormat() {
    TLocaleFormat f;
    if (std::wstring s = LocaleText(LOCALE_SSHORTDATE); !s.empty()) f.ShortDateFormat = s;
    // A missing date or thousand separator reads as 0. The time and decimal separators fall back
    // to ':' and '.'.
    f.DateSeparator = LocaleChar(LOCALE_SDATE, 0);
    f.TimeSeparator = LocaleChar(LOCALE_STIME, L':');
    f.DecimalSeparator = LocaleChar(LOCALE_SDECIMAL, L'.');
    f.ThousandSeparator = LocaleChar(LOCALE_STHOUSAND, 0);
    if (std::wstring s = LocaleText(LOCALE_S1159); !s.empty()) f.TimeAMString = s;
    if (std::wstring s = LocaleText(LOCALE_S2359); !s.empty()) f.TimePMString = s;
    for (int m = 0; m < 12; ++m) {
        if (std::wstring s = LocaleText(LOCALE_SABBREVMONTHNAME1 + m); !s.empty()) f.ShortMonthNames[m] = s;
        if (std::wstring s = LocaleText(LOCALE_SMONTHNAME1 + m); !s.empty()) f.LongMonthNames[m] = s;
    }
    // The system numbers the days from Monday; the format keeps Sunday first.
    for (int d = 0; d < 7; ++d) {
        // For example, d = 0 is Monday and goes to slot 1, while d = 6 is Sunday and goes to slot
        // 0.
        const int slot = (d + 1) % 7;
        if (std::wstring s = LocaleText(LOCALE_SABBREVDAYNAME1 + d); !s.empty()) f.ShortDayNames[slot] = s;
        if (std::wstring s = LocaleText(LOCALE_SDAYNAME1 + d); !s.empty()) f.LongDayNames[slot] = s;
    }
    FixDateFormat(f, GetUserDefaultLCID());
    return f;
}

const TLocaleFormat& UserLocale() {
    // A function-local static is initialised once and thread-safely, so threads that call this at
    // the same time still read the locale only once.
    static const TLocaleFormat locale = ReadUserLocaleFormat();
    return locale;
}

} // namespace vantora
