#include "core/performance/ProcessorDistribution.h"
#include "core/base/ByteReader.h"
#include <array>
#include <optional>

namespace vantora {

namespace {

constexpr std::uint32_t kStates = 2;

struct TState {
    std::uint64_t Hits;
    std::uint8_t Percent;
};

// The two states of processor AIndex, or nothing when the entry is missing, cut off or has another count.
std::optional<std::array<TState, kStates>> States(const TByteReader& r, std::uint32_t AIndex, bool AHits64) {
    const auto offset = r.U32(4 + std::uint64_t(AIndex) * 4);
    if (!offset) return std::nullopt;
    const auto count = r.U32(std::uint64_t(*offset) + 4);
    if (!count || *count != kStates) return std::nullopt;
    const std::uint64_t size = AHits64 ? 16 : 8;
    std::array<TState, kStates> states{};
    for (std::uint32_t s = 0; s < kStates; ++s) {
        const std::uint64_t at = std::uint64_t(*offset) + 8 + s * size;
        // The hit count and the percentage byte after it; the padding of the last state may be cut off.
        if (!r.Has(at, (AHits64 ? 8 : 4) + 1)) return std::nullopt;
        states[s].Hits = AHits64 ? r.At<std::uint64_t>(at) : r.At<std::uint32_t>(at);
        states[s].Percent = r.At<std::uint8_t>(at + (AHits64 ? 8 : 4));
    }
    return states;
}

} // namespace

double DistributionFraction(std::span<const std::uint8_t> APrevious, std::span<const std::uint8_t> ACurrent,
                            bool AHits64, std::span<TCPURecord> ACPUs) {
    const TByteReader prev(APrevious), cur(ACurrent);
    const auto n = static_cast<std::uint32_t>(ACPUs.size());
    if (prev.U32(0) != n || cur.U32(0) != n || n == 0) return -1;
    // Everything is checked before any processor is touched (read twice rather than copied: once per pass,
    // nothing is allocated).
    for (std::uint32_t i = 0; i < n; ++i)
        if (!States(prev, i, AHits64) || !States(cur, i, AHits64)) return -1;
    double sumW = 0, sumH = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const auto before = *States(prev, i, AHits64), after = *States(cur, i, AHits64);
        double h = 0, w = 0;
        for (std::uint32_t s = 0; s < kStates; ++s) {
            // Counters only grow; a smaller reading (a wrapped 32-bit count) counts as no hits.
            const double d = after[s].Hits >= before[s].Hits ? double(after[s].Hits - before[s].Hits) : 0.0;
            h += d;
            w += after[s].Percent * d;
        }
        ACPUs[i]._Fraction = h > 0 ? w / h / 100 : 0;
        sumW += w;
        sumH += h;
    }
    return sumH > 0 ? sumW / sumH / 100 : -1;
}

} // namespace vantora
