#pragma once
// The service list monitor: a background thread that keeps one record per service and driver of the local
// service manager, re-reading the details of a service only when it is new, changed its state or was asked
// to refresh, and raises OnInterval on the UI thread after every pass.
#include "core/services/ServiceRecord.h"
#include "core/services/ServiceType.h"
#include "core/base/Synchronizer.h"
#include "engine/MonitorThread.h"
#include "engine/ServiceSource.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantora {

// Service name and display name of one service.
using TServiceNameList = std::vector<std::pair<std::wstring, std::wstring>>;

class TSvcListMonThread : public TMonitorThread<TSvcListMonThread> {
public:
    // Created suspended with Interval 1000 and all types: set the properties and OnInterval, then Resume.
    // ASync hands OnInterval to the UI thread; ASource defaults to this machine's service manager.
    explicit TSvcListMonThread(ISynchronizer* ASync, std::unique_ptr<IServiceSource> ASource = nullptr);
    // Clears OnInterval, ends the thread and waits for it (see TMonitorLoop::Stop).
    ~TSvcListMonThread();

    TServiceTypes GetTypes() const;
    void SetTypes(TServiceTypes AValue);

    std::size_t RecordCount() const;
    std::size_t GetRecordCount(TServiceTypes ATypes) const;
    // A copy of record AIndex; an empty record at or past the end.
    TServiceRecord GetRecord(std::size_t AIndex) const;
    // A copy of the first record with that name (display name) without regard to case; an empty record (empty
    // Name) when there is none.
    TServiceRecord GetRecordByName(std::wstring_view AName) const;
    TServiceRecord GetRecordByDisplayName(std::wstring_view AName) const;
    // Copies of all records in list order.
    std::vector<TServiceRecord> GetList() const;
    // The services hosted by process APID, in list order.
    TServiceNameList GetServicesByPID(std::uint32_t APID) const;
    // The services whose dependency list names AName itself (never a name that merely contains it).
    TServiceNameList GetServiceDependants(std::wstring_view AName) const;
    // The next pass re-reads the details of record AIndex.
    void SetServiceRefresh(std::size_t AIndex);
    void Clear();

    // One pass, as the thread runs it (under the lock).
    void RefreshData();

private:
    void Pass();
    void RefreshRecord(TServiceRecord& ARecord);

    std::unique_ptr<IServiceSource> FSource;
    std::vector<TServiceRecord> FList;
    TServiceTypes FTypes = TServiceTypes::All();
    std::wstring FWindowsDir;
    std::int32_t FDefaultImageIndex = 0;
    bool FInitialised = false;
};

using TSvcListMonNotifyEvent = TSvcListMonThread::TNotifyEvent;

} // namespace vantora
