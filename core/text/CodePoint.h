#pragma once
// Walking a std::wstring by Unicode code points whatever the width of wchar_t: UTF-16 surrogate pairs are
// joined, so a text reads the same under Windows (16-bit wchar_t) and Linux (32-bit).
#include <cstdint>
#include <string>
#include <string_view>

namespace vantora {

// The code point at pos, advancing pos past it. A lone surrogate is returned as it stands.
inline char32_t NextCodePoint(std::wstring_view s, std::size_t& pos) {
    const char32_t c = static_cast<std::uint32_t>(s[pos++]);
    if (c >= 0xD800 && c <= 0xDBFF && pos < s.size()) {
        const char32_t low = static_cast<std::uint32_t>(s[pos]);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            ++pos;
            return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    return c;
}

// Appends a code point in the native encoding of wchar_t.
inline void AppendCodePoint(std::wstring& out, char32_t c) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
            return;
        }
    }
    out.push_back(static_cast<wchar_t>(c));
}

} // namespace vantora
