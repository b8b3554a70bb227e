#pragma once
// Sorting cell texts the way a reader expects: dates and times by their value, numbers by their value
// ("9 KB" before "10 KB"), everything else by case-insensitive text.
//
// Each text is classified on its own, then compared by class and value, which makes the result a strict
// total order that any sort can rely on. Comparing each pair by what both happen to parse as would not be:
// with dates, numbers and text mixed in one column the answers can contradict each other and a sort's result
// would be undefined. Classes, in their order:
//   1. the empty text;
//   2. a date, a time or a date-time in the locale's formats: the text holds the date separator at least
//      twice (or once, as its last character), or the time separator;
//   3. a number: the part before the first blank, read with the locale's thousand separators removed and its
//      decimal separator;
//   4. any other text, and every text of 25 or more characters.
// Equal values (such as "1.0" and "1") fall back to the case-insensitive text, and that to the exact text,
// so that only identical texts compare equal.
#include "core/text/LocaleFormat.h"
#include <optional>
#include <string>
#include <string_view>

namespace vantora {

enum TSmartClass { scEmpty, scDateTime, scNumber, scText };

// A text classified once, for lists that sort many rows by the same column.
struct TSmartKey {
    TSmartClass Class = scEmpty;
    double Value = 0; // the date-time or the number
    std::wstring Text;
};

TSmartKey MakeSmartKey(std::wstring_view AText, const TLocaleFormat& ALocale = InvariantLocale());
// < 0, 0 or > 0.
int CompareSmartKeys(const TSmartKey& A, const TSmartKey& B);
int CompareSmart(std::wstring_view A, std::wstring_view B, const TLocaleFormat& ALocale = InvariantLocale());

// The date, time or date-time a text holds in the locale's formats, if any: day, month and year (one or two
// year digits fall in 1950..2049) in the locale's order, then hours, minutes and optionally seconds and a
// fraction, with the locale's AM/PM designators. Surrounding blanks are allowed.
std::optional<TDateTime> ParseLocaleDateTime(std::wstring_view AText, const TLocaleFormat& ALocale);
// The number the part of the text before its first blank holds, read with the locale's separators.
std::optional<double> ParseLocaleNumber(std::wstring_view AText, const TLocaleFormat& ALocale);

} // namespace vantora
