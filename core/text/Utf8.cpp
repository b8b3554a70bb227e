/*
 * Converts between UTF-8 bytes and wstring in both directions. DecodeOne checks one sequence and
 * gives its length and code point, or 0. AppendUtf8 rejects the whole input on the first bad
 * sequence. WideFromUtf8 replaces each bad byte with U+FFFD. Utf8FromWide writes one to four bytes
 * for each code point.
 */
#include "core/text/Utf8.h"

#include <cstdint>

#include "core/text/CodePoint.h"

namespace vantora {

namespace {

// Length of the valid UTF-8 sequence at bytes[i] and its code point, or 0 when it is not valid.
std::size_t DecodeOne(std::string_view bytes, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<std::uint8_t>(bytes[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len;
    char32_t min;
    // The lead byte fixes the length and the smallest code point that length may carry; `min` is
    // what rejects overlong forms.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        // A continuation byte (10xxxxxx) or a lead byte of F8 or above cannot start a sequence.
        return 0;
    }
    // A sequence cut off by the end of the input is invalid rather than read past the end.
    if (i + len > bytes.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<std::uint8_t>(bytes[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Example: C0 80 decodes to 0, which is below the minimum of 0x80 for two bytes, so it is
    // rejected as overlong. ED A0 80 decodes to 0xD800, a surrogate, and is rejected too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

} // namespace

bool AppendUtf8(std::wstring& out, std::string_view bytes) {
    std::wstring text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp;
        const std::size_t len = DecodeOne(bytes, i, cp);
        if (!len) return false;
        AppendCodePoint(text, cp);
        i += len;
    }
    // Decoding goes into a local string first, so out stays unchanged when a later sequence fails.
    out += text;
    return true;
}

std::wstring WideFromUtf8(std::string_view bytes) {
    std::wstring text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp;
        const std::size_t len = DecodeOne(bytes, i, cp);
        AppendCodePoint(text, len ? cp : 0xFFFD);
        // A failed position advances by one byte, so each bad byte gives exactly one U+FFFD.
        i += len ? len : 1;
    }
    return text;
}

std::string Utf8FromWide(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = NextCodePoint(text, pos);
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes hold 11 bits: U+00E9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace vantora
