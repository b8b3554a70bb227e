#pragma once
// One TCP or UDP endpoint of the machine with its owning process, as the connection monitor keeps it, and how
// one is built from a row of the platform's owner tables.
#include "core/network/NetworkAddress.h"
#include "core/files/VersionInfo.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantora {

struct TNetConRecord {
    std::uint32_t PID = 0;
    std::wstring ProcessName; // filled by the connections view
    std::wstring LocalAddressString;
    std::wstring RemoteAddressString; // empty for UDP and for an IPv4 remote address 0
    std::wstring LocalHostname;       // filled by the connections view
    std::wstring RemoteHostname;      // filled by the connections view
    TNetworkAddress LocalAddress;
    TNetworkAddress RemoteAddress; // all zero for UDP
    std::uint32_t LocalPort = 0;   // host byte order
    std::uint32_t RemotePort = 0;  // host byte order; 0 for UDP
    std::wstring Protocol;         // "TCP" or "UDP"
    std::int32_t Typ = 0;          // AddressFamilyIPv4 or AddressFamilyIPv6
    std::uint32_t State = 0;       // TCP state; 0 for UDP
    // Filled by the connections view, shared by the rows of one process: a copy per row made every copy
    // of the list cost a dozen allocations per row.
    std::shared_ptr<const TVersionInfo> VersionInfo;
    std::int32_t _ImageIndex = 0; // filled by the connections view

    bool operator==(const TNetConRecord&) const = default;
};

using TNetConnections = std::vector<TNetConRecord>;

// The version information of ARecord's process; empty while the row has none.
const TVersionInfo& VersionOf(const TNetConRecord& ARecord);

enum class TConnectionTable { ctTcp4, ctTcp6, ctUdp4, ctUdp6 };

// A row of an owner table as the platform gives it: addresses as stored, ports as stored (the port in network
// byte order in the low 16 bits), the state for TCP.
struct TConnectionRow {
    std::uint32_t State = 0;
    TNetworkAddress Local;
    TNetworkAddress Remote;
    std::uint32_t LocalPort = 0;
    std::uint32_t RemotePort = 0;
    std::uint32_t PID = 0;
};

// The record of one row of table ATable: ports in host order, address texts, UDP rows without a remote end.
TNetConRecord ConnectionRecord(const TConnectionRow& ARow, TConnectionTable ATable);

} // namespace vantora
