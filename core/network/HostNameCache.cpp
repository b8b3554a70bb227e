#include "core/network/HostNameCache.h"

namespace vantora {

THostNameCache::THostNameCache(std::wstring_view AComputerName, std::uint64_t ARetryAfterMs)
    : FRetryAfterMs(ARetryAfterMs) {
    const std::wstring computer(AComputerName);
    for (auto [text, host] :
         {std::pair{L"0.0.0.0", computer}, std::pair{L"127.0.0.1", std::wstring(L"IPv4 Loopback")},
          std::pair{L"", computer}, std::pair{L"::", computer},
          std::pair{L"::1", std::wstring(L"IPv6 Loopback")}})
        FEntries.emplace(text, TEntry{host, std::nullopt});
}

std::optional<std::wstring> THostNameCache::Find(std::wstring_view AText) const {
    auto it = FEntries.find(AText);
    if (it == FEntries.end()) return std::nullopt;
    return it->second.Host;
}

std::wstring THostNameCache::DisplayName(std::wstring_view AText) const {
    auto it = FEntries.find(AText);
    return it == FEntries.end() || it->second.Host.empty() ? std::wstring(AText) : it->second.Host;
}

bool THostNameCache::BeginLookup(std::wstring_view AText, std::uint64_t ANowMs) {
    auto it = FEntries.find(AText);
    if (it == FEntries.end()) {
        FEntries.emplace(std::wstring(AText), TEntry{});
        return true;
    }
    TEntry& e = it->second;
    if (!e.Host.empty() || !e.FailedAt || ANowMs < *e.FailedAt + FRetryAfterMs) return false;
    e.FailedAt.reset();
    return true;
}

void THostNameCache::SetResult(std::wstring_view AText, std::wstring_view AHost, std::uint64_t ANowMs) {
    TEntry& e = FEntries[std::wstring(AText)];
    e.Host = AHost;
    if (AHost.empty())
        e.FailedAt = ANowMs;
    else
        e.FailedAt.reset();
}

} // namespace vantora
