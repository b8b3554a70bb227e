/*
 * Turns the raw values of the connection tables into text: dotted IPv4, compressed IPv6,
 * host-order ports and TCP state names. It also checks host names for loopback.
 */
#include "core/network/NetworkAddress.h"

namespace vantora {

std::wstring FormatIPv4(std::uint32_t AAddress) {
    std::wstring s;
    for (int i = 0; i < 4; ++i) {
        if (i) s += L'.';
        // Byte i is octet i+1, so 0x0100007F gives 127.0.0.1.
        s += std::to_wstring((AAddress >> (8 * i)) & 0xFF);
    }
    return s;
}

std::wstring FormatIPv6(const std::array<std::uint8_t, 16>& AAddress) {
    std::uint16_t groups[8];
    for (int i = 0; i < 8; ++i)
        groups[i] = std::uint16_t(AAddress[2 * i] << 8 | AAddress[2 * i + 1]);

    const bool mapped = groups[0] == 0 && groups[1] == 0 && groups[2] == 0 && groups[3] == 0 &&
                        groups[4] == 0 && groups[5] == 0xFFFF;
    if (mapped) {
        std::uint32_t v4 = 0;
        for (int i = 0; i < 4; ++i)
            v4 |= std::uint32_t(AAddress[12 + i]) << (8 * i);
        return L"::ffff:" + FormatIPv4(v4);
    }

    int bestStart = -1, bestLen = 0;
    for (int i = 0; i < 8;) {
        if (groups[i] != 0) {
            ++i;
            continue;
        }
        int j = i;
        while (j < 8 && groups[j] == 0)
            ++j;
        // The strict > keeps the first of equal runs: 1:0:0:2:0:0:3:4 prints 1::2:0:0:3:4.
        if (j - i > bestLen) bestStart = i, bestLen = j - i;
        i = j;
    }
    // A single zero group is written as 0, never as ::.
    if (bestLen < 2) bestStart = -1;

    static constexpr wchar_t kHex[] = L"0123456789abcdef";
    std::wstring s;
    for (int i = 0; i < 8; ++i) {
        if (i == bestStart) {
            s += L"::";
            // Skips the rest of the run, and the loop's ++i lands just past it.
            // 2001:db8:0:0:1:0:0:1 prints 2001:db8::1:0:0:1, and all zeros print ::.
            i += bestLen - 1;
            continue;
        }
        if (!s.empty() && s.back() != L':') s += L':';
        bool digits = false;
        for (int shift = 12; shift >= 0; shift -= 4) {
            const unsigned d = (groups[i] >> shift) & 0xF;
            // Leading zero digits are dropped, but the last digit always prints, so a zero group
            // gives 0.
            if (d || digits || shift == 0) {
                s += kHex[d];
                digits = true;
            }
        }
    }
    return s;
}

std::uint32_t PortFromTable(std::uint32_t ATablePort) {
    // Swaps the low two bytes and drops the upper ones, so 0x5000 gives 80.
    return (ATablePort & 0xFF) << 8 | (ATablePort >> 8 & 0xFF);
}

std::wstring_view TcpStateName(std::uint32_t AState) {
    static constexpr std::wstring_view kNames[] = {
        L"Closed",     L"Listen",     L"SYN sent", L"SYN received", L"Established", L"FIN wait 1",
        L"FIN wait 2", L"Close wait", L"Closing",  L"Last ACK",     L"Time wait",   L"Delete TCB",
    };
    // States count from 1: 1 is Closed, 12 is Delete TCB, and 0 or 13 is Unknown.
    return AState >= 1 && AState <= std::size(kNames) ? kNames[AState - 1] : L"Unknown";
}

bool IsLoopbackHost(std::wstring_view AHost) {
    // This is an exact text comparison, so only these four spellings match.
    return AHost == L"127.0.0.1" || AHost == L"localhost" || AHost == L"[::1]" || AHost == L"::1";
}

} // namespace vantora
