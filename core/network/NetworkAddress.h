#pragma once
// Addresses, ports and TCP states as the platform's connection tables hold them, and their texts.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantora {

inline constexpr std::int32_t AddressFamilyIPv4 = 2;  // AF_INET
inline constexpr std::int32_t AddressFamilyIPv6 = 23; // AF_INET6 on Windows

struct TNetworkAddress {
    std::uint32_t IPv4 = 0;              // first octet in the lowest byte, as the tables give it
    std::array<std::uint8_t, 16> IPv6{}; // network order
    bool operator==(const TNetworkAddress&) const = default;
};

// "%d.%d.%d.%d", first octet from the lowest byte.
std::wstring FormatIPv4(std::uint32_t AAddress);
// The recommended text form: lower-case hexadecimal groups without leading zeros, the longest run of two or
// more zero groups (the first of equal runs) written as "::", IPv4-mapped addresses as "::ffff:a.b.c.d".
std::wstring FormatIPv6(const std::array<std::uint8_t, 16>& AAddress);

// A port as the tables store it (a 32-bit field whose low 16 bits hold the port in network byte order; the
// upper bits may hold garbage) in host order.
std::uint32_t PortFromTable(std::uint32_t ATablePort);

// Whether a URL's host names this machine's loopback interface ("127.0.0.1", "localhost", "::1" with or
// without its brackets): requests to it never go through a proxy, which could not reach it.
bool IsLoopbackHost(std::wstring_view AHost);

// "Listen", "Established" ... for the TCP table states 1-12, "Unknown" for any other value.
std::wstring_view TcpStateName(std::uint32_t AState);

} // namespace vantora
