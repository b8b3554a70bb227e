/*
 * Classifies each cell text once into a key and orders keys by class, then value, then
 * case-insensitive text, then exact text. MakeSmartKey does the cheap checks first (empty, long),
 * then tries ParseLocaleDateTime and then ParseLocaleNumber. ParseLocaleDateTime counts separators
 * to decide whether a date part, a time part or both are expected, then drives one TScanner
 * through ParseDate and ParseTime. The scanner's position is the only state they share, so
 * ParseDate must stop right where the time may begin. ParseLocaleNumber rewrites the first
 * blank-delimited token into invariant ASCII and checks its shape before from_chars reads it.
 */
#include "core/text/CompareSmart.h"
#include "core/text/CaseFold.h"
#include "core/text/CodePoint.h"
#include "core/text/Trim.h"
#include <charconv>
#include <string>
#include <system_error>

namespace vantora {

namespace {

// Counted in code points, so a surrogate pair counts as one character.
constexpr std::size_t LongTextChars = 25;

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// A small cursor over one text.
struct TScanner {
    // The text being read; Pos only moves forward, and every step checks it against S.size().
    std::wstring_view S;
    std::size_t Pos = 0;

    bool AtEnd() const { return Pos >= S.size(); }
    void SkipBlanks() {
        while (Pos < S.size() && (S[Pos] == L' ' || S[Pos] == L'\t'))
            ++Pos;
    }
    bool Take(wchar_t c) {
        if (Pos < S.size() && S[Pos] == c) {
            ++Pos;
            return true;
        }
        return false;
    }
    // An unsigned number of minDigits..maxDigits ASCII digits; digits is set to how many were read.
    bool Number(int minDigits, int maxDigits, int& value, int* digits = nullptr) {
        int n = 0;
        value = 0;
        // Reading stops at maxDigits, and a further digit then fails the field: "12345" with at
        // most 4 digits reads 1234, sees '5' and returns false.
        while (Pos < S.size() && IsDigit(S[Pos]) && n < maxDigits) {
            value = value * 10 + (S[Pos++] - L'0');
            ++n;
        }
        if (digits) *digits = n;
        // More digits than allowed make the field invalid rather than splitting it.
        return n >= minDigits && (Pos >= S.size() || !IsDigit(S[Pos]));
    }
    bool TakeWordNoCase(std::wstring_view word) {
        // An empty designator is refused, or a locale without AM/PM strings would match at any
        // position.
        if (word.empty() || !StartsTextNoCase(S.substr(Pos), word)) return false;
        Pos += word.size();
        return true;
    }
};

// Fields are read in the locale's order; only the year field may have four digits. Blanks are
// skipped after a separator but not before it.
std::optional<TDateTime> ParseDate(TScanner& sc, const TLocaleFormat& locale) {
    const TDateOrder order = locale.DateOrder();
    const int yearField = order == doYMD ? 0 : 2;
    int fields[3] = {0, 0, 0}, digits[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (!sc.Take(locale.DateSeparator)) return std::nullopt;
            sc.SkipBlanks();
        }
        if (!sc.Number(1, i == yearField ? 4 : 2, fields[i], &digits[i])) return std::nullopt;
    }
    sc.Take(locale.DateSeparator); // some short forms end with the separator
    int y = 0, m = 0, d = 0, yDigits = 0;
    switch (order) {
    case doDMY:
        d = fields[0], m = fields[1], y = fields[2], yDigits = digits[2];
        break;
    case doMDY:
        m = fields[0], d = fields[1], y = fields[2], yDigits = digits[2];
        break;
    case doYMD:
        y = fields[0], m = fields[1], d = fields[2], yDigits = digits[0];
        break;
    }
    // One or two year digits pivot at 50: "49" becomes 2049, "50" becomes 1950. A three-digit year
    // such as 123 is kept as it stands.
    if (yDigits <= 2) y += y < 50 ? 2000 : 1900;
    return TryEncodeDate(y, m, d);
}

std::optional<TDateTime> ParseTime(TScanner& sc, const TLocaleFormat& locale) {
    int h = 0, n = 0, s = 0;
    if (!sc.Number(1, 2, h) || !sc.Take(locale.TimeSeparator) || !sc.Number(1, 2, n)) return std::nullopt;
    double fraction = 0;
    if (sc.Take(locale.TimeSeparator)) {
        if (!sc.Number(1, 2, s)) return std::nullopt;
        if (sc.Take(L'.') || sc.Take(locale.DecimalSeparator)) {
            double scale = 0.1;
            const std::size_t first = sc.Pos;
            for (; !sc.AtEnd() && IsDigit(sc.S[sc.Pos]); ++sc.Pos, scale /= 10)
                fraction += (sc.S[sc.Pos] - L'0') * scale;
            // A decimal mark with no digits after it rejects the whole time.
            if (sc.Pos == first) return std::nullopt;
        }
    }
    sc.SkipBlanks();
    // 12 AM becomes hour 0, 12 PM stays 12 and 3 PM becomes 15; an hour above 12 with a designator
    // is rejected.
    if (sc.TakeWordNoCase(locale.TimeAMString)) {
        if (h > 12) return std::nullopt;
        if (h == 12) h = 0;
    } else if (sc.TakeWordNoCase(locale.TimePMString)) {
        if (h > 12) return std::nullopt;
        if (h != 12) h += 12;
    }
    if (h > 23 || n > 59 || s > 59) return std::nullopt;
    // The time as a fraction of a day: 06:00 gives 21600 / 86400 = 0.25.
    return ((h * 60.0 + n) * 60.0 + s + fraction) / 86400.0;
}

bool IsLongText(std::wstring_view text) {
    std::size_t chars = 0;
    // Counting stops at LongTextChars, so a long text costs at most 25 steps.
    for (std::size_t i = 0; i < text.size() && chars < LongTextChars; ++chars)
        NextCodePoint(text, i);
    return chars >= LongTextChars;
}

} // namespace

std::optional<TDateTime> ParseLocaleDateTime(std::wstring_view AText, const TLocaleFormat& ALocale) {
    const std::wstring_view text = TrimView(AText);
    std::size_t dateSeparators = 0;
    for (wchar_t c : text)
        dateSeparators += c == ALocale.DateSeparator;
    // With '/' as separator, "12/31" has one separator that is not trailing, so it is not a date.
    // It is a time only if it also holds the time separator. An all-blank text has no separators,
    // so back() is never reached on an empty view.
    const bool isDate = dateSeparators >= 2 || (dateSeparators == 1 && text.back() == ALocale.DateSeparator);
    const bool isTime = text.find(ALocale.TimeSeparator) != std::wstring_view::npos;
    if (!isDate && !isTime) return std::nullopt;

    TScanner sc{text};
    std::optional<TDateTime> date, time;
    if (isDate) {
        date = ParseDate(sc, ALocale);
        if (!date) return std::nullopt;
        sc.SkipBlanks();
    }
    // If the date used up the whole text, no time is needed. Otherwise the rest must be a time,
    // and nothing may follow it.
    if (!sc.AtEnd()) {
        if (!isTime || !(time = ParseTime(sc, ALocale))) return std::nullopt;
        sc.SkipBlanks();
        if (!sc.AtEnd()) return std::nullopt;
    }
    // A date alone gives midnight; a time alone becomes a fraction of day 0.
    return CombineDateTime(date.value_or(0), time.value_or(0));
}

std::optional<double> ParseLocaleNumber(std::wstring_view AText, const TLocaleFormat& ALocale) {
    // Only the token before the first blank is read, so "9 KB" reads as 9.
    const std::wstring_view token = AText.substr(0, AText.find(L' '));
    // The token in the invariant form: thousand separators dropped, the decimal separator made a ".".
    std::string s;
    s.reserve(token.size());
    const bool grouping = ALocale.ThousandSeparator != ALocale.DecimalSeparator;
    for (wchar_t c : token) {
        // A thousand separator is dropped wherever it stands: "1,2,3" reads as 123. When both
        // separators are the same character, that character counts as the decimal separator.
        if (grouping && c == ALocale.ThousandSeparator) continue;
        if (c == ALocale.DecimalSeparator) c = L'.';
        if (c < 0x20 || c > 0x7E) return std::nullopt;
        s += static_cast<char>(c);
    }
    // [+-] digits [. digits] [e [+-] digits], with at least one digit before the exponent.
    std::size_t i = 0;
    // The sign is checked here and from_chars starts after it, since from_chars accepts no leading
    // '+'. The value is negated afterwards.
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    const std::size_t body = i;
    std::size_t mantissaDigits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        ++mantissaDigits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            ++mantissaDigits;
    // "+", "." or "-.e5" has no mantissa digit and is rejected here.
    if (mantissaDigits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        if (++i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        const std::size_t first = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        if (i == first) return std::nullopt;
    }
    // Any trailing character, as in "9KB", makes the token not a number.
    if (i != s.size()) return std::nullopt;

    double value = 0;
    const auto [end, ec] = std::from_chars(s.data() + body, s.data() + s.size(), value);
    // A value too large for a double makes from_chars report an error, so such a text stays text.
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt; // out of range included
    return negative ? -value : value;
}

TSmartKey MakeSmartKey(std::wstring_view AText, const TLocaleFormat& ALocale) {
    TSmartKey key;
    key.Text.assign(AText);
    if (AText.empty()) return key;
    key.Class = scText;
    // A long text skips both parsers and stays scText with Value 0.
    if (IsLongText(AText)) return key;
    // A date-time is tried first, so a text holding the time separator is never read as a number,
    // even if its time parse fails.
    if (const auto dt = ParseLocaleDateTime(AText, ALocale)) {
        key.Class = scDateTime;
        key.Value = *dt;
    } else if (const auto number = ParseLocaleNumber(AText, ALocale)) {
        key.Class = scNumber;
        key.Value = *number;
    }
    return key;
}

int CompareSmartKeys(const TSmartKey& A, const TSmartKey& B) {
    // Classes follow the enum order: empty, then date-time, then number, then text.
    if (A.Class != B.Class) return A.Class < B.Class ? -1 : 1;
    if ((A.Class == scDateTime || A.Class == scNumber) && A.Value != B.Value)
        return A.Value < B.Value ? -1 : 1;
    // Equal values fall through to the texts: "1.0" and "1" are both number 1, and "1" sorts first
    // because it is a prefix.
    if (const int c = CompareTextNoCase(A.Text, B.Text)) return c;
    return CompareTextOrdinal(A.Text, B.Text);
}

int CompareSmart(std::wstring_view A, std::wstring_view B, const TLocaleFormat& ALocale) {
    // Each call builds both keys again; a sort of many rows can call MakeSmartKey once per row
    // instead.
    return CompareSmartKeys(MakeSmartKey(A, ALocale), MakeSmartKey(B, ALocale));
}

} // namespace vantora
