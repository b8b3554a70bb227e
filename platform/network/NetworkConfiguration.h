#pragma once
// The machine's network adapters with their addresses, servers, statuses and traffic counters, read from
// the IP helper functions. A refresh runs on a worker thread and replaces the whole inventory at its end;
// readers on any thread get copies.
//
// Adapters come from the adapter-addresses list, which holds every interface the Network page shows
// (the loopback interface among them, which the older adapter-info list leaves out); the interface rows
// add link speed, statuses and descriptions where the system has them.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include "core/network/Adapter.h"
#include "core/network/TrafficRates.h"

namespace vantora {

struct TNetworkSnapshot {
    std::vector<TAdapter> Adapters; // in the order the system lists them
    // The adapter that reaches the internet (see TNetworkConfiguration::RefreshData); -1 without adapters.
    int Current = -1;
    bool InternetAccess = false;
};

class TNetworkConfiguration {
public:
    // Whether the internet can be reached; runs on the refreshing thread and must return within a bound.
    using TInternetProbe = std::function<bool()>;

    // Reads the inventory, and with AProbe set tests internet access first (otherwise the last answer is
    // kept). Returns false without reading when another refresh is running: the running one wins.
    bool RefreshData(const TInternetProbe& AProbe);
    bool Refreshing() const;

    TNetworkSnapshot Snapshot() const;
    std::size_t AdapterCount() const;
    // A copy of adapter AIndex; an empty adapter past the end.
    TAdapter GetAdapter(std::size_t AIndex) const;
    std::optional<std::size_t> FindAdapter(std::wstring_view AName) const;
    std::optional<std::size_t> FindAdapter(std::uint32_t AIntfIdx) const;
    // The interface index of the first operational adapter, or 0.
    std::uint32_t FindFirstOperationalIntfIdx() const;
    // The first IPv4 address of the current adapter, or empty.
    std::wstring GetCurrentIPv4() const;
    bool InternetAccessAvailable() const;

    // The octet counters of an interface: 64-bit from the newer interface row, else 32-bit from the older
    // one; nothing when neither can be read.
    static std::optional<TInterfaceOctets> GetTraffic(std::uint32_t AIntfIdx);
    // The counters of several interfaces, in the order asked, leaving out those that cannot be read. One
    // read of the system's interface table serves them all (under Wine each interface row asked alone is
    // two requests to the network driver); the rows one by one where there is no such table.
    static std::vector<TInterfaceOctets> GetTraffic(std::span<const std::uint32_t> AIntfIdxs);
    // Reads the inventory without touching any object (the work of RefreshData).
    static std::vector<TAdapter> ReadAdapters();
    // The adapter that GetBestInterface names for a public address, else the first operational one, else
    // the first with an IPv4 address; -1 when there is none.
    static int FindCurrent(const std::vector<TAdapter>& AAdapters);

private:
    mutable std::mutex FLock;
    TNetworkSnapshot FData;
    bool FRefreshing = false;
};

// The machine's interfaces with their statuses and unicast addresses, as one text: two reads differ when an
// address or a status changed.
std::wstring AddressFingerprint();

} // namespace vantora
