#pragma once
// Host names of the addresses the connection list shows, keyed by address text. Used on the UI thread only.
//
// Bounded: past ACapacity looked-up addresses, the least recently used one goes (a busy machine meets
// thousands of remote addresses in a day). Every look-up of an entry counts as a use. The seeded entries (the
// computer's own and the loopback addresses) are never dropped and do not count.
#include "core/text/CaseFold.h"
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantora {

class THostNameCache {
public:
    // A look-up that failed may be tried again after ARetryAfterMs.
    static constexpr std::uint64_t DefaultRetryAfterMs = 10 * 60 * 1000;
    static constexpr std::size_t DefaultCapacity = 4096;

    // Seeded with the computer's own and the loopback addresses. ACapacity is at least 1.
    explicit THostNameCache(std::wstring_view AComputerName,
                            std::uint64_t ARetryAfterMs = DefaultRetryAfterMs,
                            std::size_t ACapacity = DefaultCapacity);

    // The cached entry: a name, or an empty text while the address is looked up or was not resolved.
    std::optional<std::wstring> Find(std::wstring_view AText) const;
    // The name to show: the cached name, or the address text itself when there is none.
    std::wstring DisplayName(std::wstring_view AText) const;

    // Whether AText has to be looked up now: it has no entry, or its last look-up failed at least the retry
    // time before ANowMs. When true the address is marked as being looked up, so it is queued only once.
    bool BeginLookup(std::wstring_view AText, std::uint64_t ANowMs);
    // The result of a look-up; an empty name is a failure, remembered with its time.
    void SetResult(std::wstring_view AText, std::wstring_view AHost, std::uint64_t ANowMs);

    std::size_t Count() const { return FEntries.size(); }

private:
    using TRecency = std::list<std::wstring>; // most recently used first
    struct TEntry {
        std::wstring Host;
        std::optional<std::uint64_t> FailedAt; // set while the name stays unresolved after a look-up
        std::optional<TRecency::iterator> Use; // nothing for a seeded entry
    };
    using TEntries = std::map<std::wstring, TEntry, TLessNoCase>;

    // The entry of AText, marked as the most recently used; nullptr when there is none.
    TEntry* Touch(std::wstring_view AText) const;
    // A new entry for AText, dropping the least recently used one when the cache is full.
    TEntry& Insert(std::wstring_view AText);

    std::uint64_t FRetryAfterMs;
    std::size_t FCapacity;
    // Recency is bookkeeping, not content: finding an entry refreshes it.
    mutable TEntries FEntries;
    mutable TRecency FRecency;
};

} // namespace vantora
