/*
 * Binds the ntdll entry points once at run time. At compile time it checks the core's offset
 * tables for the build's own pointer width against the system headers' structures, so a mismatch
 * stops the build and costs nothing when the program runs. NativeApi() fills a single TNativeApi
 * on its first call and returns that same object afterwards.
 */
#include "platform/base/NativeApi.h"
#include "core/process/ProcessParameters.h"
#include "core/process/ProcessSnapshotView.h"
#include "platform/base/SystemLibrary.h"
#include <cstddef>
#include <winternl.h>

namespace vantora {

// The core readers use our own offset tables for both widths; the build's own width is checked here against
// the system headers, so a wrong offset fails the build of QRN64 or QRN.
namespace {
// The asserts below use this width as a byte count and multiply field counts by it.
constexpr TPointerWidth kOwnWidth = sizeof(void*) == 8 ? pw64 : pw32;
constexpr const TSnapshotLayout& kOwn = SnapshotLayout(kOwnWidth);
static_assert(sizeof(SYSTEM_PROCESS_INFORMATION) == kOwn.ProcessEntrySize);
static_assert(sizeof(SYSTEM_THREAD_INFORMATION) == kOwn.ThreadEntrySize);
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, ImageName) == kOwn.ImageNameOffset);
// The buffer pointer's position is the string's offset plus the offset of Buffer inside
// UNICODE_STRING.
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, ImageName) + offsetof(UNICODE_STRING, Buffer) ==
              kOwn.ImageNameBufferOffset);
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, BasePriority) == kOwn.BasePriorityOffset);
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, UniqueProcessId) == kOwn.ProcessIdOffset);
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, InheritedFromUniqueProcessId) == kOwn.ParentIdOffset);
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, HandleCount) == kOwn.HandleCountOffset);
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, SessionId) == kOwn.SessionIdOffset);
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, VirtualMemoryCounters) == kOwn.MemoryOffset);
// PageFaultCount lies two pointer-sized fields into the memory counters, which is 16 bytes past
// MemoryOffset on a 64-bit build.
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, VirtualMemoryCounters) +
                  offsetof(VM_COUNTERS, PageFaultCount) ==
              kOwn.MemoryOffset + 2 * kOwnWidth);
// PrivatePageCount lies 11 widths past MemoryOffset: 88 bytes on a 64-bit build and 44 on a 32-bit
// one.
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, PrivatePageCount) == kOwn.MemoryOffset + 11 * kOwnWidth);
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, IoCounters) == kOwn.IOOffset);
static_assert(offsetof(SYSTEM_THREAD_INFORMATION, StartAddress) == kOwn.ThreadStartAddressOffset);
static_assert(offsetof(SYSTEM_THREAD_INFORMATION, ClientId) == kOwn.ThreadClientIdOffset);
static_assert(offsetof(SYSTEM_THREAD_INFORMATION, Priority) == kOwn.ThreadPriorityOffset);
// WaitReason lies 16 bytes past Priority at either width.
static_assert(offsetof(SYSTEM_THREAD_INFORMATION, WaitReason) == kOwn.ThreadPriorityOffset + 16);
// This structure has six pointer-sized fields with PebBaseAddress second, so on a 64-bit build it
// is 48 bytes long and PebBaseAddress sits at offset 8.
static_assert(sizeof(PROCESS_BASIC_INFORMATION) == 6 * kOwnWidth);
static_assert(sizeof(TIoStatusBlock) == sizeof(IO_STATUS_BLOCK));
static_assert(offsetof(PROCESS_BASIC_INFORMATION, PebBaseAddress) == kOwnWidth);
// These asserts tie the PEB and process-parameter offsets that the core reads to the system's own
// declarations.
static_assert(offsetof(PEB, ProcessParameters) == PebParametersOffset(kOwnWidth));
static_assert(offsetof(RTL_USER_PROCESS_PARAMETERS, ImagePathName) ==
              ParametersLayout(kOwnWidth).ImagePathName);
static_assert(offsetof(RTL_USER_PROCESS_PARAMETERS, CommandLine) == ParametersLayout(kOwnWidth).CommandLine);
} // namespace

const TNativeApi& NativeApi() noexcept {
    // A function-local static is initialised only once, even when first calls run at the same
    // time, so binding happens once and every caller shares one table; callers still test each
    // member for nullptr.
    static const TNativeApi api = [] {
        TNativeApi a;
        a.NtQuerySystemInformation =
            BindSystemFunction<TNtQuerySystemInformation>(L"ntdll.dll", "NtQuerySystemInformation");
        a.NtQueryInformationProcess =
            BindSystemFunction<TNtQueryInformationProcess>(L"ntdll.dll", "NtQueryInformationProcess");
        a.NtQueryInformationThread =
            BindSystemFunction<TNtQueryInformationThread>(L"ntdll.dll", "NtQueryInformationThread");
        a.NtDuplicateObject = BindSystemFunction<TNtDuplicateObject>(L"ntdll.dll", "NtDuplicateObject");
        a.NtQueryObject = BindSystemFunction<TNtQueryObject>(L"ntdll.dll", "NtQueryObject");
        a.NtQueryInformationFile =
            BindSystemFunction<TNtQueryInformationFile>(L"ntdll.dll", "NtQueryInformationFile");
        a.NtQueryVolumeInformationFile =
            BindSystemFunction<TNtQueryVolumeInformationFile>(L"ntdll.dll", "NtQueryVolumeInformationFile");
        return a;
    }();
    return api;
}

} // namespace vantora
