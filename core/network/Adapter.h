#pragma once
// A network adapter as the Network page and the interface dialog show it, and the tables that turn the
// platform's interface numbers into the page's types, icons and texts.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantora {

enum TAdapterType {
    atOther,
    atEthernet,
    atTokenRing,
    atFDDI,
    atPPP,
    atLoopback,
    atATM,
    atIEEE80211,
    atTunnel,
    atIEEE1394,
    atIEEE80216_WMAN,
    atWWANPP,
    atWWANPP2
};

enum TAdapterAdminStatus { aasUnknown, aasUp, aasDown, aasTesting };

// In the order of the interface rows' operational status numbers (0 to 5).
enum TAdapterOperationalStatus {
    aosNonOperational,
    aosUnreachable,
    aosDisconnected,
    aosConnecting,
    aosConnected,
    aosOperational
};

// One "name=value" line of an address list: the address and its mask (or prefix length).
struct TAddressLine {
    std::wstring Address;
    std::wstring Mask;
    bool operator==(const TAddressLine&) const = default;
};

struct TAdapter {
    std::wstring Description;
    std::wstring Name;
    std::wstring Alias;
    std::wstring MACAddress;
    std::uint64_t MaxSpeed = 0; // bits per second
    std::uint32_t MTU = 0;
    TAdapterType Typ = atOther;
    TAdapterAdminStatus AdminStatus = aasUnknown;
    TAdapterOperationalStatus OperStatus = aosNonOperational;
    bool DHCPEnabled = false, DNSEnabled = false, HaveWINS = false, NETBIOSEnabled = false,
         IPv4Enabled = false, IPv6Enabled = false;
    std::vector<TAddressLine> IPv4Address, IPv6Address;
    std::vector<std::wstring> Gateways_v4, Gateways_v6, DHCPServers_v4, DHCPServers_v6, PrimaryWINS_v4,
        PrimaryWINS_v6, SecondaryWINS, DNSServers_v4, DNSServers_v6;
    std::wstring DNSSuffix;
    std::uint32_t IntfIdx = 0;
    std::uint32_t _Typ = 0;    // IANA ifType
    std::uint32_t _Status = 0; // operational status of the interface row
    std::int32_t _ImageIndex = 0;
    bool _Mark = false;
};

// The adapter type of an IANA interface type the page knows (1, 6, 9, 15, 23, 24, 37, 71, 131, 144, 237,
// 243, 244); nothing for any other.
std::optional<TAdapterType> AdapterTypeOf(std::uint32_t AIfType);
// The text of the dialog's "Type" row ("Ethernet", "Loopback" ...).
std::wstring_view AdapterTypeName(TAdapterType AType);
// An operational status number of an interface row (0 to 5, anything else non-operational).
TAdapterOperationalStatus OperationalStatusOf(std::uint32_t AStatus);
// Carries traffic: connected or operational.
bool AdapterConnected(TAdapterOperationalStatus AStatus);

// The icon of an adapter's row: 0 below "connected", otherwise by interface type.
std::int32_t AdapterImageIndex(std::uint32_t AIfType, TAdapterOperationalStatus AStatus);

// Bytes as two lower-case hexadecimal digits joined with ":".
std::wstring FormatMacAddress(std::span<const std::uint8_t> ABytes);
// "%d Mbps" of a speed in bits per second; empty for 0.
std::wstring FormatLinkSpeed(std::uint64_t ABitsPerSecond);
// The dotted mask of an IPv4 prefix length ("255.255.255.0" for 24); lengths above 32 count as 32.
std::wstring IPv4MaskOfPrefix(std::uint32_t APrefixLength);

// The first IPv4 address of an adapter and its mask; empty texts without one.
TAddressLine FirstIPv4(const TAdapter& AAdapter);

// The rows of the interface dialog, in order: the adapter's facts, then one row per address, server and
// gateway of each list ("IPv4" and "IPv4 Mask" per IPv4 address ...).
struct TAdapterDetailRow {
    std::wstring Property;
    std::wstring Value;
    bool operator==(const TAdapterDetailRow&) const = default;
};
std::vector<TAdapterDetailRow> AdapterDetailRows(const TAdapter& AAdapter);

} // namespace vantora
