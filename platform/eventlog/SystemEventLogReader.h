#pragma once
// The machine journal's reader of the classic event logs: records oldest first, message texts not
// expanded, times as the log keeps them (seconds since 1970, UTC) and in local time.
#include <string>
#include "core/machinejournal/MachineJournal.h"

namespace vantora {

class TSystemEventLogReader : public IEventLogReader {
public:
    // AHost: the computer whose logs are read (empty: this one).
    explicit TSystemEventLogReader(std::wstring AHost = {}) : FHost(std::move(AHost)) {}
    bool ReadLog(const std::wstring& ALog, const std::vector<std::wstring>& ASources,
                 std::vector<TLogRecord>& ARecords, std::uint32_t& AStatus) override;

private:
    std::wstring FHost;
};

} // namespace vantora
