#pragma once
// The process monitor thread: every interval one pass of the process sampler (core/process/ProcessSampler.h)
// under the engine lock, then OnInterval on the UI thread and, at the end of a sample period, OnSample on the
// monitor thread. The first pass only lays down the baselines of every figure and raises no event.
//
// Every public routine takes the engine lock and hands out copies. A record copy shares the engine's
// thread, module and handle lists: walk them inside OnInterval or while holding InternalLock().
//
// Shutdown never deadlocks: the destructor clears the events and ends the thread without waiting for a
// hand-over the UI thread has not started, and a monitor destroyed from inside its own OnInterval lets its
// thread run out on its own.
#include "core/base/MonitorLoop.h"
#include "core/process/ProcessSampler.h"
#include "core/base/Synchronizer.h"
#include "engine/SystemProcessSources.h"
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantora {

class TSysProcMonThread;
using TSysProcMonNotifyEvent = std::function<void(TSysProcMonThread& Sender)>;
// The rows belong to the engine and are rebuilt for every sample period: use them, do not keep them.
using TSysProcMonSampleEvent = std::function<void(TSysProcMonThread& Sender, TSampleData& ASampleData)>;

class TSysProcMonThread {
public:
    // Created suspended with Interval 1000: set the properties and events, then Resume. ASync hands
    // OnInterval to the UI thread (nullptr: raised on the monitor thread); ASources default to the system's.
    explicit TSysProcMonThread(ISynchronizer* ASync,
                               TProcessMonitorSources ASources = SystemProcessMonitorSources());
    ~TSysProcMonThread();
    TSysProcMonThread(const TSysProcMonThread&) = delete;
    TSysProcMonThread& operator=(const TSysProcMonThread&) = delete;

    // Starts the thread; in auto-suspend mode, releases one more pass.
    void Resume();
    // Asks the thread to end without waiting for it.
    void Terminate();
    bool Suspended() const;

    std::uint32_t GetInterval() const;
    void SetInterval(std::uint32_t AValue); // raises a shorter non-zero SamplePeriod to it
    std::uint32_t GetSamplePeriod() const;
    void SetSamplePeriod(std::uint32_t AValue); // a non-zero value below Interval is stored as Interval
    TSampleMethod GetSampleMethod() const;
    void SetSampleMethod(TSampleMethod AValue);
    // After every pass but the first, wait for Resume instead of one interval.
    bool GetAutoSuspend() const;
    void SetAutoSuspend(bool AValue);

    bool GetPerformanceMeasuring() const;
    void SetPerformanceMeasuring(bool AValue);
    bool GetCalculateHash() const;
    void SetCalculateHash(bool AValue);
    bool GetEnumerateHandles() const;
    void SetEnumerateHandles(bool AValue);
    bool GetEnumerateModules() const;
    void SetEnumerateModules(bool AValue);
    bool GetEnumerateThreads() const;
    void SetEnumerateThreads(bool AValue);
    bool GetEvaluateSymbols() const;
    void SetEvaluateSymbols(bool AValue);
    bool GetEvaluateSecurityInfo() const;
    void SetEvaluateSecurityInfo(bool AValue);
    bool GetEvaluateProcessInfo() const;
    void SetEvaluateProcessInfo(bool AValue);
    bool GetRetrieveProcessIcon() const;
    void SetRetrieveProcessIcon(bool AValue);
    bool GetRetrieveProcessVersionInfo() const;
    void SetRetrieveProcessVersionInfo(bool AValue);

    // Once it returns, the handler it replaces is not called again, not even by a hand-over already waiting.
    void SetOnInterval(TSysProcMonNotifyEvent AHandler);
    void SetOnSample(TSysProcMonSampleEvent AHandler);

    // Figures of the last pass.
    std::uint32_t GetMaxCPUUsageProcessID() const;
    std::uint32_t GetMaxMemUsageProcessID() const;
    std::uint32_t GetMaxIOUsageProcessID() const;
    std::uint64_t GetTotalProcessPrivateBytes() const;
    std::uint64_t GetTotalProcessWorkingSet() const;
    double GetCPUUsage() const;
    TSample GetMemoryUsage() const; // used physical memory, bytes
    std::int64_t GetCPUCurrentClock() const;
    std::int64_t GetCPUMaxClock() const;
    std::uint8_t GetCPUCoreCount() const;
    std::uint32_t GetCPUCount() const;
    bool GetACPower() const;
    std::uint8_t GetBatteryStatus() const;
    std::uint8_t GetBatteryRemaining() const;
    std::uint32_t GetBatterySecondsRemaining() const;
    // The machine-wide memory and object figures of the last pass: one call to the system per pass, however
    // many figures are read from it and by whom.
    TSystemPerformance GetSystemPerformance() const;
    // A copy of the program's own record; an empty record before the first pass.
    TProcessRecord GetCurrentProcess() const;
    std::size_t GetRecordCount() const;

    // Releases every record and empties the watch list and the thread texts.
    void Clear();
    // The next pass already raises the events.
    void SkipFirstPass();
    // A copy of record AIndex; an empty record (PID 0, empty strings, no lists) at or past the end.
    TProcessRecord GetRecord(std::size_t AIndex) const;
    // A copy of the record of APID, or an empty record.
    TProcessRecord GetRecordByPID(std::uint32_t APID) const;
    // Copies the record of APID into ARecord by assignment, so that the strings and lists of a record
    // copied again and again reuse their buffers; false, with ARecord untouched, when there is none.
    bool CopyRecordByPID(std::uint32_t APID, TProcessRecord& ARecord) const;
    // Copies of all records in order of first appearance.
    std::vector<TProcessRecord> GetProcessList() const;
    // The engine lock. Recursive: a holder may call the monitor's routines.
    std::recursive_mutex& InternalLock() const { return FLock; }
    // The figures of logical processor AIndex; an empty record for an index past the processor count.
    TCPURecord GetCPURecord(std::size_t AIndex) const;
    // Every descendant of APID as "%d=%s" (id, image path), parents before their children, whatever the list
    // order; and their ids alone.
    std::vector<std::wstring> GetChildProcesses(std::uint32_t APID) const;
    std::vector<std::uint32_t> GetChildProcessIds(std::uint32_t APID) const;

    // Watched processes get their window count and thread, module and handle lists in every pass. Either
    // change empties the record's lists. Watching is by id: an id stays watched after its process ended.
    void SetWatchedProcess(std::uint32_t APID, bool AValue);
    bool IsProcessWatched(std::uint32_t APID) const;
    void ClearWatch();

    // Texts attached to thread ids, kept as "%d=%s" lines.
    void SetThreadText(std::uint32_t AID, const std::wstring& AText);
    std::wstring GetThreadText(std::uint32_t AID) const;
    void RemoveThreadText(std::uint32_t AID);
    // Writes the texts to AFilename (ANSI code page, CR LF), trying once more after 100 ms; nothing once the
    // thread is terminating. Concurrent saves are ordered: an older text never replaces a newer one that
    // another save has written. The engine lock is recursive, so ANoLock only tells that the caller holds it.
    void SaveThreadTexts(const std::wstring& AFilename, bool ANoLock = false);
    // Gives the threads of APID's record the non-empty texts the file holds for their ids.
    void LoadThreadTexts(std::uint32_t APID, const std::wstring& AFilename, bool ANoLock = false);
    // The system's thread description where it has one (else the thread texts, saved to AFilename when
    // given).
    void SetThreadDesc(std::uint32_t AID, const std::wstring& ADescription, const std::wstring& AFilename);
    void RemoveThreadDesc(std::uint32_t AID, const std::wstring& AFilename);
    std::wstring GetThreadDesc(std::uint32_t AID) const;

    // Sets the processor affinity of APID and shows it in its record at once (affinity masks of processes
    // that are not watched are read again only now and then). False when the system refused it.
    bool ChangeAffinity(std::uint32_t APID, NativeUInt AMask);

    // Empties the working sets of APIDs (all processes when empty) through the engine's handles, under the
    // engine lock, so that no pass closes a handle while it is used and the monitor keeps running.
    void EmptyWorkingSets(std::span<const std::uint32_t> APIDs = {});

    // One pass, as the thread runs it (under the lock); for callers that drive passes themselves.
    void RefreshData();

private:
    void Step();
    void AfterStep();
    void ApplyFillOptions();

    mutable std::recursive_mutex FLock;
    TProcessMonitorSources FSources;
    TProcessSampler FSampler;
    TRecordFillOptions FFillOptions;
    TSysProcMonNotifyEvent FOnInterval;
    // Counts the changes of FOnInterval: a hand-over whose handler was cleared or replaced before it ran
    // calls nothing.
    std::uint64_t FOnIntervalSet = 0;
    TSysProcMonSampleEvent FOnSample;
    TPassOutcome FOutcome;
    // Each save of the thread texts takes a generation with its text under FLock; the writes run under
    // FTextFileLock (not the engine lock: no pass waits for a disk), and each file remembers the generation
    // it holds, so a save that lost the race to a newer text leaves the file alone.
    std::uint64_t FTextGeneration = 0;
    std::mutex FTextFileLock;
    std::unordered_map<std::wstring, std::uint64_t> FTextWritten;
    TMonitorLoop FLoop; // last: its thread uses everything above
};

} // namespace vantora
