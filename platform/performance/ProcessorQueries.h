#pragma once
// Machine-wide processor and power readings the process monitor takes once per pass. Each routine fills what
// the caller hands in and returns false when the system cannot tell (the output is then not to be used).
#include "core/process/ProcessSamplerSources.h"
#include <windows.h>
#include <cstdint>
#include <span>
#include <vector>

namespace vantora {

// Logical processors from the native basic information; 1 when the query fails.
std::uint32_t LogicalProcessorCount();
// Processor cores and packages from the logical-processor information; 0 when unknown.
std::uint32_t ProcessorCoreCount();
std::uint32_t ProcessorPackageCount();

// Idle, kernel (idle included) and user time of each processor (AOut has one item per processor). AScratch is
// a buffer the caller keeps between calls.
bool QueryProcessorTimes(std::span<TProcessorTimes> AOut, std::vector<std::uint8_t>& AScratch);
// The cycle counts of each processor's interrupt and deferred-call work, and of its idle time.
bool QueryProcessorCycles(std::span<std::uint64_t> AOut);
bool QueryProcessorIdleCycles(std::span<std::uint64_t> AOut);
// The raw processor frequency distribution into ABuffer (grown as needed).
bool QueryFrequencyDistribution(std::vector<std::uint8_t>& ABuffer);

// The clock figures of every processor from the power information (AOut has one item per processor).
bool QueryProcessorPower(std::span<TProcessorPower> AOut, std::vector<std::uint8_t>& AScratch);

} // namespace vantora
