#pragma once
// The size and free space of the first page file, cheap enough to ask on every tick. The system's native
// page-file information is one call and is asked each time; where it is missing, the answer of the
// management instrumentation (a query that costs a service round trip) is cached and asked again only after
// kInstrumentationRefreshMs.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace vantora {

struct TPageFileReading {
    std::wstring Path;
    std::int64_t FileSize = 0;  // size of the file on disk, 0 when it cannot be found
    std::int64_t UsedBytes = 0; // current use
};

class TPageFileFigures {
public:
    static constexpr std::uint64_t kInstrumentationRefreshMs = 60000;

    struct TSources {
        std::function<std::optional<TPageFileReading>()> Native;          // every call
        std::function<std::optional<TPageFileReading>()> Instrumentation; // cached
        std::function<std::uint64_t()> NowMs;
    };
    explicit TPageFileFigures(TSources ASources) : FSources(std::move(ASources)) {}

    // 0 when no source can tell.
    std::int64_t TotalPageFile();
    // The file size minus the current use; never below 0.
    std::int64_t FreePageFile();

private:
    std::optional<TPageFileReading> Read();

    TSources FSources;
    std::mutex FLock;
    std::optional<TPageFileReading> FCached;
    std::optional<std::uint64_t> FCachedAt;
};

} // namespace vantora
