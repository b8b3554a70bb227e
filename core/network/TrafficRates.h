#pragma once
// Download and upload rates of the machine's connected interfaces, from their octet counters read once per
// process-monitor pass.
//
// Rates divide by the time measured between two samples, not by the nominal interval: a pass that was
// handed over late would otherwise show a burst. Each interface is followed on its own, so that a counter
// that wraps (32-bit counters wrap after 4 GB) counts only what it moved past the wrap, and an interface
// that comes or goes between two samples adds nothing instead of its whole counter.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vantora {

struct TInterfaceOctets {
    std::uint32_t IntfIdx = 0;
    std::uint64_t Received = 0;
    std::uint64_t Sent = 0;
    // The width of the platform's counters: 64, or 32 where only the older interface rows could be read.
    unsigned CounterBits = 64;
};

struct TTrafficRates {
    double DownloadKBps = 0; // 1 kB = 1000 bytes
    double UploadKBps = 0;
};

class TTrafficSampler {
public:
    // Records the counters read at ANowMs (a monotonic clock). Returns the rates since the previous sample,
    // or nothing for the first sample (after construction or Reset) and when no time passed (that read is
    // then dropped).
    std::optional<TTrafficRates> Sample(const std::vector<TInterfaceOctets>& ACounters, std::uint64_t ANowMs);
    // The next sample only records the counters (after a network change).
    void Reset();
    bool HasPrevious() const noexcept { return FHasPrevious; }

private:
    std::unordered_map<std::uint32_t, TInterfaceOctets> FPrevious;
    std::uint64_t FPreviousMs = 0;
    bool FHasPrevious = false;
};

// What a counter moved from APrevious to ACurrent, modulo its width.
std::uint64_t CounterDelta(std::uint64_t APrevious, std::uint64_t ACurrent, unsigned ABits);

} // namespace vantora
