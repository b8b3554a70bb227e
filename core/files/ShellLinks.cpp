/*
 * Builds shell texts from outside input. The search query is converted to UTF-8 and
 * percent-encoded byte by byte, and a path becomes select parameters only when it holds no quote
 * or control character.
 */
#include "core/files/ShellLinks.h"
#include "core/text/Utf8.h"

namespace vantora {

namespace {

void AppendByte(std::wstring& AOut, unsigned AByte) {
    static constexpr wchar_t hex[] = L"0123456789ABCDEF";
    AOut += L'%';
    AOut += hex[(AByte >> 4) & 0xF];
    AOut += hex[AByte & 0xF];
}

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

} // namespace

std::wstring EncodeQueryValue(std::wstring_view AText) {
    std::wstring out;
    // Three per character is only a starting capacity; UTF-8 can need more, and the string then
    // grows.
    out.reserve(AText.size() * 3);
    for (const char byte : Utf8FromWide(AText)) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == ' ')
            out += L'+';
        else if (Unreserved(c))
            out += static_cast<wchar_t>(c);
        else
            AppendByte(out, c);
    }
    return out;
}

std::wstring WebSearchUrl(std::wstring_view AText, std::wstring_view AHost) {
    // Only the query value is encoded; AHost is inserted as given.
    return std::wstring(AHost) + L"/search?newwindow=1&q=" + EncodeQueryValue(AText);
}

std::optional<std::wstring> ExplorerSelectParams(std::wstring_view APath) {
    if (APath.empty()) return std::nullopt;
    for (wchar_t c : APath)
        if (c == L'"' || static_cast<std::uint32_t>(c) < 0x20) return std::nullopt;
    return L"/select,\"" + std::wstring(APath) + L"\"";
}

} // namespace vantora
