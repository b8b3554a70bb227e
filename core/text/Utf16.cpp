/*
 * Reads UTF-16LE bytes into a wstring. Each pair of bytes is combined low byte first. Where
 * wchar_t has 16 bits, every code unit is pushed as it is; otherwise valid surrogate pairs are
 * joined into single code points.
 */
#include "core/text/Utf16.h"

namespace vantora {

void AppendUtf16LE(std::wstring& out, std::span<const std::uint8_t> bytes, bool stopAtNul) {
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        // Little-endian: bytes 0x3D 0xD8 give the code unit 0xD83D.
        const std::uint32_t u = bytes[2 * i] | (static_cast<std::uint32_t>(bytes[2 * i + 1]) << 8);
        if (u == 0 && stopAtNul) return;
        if constexpr (sizeof(wchar_t) == 2) {
            out.push_back(static_cast<wchar_t>(u));
        } else {
            // Join a surrogate pair into one code point; a lone surrogate is kept as it is.
            if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
                const std::uint32_t lo =
                    bytes[2 * i + 2] | (static_cast<std::uint32_t>(bytes[2 * i + 3]) << 8);
                if (lo >= 0xDC00 && lo < 0xE000) {
                    out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00)));
                    ++i;
                    continue;
                }
            }
            out.push_back(static_cast<wchar_t>(u));
        }
    }
}

std::wstring WideFromUtf16LE(std::span<const std::uint8_t> bytes, bool stopAtNul) {
    std::wstring s;
    AppendUtf16LE(s, bytes, stopAtNul);
    return s;
}

} // namespace vantora
