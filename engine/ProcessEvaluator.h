#pragma once
// Filling process records from the kernel snapshot: the per-pass fields of every entry, and the one-time
// evaluation of a newly seen process (bitness, image path, command line, environment, token, icon, version
// resource, hash, system flag). The process monitor thread owns one evaluator and calls it for every entry
// of its pass; the performance figures (priority, affinity, cycles, CPU) and the watched processes' thread,
// module and handle lists are the monitor's own steps between these calls.
#include "core/process/ProcessRecord.h"
#include "core/process/ProcessSnapshotView.h"
#include "core/base/OSVersion.h"
#include "engine/ImageFactsCache.h"
#include "platform/process/ProcessAccess.h"
#include "platform/process/ProcessMemory.h"
#include <functional>
#include <string>
#include <unordered_map>
#include <windows.h>

namespace vantora {

struct TProcessEvaluationOptions {
    bool EvaluateProcessInfo = true;
    bool EvaluateSecurityInfo = true;
    bool RetrieveProcessIcon = true;
    bool RetrieveProcessVersionInfo = true;
    bool CalculateHash = false;
};

// Finds the record of a process id among those the pass has visited or kept; nullptr when there is none.
using TRecordLookup = std::function<TProcessRecord*(std::uint32_t pid)>;

class TProcessEvaluator {
public:
    explicit TProcessEvaluator(IProcessOpener& opener = SystemProcessOpener(),
                               TImageFactsCache& cache = ImageFactsCache());
    TProcessEvaluator(const TProcessEvaluator&) = delete;
    TProcessEvaluator& operator=(const TProcessEvaluator&) = delete;

    TProcessEvaluationOptions Options;
    // Reads a process's start-up parameters (command line, environment, image path); tests replace it.
    std::function<TProcessStartup(HANDLE, TStartupParts)> StartupReader = ReadProcessStartup;
    // Reads of the parameters of a process still being set up, one per pass, before its command line is
    // taken to be its image path.
    static constexpr std::uint8_t kStartupReads = 30;

    // Marks the start of a pass: the window list used for the DPI awareness of new records is walked
    // again, once, when the pass creates its first record.
    void BeginPass() noexcept { FWindowsValid = false; }
    // A record for a process seen for the first time: initialised, its handle opened with the best access
    // granted (0 when none), IsNew set, the default icon, and its DPI awareness.
    void CreateRecord(const TSnapshotEntry& entry, TProcessRecord& record);
    // The fields of one snapshot entry, in the order the monitor's pass needs them; runs the first-sight
    // evaluation when the name is new to the record.
    void FillProcessRecord(const TSnapshotEntry& entry, TProcessRecord& record, const TRecordLookup& lookup);
    // The first-sight evaluation alone.
    void EvaluateNewName(const TSnapshotEntry& entry, TProcessRecord& record);
    // Closes the record's handle (and what the symbol handler kept for it) and releases its lists.
    void ReleaseRecord(TProcessRecord& record);

    // The display name of an entry: "[System Idle Process]" for 0, "NT Kernel & System" for 4, else the
    // image name of the entry.
    static std::wstring EntryName(const TSnapshotEntry& entry);
    // The rule that marks a process as the operating system's.
    static bool IsSystemProcess(const TProcessRecord& record);

    int DefaultIconIndex() const noexcept { return FDefaultIcon; }
    const std::wstring& SearchPath() const noexcept { return FSearchPath; }

private:
    // Command line, environment and (when still unknown) image path from the process's parameter block; a
    // process still being set up is left to be read again on the next pass.
    void ReadStartup(TProcessRecord& record);

    IProcessOpener& FOpener;
    TImageFactsCache& FCache;
    std::wstring FSearchPath;
    std::wstring FKernelImage;
    int FDefaultIcon = 0;
    TOSVersion FOSVersion;
    std::unordered_map<DWORD, HWND> FWindows; // first top-level window per process id
    bool FWindowsValid = false;
    std::wstring FScratchName; // reused: a steady pass allocates no name strings
};

} // namespace vantora
