/*
 * Builds a connection record from one owner-table row, taking protocol, address family and which
 * fields to fill from the table kind. It also gives a record's version information, or a shared
 * empty one.
 */
#include "core/network/NetConRecord.h"

namespace vantora {

TNetConRecord ConnectionRecord(const TConnectionRow& ARow, TConnectionTable ATable) {
    // ctTcp4 and ctTcp6 are TCP, and ctTcp6 and ctUdp6 are IPv6, so ctUdp6 gives UDP over IPv6.
    const bool tcp = ATable == TConnectionTable::ctTcp4 || ATable == TConnectionTable::ctTcp6;
    const bool v6 = ATable == TConnectionTable::ctTcp6 || ATable == TConnectionTable::ctUdp6;
    TNetConRecord r;
    r.PID = ARow.PID;
    r.Protocol = tcp ? L"TCP" : L"UDP";
    r.Typ = v6 ? AddressFamilyIPv6 : AddressFamilyIPv4;
    r.LocalPort = PortFromTable(ARow.LocalPort);
    if (v6) {
        r.LocalAddress.IPv6 = ARow.Local.IPv6;
        r.LocalAddressString = FormatIPv6(ARow.Local.IPv6);
    } else {
        r.LocalAddress.IPv4 = ARow.Local.IPv4;
        r.LocalAddressString = FormatIPv4(ARow.Local.IPv4);
    }
    if (!tcp) return r; // UDP: no remote end, no state
    r.State = ARow.State;
    r.RemotePort = PortFromTable(ARow.RemotePort);
    if (v6) {
        r.RemoteAddress.IPv6 = ARow.Remote.IPv6;
        r.RemoteAddressString = FormatIPv6(ARow.Remote.IPv6); // "::" for an unbound remote end
    } else {
        r.RemoteAddress.IPv4 = ARow.Remote.IPv4;
        // An IPv4 remote address 0 leaves the text empty, while an all-zero IPv6 remote address is
        // still formatted.
        if (ARow.Remote.IPv4 != 0) r.RemoteAddressString = FormatIPv4(ARow.Remote.IPv4);
    }
    return r;
}

const TVersionInfo& VersionOf(const TNetConRecord& ARecord) {
    // It is a function-local static, so the reference stays valid for any caller.
    static const TVersionInfo none;
    return ARecord.VersionInfo ? *ARecord.VersionInfo : none;
}

} // namespace vantora
