/*
 * Keeps address-to-host-name entries in a case-insensitive map, with a most-recent-first list of
 * keys for eviction. Touch finds an entry and moves its key to the front of the list. Insert adds
 * a key at the front and drops the key at the back, with its entry, when the list is full. Seeded
 * entries have no list position, so they are never moved or evicted and do not count against the
 * capacity. An empty host with no failure time marks a pending look-up, which BeginLookup opens
 * and SetResult closes.
 */
#include "core/network/HostNameCache.h"
#include <algorithm>

namespace vantora {

THostNameCache::THostNameCache(std::wstring_view AComputerName, std::uint64_t ARetryAfterMs,
                               std::size_t ACapacity)
    : FRetryAfterMs(ARetryAfterMs), FCapacity(std::max<std::size_t>(ACapacity, 1)) {
    const std::wstring computer(AComputerName);
    for (auto [text, host] :
         {std::pair{L"0.0.0.0", computer}, std::pair{L"127.0.0.1", std::wstring(L"IPv4 Loopback")},
          std::pair{L"", computer}, std::pair{L"::", computer},
          std::pair{L"::1", std::wstring(L"IPv6 Loopback")}})
        FEntries.emplace(text, TEntry{host, std::nullopt, std::nullopt});
}

THostNameCache::TEntry* THostNameCache::Touch(std::wstring_view AText) const {
    auto it = FEntries.find(AText);
    if (it == FEntries.end()) return nullptr;
    if (it->second.Use) FRecency.splice(FRecency.begin(), FRecency, *it->second.Use);
    return &it->second;
}

THostNameCache::TEntry& THostNameCache::Insert(std::wstring_view AText) {
    if (FRecency.size() >= FCapacity) {
        FEntries.erase(FRecency.back());
        FRecency.pop_back();
    }
    FRecency.emplace_front(AText);
    // The entry is keyed by the list's own copy of the text, and it is always new: in this file
    // Insert runs only after Touch found nothing.
    TEntry& e = FEntries[FRecency.front()];
    e.Use = FRecency.begin();
    return e;
}

std::optional<std::wstring> THostNameCache::Find(std::wstring_view AText) const {
    const TEntry* e = Touch(AText);
    if (!e) return std::nullopt;
    return e->Host;
}

std::wstring THostNameCache::DisplayName(std::wstring_view AText) const {
    const TEntry* e = Touch(AText);
    return !e || e->Host.empty() ? std::wstring(AText) : e->Host;
}

bool THostNameCache::BeginLookup(std::wstring_view AText, std::uint64_t ANowMs) {
    TEntry* e = Touch(AText);
    if (!e) {
        Insert(AText);
        return true;
    }
    // With the default ten-minute retry, a failure at 1000 ms gives false at 600999 ms and true
    // from 601000 ms. A pending or resolved entry gives false.
    if (!e->Host.empty() || !e->FailedAt || ANowMs < *e->FailedAt + FRetryAfterMs) return false;
    e->FailedAt.reset();
    return true;
}

void THostNameCache::SetResult(std::wstring_view AText, std::wstring_view AHost, std::uint64_t ANowMs) {
    // A result for an address dropped while it was looked up comes back in as a new entry.
    TEntry* found = Touch(AText);
    TEntry& e = found ? *found : Insert(AText);
    e.Host = AHost;
    if (AHost.empty())
        e.FailedAt = ANowMs;
    else
        e.FailedAt.reset();
}

} // namespace vantora
