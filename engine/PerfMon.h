#pragma once
// The performance-counter monitor: one query of the performance-data library, collected on an interval, its
// counters added and read by English path. OnInterval is raised on the UI thread after every collection.
#include "core/MonitorLoop.h"
#include "core/PerformanceCounters.h"
#include "core/Synchronizer.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vantora {

class TPerfMonThread;
using TPerfMonNotifyEvent = std::function<void(TPerfMonThread& Sender)>;

// The process-wide English and local counter-name tables, read from the registry on first use.
std::shared_ptr<const TCounterNameTables> SystemCounterNames();

class TPerfMonThread {
public:
    static constexpr std::uint32_t MinInterval = 250;

    // Created suspended with Interval 1000; AQuery defaults to the system's library (absent under Wine),
    // ANames to SystemCounterNames(), AComputerName to this computer's name. Without a library that can
    // collect, the thread ends at its first pass.
    explicit TPerfMonThread(ISynchronizer* ASync, std::unique_ptr<IPerfQuery> AQuery = nullptr,
                            std::shared_ptr<const TCounterNameTables> ANames = nullptr,
                            std::wstring AComputerName = {});
    ~TPerfMonThread();
    TPerfMonThread(const TPerfMonThread&) = delete;
    TPerfMonThread& operator=(const TPerfMonThread&) = delete;

    void Resume();
    void Terminate();
    // The thread was asked to end, or ended by itself for want of a library that can collect.
    bool Terminated() const;

    std::uint32_t GetInterval() const;
    // At least MinInterval.
    void SetInterval(std::uint32_t AValue);
    void SetOnInterval(TPerfMonNotifyEvent AHandler);
    std::size_t CounterCount() const;

    TPdhStatus AddCounter(std::wstring_view APath);
    void RemoveCounter(std::wstring_view APath);
    double ReadCounter(std::wstring_view APath) const;
    int FindCounter(std::wstring_view APath) const;
    TPerformanceCounter GetCounter(std::size_t AIndex) const;
    void Clear();
    bool CounterExists(std::wstring_view APath) const;
    std::vector<std::wstring> GetCounterInstances(std::wstring_view APath) const;
    std::wstring GetLocalizedPerfCounterName(std::wstring_view APath) const;
    std::wstring GetEnglishPerfCounterName(std::wstring_view APath) const;

    // One collection, as the thread runs it (under the lock).
    void RefreshData();

private:
    void AfterPass();

    mutable std::mutex FLock; // held by the collection and by every public method
    std::unique_ptr<IPerfQuery> FQuery;
    TPerformanceCounterList FList;
    TPerfMonNotifyEvent FOnInterval;
    TMonitorLoop FLoop; // last: its thread uses everything above
};

} // namespace vantora
