/*
 * Parses and formats settings values as ASCII text through from_chars and to_chars, which do not
 * depend on locale. Each parser trims blanks and tabs, rejects any character above 0x7F, requires
 * the whole text to be consumed, and returns nullopt otherwise. The integer, boolean and pair
 * parsers build on ParseSettingsInteger.
 */
#include "core/settings/SettingsText.h"
#include <charconv>
#include <cmath>
#include <limits>

namespace vantora {

namespace {

// The ASCII bytes of text without blanks around it; nullopt when it holds anything else than ASCII.
std::optional<std::string> AsciiTrimmed(std::wstring_view text) {
    // Only spaces and tabs count as blanks. Other white space stays and then makes the parse fail.
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t'))
        text.remove_suffix(1);
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        if (static_cast<char32_t>(c) > 0x7F) return std::nullopt;
        out += static_cast<char>(c);
    }
    return out;
}

// Empty text, leftover characters and out-of-range values all give nullopt. from_chars accepts no
// "+" in front, and for unsigned types no "-" either, so the callers strip signs first.
template <typename T> std::optional<T> ParseWhole(std::string_view s, int base) {
    T value{};
    if (s.empty()) return std::nullopt;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::wstring Widen(std::string_view s) {
    return std::wstring(s.begin(), s.end());
}

} // namespace

// The sign is taken first, then "0x", "0X" or "$" selects hexadecimal, and otherwise the text is
// decimal.
std::optional<std::int64_t> ParseSettingsInteger(std::wstring_view text) {
    const auto ascii = AsciiTrimmed(text);
    if (!ascii) return std::nullopt;
    std::string_view s = *ascii;
    const bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    std::optional<std::uint64_t> magnitude;
    if (s.starts_with("0x") || s.starts_with("0X")) {
        magnitude = ParseWhole<std::uint64_t>(s.substr(2), 16);
    } else if (s.starts_with("$")) {
        magnitude = ParseWhole<std::uint64_t>(s.substr(1), 16);
    } else {
        magnitude = ParseWhole<std::uint64_t>(s, 10);
        constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        // The decimal range depends on the sign: up to 9223372036854775807, or 9223372036854775808
        // with "-". Hexadecimal skips this check, so "0xFFFFFFFFFFFFFFFF" gives -1.
        if (magnitude && *magnitude > max + (negative ? 1 : 0)) return std::nullopt;
    }
    if (!magnitude) return std::nullopt;
    // Two's complement arithmetic on the unsigned value: hexadecimal keeps the bit pattern, and -2^63 fits.
    return static_cast<std::int64_t>(negative ? 0 - *magnitude : *magnitude);
}

// Each part falls back to its own default: with defaults (0, 5), "10,abc" gives (10, 5) and "7"
// gives (7, 5).
std::pair<int, int> ParseSettingsPair(std::wstring_view text, int defA, int defB) {
    auto part = [](std::wstring_view t, int def) {
        const auto v = ParseSettingsInteger(t);
        return v ? static_cast<int>(*v) : def;
    };
    const std::size_t comma = text.find(L',');
    if (comma == std::wstring_view::npos) return {part(text, defA), defB};
    return {part(text.substr(0, comma), defA), part(text.substr(comma + 1), defB)};
}

std::wstring FormatSettingsInteger(std::int64_t value) {
    // 24 bytes hold the longest int64 text, the 20 characters of -9223372036854775808.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return Widen({buf, res.ptr});
}

std::optional<std::uint64_t> ParseSettingsUnsigned(std::wstring_view text) {
    const auto ascii = AsciiTrimmed(text);
    return ascii ? ParseWhole<std::uint64_t>(*ascii, 10) : std::nullopt;
}

std::wstring FormatSettingsUnsigned(std::uint64_t value) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return Widen({buf, res.ptr});
}

std::optional<double> ParseSettingsFloat(std::wstring_view text) {
    const auto ascii = AsciiTrimmed(text);
    // The character filter rejects "inf", "nan", hexadecimal floats and blanks inside the number.
    if (!ascii || ascii->find_first_not_of("0123456789.eE+-") != std::string::npos) return std::nullopt;
    std::string_view s = *ascii;
    // from_chars takes "-" but no "+" in front of the number.
    if (s.starts_with('+') && !s.starts_with("+-")) s.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // Overflow such as "1e400" fails in from_chars, and the finiteness check also refuses any
    // non-finite result.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::wstring FormatSettingsFloat(double value) {
    char buf[64];
    // 15 significant digits in general format: 0.1 gives "0.1", and 1e20 gives "1e+20", which the
    // parser accepts back.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return Widen({buf, res.ptr});
}

std::optional<bool> ParseSettingsBoolean(std::wstring_view text) {
    // Any integer that parses counts, so "0x10" and "-1" are true, and words like "true" give
    // nullopt.
    const auto value = ParseSettingsInteger(text);
    return value ? std::optional<bool>(*value != 0) : std::nullopt;
}

std::wstring FormatSettingsBoolean(bool value) {
    return value ? L"1" : L"0";
}

} // namespace vantora
