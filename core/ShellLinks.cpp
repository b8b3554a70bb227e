/*
 * Builds the text handed to the shell: a percent-encoded query value, a web search URL on a given
 * host, and the parameters that make Explorer select a path. EncodeQueryValue reads whole code
 * points, turns blanks into "+", keeps unreserved ASCII as it is and writes every other code point
 * as its UTF-8 bytes in %XX form. ExplorerSelectParams refuses paths it cannot put in quotes.
 */
#include "core/ShellLinks.h"
#include "core/CodePoint.h"

namespace vantora {

namespace {

void AppendByte(std::wstring& AOut, unsigned AByte) {
    static constexpr wchar_t hex[] = L"0123456789ABCDEF";
    AOut += L'%';
    AOut += hex[(AByte >> 4) & 0xF];
    AOut += hex[AByte & 0xF];
}

bool Unreserved(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'-' ||
           c == U'_' || c == U'.' || c == U'~';
}

} // namespace

std::wstring EncodeQueryValue(std::wstring_view AText) {
    std::wstring out;
    out.reserve(AText.size() * 3);
    for (std::size_t pos = 0; pos < AText.size();) {
        char32_t c = NextCodePoint(AText, pos);
        if (c == U' ') {
            out += L'+';
            continue;
        }
        if (Unreserved(c)) {
            out += static_cast<wchar_t>(c);
            continue;
        }
        // A surrogate value or a value past U+10FFFF is replaced by U+FFFD, which is written as
        // %EF%BF%BD.
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
        if (c < 0x80) {
            AppendByte(out, c);
        } else if (c < 0x800) {
            AppendByte(out, 0xC0 | (c >> 6));
            AppendByte(out, 0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            AppendByte(out, 0xE0 | (c >> 12));
            AppendByte(out, 0x80 | ((c >> 6) & 0x3F));
            AppendByte(out, 0x80 | (c & 0x3F));
        } else {
            AppendByte(out, 0xF0 | (c >> 18));
            AppendByte(out, 0x80 | ((c >> 12) & 0x3F));
            AppendByte(out, 0x80 | ((c >> 6) & 0x3F));
            AppendByte(out, 0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring WebSearchUrl(std::wstring_view AText, std::wstring_view AHost) {
    return std::wstring(AHost) + L"/search?newwindow=1&q=" + EncodeQueryValue(AText);
}

std::optional<std::wstring> ExplorerSelectParams(std::wstring_view APath) {
    if (APath.empty()) return std::nullopt;
    // A double quote or a control character would break the quoted argument, so such a path gives
    // no parameters, as an empty one does.
    for (wchar_t c : APath)
        if (c == L'"' || static_cast<std::uint32_t>(c) < 0x20) return std::nullopt;
    return L"/select,\"" + std::wstring(APath) + L"\"";
}

} // namespace vantora
