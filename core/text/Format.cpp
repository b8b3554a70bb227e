/*
 * Writes numbers with two decimals through to_chars, replacing the '.' with the locale's decimal
 * separator. FormatSizeTo picks a binary unit and appends it. The To variants always terminate the
 * caller's buffer and return the length written.
 */
#include "core/text/Format.h"
#include <charconv>
#include <cmath>
#include <cwchar>

namespace vantora {

namespace {

// Room for any double in "%1.2f".
constexpr std::size_t kFixed2Room = 400;

} // namespace

// Without printf, whose decimal point follows the C locale.
std::size_t FormatFixed2To(wchar_t* ABuffer, std::size_t ASize, double AValue, const TLocaleFormat& ALocale) {
    // Without room there is nowhere to write even the terminator.
    if (!ASize) return 0;
    char digits[kFixed2Room];
    // to_chars in fixed form does not depend on any locale; if it fails, the buffer gets an empty
    // text.
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, AValue, std::chars_format::fixed, 2);
    std::size_t n = 0;
    // One slot is kept for the terminator: with ASize 4, "12.34" is cut to "12.".
    if (ec == std::errc{})
        for (const char* p = digits; p != end && n + 1 < ASize; ++p)
            ABuffer[n++] = *p == '.' ? ALocale.DecimalSeparator : static_cast<wchar_t>(*p);
    ABuffer[n] = 0;
    return n;
}

std::size_t PrintedLength(wchar_t* ABuffer, std::size_t ASize, int APrinted) {
    if (!ASize) return 0;
    // A result that fits is returned as it is; otherwise the text is measured after the last slot
    // is terminated.
    if (APrinted >= 0 && static_cast<std::size_t>(APrinted) < ASize)
        return static_cast<std::size_t>(APrinted);
    ABuffer[ASize - 1] = 0;
    return std::wcslen(ABuffer);
}

std::wstring FormatSize(double bytes, const TLocaleFormat& locale) {
    wchar_t text[kFixed2Room + 4];
    return {text, FormatSizeTo(text, kFixed2Room + 4, bytes, locale)};
}

std::size_t FormatSizeTo(wchar_t* ABuffer, std::size_t ASize, double bytes, const TLocaleFormat& locale) {
    if (!ASize) return 0;
    // The unit is chosen on the rounded count: 1023.6 rounds to 1024, so it shows as "1.00 KB".
    const double rounded = std::nearbyint(bytes);
    const wchar_t* unit = L" B";
    double value = bytes;
    if (rounded >= 1073741824.0)
        value = bytes / 1073741824.0, unit = L" GB";
    else if (rounded >= 1048576.0)
        value = bytes / 1048576.0, unit = L" MB";
    else if (rounded >= 1024.0)
        value = bytes / 1024.0, unit = L" KB";
    std::size_t n = FormatFixed2To(ABuffer, ASize, value, locale);
    // In a short buffer the unit is cut like the digits.
    for (const wchar_t* u = unit; *u && n + 1 < ASize; ++u)
        ABuffer[n++] = *u;
    ABuffer[n] = 0;
    return n;
}

std::wstring FormatFixed2(double AValue, const TLocaleFormat& ALocale) {
    wchar_t text[kFixed2Room];
    return {text, FormatFixed2To(text, kFixed2Room, AValue, ALocale)};
}

} // namespace vantora
