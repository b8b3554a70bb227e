/*
 * Maps IANA interface type numbers and operational status numbers to the page's adapter types,
 * icons and texts through one table, and formats MAC addresses, speeds, IPv4 masks and the
 * interface dialog's property rows from an adapter's fields.
 */
#include "core/network/Adapter.h"
#include "core/network/NetworkAddress.h"

namespace vantora {

namespace {

// One row of the table: the IANA number, the page's type, its icon index and its dialog text.
struct TTypeEntry {
    std::uint32_t IfType;
    TAdapterType Type;
    std::int32_t Image;
    const wchar_t* Name;
};

// IANA interface types: other, ethernetCsmacd, iso88025TokenRing, fddi, ppp, softwareLoopback, atm,
// ieee80211, tunnel, ieee1394, ieee80216WMAN, wwanPP, wwanPP2.
constexpr TTypeEntry kTypes[] = {
    {1, atOther, 1, L"Other"},
    {6, atEthernet, 7, L"Ethernet"},
    {9, atTokenRing, 7, L"Token Ring"},
    {15, atFDDI, 9, L"FDDI"},
    {23, atPPP, 2, L"PPP"},
    {24, atLoopback, 10, L"Loopback"},
    {37, atATM, 3, L"ATM"},
    {71, atIEEE80211, 8, L"IEEE 802.11 Wireless"},
    {131, atTunnel, 11, L"Tunnel"},
    {144, atIEEE1394, 4, L"IEEE 1394 (Firewire)"},
    {237, atIEEE80216_WMAN, 8, L"IEEE 802.16 WiMax"},
    {243, atWWANPP, 12, L"Mobile Broadband (GSM)"},
    {244, atWWANPP2, 12, L"Mobile Broadband (CDMA)"},
};

// A linear search of the table; nullptr for a number the table does not list, which the callers
// turn into nothing or icon 0.
const TTypeEntry* FindType(std::uint32_t AIfType) {
    for (const TTypeEntry& e : kTypes)
        if (e.IfType == AIfType) return &e;
    return nullptr;
}

} // namespace

std::optional<TAdapterType> AdapterTypeOf(std::uint32_t AIfType) {
    if (const TTypeEntry* e = FindType(AIfType)) return e->Type;
    return std::nullopt;
}

std::wstring_view AdapterTypeName(TAdapterType AType) {
    // Each type has one row, so the first match is its text; a type with no row reads "Other".
    for (const TTypeEntry& e : kTypes)
        if (e.Type == AType) return e.Name;
    return L"Other";
}

TAdapterOperationalStatus OperationalStatusOf(std::uint32_t AStatus) {
    // Numbers 0 to 5 map straight onto the enum's order; 6 or more becomes non-operational.
    return AStatus <= aosOperational ? static_cast<TAdapterOperationalStatus>(AStatus) : aosNonOperational;
}

bool AdapterConnected(TAdapterOperationalStatus AStatus) {
    return AStatus == aosConnected || AStatus == aosOperational;
}

std::int32_t AdapterImageIndex(std::uint32_t AIfType, TAdapterOperationalStatus AStatus) {
    // Non-operational, unreachable, disconnected and connecting all give icon 0, whatever the
    // type.
    if (AStatus < aosConnected) return 0;
    const TTypeEntry* e = FindType(AIfType);
    return e ? e->Image : 0;
}

std::wstring FormatMacAddress(std::span<const std::uint8_t> ABytes) {
    static constexpr wchar_t kHex[] = L"0123456789abcdef";
    std::wstring text;
    for (std::size_t i = 0; i < ABytes.size(); ++i) {
        // Bytes 0A and FF give "0a:ff"; no bytes give an empty text.
        if (i) text += L':';
        text += kHex[ABytes[i] >> 4];
        text += kHex[ABytes[i] & 15];
    }
    return text;
}

std::wstring FormatLinkSpeed(std::uint64_t ABitsPerSecond) {
    if (ABitsPerSecond == 0) return {};
    // Whole megabits, rounded down: 1500000 shows as "1 Mbps" and anything under 1000000 as "0
    // Mbps".
    return std::to_wstring(ABitsPerSecond / 1000000) + L" Mbps";
}

std::wstring IPv4MaskOfPrefix(std::uint32_t APrefixLength) {
    const std::uint32_t bits = APrefixLength >= 32 ? 32 : APrefixLength;
    // Prefix 0 is handled apart because shifting a 32-bit value by 32 is undefined in C++.
    const std::uint32_t mask = bits == 0 ? 0 : 0xFFFFFFFFu << (32 - bits); // first octet highest
    // FormatIPv4 reads the first octet from the lowest byte.
    const std::uint32_t stored =
        (mask >> 24) | ((mask >> 8) & 0xFF00) | ((mask << 8) & 0xFF0000) | (mask << 24);
    return FormatIPv4(stored);
}

TAddressLine FirstIPv4(const TAdapter& AAdapter) {
    return AAdapter.IPv4Address.empty() ? TAddressLine{} : AAdapter.IPv4Address.front();
}

std::vector<TAdapterDetailRow> AdapterDetailRows(const TAdapter& AAdapter) {
    // The link speed row does its own division, so a zero speed shows "0 Mbps" where
    // FormatLinkSpeed would give an empty text.
    std::vector<TAdapterDetailRow> rows = {
        {L"Description", AAdapter.Description},
        {L"Alias", AAdapter.Alias},
        {L"MAC Address", AAdapter.MACAddress},
        {L"MTU", std::to_wstring(AAdapter.MTU)},
        {L"Link speed", std::to_wstring(AAdapter.MaxSpeed / 1000000) + L" Mbps"},
        {L"Type", std::wstring(AdapterTypeName(AAdapter.Typ))},
        {L"DNS connection suffix", AAdapter.DNSSuffix},
        {L"DHCP Enabled", AAdapter.DHCPEnabled ? L"Yes" : L"No"},
    };
    for (const TAddressLine& a : AAdapter.IPv4Address) {
        rows.push_back({L"IPv4", a.Address});
        rows.push_back({L"IPv4 Mask", a.Mask});
    }
    auto each = [&rows](const wchar_t* AProperty, const std::vector<std::wstring>& AValues) {
        for (const std::wstring& v : AValues)
            rows.push_back({AProperty, v});
    };
    each(L"IPv4 DHCP Server", AAdapter.DHCPServers_v4);
    each(L"IPv4 Default Gateway", AAdapter.Gateways_v4);
    each(L"IPv4 DNS Server", AAdapter.DNSServers_v4);
    each(L"IPv4 WINS Server", AAdapter.PrimaryWINS_v4);
    // Primary and secondary WINS servers share one property name, so their rows follow each other
    // looking alike.
    each(L"IPv4 WINS Server", AAdapter.SecondaryWINS);
    // IPv6 addresses get one row each, without their masks.
    for (const TAddressLine& a : AAdapter.IPv6Address)
        rows.push_back({L"Link-local IPv6", a.Address});
    each(L"IPv6 DHCP Server", AAdapter.DHCPServers_v6);
    each(L"IPv6 Default Gateway", AAdapter.Gateways_v6);
    each(L"IPv6 DNS Server", AAdapter.DNSServers_v6);
    each(L"IPv6 WINS Server", AAdapter.PrimaryWINS_v6);
    return rows;
}

} // namespace vantora
