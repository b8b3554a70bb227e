#pragma once
// The CPU usage of one thread of a watched process in a pass.
#include "core/process/ThreadRecord.h"
#include <cstdint>
#include <optional>

namespace vantora {

// Called after the thread's CPUTime has taken this pass's kernel plus user time. ACycles is the thread's
// cycle count when it can be read; the usage is then its cycle delta over ATotalCycles (the cycles of all
// processors in the pass), else its CPU-time delta over ATotalTimeDelta (kernel plus user time of all
// processors). A first reading changes nothing; a result outside 0..100 counts as 0. Keeps the maximum and a
// running average.
void UpdateThreadCPUUsage(TThreadRecord& AThread, std::optional<std::uint64_t> ACycles, double ATotalCycles,
                          double ATotalTimeDelta);

} // namespace vantora
