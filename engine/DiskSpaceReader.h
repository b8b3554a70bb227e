#pragma once
// Reads the size and free space of the watched disk off the UI thread, so that a tick of the Performance
// page shows the last answer instead of waiting for the system (about 1.7 ms a call under Wine). One worker
// thread takes the newest request and keeps its answer; it ends after a while without requests (an idle
// program keeps no thread: under Wine each costs about a megabyte), and a disk that never answers stalls
// only that thread, which the reader leaves behind when it goes.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "platform/performance/SystemValues.h"

namespace vantora {

class TDiskSpaceReader {
public:
    // Asks the system by default; tests give their own.
    using TSource = std::function<TDiskSpace(const std::wstring& ARoot)>;
    static constexpr std::chrono::milliseconds kIdleExit{10000};
    explicit TDiskSpaceReader(TSource ASource = TSystemValues::DiskSpace,
                              std::chrono::milliseconds AIdleExit = kIdleExit);
    ~TDiskSpaceReader();
    TDiskSpaceReader(const TDiskSpaceReader&) = delete;
    TDiskSpaceReader& operator=(const TDiskSpaceReader&) = delete;

    // Asks for the space of ARoot ("C:\"), after the read running now if there is one. Returns at once and,
    // once the worker runs, allocates nothing for a root of a few characters.
    void Request(const std::wstring& ARoot);
    // The last answer for ARoot: none while none came for it since the last Forget; a Total of 0 when the
    // disk could not be asked.
    std::optional<TDiskSpace> Answer(const std::wstring& ARoot) const;
    // Drops the last answer (a disk that went away is not reported twice).
    void Forget();
    // The worker thread runs (busy or waiting for a request).
    bool Working() const;

private:
    struct TState;
    static void Loop(const std::shared_ptr<TState>& AState);
    std::shared_ptr<TState> FState;
};

} // namespace vantora
