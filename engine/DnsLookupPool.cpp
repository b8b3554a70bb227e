#include "engine/DnsLookupPool.h"
#include "core/base/ExceptionHook.h"
#include "platform/network/HostResolver.h"
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>

namespace vantora {

// Shared with the workers, so that one left inside the resolver at shutdown still has valid state.
struct TDNSLookupPool::TState {
    ISynchronizer* Sync = nullptr;
    THostDelivery Deliver;
    THostResolver Resolver;
    std::size_t MaxThreads = 0;

    std::mutex Lock;
    std::condition_variable Wake;
    std::stop_source Stop;
    std::deque<THostLookup> Queue;
    std::size_t Running = 0;   // workers that have not ended
    std::size_t Waiting = 0;   // workers waiting for a look-up
    std::size_t Resolving = 0; // workers inside the resolver
};

TDNSLookupPool::TDNSLookupPool(ISynchronizer* ASync, THostDelivery ADeliver, THostResolver AResolver,
                               std::size_t AThreads)
    : FState(std::make_shared<TState>()) {
    FState->Sync = ASync;
    FState->Deliver = std::move(ADeliver);
    FState->Resolver = AResolver ? std::move(AResolver) : THostResolver(&ResolveHostName);
    FState->MaxThreads = AThreads ? AThreads : 1;
}

TDNSLookupPool::~TDNSLookupPool() {
    Shutdown();
}

void TDNSLookupPool::Queue(THostLookup ALookup) {
    std::lock_guard lock(FState->Lock);
    if (FState->Stop.stop_requested()) return;
    FState->Queue.push_back(std::move(ALookup));
    // Workers hold the shared state and end on their own (after a while without look-ups, or at shutdown).
    if (FState->Waiting < FState->Queue.size() && FState->Running < FState->MaxThreads) {
        try {
            std::thread(&TDNSLookupPool::Work, FState).detach();
            ++FState->Running;
        } catch (const std::system_error&) {
            // No thread now: the look-up waits for a running worker or the next Queue.
        }
    }
    FState->Wake.notify_one();
}

void TDNSLookupPool::Work(std::shared_ptr<TState> s) {
    const std::stop_token token = s->Stop.get_token();
    std::unique_lock lock(s->Lock);
    for (;;) {
        ++s->Waiting;
        s->Wake.wait_for(lock, kIdleEnd, [&] { return token.stop_requested() || !s->Queue.empty(); });
        --s->Waiting;
        if (token.stop_requested() || s->Queue.empty()) break;
        THostLookup item = std::move(s->Queue.front());
        s->Queue.pop_front();
        ++s->Resolving;
        lock.unlock();
        std::wstring host;
        RunGuarded(L"TDNSLookupThread", [&] { host = s->Resolver(item.Address, item.Family); });
        lock.lock();
        --s->Resolving;
        if (token.stop_requested()) break;
        lock.unlock();
        auto deliver = [&] { s->Deliver(item.Text, host); };
        if (s->Sync)
            s->Sync->Synchronize(deliver, token);
        else
            RunGuarded(L"TDNSLookupThread", deliver);
        lock.lock();
    }
    --s->Running;
    s->Wake.notify_all();
}

void TDNSLookupPool::Shutdown() {
    std::unique_lock lock(FState->Lock);
    FState->Stop.request_stop();
    FState->Queue.clear();
    FState->Wake.notify_all();
    // Wait for every worker that may still deliver; those inside the resolver cannot any more.
    FState->Wake.wait(lock, [&] { return FState->Running == FState->Resolving; });
}

} // namespace vantora
