/*
 * Reads the system's TCP and UDP owner tables for IPv4 and IPv6 and turns each row into a
 * TConnectionRow. ReadTable fetches one raw table into a buffer of 8-byte words, sized from the
 * last read of the same table type. Rows caps the entry count by that buffer and converts each
 * entry through a lambda. ReadConnectionTable picks the function, family and table class for the
 * requested kind.
 */
#include "platform/network/ConnectionTables.h"
#include "platform/base/SystemLibrary.h"
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <atomic>
#include <cstddef>
#include <cstring>

namespace vantora {

namespace {

using TGetTable = DWORD(WINAPI*)(PVOID, PDWORD, BOOL, ULONG, int, ULONG);

// Reads a table; the table may grow between a call that reports its size and the next one, so a few tries.
// A monitor reads the same table every second: the size that sufficed last time (with room to grow) makes
// the first call the only one, where a size query first doubled the requests to the system's network
// driver.
template <typename Table>
std::optional<std::vector<std::uint64_t>> ReadTable(const char* AFunction, ULONG AFamily, int AClass) {
    // Bound on the first call of each Table instantiation; where it comes back null, every later
    // read of that table fails.
    static const auto get = BindSystemFunction<TGetTable>(L"iphlpapi.dll", AFunction);
    if (!get) return std::nullopt;
    // One remembered size per Table type, shared by all threads. While it is zero, the first call
    // passes no buffer and only learns the size.
    static std::atomic<DWORD> lastSize{0};
    DWORD size = lastSize.load();
    std::vector<std::uint64_t> buffer;
    if (size) {
        // Adds a quarter plus 1 KB of margin, then rounds up to whole words. For example, a last
        // size of 4000 gives 6024, which becomes 754 words, so 6032 bytes are offered.
        size += size / 4 + 1024;
        buffer.assign(size / sizeof(std::uint64_t) + 1, 0);
        size = DWORD(buffer.size() * sizeof(std::uint64_t));
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        const DWORD result = get(buffer.empty() ? nullptr : buffer.data(), &size, TRUE, AFamily, AClass, 0);
        // A success made without a buffer only reported a size, so it falls through to the
        // allocation below.
        if (result == NO_ERROR && !buffer.empty()) {
            const auto* table = reinterpret_cast<const Table*>(buffer.data());
            // Stores the bytes the header and entries fill, not the buffer's size, so the margin
            // is added afresh on the next read.
            lastSize = DWORD(offsetof(Table, table) + table->dwNumEntries * sizeof(table->table[0]));
            return buffer;
        }
        // Any result other than a too-small buffer ends the read with nothing.
        if (result != ERROR_INSUFFICIENT_BUFFER && result != NO_ERROR) return std::nullopt;
        buffer.assign(size / sizeof(std::uint64_t) + 1, 0);
        size = DWORD(buffer.size() * sizeof(std::uint64_t));
    }
    return std::nullopt;
}

TNetworkAddress V4(DWORD AAddress) {
    TNetworkAddress a;
    a.IPv4 = AAddress;
    return a;
}

TNetworkAddress V6(const UCHAR (&AAddress)[16]) {
    TNetworkAddress a;
    std::memcpy(a.IPv6.data(), AAddress, 16);
    return a;
}

template <typename Table, typename Convert>
std::optional<std::vector<TConnectionRow>> Rows(const char* AFunction, ULONG AFamily, int AClass,
                                                Convert&& AConvert) {
    auto buffer = ReadTable<Table>(AFunction, AFamily, AClass);
    if (!buffer) return std::nullopt;
    const auto* table = reinterpret_cast<const Table*>(buffer->data());
    // Capping the count by this capacity keeps a header that claims more entries than the buffer
    // holds from being read past its end.
    const std::size_t capacity =
        (buffer->size() * sizeof(std::uint64_t) - offsetof(Table, table)) / sizeof(table->table[0]);
    const std::size_t count = std::min<std::size_t>(table->dwNumEntries, capacity);
    std::vector<TConnectionRow> rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back(AConvert(table->table[i]));
    return rows;
}

} // namespace

std::optional<std::vector<TConnectionRow>> ReadConnectionTable(TConnectionTable ATable) {
    switch (ATable) {
    case TConnectionTable::ctTcp4:
        return Rows<MIB_TCPTABLE_OWNER_PID>(
            "GetExtendedTcpTable", AF_INET, TCP_TABLE_OWNER_PID_ALL, [](const MIB_TCPROW_OWNER_PID& r) {
                return TConnectionRow{r.dwState,     V4(r.dwLocalAddr), V4(r.dwRemoteAddr),
                                      r.dwLocalPort, r.dwRemotePort,    r.dwOwningPid};
            });
    case TConnectionTable::ctTcp6:
        return Rows<MIB_TCP6TABLE_OWNER_PID>(
            "GetExtendedTcpTable", AF_INET6, TCP_TABLE_OWNER_PID_ALL, [](const MIB_TCP6ROW_OWNER_PID& r) {
                return TConnectionRow{r.dwState,     V6(r.ucLocalAddr), V6(r.ucRemoteAddr),
                                      r.dwLocalPort, r.dwRemotePort,    r.dwOwningPid};
            });
    case TConnectionTable::ctUdp4:
        return Rows<MIB_UDPTABLE_OWNER_PID>(
            "GetExtendedUdpTable", AF_INET, UDP_TABLE_OWNER_PID, [](const MIB_UDPROW_OWNER_PID& r) {
                // UDP rows carry no state or remote end, so those fields are 0 and the remote
                // address is left default.
                return TConnectionRow{0, V4(r.dwLocalAddr), {}, r.dwLocalPort, 0, r.dwOwningPid};
            });
    case TConnectionTable::ctUdp6:
        return Rows<MIB_UDP6TABLE_OWNER_PID>(
            "GetExtendedUdpTable", AF_INET6, UDP_TABLE_OWNER_PID, [](const MIB_UDP6ROW_OWNER_PID& r) {
                return TConnectionRow{0, V6(r.ucLocalAddr), {}, r.dwLocalPort, 0, r.dwOwningPid};
            });
    }
    return std::nullopt;
}

} // namespace vantora
