/*
 * Implements the performance-counter monitor: a TPerformanceCounterList built over an IPerfQuery.
 * Each public method takes FLock and forwards to the list, so calls from other threads never
 * overlap a collection. The constructor fills in defaults for the query, the name tables and the
 * computer name when the caller gives none. Each pass collects all counters in one call; when the
 * query reports that it cannot collect, the pass ends the thread instead.
 */
#include "engine/PerfMon.h"
#include "platform/performance/PdhQuery.h"
#include "platform/performance/PerfTexts.h"
#include <algorithm>
#include <windows.h>

namespace vantora {

namespace {

// The local computer's name, or an empty string when the system call fails; on success size holds
// the length without the terminator.
std::wstring ComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    return ::GetComputerNameW(name, &size) ? std::wstring(name, size) : std::wstring();
}

} // namespace

std::shared_ptr<const TCounterNameTables> SystemCounterNames() {
    // A function-local static, so both registry reads happen once, on the first call, and every
    // monitor shares the same tables.
    static const std::shared_ptr<const TCounterNameTables> names = [] {
        auto t = std::make_shared<TCounterNameTables>();
        t->Local = ReadPerfTexts(true, false);
        t->English = ReadPerfTexts(false, false);
        return t;
    }();
    return names;
}

// FQuery is declared before FList and so is built first, which FList needs because it is handed
// *FQuery. An empty AComputerName means this computer.
TPerfMonThread::TPerfMonThread(ISynchronizer* ASync, std::unique_ptr<IPerfQuery> AQuery,
                               std::shared_ptr<const TCounterNameTables> ANames, std::wstring AComputerName)
    : TMonitorThread(L"TPerfMonThread", ASync), FQuery(AQuery ? std::move(AQuery) : CreatePdhQuery()),
      FList(*FQuery, ANames ? std::move(ANames) : SystemCounterNames(),
            AComputerName.empty() ? ComputerName() : std::move(AComputerName)) {}

TPerfMonThread::~TPerfMonThread() {
    // The thread is stopped before the list is cleared, so no collection can run on counters being
    // removed.
    StopThread();
    std::lock_guard lock(FLock);
    FList.Clear();
}

void TPerfMonThread::SetInterval(std::uint32_t AValue) {
    // A request below the floor is raised to it: 100 becomes 250, while 1000 stays 1000.
    TMonitorThread::SetInterval(std::max(AValue, MinInterval));
}

std::size_t TPerfMonThread::CounterCount() const {
    std::lock_guard lock(FLock);
    return FList.Count();
}

TPdhStatus TPerfMonThread::AddCounter(std::wstring_view APath) {
    std::lock_guard lock(FLock);
    return FList.AddCounter(APath);
}

void TPerfMonThread::RemoveCounter(std::wstring_view APath) {
    std::lock_guard lock(FLock);
    FList.RemoveCounter(APath);
}

double TPerfMonThread::ReadCounter(std::wstring_view APath) const {
    std::lock_guard lock(FLock);
    return FList.ReadCounter(APath);
}

int TPerfMonThread::FindCounter(std::wstring_view APath) const {
    std::lock_guard lock(FLock);
    return FList.FindCounter(APath);
}

TPerformanceCounter TPerfMonThread::GetCounter(std::size_t AIndex) const {
    std::lock_guard lock(FLock);
    return FList.GetCounter(AIndex);
}

void TPerfMonThread::Clear() {
    std::lock_guard lock(FLock);
    FList.Clear();
}

bool TPerfMonThread::CounterExists(std::wstring_view APath) const {
    std::lock_guard lock(FLock);
    return FList.CounterExists(APath);
}

std::vector<std::wstring> TPerfMonThread::GetCounterInstances(std::wstring_view APath) const {
    std::lock_guard lock(FLock);
    return FList.GetCounterInstances(APath);
}

std::wstring TPerfMonThread::GetLocalizedPerfCounterName(std::wstring_view APath) const {
    std::lock_guard lock(FLock);
    return FList.Localized(APath);
}

std::wstring TPerfMonThread::GetEnglishPerfCounterName(std::wstring_view APath) const {
    std::lock_guard lock(FLock);
    return FList.English(APath);
}

void TPerfMonThread::RefreshData() {
    std::lock_guard lock(FLock);
    // Checked on every pass, before any collection is attempted.
    if (!FQuery->CanCollect()) {
        Terminate(); // nothing to collect, ever: the thread ends as it would without the library
        return;
    }
    FList.Collect();
}

} // namespace vantora
