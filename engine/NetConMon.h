#pragma once
// The connection monitor: a background thread that takes a fresh snapshot of every TCP and UDP endpoint of
// the machine (IPv4 and IPv6, with the owning process id) once per interval and raises OnInterval on the UI
// thread. The program creates one and shares it between the Network page and the process windows.
#include "core/network/NetConRecord.h"
#include "core/base/Synchronizer.h"
#include "engine/MonitorThread.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantora {

// The four owner tables; the system's, or a test's own.
class IConnectionSource {
public:
    virtual ~IConnectionSource() = default;
    // Nothing when the table cannot be read.
    virtual std::optional<std::vector<TConnectionRow>> Read(TConnectionTable ATable) = 0;
};

std::unique_ptr<IConnectionSource> CreateSystemConnectionSource();

class TNetConMonThread : public TMonitorThread<TNetConMonThread> {
public:
    static constexpr std::uint32_t kDefaultInterval = 1000;
    // Created suspended with Interval kDefaultInterval: set OnInterval, then Resume.
    explicit TNetConMonThread(ISynchronizer* ASync, std::unique_ptr<IConnectionSource> ASource = nullptr);
    ~TNetConMonThread();

    std::size_t RecordCount() const;
    TNetConnections GetList() const;
    // The same copy into AInto, whose rows' storage is reused (a view that copies every pass allocates
    // little once its list has grown).
    void GetList(TNetConnections& AInto) const;
    // A copy of record AIndex; an empty record past the end.
    TNetConRecord GetRecord(std::size_t AIndex) const;
    // Copies of the records of process APID, in list order.
    TNetConnections GetProcessConnections(std::uint32_t APID) const;
    // The completions of the connections view; ignored past the end, and gone with the next pass.
    void SetProcess(std::size_t AIndex, const std::wstring& AName,
                    const std::shared_ptr<const TVersionInfo>& AVersionInfo, std::int32_t AImageIndex);
    void SetLocalHostname(std::size_t AIndex, const std::wstring& AName);
    void SetRemoteHostname(std::size_t AIndex, const std::wstring& AName);
    void Clear();

    // One pass, as the thread runs it (under the lock).
    void RefreshData();

private:
    std::unique_ptr<IConnectionSource> FSource;
    TNetConnections FList;
};

using TNetConMonNotifyEvent = TNetConMonThread::TNotifyEvent;

} // namespace vantora
