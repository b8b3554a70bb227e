/*
 * Builds the machine's adapter inventory and traffic counters from the IP helper.
 * ReadAdapterAddresses fetches the adapter-addresses list; AdapterOf converts each entry, and
 * ReadInterfaceRow then overrides speed, status and names from the interface rows.
 * AddressFingerprint reduces the same list to text, so two reads can be compared for a change.
 * TNetworkConfiguration keeps one snapshot under FLock, which RefreshData replaces whole while the
 * readers copy from it. The newer interface functions are bound once, and every use falls back to
 * the older GetIfEntry where they are missing.
 */
#include "platform/network/NetworkConfiguration.h"
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <netioapi.h>
#include <array>
#include <cstring>
#include "core/network/NetworkAddress.h"
#include "platform/base/SystemLibrary.h"

namespace vantora {

namespace {

using TGetIfEntry2 = DWORD(WINAPI*)(PMIB_IF_ROW2);

// Bound once; null where the system lacks it, in which case callers keep the older row's values.
TGetIfEntry2 BoundGetIfEntry2() {
    static const auto get = BindSystemFunction<TGetIfEntry2>(L"iphlpapi.dll", "GetIfEntry2");
    return get;
}

using TGetIfTable2 = DWORD(WINAPI*)(PMIB_IF_TABLE2*);
using TFreeMibTable = void(WINAPI*)(PVOID);

// The system's interface table with the function that frees it, or nothing where either is missing.
struct TIfTable2 {
    TGetIfTable2 Get;
    TFreeMibTable Free;
};

TIfTable2 BoundIfTable2() {
    // Both are bound together once; GetTraffic uses the table only when both are present, since a
    // table it could not free is never fetched.
    static const TIfTable2 table{BindSystemFunction<TGetIfTable2>(L"iphlpapi.dll", "GetIfTable2"),
                                 BindSystemFunction<TFreeMibTable>(L"iphlpapi.dll", "FreeMibTable")};
    return table;
}

// Gives empty text for a null address or any family other than IPv4 and IPv6.
std::wstring AddressText(const SOCKET_ADDRESS& AAddress) {
    const sockaddr* sa = AAddress.lpSockaddr;
    if (!sa) return {};
    if (sa->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(sa);
        // The address is passed in network byte order as the socket address holds it.
        return FormatIPv4(in->sin_addr.S_un.S_addr);
    }
    if (sa->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(sa);
        std::array<std::uint8_t, 16> bytes{};
        std::memcpy(bytes.data(), &in6->sin6_addr, 16);
        return FormatIPv6(bytes);
    }
    return {};
}

int FamilyOf(const SOCKET_ADDRESS& AAddress) {
    // A missing address gives AF_UNSPEC, which AddServers and AddAddresses file under IPv4 as
    // empty text.
    return AAddress.lpSockaddr ? AAddress.lpSockaddr->sa_family : AF_UNSPEC;
}

// The adapter-addresses list; the buffer grows while the system reports it too small.
std::vector<std::uint64_t> ReadAdapterAddresses() {
    // Prefixes, gateways and WINS servers are asked for, while anycast and multicast addresses are
    // left out.
    constexpr ULONG kFlags = GAA_FLAG_INCLUDE_PREFIX | GAA_FLAG_INCLUDE_GATEWAYS |
                             GAA_FLAG_INCLUDE_WINS_INFO | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST;
    ULONG size = 16 * 1024;
    std::vector<std::uint64_t> buffer;
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Each try allocates the size last reported by the system, rounded up to whole 8-byte
        // words, which also align the list's first entry.
        buffer.assign(size / sizeof(std::uint64_t) + 1, 0);
        size = static_cast<ULONG>(buffer.size() * sizeof(std::uint64_t));
        const ULONG result = GetAdaptersAddresses(
            AF_UNSPEC, kFlags, nullptr, reinterpret_cast<PIP_ADAPTER_ADDRESSES>(buffer.data()), &size);
        if (result == NO_ERROR) return buffer;
        // Any result other than a too-small buffer, including a list with no data, ends with an
        // empty buffer that callers treat as no adapters.
        if (result != ERROR_BUFFER_OVERFLOW) break;
    }
    return {};
}

void AddServers(const IP_ADAPTER_DNS_SERVER_ADDRESS* AFirst, std::vector<std::wstring>& AV4,
                std::vector<std::wstring>& AV6) {
    for (auto* s = AFirst; s; s = s->Next)
        (FamilyOf(s->Address) == AF_INET6 ? AV6 : AV4).push_back(AddressText(s->Address));
}

// A template because the gateway and WINS lists have different types that share Address and Next.
template <typename TList>
void AddAddresses(const TList* AFirst, std::vector<std::wstring>& AV4, std::vector<std::wstring>& AV6) {
    for (auto* s = AFirst; s; s = s->Next)
        (FamilyOf(s->Address) == AF_INET6 ? AV6 : AV4).push_back(AddressText(s->Address));
}

// Speed, statuses, MTU and the descriptions of the interface rows; the newer row where it exists.
void ReadInterfaceRow(TAdapter& AAdapter) {
    // The older row is read first. The newer row then replaces Name with its description, and
    // replaces the alias and the speed, each only where the newer value is non-empty or non-zero.
    MIB_IFROW row{};
    row.dwIndex = AAdapter.IntfIdx;
    if (GetIfEntry(&row) == NO_ERROR) {
        AAdapter.MaxSpeed = row.dwSpeed;
        AAdapter.MTU = row.dwMtu;
        AAdapter._Status = row.dwOperStatus;
        AAdapter.OperStatus = OperationalStatusOf(row.dwOperStatus);
        // The values 0 to 3 are cast as they stand; anything above them becomes aasUnknown.
        AAdapter.AdminStatus =
            row.dwAdminStatus <= 3 ? static_cast<TAdapterAdminStatus>(row.dwAdminStatus) : aasUnknown;
        // The row's name fills Name only while nothing has set it.
        if (AAdapter.Name.empty()) AAdapter.Name = row.wszName;
    }
    if (const auto get2 = BoundGetIfEntry2()) {
        MIB_IF_ROW2 row2{};
        row2.InterfaceIndex = AAdapter.IntfIdx;
        if (get2(&row2) == NO_ERROR) {
            if (row2.Description[0]) AAdapter.Name = row2.Description;
            if (row2.Alias[0]) AAdapter.Alias = row2.Alias;
            if (row2.ReceiveLinkSpeed) AAdapter.MaxSpeed = row2.ReceiveLinkSpeed;
        }
    }
}

TAdapter AdapterOf(const IP_ADAPTER_ADDRESSES& A) {
    TAdapter a;
    a.Description = A.Description ? A.Description : L"";
    a.Alias = A.FriendlyName ? A.FriendlyName : L"";
    a.MACAddress = FormatMacAddress({A.PhysicalAddress, A.PhysicalAddressLength});
    a.MTU = A.Mtu;
    a._Typ = A.IfType;
    a.Typ = AdapterTypeOf(A.IfType).value_or(atOther);
    // IfIndex is zero on an adapter without IPv4, so the IPv6 index is used instead.
    a.IntfIdx = A.IfIndex ? A.IfIndex : A.Ipv6IfIndex;
    // The adapter-addresses list uses the newer status numbers (1 up, 2 down ...); the interface row's
    // own status replaces this where the row can be read.
    a.OperStatus = A.OperStatus == IfOperStatusUp ? aosOperational
                   : A.OperStatus == IfOperStatusDormant || A.OperStatus == IfOperStatusTesting
                       ? aosConnecting
                       : aosDisconnected;
    a.DHCPEnabled = (A.Flags & IP_ADAPTER_DHCP_ENABLED) != 0;
    a.DNSEnabled = (A.Flags & IP_ADAPTER_DDNS_ENABLED) != 0;
    a.NETBIOSEnabled = (A.Flags & IP_ADAPTER_NETBIOS_OVER_TCPIP_ENABLED) != 0;
    a.IPv4Enabled = (A.Flags & IP_ADAPTER_IPV4_ENABLED) != 0;
    a.IPv6Enabled = (A.Flags & IP_ADAPTER_IPV6_ENABLED) != 0;
    a.DNSSuffix = A.DnsSuffix ? A.DnsSuffix : L"";
    // This is only a starting value; ReadInterfaceRow replaces it where an interface row can be
    // read.
    a.MaxSpeed = A.ReceiveLinkSpeed;
    // An IPv4 address is paired with the mask that IPv4MaskOfPrefix makes from its prefix length,
    // and an IPv6 address with the length as decimal text, such as 64 giving "64".
    for (auto* u = A.FirstUnicastAddress; u; u = u->Next) {
        const std::wstring text = AddressText(u->Address);
        if (FamilyOf(u->Address) == AF_INET)
            a.IPv4Address.push_back({text, IPv4MaskOfPrefix(u->OnLinkPrefixLength)});
        else if (FamilyOf(u->Address) == AF_INET6)
            a.IPv6Address.push_back({text, std::to_wstring(u->OnLinkPrefixLength)});
    }
    AddAddresses(A.FirstGatewayAddress, a.Gateways_v4, a.Gateways_v6);
    AddAddresses(A.FirstWinsServerAddress, a.PrimaryWINS_v4, a.PrimaryWINS_v6);
    a.HaveWINS = !a.PrimaryWINS_v4.empty() || !a.PrimaryWINS_v6.empty();
    AddServers(A.FirstDnsServerAddress, a.DNSServers_v4, a.DNSServers_v6);
    // A DHCP server is listed only when the adapter reports one.
    if (A.Dhcpv4Server.lpSockaddr) a.DHCPServers_v4.push_back(AddressText(A.Dhcpv4Server));
    if (A.Dhcpv6Server.lpSockaddr) a.DHCPServers_v6.push_back(AddressText(A.Dhcpv6Server));
    return a;
}

} // namespace

std::wstring AddressFingerprint() {
    std::wstring text;
    const std::vector<std::uint64_t> buffer = ReadAdapterAddresses();
    if (buffer.empty()) return text;
    for (auto* A = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); A; A = A->Next) {
        text += std::to_wstring(A->IfIndex) + L"/" + std::to_wstring(A->OperStatus) + L":";
        for (auto* u = A->FirstUnicastAddress; u; u = u->Next)
            text += AddressText(u->Address) + L",";
        text += L";";
    }
    return text;
}

std::vector<TAdapter> TNetworkConfiguration::ReadAdapters() {
    std::vector<TAdapter> adapters;
    const std::vector<std::uint64_t> buffer = ReadAdapterAddresses();
    if (buffer.empty()) return adapters;
    for (auto* A = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); A; A = A->Next) {
        TAdapter a = AdapterOf(*A);
        ReadInterfaceRow(a);
        // Name is still empty only when neither interface row gave one, and the description is
        // used then.
        if (a.Name.empty()) a.Name = a.Description;
        a._ImageIndex = AdapterImageIndex(a._Typ, a.OperStatus);
        adapters.push_back(std::move(a));
    }
    return adapters;
}

// Preference order: the interface of the best route to a public address, then the first
// operational adapter that is not loopback, then the first with an IPv4 address, then the first
// adapter. Returns -1 for an empty list.
int TNetworkConfiguration::FindCurrent(const std::vector<TAdapter>& AAdapters) {
    // A public address that names the route to the internet; nothing is sent to it.
    DWORD best = 0;
    // inet_addr gives the address in network order, as GetBestInterface expects.
    if (GetBestInterface(inet_addr("8.8.8.8"), &best) == NO_ERROR)
        for (std::size_t i = 0; i < AAdapters.size(); ++i)
            if (AAdapters[i].IntfIdx == best) return static_cast<int>(i);
    for (std::size_t i = 0; i < AAdapters.size(); ++i)
        if (AAdapters[i].OperStatus == aosOperational && AAdapters[i].Typ != atLoopback)
            return static_cast<int>(i);
    for (std::size_t i = 0; i < AAdapters.size(); ++i)
        if (!AAdapters[i].IPv4Address.empty()) return static_cast<int>(i);
    return AAdapters.empty() ? -1 : 0;
}

// The probe and the adapter reads run outside the lock, so readers keep the old snapshot until the
// single swap at the end.
bool TNetworkConfiguration::RefreshData(const TInternetProbe& AProbe) {
    {
        std::lock_guard lock(FLock);
        // A refresh already under way makes a second caller return false at once instead of
        // waiting.
        if (FRefreshing) return false;
        FRefreshing = true;
    }
    std::optional<bool> access;
    try {
        if (AProbe) access = AProbe();
    } catch (...) {
        // A probe that throws counts as no access. With no probe at all, access stays empty and
        // the previous value is kept below.
        access = false;
    }
    TNetworkSnapshot data;
    try {
        data.Adapters = ReadAdapters();
        // If ReadAdapters throws, nothing is assigned and Adapters stays empty.
        data.Current = FindCurrent(data.Adapters);
    } catch (...) {
        // A refresh that failed leaves an empty inventory, as the platform's failures do.
    }
    std::lock_guard lock(FLock);
    data.InternetAccess = access.value_or(FData.InternetAccess);
    FData = std::move(data);
    FRefreshing = false;
    return true;
}

bool TNetworkConfiguration::Refreshing() const {
    std::lock_guard lock(FLock);
    return FRefreshing;
}

TNetworkSnapshot TNetworkConfiguration::Snapshot() const {
    std::lock_guard lock(FLock);
    return FData;
}

std::size_t TNetworkConfiguration::AdapterCount() const {
    std::lock_guard lock(FLock);
    return FData.Adapters.size();
}

TAdapter TNetworkConfiguration::GetAdapter(std::size_t AIndex) const {
    std::lock_guard lock(FLock);
    // Returns a copy; an index out of range gives a default adapter.
    return AIndex < FData.Adapters.size() ? FData.Adapters[AIndex] : TAdapter{};
}

std::optional<std::size_t> TNetworkConfiguration::FindAdapter(std::wstring_view AName) const {
    std::lock_guard lock(FLock);
    for (std::size_t i = 0; i < FData.Adapters.size(); ++i)
        if (FData.Adapters[i].Name == AName || FData.Adapters[i].Description == AName) return i;
    return std::nullopt;
}

std::optional<std::size_t> TNetworkConfiguration::FindAdapter(std::uint32_t AIntfIdx) const {
    std::lock_guard lock(FLock);
    for (std::size_t i = 0; i < FData.Adapters.size(); ++i)
        if (FData.Adapters[i].IntfIdx == AIntfIdx) return i;
    return std::nullopt;
}

std::uint32_t TNetworkConfiguration::FindFirstOperationalIntfIdx() const {
    std::lock_guard lock(FLock);
    for (const TAdapter& a : FData.Adapters)
        if (a.OperStatus == aosOperational) return a.IntfIdx;
    // Zero stands for no operational adapter.
    return 0;
}

std::wstring TNetworkConfiguration::GetCurrentIPv4() const {
    std::lock_guard lock(FLock);
    if (FData.Current < 0) return {};
    // Current was chosen from the same snapshot's Adapters, so a non-negative value indexes into
    // them.
    return FirstIPv4(FData.Adapters[static_cast<std::size_t>(FData.Current)]).Address;
}

bool TNetworkConfiguration::InternetAccessAvailable() const {
    std::lock_guard lock(FLock);
    return FData.InternetAccess;
}

std::vector<TInterfaceOctets> TNetworkConfiguration::GetTraffic(std::span<const std::uint32_t> AIntfIdxs) {
    std::vector<TInterfaceOctets> counters;
    counters.reserve(AIntfIdxs.size());
    const TIfTable2 bound = BoundIfTable2();
    MIB_IF_TABLE2* table = nullptr;
    // One table read serves every requested index. An empty request, missing functions or a failed
    // read take the per-index path below.
    if (!AIntfIdxs.empty() && bound.Get && bound.Free && bound.Get(&table) == NO_ERROR && table) {
        for (const std::uint32_t index : AIntfIdxs)
            for (ULONG i = 0; i < table->NumEntries; ++i)
                if (const MIB_IF_ROW2& row = table->Table[i]; row.InterfaceIndex == index) {
                    // Results follow the order of AIntfIdxs, and an index missing from the table
                    // is skipped. The last field is the counters' bit width: 64 here, and 32 from
                    // the older row.
                    counters.push_back({index, row.InOctets, row.OutOctets, 64});
                    break;
                }
        // The table is freed through the system's own function before returning.
        bound.Free(table);
        return counters;
    }
    for (const std::uint32_t index : AIntfIdxs)
        if (const auto t = GetTraffic(index)) counters.push_back(*t);
    return counters;
}

// Tries the newer row with 64-bit counters first, then the older row with 32-bit ones, and gives
// nothing when neither can be read.
std::optional<TInterfaceOctets> TNetworkConfiguration::GetTraffic(std::uint32_t AIntfIdx) {
    if (const auto get2 = BoundGetIfEntry2()) {
        MIB_IF_ROW2 row{};
        row.InterfaceIndex = AIntfIdx;
        if (get2(&row) == NO_ERROR) return TInterfaceOctets{AIntfIdx, row.InOctets, row.OutOctets, 64};
    }
    MIB_IFROW row{};
    row.dwIndex = AIntfIdx;
    if (GetIfEntry(&row) == NO_ERROR) return TInterfaceOctets{AIntfIdx, row.dwInOctets, row.dwOutOctets, 32};
    return std::nullopt;
}

} // namespace vantora
