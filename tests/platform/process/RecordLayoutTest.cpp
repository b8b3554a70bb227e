// The process records name their counter blocks as the system does. This file sees both declarations, as
// platform code that fills a record from a snapshot does, and checks that the blocks line up.
#include <windows.h>
#include <winternl.h>
#include "core/process/ProcessRecord.h"
// Every shared core header next to the Windows ones: none of their names may clash with a Windows macro.
#include "core/text/CompareSmart.h"
#include "core/performance/CPURecord.h"
#include "core/text/FilterText.h"
#include "core/text/Format.h"
#include "core/text/FormatDuration.h"
#include "core/journal/JournalLine.h"
#include "core/process/SampleData.h"
#include "core/windows/WindowRecord.h"
#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace vantora {
namespace {

#define VANTORA_SAME_FIELD(Ours, Theirs, Field)                                                              \
    static_assert(offsetof(Ours, Field) == offsetof(Theirs, Field) &&                                        \
                  sizeof(Ours::Field) == sizeof(Theirs::Field))

// Inside namespace vantora the unqualified names are ours; the system's are reached with ::.
VANTORA_SAME_FIELD(VM_COUNTERS, ::VM_COUNTERS, PeakVirtualSize);
VANTORA_SAME_FIELD(VM_COUNTERS, ::VM_COUNTERS, VirtualSize);
VANTORA_SAME_FIELD(VM_COUNTERS, ::VM_COUNTERS, PageFaultCount);
VANTORA_SAME_FIELD(VM_COUNTERS, ::VM_COUNTERS, PeakWorkingSetSize);
VANTORA_SAME_FIELD(VM_COUNTERS, ::VM_COUNTERS, WorkingSetSize);
VANTORA_SAME_FIELD(VM_COUNTERS, ::VM_COUNTERS, QuotaPeakPagedPoolUsage);
VANTORA_SAME_FIELD(VM_COUNTERS, ::VM_COUNTERS, QuotaPagedPoolUsage);
VANTORA_SAME_FIELD(VM_COUNTERS, ::VM_COUNTERS, QuotaPeakNonPagedPoolUsage);
VANTORA_SAME_FIELD(VM_COUNTERS, ::VM_COUNTERS, QuotaNonPagedPoolUsage);
VANTORA_SAME_FIELD(VM_COUNTERS, ::VM_COUNTERS, PagefileUsage);
VANTORA_SAME_FIELD(VM_COUNTERS, ::VM_COUNTERS, PeakPagefileUsage);
// The snapshot entry follows the system block with the private page count.
static_assert(offsetof(VM_COUNTERS, PrivatePageCount) == sizeof(::VM_COUNTERS));
static_assert(sizeof(VM_COUNTERS) == sizeof(::VM_COUNTERS) + sizeof(SIZE_T));

VANTORA_SAME_FIELD(IO_COUNTERSEX, ::IO_COUNTERS, ReadOperationCount);
VANTORA_SAME_FIELD(IO_COUNTERSEX, ::IO_COUNTERS, OtherTransferCount);
static_assert(sizeof(IO_COUNTERSEX) == sizeof(::IO_COUNTERS));
static_assert(std::is_trivially_copyable_v<VM_COUNTERS> && std::is_trivially_copyable_v<IO_COUNTERSEX>);

TEST(RecordLayout, CounterBlocksCopyFromTheSystemLayout) {
    ::VM_COUNTERS sys{};
    sys.WorkingSetSize = static_cast<SIZE_T>(0x123456789ULL);
    sys.PageFaultCount = 77;
    VM_COUNTERS ours;
    std::memcpy(static_cast<void*>(&ours), &sys, sizeof sys);
    EXPECT_EQ(ours.WorkingSetSize, sys.WorkingSetSize);
    EXPECT_EQ(ours.PageFaultCount, 77u);
}

} // namespace
} // namespace vantora
