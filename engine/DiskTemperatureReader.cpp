#include "engine/DiskTemperatureReader.h"
#include <chrono>
#include <mutex>
#include <thread>

namespace vantora {

namespace {

using TClock = std::chrono::steady_clock;

} // namespace

// Shared with the reading thread, which may outlive the reader when a drive never answers.
struct TDiskTemperatureReader::TState {
    mutable std::mutex Lock;
    bool Busy = false;
    TClock::time_point Started;
    std::wstring Drive;
    int Result = 0;
};

TDiskTemperatureReader::TDiskTemperatureReader(std::shared_ptr<IDiskTemperatureSource> ASource,
                                               std::uint32_t ATimeoutMs)
    : FState(std::make_shared<TState>()), FSource(std::move(ASource)), FTimeoutMs(ATimeoutMs) {}

TDiskTemperatureReader::~TDiskTemperatureReader() = default;

void TDiskTemperatureReader::Request(const std::wstring& ADrive) {
    if (!FSource) return;
    {
        std::lock_guard lock(FState->Lock);
        if (FState->Busy) return;
        FState->Busy = true;
        FState->Started = TClock::now();
    }
    try {
        // Detached: the thread holds the state and the source, so a read that never returns keeps only
        // those alive and blocks no one, not even the program's end.
        std::thread([state = FState, source = FSource, drive = ADrive] {
            int t = 0;
            try {
                t = source->ReadTemperature(drive);
            } catch (...) {
                t = 0;
            }
            std::lock_guard lock(state->Lock);
            state->Drive = drive;
            state->Result = t;
            state->Busy = false;
        }).detach();
    } catch (...) {
        // No thread to be had: no reading this time.
        std::lock_guard lock(FState->Lock);
        FState->Busy = false;
    }
}

int TDiskTemperatureReader::Temperature(const std::wstring& ADrive) const {
    std::lock_guard lock(FState->Lock);
    if (FState->Busy && TClock::now() - FState->Started > std::chrono::milliseconds(FTimeoutMs)) return 0;
    return FState->Drive == ADrive ? FState->Result : 0;
}

bool TDiskTemperatureReader::Busy() const {
    std::lock_guard lock(FState->Lock);
    return FState->Busy;
}

} // namespace vantora
