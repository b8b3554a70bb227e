/*
 * Reads and applies a Windows date picture described by TLocaleFormat. A picture is scanned as
 * runs of one repeated character, and quoted text is treated as literal. DateOrder returns the
 * first of day, month or year found outside quotes. FormatDatePicture turns each run into a number
 * or a name from the locale. FormatLocaleDateTime appends a 24-hour time to that date.
 */
#include "core/text/LocaleFormat.h"
#include <cstdio>

namespace vantora {

namespace {

void AppendNumber(std::wstring& out, int value, int minDigits) {
    wchar_t buf[16];
    // "%0*d" pads with zeros to minDigits without cutting: (7, 2) gives "07" and (2023, 4) gives
    // "2023".
    std::swprintf(buf, 16, L"%0*d", minDigits, value);
    out += buf;
}

} // namespace

TDateOrder TLocaleFormat::DateOrder() const {
    const std::wstring_view picture = ShortDateFormat;
    bool quoted = false;
    for (std::size_t i = 0; i < picture.size();) {
        const wchar_t c = picture[i];
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        i += run;
        // A run with an odd number of quotes toggles quoting; an even run (doubled quotes) leaves
        // the state as it is.
        if (c == L'\'') quoted = quoted != (run % 2 == 1);
        if (quoted) continue;
        // "ddd" and "dddd" are day names, which say nothing about where the day number stands.
        if (c == L'd' && run <= 2) return doDMY;
        if (c == L'M') return doMDY;
        if (c == L'y') return doYMD;
    }
    // Year-month-day is the answer when the picture names no day number, month or year outside
    // quotes.
    return doYMD;
}

void FixDateFormat(TLocaleFormat& AFormat, std::uint32_t ALcid) {
    constexpr std::uint32_t kSlovak = 1051;
    if (ALcid == kSlovak && AFormat.DateSeparator == 0) {
        AFormat.DateSeparator = L'.';
        AFormat.ShortDateFormat = L"d.M.yyyy";
    }
    // This runs for every locale after the Slovak case, so a "." anywhere in the format overrides
    // whatever separator the locale gave.
    if (AFormat.ShortDateFormat.find(L'.') != std::wstring::npos) AFormat.DateSeparator = L'.';
}

const TLocaleFormat& InvariantLocale() {
    // Built once, on the first call, and shared by every later caller.
    static const TLocaleFormat invariant;
    return invariant;
}

std::wstring FormatDatePicture(TDateTime value, std::wstring_view picture, const TLocaleFormat& locale) {
    const TDateTimeParts p = DecodeDateTime(value);
    std::wstring out;
    for (std::size_t i = 0; i < picture.size();) {
        const wchar_t c = picture[i];
        if (c == L'\'') {
            // Quoted text; two quotes in a row inside it stand for one.
            for (++i; i < picture.size(); ++i) {
                if (picture[i] != L'\'') {
                    out += picture[i];
                } else if (i + 1 < picture.size() && picture[i + 1] == L'\'') {
                    out += L'\'';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            continue;
        }
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        i += run;
        switch (c) {
        case L'd':
            if (run <= 2)
                AppendNumber(out, p.Day, static_cast<int>(run));
            else
                out += (run == 3 ? locale.ShortDayNames : locale.LongDayNames)[DayOfWeek(value)];
            break;
        case L'M':
            if (run <= 2)
                AppendNumber(out, p.Month, static_cast<int>(run));
            else
                out += (run == 3 ? locale.ShortMonthNames : locale.LongMonthNames)[p.Month - 1];
            break;
        case L'y':
            if (run <= 2)
                AppendNumber(out, p.Year % 100, static_cast<int>(run));
            else
                AppendNumber(out, p.Year, 4);
            break;
        case L'g':
            // The era is dropped, and so are any characters of its run.
            break;
        default:
            // Any other character is copied as often as it repeats, so a separator such as "." or
            // "/" passes through unchanged.
            out.append(run, c);
        }
    }
    return out;
}

std::wstring FormatLocaleDateTime(TDateTime value, const TLocaleFormat& locale) {
    const TDateTimeParts p = DecodeDateTime(value);
    // The time is always in 24-hour form; TimeAMString and TimePMString are not used here.
    std::wstring text = FormatShortDate(value, locale) + L" ";
    AppendNumber(text, p.Hour, 2);
    text += locale.TimeSeparator;
    AppendNumber(text, p.Minute, 2);
    text += locale.TimeSeparator;
    AppendNumber(text, p.Second, 2);
    return text;
}

} // namespace vantora
