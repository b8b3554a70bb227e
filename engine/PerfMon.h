#pragma once
// The performance-counter monitor: one query of the performance-data library, collected on an interval, its
// counters added and read by English path. OnInterval is raised on the UI thread after every collection.
#include "core/performance/PerformanceCounters.h"
#include "core/base/Synchronizer.h"
#include "engine/MonitorThread.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantora {

// The process-wide English and local counter-name tables, read from the registry on first use.
std::shared_ptr<const TCounterNameTables> SystemCounterNames();

class TPerfMonThread : public TMonitorThread<TPerfMonThread> {
public:
    static constexpr std::uint32_t MinInterval = 250;

    // Created suspended with Interval 1000; AQuery defaults to the system's library (absent under Wine),
    // ANames to SystemCounterNames(), AComputerName to this computer's name. Without a library that can
    // collect, the thread ends at its first pass.
    explicit TPerfMonThread(ISynchronizer* ASync, std::unique_ptr<IPerfQuery> AQuery = nullptr,
                            std::shared_ptr<const TCounterNameTables> ANames = nullptr,
                            std::wstring AComputerName = {});
    ~TPerfMonThread();

    // At least MinInterval. (Terminated() also tells that the thread ended for want of a library.)
    void SetInterval(std::uint32_t AValue);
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
    std::unique_ptr<IPerfQuery> FQuery;
    TPerformanceCounterList FList;
};

using TPerfMonNotifyEvent = TPerfMonThread::TNotifyEvent;

} // namespace vantora
