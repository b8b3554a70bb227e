#pragma once
// The share of their maximum frequency at which the processors ran between two readings of the system's
// processor frequency distribution. The reading is a raw buffer: a processor count, one offset per processor
// (from the buffer start) to that processor's entry, and in each entry the processor number, the state count
// and the states, each a hit count and a frequency percentage. From Windows 8.1 on a state is 16 bytes with a
// 64-bit hit count; before it is 8 bytes with a 32-bit one.
#include "core/performance/CPURecord.h"
#include <cstdint>
#include <span>

namespace vantora {

// The machine-wide fraction (0..1) of the maximum frequency over the interval between APrevious and
// ACurrent, or -1 when the readings are unusable: either does not report exactly ACPUs.size() processors, a
// processor entry does not have exactly two states, or nothing was counted. Each processor's _Fraction is
// set from its own hits when the readings are usable (0 when it has none).
double DistributionFraction(std::span<const std::uint8_t> APrevious, std::span<const std::uint8_t> ACurrent,
                            bool AHits64, std::span<TCPURecord> ACPUs);

} // namespace vantora
