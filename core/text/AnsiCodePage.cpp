/*
 * Converts between wide text and Windows-1252 bytes. Bytes below 0x80 and from 0xA0 up map to the
 * same code point, while 0x80-0x9F go through KHigh1252. FromWide searches that table in reverse
 * and writes '?' for characters it cannot encode. Windows1252CodePage hands out one shared
 * instance.
 */
#include "core/text/AnsiCodePage.h"
#include <cstdint>

namespace vantora {

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page is the same as Latin-1.
constexpr char32_t KHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// A linear search of the 32 table entries. Anything that is not ASCII, not in 0xA0-0xFF and not in
// the table becomes '?'.
char ByteFor(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::uint8_t i = 0; i < 32; ++i)
        if (KHigh1252[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string TWindows1252CodePage::FromWide(std::wstring_view text) const {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text)
        out += ByteFor(static_cast<char32_t>(c));
    return out;
}

std::wstring TWindows1252CodePage::ToWide(std::string_view bytes) const {
    std::wstring out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<std::uint8_t>(ch);
        out += static_cast<wchar_t>(b >= 0x80 && b < 0xA0 ? KHigh1252[b - 0x80] : b);
    }
    return out;
}

std::shared_ptr<const IAnsiCodePage> Windows1252CodePage() {
    // Created once on the first call, with thread-safe static initialisation, and shared by every
    // caller.
    static const auto instance = std::make_shared<const TWindows1252CodePage>();
    return instance;
}

} // namespace vantora
