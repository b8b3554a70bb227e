#pragma once
// Machine-wide figures read on demand: memory and commit charge, kernel pools, object counts, page file,
// disk space, processors, boot and last shutdown times, the program's session and the GUI handle quotas.
// Stateless apart from the page-file cache, safe on any thread; every routine gives 0 (or an empty text)
// when its queries fail.
#include "core/performance/SystemPerformance.h"
#include "core/text/DateTime.h"
#include <cstdint>
#include <string>

namespace vantora {

// Total and free bytes of a volume; both 0 when it could not be asked (removed, no media).
struct TDiskSpace {
    std::int64_t Total = 0, Free = 0;
    bool operator==(const TDiskSpace&) const = default;
};

struct TSystemValues {
    static std::uint32_t MemoryLoad(); // percent of physical memory in use
    static std::int64_t TotalPhysMemory();
    static std::int64_t FreePhysMemory();
    static std::int64_t UsedPhysMemory();
    // Physical memory rounded up to whole GiB, at least 1 GiB.
    static std::int64_t InstalledMemory();
    // Commit charge, kernel pools and object counts with the physical memory, all from one call of the
    // performance information (about 3 ms under Wine, where each call is a round trip to the server); the
    // commit charge falls back to the memory status's page-file figures when that call fails. Read it once
    // and take every figure from the copy: the process monitor reads it once per pass for all its readers
    // (TSysProcMonThread::GetSystemPerformance).
    static TSystemPerformance Performance();
    // Size on disk of the first page file, and that minus its current use.
    static std::int64_t TotalPageFile();
    static std::int64_t FreePageFile();
    // Total and free bytes of the volume whose root is ADisk ("C:\").
    static std::int64_t DiskTotalSpace(const std::wstring& ADisk);
    static std::int64_t DiskFreeSpace(const std::wstring& ADisk);
    // Both in one call (about 1.7 ms under Wine, a round trip to the server), with the system's boxes about
    // missing media kept away.
    static TDiskSpace DiskSpace(const std::wstring& ADisk);
    // The drive of the system folder, such as "C:".
    static std::wstring SystemDisk();
    static std::uint32_t LogicalCPUCount();
    // Local date-times.
    static TDateTime BootTime();
    static TDateTime LastShutdown();
    static std::uint32_t SessionID();
    // The registry's per-process GDI and USER object quotas; 10000 when not set.
    static std::int32_t GDIHandleQuota();
    static std::int32_t USERHandleQuota();
};

} // namespace vantora
