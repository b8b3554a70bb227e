#include "core/text/TextFileEncoding.h"
#include "core/text/Utf8.h"
#include <cstdint>

namespace vantora {

namespace {

// wchar_t is UTF-16 on Windows and UTF-32 on Linux, where the core is tested too.
constexpr bool KWideIsUtf16 = sizeof(wchar_t) == 2;

std::wstring DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::wstring out;
    out.reserve(bytes.size() / 2);
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<std::uint8_t>(bytes[i]), b = static_cast<std::uint8_t>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    const std::size_t n = bytes.size() / 2 * 2;
    for (std::size_t i = 0; i < n; i += 2) {
        char32_t u = unit(i);
        if (!KWideIsUtf16 && u >= 0xD800 && u < 0xDC00 && i + 2 < n) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        out += static_cast<wchar_t>(u);
    }
    return out;
}

bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

} // namespace

std::wstring DecodeTextFile(std::string_view bytes, const IAnsiCodePage& ansi) {
    if (StartsWith(bytes, "\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
    if (StartsWith(bytes, "\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
    if (StartsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::wstring out;
    if (AppendUtf8(out, bytes)) return out;
    // Line by line, so one line in the ANSI code page does not turn the rest of a UTF-8 file into mojibake.
    // A line feed byte is never part of a multi-byte character in UTF-8 or in the ANSI code pages.
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end == std::string_view::npos ? bytes.size() : end + 1);
        if (!AppendUtf8(out, line)) out += ansi.ToWide(line);
        bytes.remove_prefix(line.size());
    }
    return out;
}

std::string EncodeTextFile(std::wstring_view text) {
    bool ascii = true;
    for (wchar_t c : text)
        ascii = ascii && static_cast<char32_t>(c) < 0x80;
    if (ascii) return std::string(text.begin(), text.end());
    std::string out = "\xFF\xFE";
    out.reserve(2 + text.size() * 2);
    auto put = [&](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (wchar_t c : text) {
        auto cp = static_cast<char32_t>(c);
        if (cp > 0x10FFFF) cp = 0xFFFD;
        if (cp > 0xFFFF) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

} // namespace vantora
