/*
 * Builds the fixed array of counter paths, indexed by TPageCounter, that the pages add and read
 * back. Only the processor paths depend on the argument: each has the form
 * \<object>(_Total)\<counter>, so with Processor the C1 entry is \Processor(_Total)\% C1 Time. The
 * GPU paths use the * instance, so reading them back with (*) sums over every instance.
 */
#include "core/performance/PageCounters.h"

namespace vantora {

TPageCounterPaths PageCounterPaths(std::wstring_view AProcessorObject) {
    const std::wstring cpu = L"\\" + std::wstring(AProcessorObject) + L"(_Total)\\";
    // The order must follow TPageCounter exactly, because the enum values serve as the array
    // indexes.
    return {
        L"\\Memory\\Modified Page List Bytes",
        L"\\Memory\\Free & Zero Page List Bytes",
        L"\\Memory\\Standby Cache Reserve Bytes",
        L"\\Memory\\Standby Cache Normal Priority Bytes",
        L"\\Memory\\Standby Cache Core Bytes",
        L"\\Objects\\Mutexes",
        L"\\Objects\\Semaphores",
        L"\\Objects\\Sections",
        L"\\Objects\\Events",
        cpu + L"% C1 Time",
        cpu + L"% C2 Time",
        cpu + L"% C3 Time",
        cpu + L"% DPC Time",
        cpu + L"% Interrupt Time",
        cpu + L"% Privileged Time",
        cpu + L"Interrupts/sec",
        cpu + L"DPCs Queued/sec",
        L"\\System\\Context Switches/sec",
        L"\\System\\System Calls/sec",
        L"\\PhysicalDisk(_Total)\\Disk Read Bytes/sec",
        L"\\PhysicalDisk(_Total)\\Disk Write Bytes/sec",
        L"\\Process(_Total)\\IO Read Bytes/sec",
        L"\\Process(_Total)\\IO Write Bytes/sec",
        L"\\Process(_Total)\\IO Other Bytes/sec",
        kGpuUsageCounter,
        L"\\GPU Adapter Memory(*)\\Dedicated Usage",
        L"\\GPU Adapter Memory(*)\\Shared Usage",
    };
}

} // namespace vantora
