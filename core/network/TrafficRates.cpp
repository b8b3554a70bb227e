#include "core/network/TrafficRates.h"

namespace vantora {

std::uint64_t CounterDelta(std::uint64_t APrevious, std::uint64_t ACurrent, unsigned ABits) {
    const std::uint64_t delta = ACurrent - APrevious; // modulo 2^64
    return ABits >= 64 ? delta : delta & ((std::uint64_t(1) << ABits) - 1);
}

std::optional<TTrafficRates> TTrafficSampler::Sample(const std::vector<TInterfaceOctets>& ACounters,
                                                     std::uint64_t ANowMs) {
    // Two reads within the same millisecond: the first one stays the base of the next rate.
    if (FHasPrevious && ANowMs <= FPreviousMs) return std::nullopt;
    std::optional<TTrafficRates> rates;
    if (FHasPrevious) {
        std::uint64_t received = 0, sent = 0;
        for (const TInterfaceOctets& c : ACounters) {
            const auto it = FPrevious.find(c.IntfIdx);
            // A new interface, or one whose counters changed width, starts counting at the next sample.
            if (it == FPrevious.end() || it->second.CounterBits != c.CounterBits) continue;
            received += CounterDelta(it->second.Received, c.Received, c.CounterBits);
            sent += CounterDelta(it->second.Sent, c.Sent, c.CounterBits);
        }
        const double seconds = static_cast<double>(ANowMs - FPreviousMs) / 1000.0;
        rates = TTrafficRates{static_cast<double>(received) / seconds / 1000.0,
                              static_cast<double>(sent) / seconds / 1000.0};
    }
    FPrevious.clear();
    for (const TInterfaceOctets& c : ACounters)
        FPrevious[c.IntfIdx] = c;
    FPreviousMs = ANowMs;
    FHasPrevious = true;
    return rates;
}

void TTrafficSampler::Reset() {
    FPrevious.clear();
    FHasPrevious = false;
}

} // namespace vantora
