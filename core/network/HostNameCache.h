#pragma once
// Host names of the addresses the connection list shows, keyed by address text. Used on the UI thread only.
#include "core/text/CaseFold.h"
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantora {

class THostNameCache {
public:
    // A look-up that failed may be tried again after ARetryAfterMs.
    static constexpr std::uint64_t DefaultRetryAfterMs = 10 * 60 * 1000;

    // Seeded with the computer's own and the loopback addresses.
    explicit THostNameCache(std::wstring_view AComputerName,
                            std::uint64_t ARetryAfterMs = DefaultRetryAfterMs);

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
    struct TEntry {
        std::wstring Host;
        std::optional<std::uint64_t> FailedAt; // set while the name stays unresolved after a look-up
    };
    std::uint64_t FRetryAfterMs;
    std::map<std::wstring, TEntry, TLessNoCase> FEntries;
};

} // namespace vantora
