/*
 * Fills each connection record of a monitor snapshot with its owning process's name, version and
 * icon and with host names from the cache, and copies each value into the monitor's record at the
 * same index. Addresses for which the cache starts a look-up are collected during the pass and
 * handed to the pool only after it. The pool's delivery stores the result in the cache, stamped by
 * the same clock, and then calls the optional callback.
 */
#include "engine/ConnectionNames.h"
#include <windows.h>

namespace vantora {

TConnectionNames::TConnectionNames(ISynchronizer* ASync, std::wstring_view AComputerName,
                                   THostResolver AResolver, std::function<std::uint64_t()> AClock,
                                   std::function<void(const std::wstring&)> AOnResolved)
    : FClock(AClock ? std::move(AClock) : [] { return std::uint64_t(::GetTickCount64()); }),
      FOnResolved(std::move(AOnResolved)), FCache(AComputerName),
      FPool(
          ASync,
          [this](const std::wstring& AText, const std::wstring& AHost) {
              // Stamped with FClock, the clock Complete gives to BeginLookup, so both times in the
              // cache come from one source.
              FCache.SetResult(AText, AHost, FClock());
              if (FOnResolved) FOnResolved(AText);
          },
          std::move(AResolver)) {}

void TConnectionNames::Complete(TNetConMonThread& AMonitor, TNetConnections& AList,
                                const TOwnerLookup& AOwner) {
    // One reading for the whole pass, so every address of this snapshot is checked against the
    // same time.
    const std::uint64_t now = FClock();
    std::vector<THostLookup> lookups;
    // Sets the host name of one end, or queues the address for a look-up when the cache lacks it.
    auto name = [&](const std::wstring& AText, const TNetworkAddress& AAddress, std::int32_t AFamily,
                    std::wstring& AHost) -> bool {
        if (FCache.BeginLookup(AText, now)) {
            lookups.push_back({AAddress, AFamily, AText});
            return false;
        }
        AHost = FCache.DisplayName(AText);
        return true;
    };
    for (std::size_t i = 0; i < AList.size(); ++i) {
        TNetConRecord& r = AList[i];
        // With no AOwner, or no process for this PID, the record's owner fields and the monitor's
        // stay as they were.
        if (const TConnectionOwner* owner = AOwner ? AOwner(r.PID) : nullptr) {
            r.ProcessName = owner->Name;
            r.VersionInfo = owner->VersionInfo;
            r._ImageIndex = owner->ImageIndex;
            AMonitor.SetProcess(i, r.ProcessName, r.VersionInfo, r._ImageIndex);
        }
        // On a queued look-up the host field keeps its previous value and the monitor is not told.
        if (name(r.LocalAddressString, r.LocalAddress, r.Typ, r.LocalHostname))
            AMonitor.SetLocalHostname(i, r.LocalHostname);
        if (name(r.RemoteAddressString, r.RemoteAddress, r.Typ, r.RemoteHostname))
            AMonitor.SetRemoteHostname(i, r.RemoteHostname);
    }
    // A pass whose names were all in the cache queues nothing.
    for (auto& l : lookups)
        FPool.Queue(std::move(l));
}

} // namespace vantora
