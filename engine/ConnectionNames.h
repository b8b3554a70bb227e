#pragma once
// What the connections view adds to each snapshot of the connection monitor: the owning process's name,
// version and icon, and host names from the program's name cache, with reverse look-ups queued for addresses
// the cache does not know yet. Lives on the UI thread with the window that shows the connections; destroying
// it stops the look-ups first, so no result is delivered into a window that is going away.
#include "core/network/HostNameCache.h"
#include "core/network/NetConRecord.h"
#include "engine/DnsLookupPool.h"
#include "engine/NetConMon.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantora {

struct TConnectionOwner {
    std::wstring Name;
    std::shared_ptr<const TVersionInfo> VersionInfo;
    std::int32_t ImageIndex = 0;
};

// The process with a given id in the window's own process snapshot, or nothing; the owner stays valid until
// Complete returns.
using TOwnerLookup = std::function<const TConnectionOwner*(std::uint32_t APID)>;

class TConnectionNames {
public:
    // AClock gives milliseconds for the cache's retry time (default: the tick count). AOnResolved, when set,
    // runs on the UI thread after a look-up result entered the cache.
    TConnectionNames(ISynchronizer* ASync, std::wstring_view AComputerName, THostResolver AResolver = nullptr,
                     std::function<std::uint64_t()> AClock = nullptr,
                     std::function<void(const std::wstring& AText)> AOnResolved = nullptr);

    // Completes AList, a snapshot just taken from AMonitor (in its OnInterval handler, while the monitor
    // waits), and the monitor's records with it: owner process by PID, local and remote host names from the
    // cache (the address text itself while a name is unknown). Queues one look-up per address the cache
    // lacks.
    void Complete(TNetConMonThread& AMonitor, TNetConnections& AList, const TOwnerLookup& AOwner);

    const THostNameCache& Cache() const { return FCache; }

private:
    std::function<std::uint64_t()> FClock;
    std::function<void(const std::wstring&)> FOnResolved;
    THostNameCache FCache;
    TDNSLookupPool FPool; // last: stopped before the cache it delivers into goes away
};

} // namespace vantora
