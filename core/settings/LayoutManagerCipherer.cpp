/*
 * Turns text and key into bytes through the ANSI code page handed in, XORs the text bytes with the
 * key bytes shifted by one place, and writes the result as uppercase hexadecimal. Deciphering
 * reads the hexadecimal back, applies the same XOR, and widens each byte to one character.
 */
#include "core/settings/LayoutManagerCipherer.h"
#include <cstdint>

namespace vantora {

namespace {

int HexDigit(wchar_t c) {
    // Any other character gives -1, which HexToString treats as not hexadecimal.
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    return -1;
}

} // namespace

TLayoutManagerCipherer::TLayoutManagerCipherer(std::shared_ptr<const IAnsiCodePage> ansi)
    : FAnsi(std::move(ansi)) {}

std::string TLayoutManagerCipherer::WideToAnsi(std::wstring_view text) const {
    return FAnsi->FromWide(text);
}

std::string TLayoutManagerCipherer::XorWithKey(std::string bytes, std::string_view key) {
    const std::size_t n = key.size();
    // An empty key leaves the bytes as they are and avoids a modulo by zero.
    if (n == 0) return bytes;
    for (std::size_t j = 0; j < bytes.size(); ++j)
        bytes[j] = static_cast<char>(bytes[j] ^ key[(j + 1) % n]);
    return bytes;
}

std::wstring TLayoutManagerCipherer::EncryptText(std::wstring_view text, std::wstring_view key) {
    if (text.empty()) return {};
    return StringToHex(XorWithKey(WideToAnsi(text), WideToAnsi(key)));
}

std::wstring TLayoutManagerCipherer::DecryptText(std::wstring_view text, std::wstring_view key) {
    if (text.empty()) return {};
    // Invalid hexadecimal gives no bytes, so the result is empty.
    const std::string bytes = XorWithKey(HexToString(text), WideToAnsi(key));
    std::wstring out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out += static_cast<wchar_t>(static_cast<std::uint8_t>(b));
    return out;
}

std::wstring TLayoutManagerCipherer::StringToHex(std::string_view source) {
    static constexpr wchar_t KDigits[] = L"0123456789ABCDEF";
    std::wstring out;
    out.reserve(source.size() * 2);
    for (char ch : source) {
        const auto b = static_cast<std::uint8_t>(ch);
        // Byte 0x3C becomes "3" then "C".
        out += KDigits[b >> 4];
        out += KDigits[b & 0x0F];
    }
    return out;
}

std::string TLayoutManagerCipherer::HexToString(std::wstring_view source) {
    std::string out;
    out.reserve(source.size() / 2 + 1);
    for (std::size_t i = 0; i < source.size(); i += 2) {
        const int hi = HexDigit(source[i]);
        // A single last digit gets lo = 0 only to pass the check; "ABC" gives bytes 0xAB and 0x0C.
        const int lo = i + 1 < source.size() ? HexDigit(source[i + 1]) : 0;
        if (hi < 0 || lo < 0) return {};
        out += static_cast<char>(i + 1 < source.size() ? hi << 4 | lo : hi);
    }
    return out;
}

} // namespace vantora
