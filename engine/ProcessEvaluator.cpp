/*
 * Fills process records from kernel snapshot entries for the monitor's passes. CreateRecord opens
 * the handle that later steps read through, and ReleaseRecord closes it. FillProcessRecord copies
 * the per-pass figures and, when a record's name is new, runs EvaluateNewName, which reads the
 * image path, start-up parameters, token and cached file facts. BeginPass must come before the
 * CreateRecord calls of a pass, because the map of top-level windows is walked only once per pass.
 * The start-up retry count links passes: FillProcessRecord calls ReadStartup again while that
 * count stays above zero.
 */
#include "engine/ProcessEvaluator.h"
#include "platform/base/NativeHandle.h"
#include "core/text/CaseFold.h"
#include "platform/text/LocalTime.h"
#include "platform/base/OSVersionInfo.h"
#include "platform/files/PathRoutines.h"
#include "platform/process/ProcessMemory.h"
#include "platform/process/ProcessQueries.h"
#include "platform/process/SymbolResolver.h"
#include "platform/process/Token.h"
#include <windows.h>

namespace vantora {

namespace {

// A record stores its handle as a number. Both 0 and INVALID_HANDLE_VALUE mean that no process was
// opened, and reads through the handle are guarded by this test.
bool Usable(NativeUInt h) {
    return h != 0 && AsHandle(h) != INVALID_HANDLE_VALUE;
}

// The snapshot thread state and wait reason that must both match for a thread to count toward a
// suspended process.
constexpr std::uint32_t kThreadWaiting = 5;
constexpr std::uint32_t kWaitReasonSuspended = 5;

} // namespace

// The search path and OS version are read once here and reused for every image lookup the
// evaluator makes.
TProcessEvaluator::TProcessEvaluator(IProcessOpener& opener, TImageFactsCache& cache)
    : FOpener(opener), FCache(cache), FSearchPath(SystemSearchPath()), FOSVersion(GetOSVersion()) {
    wchar_t system[MAX_PATH];
    // GetSystemDirectoryW returns the copied length, or the needed size when the buffer is too
    // short. Only a length from 1 to MAX_PATH-1 builds the svchost path; otherwise the default
    // icon stays 0, as it also does when no icon index is found.
    const UINT n = ::GetSystemDirectoryW(system, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        FDefaultIcon = SystemIconIndex(std::wstring(system, n) + L"\\svchost.exe").value_or(0);
}

std::wstring TProcessEvaluator::EntryName(const TSnapshotEntry& entry) {
    // Ids 0 and 4 get the same fixed names that FillProcessRecord writes, so both spellings agree.
    switch (entry.ProcessId()) {
    case 0:
        return L"[System Idle Process]";
    case 4:
        return L"NT Kernel & System";
    default:
        return entry.ImageName();
    }
}

bool TProcessEvaluator::IsSystemProcess(const TProcessRecord& r) {
    // Any one test is enough: the NT AUTHORITY domain, one of three service accounts in any case,
    // an unknown user in session 0 or 1, or a PID below 5, which covers the idle process and the
    // kernel even without a token. Example: an empty UserName in session 1 counts as system; the
    // same in session 2 does not.
    return SameTextNoCase(r.DomainName, L"NT AUTHORITY") || SameTextNoCase(r.UserName, L"SYSTEM") ||
           SameTextNoCase(r.UserName, L"LOCAL SERVICE") || SameTextNoCase(r.UserName, L"NETWORK SERVICE") ||
           (r.UserName.empty() && r.SessionID < 2) || r.PID < 5;
}

void TProcessEvaluator::CreateRecord(const TSnapshotEntry& entry, TProcessRecord& record) {
    record.Initialize();
    const auto pid = static_cast<DWORD>(entry.ProcessId());
    // Release hands the handle to the record, and only ReleaseRecord closes it. When no access is
    // granted, the stored value is 0.
    record.Handle = reinterpret_cast<NativeUInt>(OpenProcessBestAccess(pid, 0, FOpener).Release());
    record.IsNew = true;
    record._ImageIndex = FDefaultIcon;
    // pid > 4 leaves out ids 0 to 4, the idle process and the kernel among them.
    if (Options.EvaluateProcessInfo && pid > 4) {
        // One walk of the windows per pass, not one per new process (about 0.6 ms each under wine64).
        if (!FWindowsValid) {
            FWindows = FirstTopLevelWindows();
            FWindowsValid = true;
        }
        // A process with no top-level window in the map passes nullptr, together with its process
        // handle.
        const auto window = FWindows.find(pid);
        record.DpiAwareness =
            ProcessDpiAwareness(window == FWindows.end() ? nullptr : window->second, AsHandle(record.Handle));
    }
}

void TProcessEvaluator::ReleaseRecord(TProcessRecord& record) {
    if (Usable(record.Handle)) {
        // The symbol handler forgets the handle before it is closed, while the value still refers
        // to this process.
        SymbolResolver().Forget(AsHandle(record.Handle));
        // This temporary owner closes the handle as it leaves the block.
        TKernelHandle owned(AsHandle(record.Handle));
    }
    // The handle is zeroed so that a later Usable test, or a second release, finds nothing to
    // close.
    record.Handle = 0;
    record.Finalize();
}

void TProcessEvaluator::FillProcessRecord(const TSnapshotEntry& entry, TProcessRecord& record,
                                          const TRecordLookup& lookup) {
    const auto pid = static_cast<std::uint32_t>(entry.ProcessId());
    const auto parentPid = static_cast<std::uint32_t>(entry.ParentProcessId());
    const TSnapshotMemory memory = entry.Memory();
    // A process's creation time never changes, and its conversion goes through the time-zone rules of its
    // date (13 us a call under Wine, for every process on every pass): converted once per record.
    const auto createTime = static_cast<std::uint64_t>(entry.CreateTime());
    // Example: on a later pass createTime equals _CreateFileTime and CreationTime is set, so the
    // stored value is reused. A new record (CreationTime 0) or a changed time is converted anew.
    const TDateTime created = createTime == record._CreateFileTime && record.CreationTime != 0
                                  ? record.CreationTime
                                  : FileTimeToLocalDateTime(createTime, true);
    record._CreateFileTime = createTime;

    // 1. Name of the entry.
    switch (pid) {
    case 0:
        FScratchName = L"[System Idle Process]";
        break;
    case 4:
        FScratchName = L"NT Kernel & System";
        // The kernel image is searched on the path once for the evaluator and copied into a record
        // that has none: ntoskrnl.exe after XP, ntkrnlpa.exe otherwise.
        if (record.ImageName.empty()) {
            if (FKernelImage.empty())
                FKernelImage =
                    FindFileOnPath(FOSVersion > osXP ? L"ntoskrnl.exe" : L"ntkrnlpa.exe", FSearchPath);
            record.ImageName = FKernelImage;
        }
        break;
    default:
        // This writes into the reused scratch string instead of returning a new one.
        entry.ImageName(FScratchName);
    }

    // 2 and 4. Parent links. A parent id may have been reused by a process started after this one; such a
    // record is not the parent and is neither counted nor copied from.
    TProcessRecord* parent = Options.EvaluateProcessInfo && lookup && pid != 0 ? lookup(parentPid) : nullptr;
    // Example: a parent created at t=100 and this process at t=90 means the id was reused, so the
    // link is skipped. When either time is unknown (0), the link is accepted. A record found as
    // its own parent is also skipped.
    if (parent && parent != &record &&
        (parent->CreationTime == 0 || created == 0 || parent->CreationTime <= created)) {
        parent->ChildCount += 1;
        // Only children whose names match the parent's, in any case, add their private bytes to
        // its total.
        if (SameTextNoCase(parent->Name, FScratchName))
            parent->ChildInstancesPrivateBytes += memory.PrivatePageCount;
        // The parent's image and command line are copied only while this record has no parent
        // image.
        if (record.ParentImage.empty()) {
            record.ParentImage = parent->ImageName;
            record.ParentCmd = parent->CommandLine;
        }
    }

    // 3 and 5. Identity, counts, times and counters.
    record._Exists = true;
    record.PID = pid;
    record.SessionID = entry.SessionId();
    record.BasePriority = static_cast<std::uint32_t>(entry.BasePriority());
    record.ParentPID = parentPid;
    record.ThreadCount = entry.ThreadCount();
    record.HandleCount = entry.HandleCount();
    record.UserTime = static_cast<std::uint64_t>(entry.UserTime());
    record.KernelTime = static_cast<std::uint64_t>(entry.KernelTime());
    record.CreationTime = created;
    record.VMCounters = {static_cast<NativeUInt>(memory.PeakVirtualSize),
                         static_cast<NativeUInt>(memory.VirtualSize),
                         static_cast<std::uint32_t>(memory.PageFaultCount),
                         static_cast<NativeUInt>(memory.PeakWorkingSetSize),
                         static_cast<NativeUInt>(memory.WorkingSetSize),
                         static_cast<NativeUInt>(memory.QuotaPeakPagedPoolUsage),
                         static_cast<NativeUInt>(memory.QuotaPagedPoolUsage),
                         static_cast<NativeUInt>(memory.QuotaPeakNonPagedPoolUsage),
                         static_cast<NativeUInt>(memory.QuotaNonPagedPoolUsage),
                         static_cast<NativeUInt>(memory.PagefileUsage),
                         static_cast<NativeUInt>(memory.PeakPagefileUsage),
                         static_cast<NativeUInt>(memory.PrivatePageCount)};
    const TSnapshotIO io = entry.IO();
    record.IOCounters = {{io.ReadOperationCount}, {io.WriteOperationCount}, {io.OtherOperationCount},
                         {io.ReadTransferCount},  {io.WriteTransferCount},  {io.OtherTransferCount}};

    // 6. GUI object counts.
    record.GDIHandleCount = GuiResourceCount(AsHandle(record.Handle), GR_GDIOBJECTS);
    record.USERHandleCount = GuiResourceCount(AsHandle(record.Handle), GR_USEROBJECTS);

    // 8. Suspended: every thread waits for the suspended reason (a process without threads counts too).
    record.IsSuspended = Options.EvaluateProcessInfo;
    if (Options.EvaluateProcessInfo) {
        for (std::uint32_t i = 0; i < entry.ThreadCount(); ++i) {
            const TSnapshotThread t = entry.Thread(i);
            if (t.ThreadState != kThreadWaiting || t.WaitReason != kWaitReasonSuspended) {
                record.IsSuspended = false;
                break;
            }
        }
    }

    // 9 and 10. A name new to the record gets the first-sight evaluation; a process that was still being set
    // up at first sight gets its command line and environment read again.
    if (!Options.EvaluateProcessInfo) {
        // Comparing first avoids reassigning an unchanged name on every pass.
        if (record.Name != FScratchName) record.Name = FScratchName;
    } else if (record.Name.empty() || !SameTextNoCase(record.Name, FScratchName)) {
        record.Name = FScratchName;
        EvaluateNewName(entry, record);
    } else if (record._StartupRetries > 0 && Usable(record.Handle)) {
        ReadStartup(record);
    }
}

void TProcessEvaluator::ReadStartup(TProcessRecord& record) {
    // When the blocks cannot be read for this platform, an empty result is used. It does not count
    // as starting, so retries drop to 0 and the command line falls back to the image path.
    const bool readable = StartupBlocksReadable(record.Platform);
    const TProcessStartup startup =
        readable ? StartupReader(AsHandle(record.Handle), {true, record.ImageName.empty(), true})
                 : TProcessStartup{};
    // A command line that cannot be read is the image path. One not written yet is read again on the next
    // passes: taken from the image path for good, a restart would start the program without its arguments.
    record._StartupRetries = startup.Starting && record._StartupRetries > 0 ? record._StartupRetries - 1 : 0;
    const bool again = record._StartupRetries > 0;
    if (startup.Environment) record.Environment = *startup.Environment;
    if (startup.CommandLine) record.CommandLine = *startup.CommandLine;
    if (startup.ImagePath && record.ImageName.empty()) record.ImageName = *startup.ImagePath;
    // While retries remain, an empty command line stays empty so that a later pass can fill it.
    // Once they run out, it becomes the image path.
    if (record.CommandLine.empty() && !again) record.CommandLine = record.ImageName;
}

void TProcessEvaluator::EvaluateNewName(const TSnapshotEntry& /*entry*/, TProcessRecord& record) {
    const HANDLE h = AsHandle(record.Handle);
    if (Usable(record.Handle)) {
        // Bitness is asked for only while it is still unknown (0).
        if (record.Platform == 0) record.Platform = ProcessBitness(h).value_or(0);
        // The image path is tried in order: the process's own path, then its device path turned
        // into a DOS path, then its name searched on the search path.
        if (record.ImageName.empty())
            if (auto path = ProcessImagePath(h)) record.ImageName = std::move(*path);
        if (record.ImageName.empty())
            if (auto device = ProcessImageDevicePath(h)) record.ImageName = DevicePathToDosPath(*device);
        if (record.ImageName.empty()) record.ImageName = FindFileOnPath(record.Name, FSearchPath);
        // A path that does not exist as given is retried with its variables expanded.
        if (!record.ImageName.empty() && !FileExists(record.ImageName))
            record.ImageName = ExpandPathVariables(record.ImageName, true);
        // A result with no dot that still does not exist is dropped, so an unresolved bare name
        // never becomes the image.
        if (record.ImageName.find(L'.') == std::wstring::npos && !FileExists(record.ImageName))
            record.ImageName.clear();

        // The count is reset before the first read, so ReadStartup counts down from kStartupReads.
        record._StartupRetries = kStartupReads;
        ReadStartup(record);

        TTokenFacts token;
        // User and domain are always taken. Privileges, elevation and groups are taken only when
        // security info is asked for.
        ReadTokenFacts(h, Options.EvaluateSecurityInfo, token);
        record.UserName = std::move(token.UserName);
        record.DomainName = std::move(token.DomainName);
        if (Options.EvaluateSecurityInfo) {
            record.Privileges = std::move(token.Privileges);
            record.Elevation = token.Elevation;
            record.Groups = std::move(token.Groups);
        }
    }
    // IsSuspended was set by FillProcessRecord before this runs. A process not marked suspended,
    // whose bitness could not be read, gets the system's bitness.
    if (record.Platform == 0 && !record.IsSuspended) record.Platform = Is64BitWindows() ? 64 : 32;

    // The file's facts come from the cache when another process of the same image was seen.
    const bool icon = Usable(record.Handle) && Options.RetrieveProcessIcon && record.PID > 4;
    if (!record.ImageName.empty()) {
        // The three flags choose which facts the cache provides. Each fact is copied only when
        // present, and a suspended process keeps the default icon.
        const TImageFacts facts =
            FCache.Get(record.ImageName, {Options.RetrieveProcessVersionInfo, Options.CalculateHash, icon});
        if (Options.RetrieveProcessVersionInfo && facts.VersionInfo) record.VersionInfo = *facts.VersionInfo;
        if (Options.CalculateHash && facts.SHA1) record.SHA1 = *facts.SHA1;
        if (icon && facts.IconIndex && !record.IsSuspended) record._ImageIndex = *facts.IconIndex;
    } else if (Options.RetrieveProcessVersionInfo) {
        // Without an image path, the version info is reset so that no earlier value remains.
        record.VersionInfo = TVersionInfo{};
    }
    // This is computed last, after the token has filled the user and domain names.
    record.System = IsSystemProcess(record);
}

} // namespace vantora
