#pragma once
// Reads a drive's temperature off the UI thread and never lets a drive that does not answer stall anyone:
// one read at a time runs on a thread of its own; a read that is still running after the time limit counts
// as "no temperature", and no further read is started until it returns.
#include <cstdint>
#include <memory>
#include <string>
#include "platform/disks/DiskTemperature.h"

namespace vantora {

class TDiskTemperatureReader {
public:
    static constexpr std::uint32_t kDefaultTimeoutMs = 3000;
    explicit TDiskTemperatureReader(std::shared_ptr<IDiskTemperatureSource> ASource,
                                    std::uint32_t ATimeoutMs = kDefaultTimeoutMs);
    ~TDiskTemperatureReader();
    TDiskTemperatureReader(const TDiskTemperatureReader&) = delete;
    TDiskTemperatureReader& operator=(const TDiskTemperatureReader&) = delete;

    // Starts a read of ADrive unless one is still running. Returns at once.
    void Request(const std::wstring& ADrive);
    // The last temperature read for ADrive, in °C: 0 when none was read yet, when the last answer was for
    // another drive, or while a read has run past the time limit.
    int Temperature(const std::wstring& ADrive) const;
    // A read is running.
    bool Busy() const;

private:
    struct TState;
    std::shared_ptr<TState> FState;
    std::shared_ptr<IDiskTemperatureSource> FSource;
    std::uint32_t FTimeoutMs;
};

} // namespace vantora
