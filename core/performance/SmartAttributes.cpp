#include "core/performance/SmartAttributes.h"

namespace vantora {

namespace {

constexpr std::size_t kEntries = 30, kEntrySize = 12, kFirstEntry = 2, kRawOffset = 5;

int RawOf(std::span<const std::uint8_t> AData, std::uint8_t AId) {
    for (std::size_t i = 0; i < kEntries; ++i) {
        const std::size_t at = kFirstEntry + i * kEntrySize;
        if (at + kEntrySize > AData.size()) break;
        if (AData[at] == AId) return AData[at + kRawOffset];
    }
    return 0;
}

} // namespace

int SmartTemperature(std::span<const std::uint8_t> AData) {
    int t = RawOf(AData, 194);
    if (t == 0) t = RawOf(AData, 190);
    return t > 150 ? 0 : t;
}

} // namespace vantora
