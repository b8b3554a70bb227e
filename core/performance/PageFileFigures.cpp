/*
 * Reads the page-file figures from the native source whenever it answers; otherwise it returns an
 * instrumentation reading that is refreshed under the lock at most once per interval.
 */
#include "core/performance/PageFileFigures.h"
#include <algorithm>

namespace vantora {

std::optional<TPageFileReading> TPageFileFigures::Read() {
    if (FSources.Native)
        if (auto native = FSources.Native()) return native;
    std::lock_guard lock(FLock);
    const std::uint64_t now = FSources.NowMs ? FSources.NowMs() : 0;
    // The first call always queries, and an empty instrumentation answer is cached too, so a retry
    // waits for the interval.
    if (!FCachedAt || now - *FCachedAt >= kInstrumentationRefreshMs) {
        FCached = FSources.Instrumentation ? FSources.Instrumentation() : std::nullopt;
        FCachedAt = now;
    }
    return FCached;
}

std::int64_t TPageFileFigures::TotalPageFile() {
    const auto r = Read();
    return r ? r->FileSize : 0;
}

std::int64_t TPageFileFigures::FreePageFile() {
    const auto r = Read();
    return r ? std::max<std::int64_t>(0, r->FileSize - r->UsedBytes) : 0;
}

} // namespace vantora
