/*
 * Implements the connection monitor over an IConnectionSource. Each pass runs on the loop's thread
 * under FLock: it empties the list and refills it from the TCP4, TCP6, UDP4 and UDP6 tables, in
 * that order. Every accessor copies out of the list under the same lock, so a reader never sees a
 * pass that is only half built. The Set methods write values the view works out later into a
 * record chosen by index. Those values last only until the next pass rebuilds the list.
 */
#include "engine/NetConMon.h"
#include "platform/network/ConnectionTables.h"

namespace vantora {

namespace {

// The source used when the constructor is given none; each read goes straight to the platform's
// table reader.
class TSystemConnectionSource final : public IConnectionSource {
public:
    std::optional<std::vector<TConnectionRow>> Read(TConnectionTable ATable) override {
        return ReadConnectionTable(ATable);
    }
};

} // namespace

std::unique_ptr<IConnectionSource> CreateSystemConnectionSource() {
    return std::make_unique<TSystemConnectionSource>();
}

TNetConMonThread::TNetConMonThread(ISynchronizer* ASync, std::unique_ptr<IConnectionSource> ASource)
    : TMonitorThread(L"TNetConMonThread", ASync),
      FSource(ASource ? std::move(ASource) : CreateSystemConnectionSource()) {
    // Set while the thread is still suspended, so the first pass already runs at this interval.
    SetInterval(kDefaultInterval);
}

TNetConMonThread::~TNetConMonThread() {
    // Comes first so that the thread's pass, which uses FSource and FList, has ended before these
    // members are destroyed.
    StopThread();
}

std::size_t TNetConMonThread::RecordCount() const {
    std::lock_guard lock(FLock);
    return FList.size();
}

TNetConnections TNetConMonThread::GetList() const {
    std::lock_guard lock(FLock);
    return FList;
}

void TNetConMonThread::GetList(TNetConnections& AInto) const {
    std::lock_guard lock(FLock);
    AInto = FList;
}

TNetConRecord TNetConMonThread::GetRecord(std::size_t AIndex) const {
    std::lock_guard lock(FLock);
    // An index past the end, such as 5 in a list of 3, gives a default-constructed record rather
    // than failing.
    return AIndex < FList.size() ? FList[AIndex] : TNetConRecord{};
}

TNetConnections TNetConMonThread::GetProcessConnections(std::uint32_t APID) const {
    std::lock_guard lock(FLock);
    TNetConnections list;
    for (const auto& r : FList)
        if (r.PID == APID) list.push_back(r);
    return list;
}

void TNetConMonThread::SetProcess(std::size_t AIndex, const std::wstring& AName,
                                  const std::shared_ptr<const TVersionInfo>& AVersionInfo,
                                  std::int32_t AImageIndex) {
    std::lock_guard lock(FLock);
    // AIndex is a position in the current list; once a pass has rebuilt it, the same index names
    // whatever row now stands there.
    if (AIndex >= FList.size()) return;
    FList[AIndex].ProcessName = AName;
    FList[AIndex].VersionInfo = AVersionInfo;
    FList[AIndex]._ImageIndex = AImageIndex;
}

void TNetConMonThread::SetLocalHostname(std::size_t AIndex, const std::wstring& AName) {
    std::lock_guard lock(FLock);
    if (AIndex < FList.size()) FList[AIndex].LocalHostname = AName;
}

void TNetConMonThread::SetRemoteHostname(std::size_t AIndex, const std::wstring& AName) {
    std::lock_guard lock(FLock);
    if (AIndex < FList.size()) FList[AIndex].RemoteHostname = AName;
}

void TNetConMonThread::Clear() {
    std::lock_guard lock(FLock);
    FList.clear();
}

void TNetConMonThread::RefreshData() {
    std::lock_guard lock(FLock);
    FList.clear(); // nothing carries over from one pass to the next
    for (auto table : {TConnectionTable::ctTcp4, TConnectionTable::ctTcp6, TConnectionTable::ctUdp4,
                       TConnectionTable::ctUdp6}) {
        // A source that returns nothing for one table still lets the other tables fill the list.
        const auto rows = FSource->Read(table);
        if (!rows) continue; // a table that cannot be read adds nothing
        for (const auto& row : *rows)
            FList.push_back(ConnectionRecord(row, table));
    }
}

} // namespace vantora
