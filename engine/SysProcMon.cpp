/*
 * A TProcessSampler is wrapped in a TMonitorLoop. For each pass, the loop calls Step on the
 * monitor thread, which runs the sampler under FLock. It then calls AfterStep, which copies the
 * outcome and handlers under the lock, hands OnInterval to the UI thread, calls OnSample on the
 * monitor thread and ends the pass with EndPass. Every getter and setter takes the recursive FLock
 * and forwards to the sampler, the loop or FFillOptions; fill options are pushed into the record
 * filler after each change. Thread descriptions go to the system when kernel32 exports the calls
 * and to the sampler's thread texts otherwise.
 */
#include "engine/SysProcMon.h"
#include "core/base/ExceptionHook.h"
#include "platform/process/ProcessAccess.h"
#include "platform/process/ProcessControl.h"
#include "platform/base/SystemLibrary.h"
#include "platform/files/TextFileIO.h"
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <thread>

namespace vantora {

namespace {

using TLock = std::lock_guard<std::recursive_mutex>;

} // namespace

// FSampler keeps references into FSources, which the member order constructs first. The loop's two
// callbacks capture this and run on the monitor thread.
TSysProcMonThread::TSysProcMonThread(ISynchronizer* ASync, TProcessMonitorSources ASources)
    : FSources(std::move(ASources)), FSampler(*FSources.Snapshot, *FSources.Figures, *FSources.Filler),
      FLoop(
          L"TSysProcMonThread", ASync, [this] { Step(); }, [this] { AfterStep(); }) {
    // Pushes the default fill options, so the filler matches FFillOptions before the first pass.
    ApplyFillOptions();
}

TSysProcMonThread::~TSysProcMonThread() {
    {
        // The count is bumped together with clearing the handlers, so any hand-over still waiting
        // sees a changed count and calls nothing.
        TLock lock(FLock);
        FOnInterval = nullptr;
        ++FOnIntervalSet;
        FOnSample = nullptr;
    }
    // Stop runs with FLock released, because Step and AfterStep on the monitor thread take FLock.
    FLoop.Stop();
    TLock lock(FLock);
    // The records are released only after the loop has been stopped.
    FSampler.Clear();
}

void TSysProcMonThread::Resume() {
    FLoop.Resume();
}

void TSysProcMonThread::Terminate() {
    FLoop.Terminate();
}

bool TSysProcMonThread::Suspended() const {
    return FLoop.Suspended();
}

void TSysProcMonThread::Step() {
    TLock lock(FLock);
    // RunPass learns whether an OnSample handler is set at this moment; its outcome waits in
    // FOutcome for AfterStep.
    FOutcome = FSampler.RunPass(FOnSample != nullptr);
}

void TSysProcMonThread::AfterStep() {
    // The handlers are called through these copies with FLock released, so a handler that replaces
    // or clears itself does not destroy the function that is running.
    TPassOutcome outcome;
    TSysProcMonNotifyEvent onInterval;
    std::uint64_t onIntervalSet = 0;
    TSysProcMonSampleEvent onSample;
    {
        TLock lock(FLock);
        outcome = FOutcome;
        if (!outcome.RaiseEvents) {
            // The first pass only laid down baselines: the next one comes one interval later, also in
            // auto-suspend mode.
            FSampler.EndPass(outcome);
            FLoop.SkipNextSuspend();
            return;
        }
        onInterval = FOnInterval;
        onIntervalSet = FOnIntervalSet;
        onSample = FOnSample;
    }
    // The token is taken while the object still exists; the copy stays usable after the hand-over,
    // even if the handler destroyed this monitor.
    const std::stop_token stop = FLoop.StopToken();
    if (onInterval)
        FLoop.HandOver([&] {
            // The owner may have cleared or replaced the handler while this hand-over waited for its turn
            // (a window that stops listening, a test that feeds the pages itself): the copy is not called
            // then.
            {
                TLock lock(FLock);
                // With a copy taken at count 3, any SetOnInterval meanwhile makes FOnIntervalSet
                // 4, and the stale copy is skipped.
                if (onIntervalSet != FOnIntervalSet) return;
            }
            RunGuarded(L"TSysProcMonThread.OnInterval", [&] { onInterval(*this); });
        });
    // Terminated meanwhile, or destroyed by the handler itself: nothing of this object may be touched now.
    if (stop.stop_requested()) return;
    // SampleDue comes from this pass's outcome; OnSample runs on the monitor thread, after any
    // hand-over of OnInterval has returned.
    if (outcome.SampleDue && onSample)
        RunGuarded(L"TSysProcMonThread.OnSample", [&] { onSample(*this, FSampler.SampleData()); });
    TLock lock(FLock);
    // EndPass comes only after both events have been raised for this pass.
    FSampler.EndPass(outcome);
}

void TSysProcMonThread::RefreshData() {
    TLock lock(FLock);
    FSampler.RefreshData();
}

void TSysProcMonThread::ApplyFillOptions() {
    // Callers hold FLock, except the constructor, which runs before the loop is resumed.
    FSources.Filler->SetOptions(FFillOptions);
}

std::uint32_t TSysProcMonThread::GetInterval() const {
    return FLoop.Interval();
}

void TSysProcMonThread::SetInterval(std::uint32_t AValue) {
    TLock lock(FLock);
    // The sampler applies the interval first, raising a shorter SamplePeriod to it; the loop then
    // waits the new interval.
    FSampler.SetInterval(AValue);
    FLoop.SetInterval(AValue);
}

std::uint32_t TSysProcMonThread::GetSamplePeriod() const {
    TLock lock(FLock);
    return FSampler.SamplePeriod();
}

void TSysProcMonThread::SetSamplePeriod(std::uint32_t AValue) {
    TLock lock(FLock);
    FSampler.SetSamplePeriod(AValue);
}

TSampleMethod TSysProcMonThread::GetSampleMethod() const {
    TLock lock(FLock);
    return FSampler.SampleMethod();
}

void TSysProcMonThread::SetSampleMethod(TSampleMethod AValue) {
    TLock lock(FLock);
    FSampler.SetSampleMethod(AValue);
}

bool TSysProcMonThread::GetAutoSuspend() const {
    return FLoop.AutoSuspend();
}

void TSysProcMonThread::SetAutoSuspend(bool AValue) {
    FLoop.SetAutoSuspend(AValue);
}

// The options of the pass and of the first-sight evaluation, each read and written under the lock.
#define VANTORA_SAMPLER_OPTION(NAME)                                                                         \
    bool TSysProcMonThread::Get##NAME() const {                                                              \
        TLock lock(FLock);                                                                                   \
        return FSampler.Options.NAME;                                                                        \
    }                                                                                                        \
    void TSysProcMonThread::Set##NAME(bool AValue) {                                                         \
        TLock lock(FLock);                                                                                   \
        FSampler.Options.NAME = AValue;                                                                      \
    }
// Unlike a sampler option, a fill option is pushed to the record filler as soon as it is set.
#define VANTORA_FILL_OPTION(NAME)                                                                            \
    bool TSysProcMonThread::Get##NAME() const {                                                              \
        TLock lock(FLock);                                                                                   \
        return FFillOptions.NAME;                                                                            \
    }                                                                                                        \
    void TSysProcMonThread::Set##NAME(bool AValue) {                                                         \
        TLock lock(FLock);                                                                                   \
        FFillOptions.NAME = AValue;                                                                          \
        ApplyFillOptions();                                                                                  \
    }
// Five options belong to the pass options of the sampler and four to the fill options.
VANTORA_SAMPLER_OPTION(PerformanceMeasuring)
VANTORA_SAMPLER_OPTION(EnumerateHandles)
VANTORA_SAMPLER_OPTION(EnumerateModules)
VANTORA_SAMPLER_OPTION(EnumerateThreads)
VANTORA_SAMPLER_OPTION(EvaluateSymbols)
VANTORA_FILL_OPTION(CalculateHash)
VANTORA_FILL_OPTION(EvaluateSecurityInfo)
VANTORA_FILL_OPTION(RetrieveProcessIcon)
VANTORA_FILL_OPTION(RetrieveProcessVersionInfo)
#undef VANTORA_SAMPLER_OPTION
#undef VANTORA_FILL_OPTION

bool TSysProcMonThread::GetEvaluateProcessInfo() const {
    TLock lock(FLock);
    return FSampler.Options.EvaluateProcessInfo;
}

void TSysProcMonThread::SetEvaluateProcessInfo(bool AValue) {
    TLock lock(FLock);
    // EvaluateProcessInfo is both a pass option and a fill option; one setter keeps the two equal.
    FSampler.Options.EvaluateProcessInfo = AValue;
    FFillOptions.EvaluateProcessInfo = AValue;
    ApplyFillOptions();
}

void TSysProcMonThread::SetOnInterval(TSysProcMonNotifyEvent AHandler) {
    TLock lock(FLock);
    FOnInterval = std::move(AHandler);
    // Every assignment bumps the count, including one that sets nullptr or the same handler again.
    ++FOnIntervalSet;
}

void TSysProcMonThread::SetOnSample(TSysProcMonSampleEvent AHandler) {
    TLock lock(FLock);
    FOnSample = std::move(AHandler);
}

std::uint32_t TSysProcMonThread::GetMaxCPUUsageProcessID() const {
    TLock lock(FLock);
    return FSampler.MaxCPUUsageProcessID();
}

std::uint32_t TSysProcMonThread::GetMaxMemUsageProcessID() const {
    TLock lock(FLock);
    return FSampler.MaxMemUsageProcessID();
}

std::uint32_t TSysProcMonThread::GetMaxIOUsageProcessID() const {
    TLock lock(FLock);
    return FSampler.MaxIOUsageProcessID();
}

std::uint64_t TSysProcMonThread::GetTotalProcessPrivateBytes() const {
    TLock lock(FLock);
    return FSampler.TotalProcessPrivateBytes();
}

std::uint64_t TSysProcMonThread::GetTotalProcessWorkingSet() const {
    TLock lock(FLock);
    return FSampler.TotalProcessWorkingSet();
}

double TSysProcMonThread::GetCPUUsage() const {
    TLock lock(FLock);
    return FSampler.CPUUsage().Value;
}

TSample TSysProcMonThread::GetMemoryUsage() const {
    TLock lock(FLock);
    return FSampler.Memory();
}

std::int64_t TSysProcMonThread::GetCPUCurrentClock() const {
    TLock lock(FLock);
    return FSampler.CPUCurrentClock().RoundValue();
}

std::int64_t TSysProcMonThread::GetCPUMaxClock() const {
    TLock lock(FLock);
    return FSampler.CPUMaxClock().RoundValue();
}

std::uint8_t TSysProcMonThread::GetCPUCoreCount() const {
    TLock lock(FLock);
    // The cast keeps only the low 8 bits of the sampler's core count.
    return static_cast<std::uint8_t>(FSampler.CPUCoreCount());
}

std::uint32_t TSysProcMonThread::GetCPUCount() const {
    TLock lock(FLock);
    return FSampler.CPUCount();
}

bool TSysProcMonThread::GetACPower() const {
    TLock lock(FLock);
    // Any non-zero ACLineStatus counts as AC power, including 255, which the system uses for an
    // unknown status.
    return FSampler.PowerStatus().ACLineStatus != 0;
}

std::uint8_t TSysProcMonThread::GetBatteryStatus() const {
    TLock lock(FLock);
    return FSampler.PowerStatus().BatteryFlag;
}

std::uint8_t TSysProcMonThread::GetBatteryRemaining() const {
    TLock lock(FLock);
    return FSampler.PowerStatus().BatteryLifePercent;
}

std::uint32_t TSysProcMonThread::GetBatterySecondsRemaining() const {
    TLock lock(FLock);
    return FSampler.PowerStatus().BatteryLifeTime;
}

TSystemPerformance TSysProcMonThread::GetSystemPerformance() const {
    TLock lock(FLock);
    return FSampler.SystemPerformance();
}

TProcessRecord TSysProcMonThread::GetCurrentProcess() const {
    TLock lock(FLock);
    const TProcessRecord* own = FSampler.OwnRecord();
    // OwnRecord is null before the first pass, which gives an empty record.
    return own ? *own : TProcessRecord{};
}

std::size_t TSysProcMonThread::GetRecordCount() const {
    TLock lock(FLock);
    return FSampler.RecordCount();
}

void TSysProcMonThread::Clear() {
    TLock lock(FLock);
    FSampler.Clear();
}

void TSysProcMonThread::SkipFirstPass() {
    TLock lock(FLock);
    FSampler.SkipFirstPass();
}

TProcessRecord TSysProcMonThread::GetRecord(std::size_t AIndex) const {
    TLock lock(FLock);
    return AIndex < FSampler.RecordCount() ? FSampler.Record(AIndex) : TProcessRecord{};
}

TProcessRecord TSysProcMonThread::GetRecordByPID(std::uint32_t APID) const {
    TLock lock(FLock);
    const TProcessRecord* r = FSampler.FindRecord(APID);
    return r ? *r : TProcessRecord{};
}

bool TSysProcMonThread::CopyRecordByPID(std::uint32_t APID, TProcessRecord& ARecord) const {
    TLock lock(FLock);
    const TProcessRecord* r = FSampler.FindRecord(APID);
    if (!r) return false;
    ARecord = *r;
    return true;
}

std::vector<TProcessRecord> TSysProcMonThread::GetProcessList() const {
    TLock lock(FLock);
    std::vector<TProcessRecord> list;
    list.reserve(FSampler.RecordCount());
    // All copies are taken during one hold of the lock, so the list shows a single pass.
    for (std::size_t i = 0; i < FSampler.RecordCount(); ++i)
        list.push_back(FSampler.Record(i));
    return list;
}

TCPURecord TSysProcMonThread::GetCPURecord(std::size_t AIndex) const {
    TLock lock(FLock);
    const auto& items = FSampler.CPUData().Items;
    return AIndex < items.size() ? items[AIndex] : TCPURecord{};
}

std::vector<std::uint32_t> TSysProcMonThread::GetChildProcessIds(std::uint32_t APID) const {
    TLock lock(FLock);
    return FSampler.Descendants(APID);
}

std::vector<std::wstring> TSysProcMonThread::GetChildProcesses(std::uint32_t APID) const {
    TLock lock(FLock);
    std::vector<std::wstring> lines;
    for (std::uint32_t pid : FSampler.Descendants(APID)) {
        const TProcessRecord* r = FSampler.FindRecord(pid);
        // A descendant without a record still gets a line with an empty path, such as "1234=".
        lines.push_back(std::to_wstring(pid) + L"=" + (r ? r->ImageName : std::wstring()));
    }
    return lines;
}

void TSysProcMonThread::SetWatchedProcess(std::uint32_t APID, bool AValue) {
    TLock lock(FLock);
    FSampler.SetWatched(APID, AValue);
}

bool TSysProcMonThread::IsProcessWatched(std::uint32_t APID) const {
    TLock lock(FLock);
    return FSampler.IsWatched(APID);
}

void TSysProcMonThread::ClearWatch() {
    TLock lock(FLock);
    FSampler.ClearWatch();
}

void TSysProcMonThread::SetThreadText(std::uint32_t AID, const std::wstring& AText) {
    TLock lock(FLock);
    FSampler.ThreadTexts().Set(AID, AText);
}

std::wstring TSysProcMonThread::GetThreadText(std::uint32_t AID) const {
    TLock lock(FLock);
    return FSampler.ThreadTexts().Get(AID);
}

void TSysProcMonThread::RemoveThreadText(std::uint32_t AID) {
    TLock lock(FLock);
    FSampler.ThreadTexts().Remove(AID);
}

void TSysProcMonThread::SaveThreadTexts(const std::wstring& AFilename, bool) {
    // The check is made before the lock is taken; a save that started earlier may still write.
    if (FLoop.Terminated()) return;
    std::wstring text;
    std::uint64_t generation = 0;
    {
        TLock lock(FLock);
        text = FSampler.ThreadTexts().Text();
        // The generation and its text are taken under the same lock, so higher generations always
        // carry newer texts.
        generation = ++FTextGeneration;
    }
    std::lock_guard fileLock(FTextFileLock);
    // A file not saved before gets the entry 0, so its first save (generation 1 or more) always
    // writes.
    std::uint64_t& written = FTextWritten[AFilename];
    // If save A takes generation 5 and save B takes 6, and B writes first, the entry holds 6 and A
    // returns here.
    if (written > generation) return;
    if (!WriteAnsiTextFile(AFilename, text)) {
        // A reader may hold the file at this moment.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!WriteAnsiTextFile(AFilename, text)) return;
    }
    // The generation is recorded only after a successful write; after two failures the file keeps
    // its old generation.
    written = generation;
}

void TSysProcMonThread::LoadThreadTexts(std::uint32_t APID, const std::wstring& AFilename, bool) {
    // The file is read and parsed before FLock is taken, so no pass waits for the disk.
    const auto text = ReadTextFile(AFilename);
    if (!text) return;
    const auto items = TThreadTexts::Parse(*text);
    TLock lock(FLock);
    const TProcessRecord* r = FSampler.FindRecord(APID);
    // A record with no thread list (for instance, one not watched) takes no texts.
    if (!r || !r->ThreadList) return;
    // The texts go into the record's shared thread list. With the items {10:"ui", 11:""}, thread
    // 10 gets "ui" and thread 11 keeps its text.
    for (TThreadRecord& t : *r->ThreadList)
        for (const auto& [id, value] : items)
            if (id == t.ID && !value.empty()) t.Text = value;
}

namespace {

using TSetThreadDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
using TGetThreadDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);

// The lookup runs once, on the first call. An empty result makes the callers fall back to the
// thread texts.
TSetThreadDescription SetDescriptionCall() {
    static const auto call =
        BindSystemFunction<TSetThreadDescription>(L"kernel32.dll", "SetThreadDescription");
    return call;
}

TGetThreadDescription GetDescriptionCall() {
    static const auto call =
        BindSystemFunction<TGetThreadDescription>(L"kernel32.dll", "GetThreadDescription");
    return call;
}

} // namespace

void TSysProcMonThread::SetThreadDesc(std::uint32_t AID, const std::wstring& ADescription,
                                      const std::wstring& AFilename) {
    // With the system call available, neither the thread texts nor the file are touched, and a
    // thread that cannot be opened is passed over.
    if (const auto set = SetDescriptionCall()) {
        if (TKernelHandle thread = OpenThreadBestAccess(AID, 0)) set(thread.Get(), ADescription.c_str());
        return;
    }
    SetThreadText(AID, ADescription);
    if (!AFilename.empty()) SaveThreadTexts(AFilename);
}

void TSysProcMonThread::RemoveThreadDesc(std::uint32_t AID, const std::wstring& AFilename) {
    if (const auto set = SetDescriptionCall()) {
        if (TKernelHandle thread = OpenThreadBestAccess(AID, 0)) set(thread.Get(), L"");
        return;
    }
    RemoveThreadText(AID);
    if (!AFilename.empty()) SaveThreadTexts(AFilename);
}

std::wstring TSysProcMonThread::GetThreadDesc(std::uint32_t AID) const {
    const auto get = GetDescriptionCall();
    if (!get) return GetThreadText(AID);
    TKernelHandle thread = OpenThreadBestAccess(AID, 0);
    PWSTR text = nullptr;
    // Once the system call exists, a failure gives an empty string and never falls back to the
    // thread texts.
    if (!thread || !SUCCEEDED(get(thread.Get(), &text)) || !text) return {};
    // The system allocates the description; it is copied into description before LocalFree
    // releases it.
    std::wstring description(text);
    ::LocalFree(text);
    return description;
}

bool TSysProcMonThread::ChangeAffinity(std::uint32_t APID, NativeUInt AMask) {
    // The sampler's record changes only after the system has accepted the mask.
    if (!SetProcessAffinity(APID, AMask)) return false;
    TLock lock(FLock);
    FSampler.NoteAffinity(APID, AMask);
    return true;
}

void TSysProcMonThread::EmptyWorkingSets(std::span<const std::uint32_t> APIDs) {
    TLock lock(FLock);
    for (std::size_t i = 0; i < FSampler.RecordCount(); ++i) {
        const TProcessRecord& r = FSampler.Record(i);
        // An empty span selects every record; PIDs in APIDs that have no record are passed over.
        if (!APIDs.empty() && std::find(APIDs.begin(), APIDs.end(), r.PID) == APIDs.end()) continue;
        EmptyProcessWorkingSet(reinterpret_cast<HANDLE>(r.Handle));
    }
}

} // namespace vantora
