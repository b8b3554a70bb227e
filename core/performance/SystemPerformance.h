#pragma once
// Machine-wide memory and object figures that the system reports together in one call (the performance
// information). Each call is a round trip to the server under Wine (about 3 ms), so the process monitor reads
// them once per pass and hands out copies: every figure of a tick comes from that one reading.
#include <cstdint>

namespace vantora {

struct TSystemPerformance {
    // False when the call failed: then only the commit charge and the physical memory are known (from the
    // memory status), and the rest is 0.
    bool Valid = false;
    // Bytes.
    std::int64_t CommitTotal = 0, CommitLimit = 0, CommitPeak = 0;
    std::int64_t PhysicalTotal = 0, PhysicalAvailable = 0, SystemCache = 0;
    std::int64_t KernelTotal = 0, KernelPaged = 0, KernelNonpaged = 0;
    std::uint32_t HandleCount = 0, ProcessCount = 0, ThreadCount = 0;

    std::int64_t PhysicalUsed() const noexcept { return PhysicalTotal - PhysicalAvailable; }
    bool operator==(const TSystemPerformance&) const = default;
};

} // namespace vantora
