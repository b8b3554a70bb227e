#include "platform/network/HostResolver.h"
#include <winsock2.h>
#include <ws2tcpip.h>
#include <cstring>

namespace vantora {

std::wstring ResolveHostName(const TNetworkAddress& AAddress, std::int32_t AFamily) {
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return {};
    sockaddr_storage storage{};
    int length = 0;
    if (AFamily == AddressFamilyIPv6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
        a->sin6_family = AF_INET6;
        std::memcpy(&a->sin6_addr, AAddress.IPv6.data(), 16);
        length = sizeof(sockaddr_in6);
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&storage);
        a->sin_family = AF_INET;
        a->sin_addr.s_addr = AAddress.IPv4; // already in network order: first octet in the lowest byte
        length = sizeof(sockaddr_in);
    }
    wchar_t host[NI_MAXHOST] = {};
    // Thread-safe, unlike the old per-thread host entry; NI_NAMEREQD makes an unknown address a failure
    // rather than its own text.
    const int result = ::GetNameInfoW(reinterpret_cast<const sockaddr*>(&storage), length, host, NI_MAXHOST,
                                      nullptr, 0, NI_NAMEREQD);
    ::WSACleanup();
    return result == 0 ? std::wstring(host) : std::wstring();
}

} // namespace vantora
