/*
 * Turns a binary SID into its "S-1-..." text once its header and length have been checked.
 */
#include "core/process/SidText.h"
#include <cstdio>

namespace vantora {

std::wstring SidBytesToText(std::span<const std::uint8_t> data) {
    // The SID has eight header bytes (revision, sub-authority count and six authority bytes), then
    // four bytes per sub-authority.
    if (data.size() < 8 || data[0] != 1 || data[1] > 15 || data.size() < 8u + 4u * data[1]) return {};
    std::uint64_t authority = 0;
    for (int i = 2; i < 8; ++i)
        authority = (authority << 8) | data[i];
    wchar_t buf[32];
    std::wstring text = L"S-1-";
    if (authority >> 32)
        std::swprintf(buf, 32, L"0x%012llX", static_cast<unsigned long long>(authority));
    else
        std::swprintf(buf, 32, L"%llu", static_cast<unsigned long long>(authority));
    text += buf;
    for (int i = 0; i < data[1]; ++i) {
        const std::size_t p = 8 + 4 * i;
        // Sub-authorities are little-endian, and the top byte is widened first because shifting a
        // promoted int left by 24 could overflow. For example, 01 01 00 00 00 00 00 05 12 00 00 00
        // gives "S-1-5-18".
        const std::uint32_t sub = data[p] | (data[p + 1] << 8) | (data[p + 2] << 16) |
                                  (static_cast<std::uint32_t>(data[p + 3]) << 24);
        std::swprintf(buf, 32, L"-%lu", static_cast<unsigned long>(sub));
        text += buf;
    }
    return text;
}

} // namespace vantora
