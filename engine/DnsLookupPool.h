#pragma once
// Reverse look-ups of addresses on a small, bounded set of worker threads. Results are handed to the UI
// thread. At shutdown queued look-ups are dropped, pending hand-overs abandoned, and a look-up still inside
// the system's resolver is left to finish on its own without delivering anything: shutting down never waits
// for a slow name server.
#include "core/network/NetworkAddress.h"
#include "core/base/Synchronizer.h"
#include <cstddef>
#include <cstdint>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace vantora {

struct THostLookup {
    TNetworkAddress Address;
    std::int32_t Family = AddressFamilyIPv4;
    std::wstring Text; // the address text that keys the name cache
};

// The host name of an address, or empty when it has none.
using THostResolver = std::function<std::wstring(const TNetworkAddress& AAddress, std::int32_t AFamily)>;
// Receives a result on the UI thread: the address text and the host name (empty when the look-up failed).
using THostDelivery = std::function<void(const std::wstring& AText, const std::wstring& AHost)>;

class TDNSLookupPool {
public:
    static constexpr std::size_t DefaultThreads = 2;
    // A worker without look-ups for this long ends (the idle program keeps none).
    static constexpr std::chrono::milliseconds kIdleEnd{10000};

    // ASync hands results to the UI thread (null: delivered on the worker). AResolver defaults to the
    // system's resolver. Workers start with the first look-up.
    TDNSLookupPool(ISynchronizer* ASync, THostDelivery ADeliver, THostResolver AResolver = nullptr,
                   std::size_t AThreads = DefaultThreads);
    ~TDNSLookupPool();
    TDNSLookupPool(const TDNSLookupPool&) = delete;
    TDNSLookupPool& operator=(const TDNSLookupPool&) = delete;

    void Queue(THostLookup ALookup);
    // Stops the pool as described above; after it returns nothing is delivered any more. Idempotent.
    void Shutdown();

private:
    struct TState;
    static void Work(std::shared_ptr<TState> AState);
    std::shared_ptr<TState> FState;
};

} // namespace vantora
