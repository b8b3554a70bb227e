#pragma once
// What the user's locale says about dates, times and numbers, as a plain description: the Windows side fills
// it from the user's locale, core formats and parses with it, and nothing here reads the C locale. The
// defaults describe an invariant locale (ISO dates, 24-hour times, "." decimals).
#include "core/text/DateTime.h"
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantora {

enum TDateOrder { doMDY, doDMY, doYMD };

struct TLocaleFormat {
    // A Windows date picture: d, dd, ddd, dddd, M, MM, MMM, MMMM, y, yy, yyyy; text in single quotes and any
    // other character stand for themselves; g (era) is left out.
    std::wstring ShortDateFormat = L"yyyy-MM-dd";
    wchar_t DateSeparator = L'-';
    wchar_t TimeSeparator = L':';
    wchar_t DecimalSeparator = L'.';
    wchar_t ThousandSeparator = L',';
    std::wstring TimeAMString = L"AM";
    std::wstring TimePMString = L"PM";
    std::array<std::wstring, 12> ShortMonthNames = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                                    L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    std::array<std::wstring, 12> LongMonthNames = {L"January",   L"February", L"March",    L"April",
                                                   L"May",       L"June",     L"July",     L"August",
                                                   L"September", L"October",  L"November", L"December"};
    // Sunday first.
    std::array<std::wstring, 7> ShortDayNames = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
    std::array<std::wstring, 7> LongDayNames = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                                L"Thursday", L"Friday", L"Saturday"};

    // The order of day, month and year in ShortDateFormat (year-month-day when it names none of them).
    TDateOrder DateOrder() const;
};

// Mends locales whose date separator the system leaves empty: Slovak (1051) then reads as "d.M.yyyy" with
// ".", and any short date format written with "." gets "." as its separator, so that dates shown and
// parsed agree with the format. An empty separator is 0.
void FixDateFormat(TLocaleFormat& AFormat, std::uint32_t ALcid);

// One shared invariant description, so that defaults cost nothing per call.
const TLocaleFormat& InvariantLocale();

// The date part of value written with a Windows date picture.
std::wstring FormatDatePicture(TDateTime value, std::wstring_view picture, const TLocaleFormat& locale);
// The date part of value in the locale's short form.
inline std::wstring FormatShortDate(TDateTime value, const TLocaleFormat& locale) {
    return FormatDatePicture(value, locale.ShortDateFormat, locale);
}

// The date in the locale's short form, a blank and the time as hours, minutes and seconds with the locale's
// time separator ("31.12.2023 23:59:58"): what lists and hints show for a date-time.
std::wstring FormatLocaleDateTime(TDateTime value, const TLocaleFormat& locale);

} // namespace vantora
