#pragma once
// One running process as the sampling engine keeps it and hands it out.
#include "core/text/DateTime.h"
#include "core/process/DpiAwareness.h"
#include "core/handles/HandleRecord.h"
#include "core/process/ModuleRecord.h"
#include "core/base/NativeUInt.h"
#include "core/process/ProcessCounters.h"
#include "core/base/Sample.h"
#include "core/process/ThreadRecord.h"
#include "core/process/TokenLists.h"
#include "core/files/VersionInfo.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantora {

// Statistics fed once per pass while the engine measures performance. The I/O deltas are amounts per pass.
struct TProcessPerformanceRecord {
    TSample CPUUsage;     // percent, 0..100
    TSample PrivateBytes; // PrivatePageCount
    TSample IOReadUsage;  // ReadTransferCount
    TSample IOWriteUsage; // WriteTransferCount
    TSample IOOtherUsage; // OtherTransferCount
    TSample CPUTime;      // KernelTime + UserTime, 100-ns units
    TSample CycleTime;    // processor cycles from the snapshot
};

using TThreadList = std::vector<TThreadRecord>;
using TModuleList = std::vector<TModuleRecord>;
using THandleList = std::vector<THandleRecord>;

struct TProcessRecord {
    std::uint32_t PID = 0; // 0 the idle pseudo-process, 4 the kernel
    std::uint32_t SessionID = 0;
    // Opened and closed by the engine; 0 when every open attempt failed. Copies carry the number only and
    // never close it.
    NativeUInt Handle = 0;
    std::wstring Name;
    std::wstring ImageName; // Win32 path
    std::wstring DomainName;
    std::wstring UserName; // or the user's SID text when the name cannot be resolved
    std::wstring CommandLine;
    std::wstring Environment; // "name=value" lines separated by CR LF
    std::wstring ParentImage;
    std::wstring ParentCmd;
    std::uint32_t Priority = 0; // priority class, 0 when unknown
    std::uint32_t BasePriority = 0;
    std::uint32_t ParentPID = 0; // may name a process that no longer exists
    std::uint32_t HandleCount = 0;
    std::uint32_t GDIHandleCount = 0;
    std::uint32_t USERHandleCount = 0;
    std::uint32_t ThreadCount = 0;
    NativeUInt Affinity = 0;
    VM_COUNTERS VMCounters;
    IO_COUNTERSEX IOCounters;
    std::uint64_t KernelTime = 0; // 100-ns units
    std::uint64_t UserTime = 0;
    TPrivilegeList Privileges;
    TTokenGroupList Groups;
    std::uint32_t Platform = 0; // 32, 64, or 0 when unknown
    TDateTime CreationTime = 0; // local
    TVersionInfo VersionInfo;
    TProcessPerformanceRecord Performance;
    bool IsSuspended = false;
    bool System = false;
    std::uint32_t Elevation = 0; // 1 default, 2 full, 3 limited, 0 unknown
    TDpiAwareness DpiAwareness = dpiUnavailable;
    std::uint64_t Cycles = 0;
    std::int32_t ChildCount = 0;
    std::uint64_t ChildInstancesPrivateBytes = 0;
    std::int32_t WindowCount = 0; // watched processes only
    // The engine's live lists (filled for watched processes only). A copy of the record shares them with the
    // engine, which may change them in its next pass: walk them inside the engine's OnInterval hand-over or
    // under its lock. Shared ownership keeps a list alive as long as any copy refers to it.
    std::shared_ptr<TThreadList> ThreadList;
    std::shared_ptr<TModuleList> ModuleList;
    std::shared_ptr<THandleList> HandleList;
    bool IsNew = false;
    std::wstring SHA1; // 40 upper-case hexadecimal digits, empty when not computed
    bool _Exists = false;
    std::uint64_t _CreateFileTime = 0; // the snapshot's creation time that CreationTime was converted from
    std::int32_t _ImageIndex = 0;
    // Reads left of the command line and environment of a process that was still being set up when they
    // were last read, one per pass; 0 once they are read (or given up).
    std::uint8_t _StartupRetries = 0;

    // Zeroes every field and gives the record three new, empty lists of its own.
    void Initialize();
    // Releases the record's references to its lists. Handle is the engine's to close, before this call.
    void Finalize();
    // Index of the first ThreadList entry with id ATID, else -1.
    int IndexOfThread(std::uint32_t ATID) const;
};

// A process across passes: its id with its creation time, since ids are reused.
inline std::uint64_t ProcessIdentity(const TProcessRecord& ARecord) {
    return (std::uint64_t{ARecord.PID} << 32) ^ std::hash<double>{}(ARecord.CreationTime);
}

} // namespace vantora
