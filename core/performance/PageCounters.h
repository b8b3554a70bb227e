#pragma once
// The counters the Performance, Disk I/O and GPU pages ask the counter monitor for, in the order they are
// added at start, with the paths they are read back by.
#include <array>
#include <string>
#include <string_view>

namespace vantora {

enum TPageCounter {
    cnModifiedList,
    cnFreeZeroList,
    cnStandbyReserve,
    cnStandbyNormal,
    cnStandbyCore,
    cnMutexes,
    cnSemaphores,
    cnSections,
    cnEvents,
    cnC1Time,
    cnC2Time,
    cnC3Time,
    cnDPCTime,
    cnInterruptTime,
    cnPrivilegedTime,
    cnInterrupts,
    cnDPCsQueued,
    cnContextSwitches,
    cnSystemCalls,
    cnDiskRead,
    cnDiskWrite,
    cnIORead,
    cnIOWrite,
    cnIOOther,
    cnGPUUsage,
    cnGPUDedicated,
    cnGPUShared,
    cnPageCounterCount
};

using TPageCounterPaths = std::array<std::wstring, cnPageCounterCount>;

// The paths with AProcessorObject ("Processor", or "Processor Information" where that object is missing) in
// the processor counters.
TPageCounterPaths PageCounterPaths(std::wstring_view AProcessorObject);

// The counter whose existence decides whether the GPU page exists.
inline constexpr wchar_t kGpuUsageCounter[] = L"\\GPU Engine(*)\\Utilization Percentage";

} // namespace vantora
