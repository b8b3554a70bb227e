/*
 * Writes each byte as two upper-case hexadecimal digits, high nibble first, into a string sized up
 * front, so 0x3A gives "3A".
 */
#include "core/text/Hex.h"

namespace vantora {

std::wstring BytesToHex(std::span<const std::uint8_t> bytes) {
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring s(bytes.size() * 2, L'0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        s[2 * i] = kDigits[bytes[i] >> 4];
        s[2 * i + 1] = kDigits[bytes[i] & 0xF];
    }
    return s;
}

} // namespace vantora
