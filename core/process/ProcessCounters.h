#pragma once
// The memory and I/O counter blocks of a process record. They keep the layout of the counter blocks of the
// system's process snapshot entry for the build's pointer width. The names are the system's own; they live in
// namespace vantora, so platform code that also sees the Windows declaration names the Windows one as
// ::VM_COUNTERS.
#include "core/base/NativeUInt.h"
#include <cstdint>

namespace vantora {

// Sizes in bytes except PageFaultCount.
struct VM_COUNTERS {
    NativeUInt PeakVirtualSize = 0;
    NativeUInt VirtualSize = 0;
    std::uint32_t PageFaultCount = 0;
    NativeUInt PeakWorkingSetSize = 0;
    NativeUInt WorkingSetSize = 0;
    NativeUInt QuotaPeakPagedPoolUsage = 0;
    NativeUInt QuotaPagedPoolUsage = 0;
    NativeUInt QuotaPeakNonPagedPoolUsage = 0;
    NativeUInt QuotaNonPagedPoolUsage = 0;
    NativeUInt PagefileUsage = 0;
    NativeUInt PeakPagefileUsage = 0;
    NativeUInt PrivatePageCount = 0; // private bytes

    bool operator==(const VM_COUNTERS&) const = default;
};
static_assert(sizeof(VM_COUNTERS) == 12 * sizeof(NativeUInt));

// A 64-bit counter also readable as its two 32-bit halves.
struct TLargeCounter {
    std::uint64_t QuadPart = 0;

    std::uint32_t LowPart() const { return static_cast<std::uint32_t>(QuadPart); }
    std::uint32_t HighPart() const { return static_cast<std::uint32_t>(QuadPart >> 32); }
    bool operator==(const TLargeCounter&) const = default;
};

// Cumulative since the process started; the transfer counts are bytes.
struct IO_COUNTERSEX {
    TLargeCounter ReadOperationCount;
    TLargeCounter WriteOperationCount;
    TLargeCounter OtherOperationCount;
    TLargeCounter ReadTransferCount;
    TLargeCounter WriteTransferCount;
    TLargeCounter OtherTransferCount;

    bool operator==(const IO_COUNTERSEX&) const = default;
};
static_assert(sizeof(IO_COUNTERSEX) == 48);

} // namespace vantora
