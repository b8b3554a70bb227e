#pragma once
// The scan for missing operating-system updates. RefreshData blocks for as long as the agent needs (seconds
// to minutes) and so runs on a worker task; the lists are replaced as a whole by each scan and read by
// copies of single records. Its users keep a second scan from starting while one runs (Refreshing).
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "core/updates/UpdateAgent.h"

namespace vantora {

class TQalix_MUS {
public:
    explicit TQalix_MUS(std::shared_ptr<IUpdateAgent> AAgent);

    void RefreshData();
    void Clear();

    bool Refreshing() const noexcept { return FRefreshing; }
    bool SecurityUpdates() const;
    std::wstring ErrMsg() const;
    std::size_t GetAvailableUpdateCount() const;
    TUpdateEntryRecord GetAURecord(std::size_t AIndex) const;
    std::size_t GetUpdateHistoryCount() const;
    TUpdateHistoryRecord GetUHRecord(std::size_t AIndex) const;

    bool FIncludeHidden = false;
    std::atomic<bool> FOnlineSearch = false;
    bool FScanOnlyHistory = false;

private:
    std::shared_ptr<IUpdateAgent> FAgent;
    mutable std::mutex FLock; // the lists, the flag and the message, while a scan replaces them
    std::vector<TUpdateEntryRecord> FAUList;
    std::vector<TUpdateHistoryRecord> FUHList;
    std::wstring FErrMsg;
    bool FSecurityUpdates = false;
    std::atomic<bool> FRefreshing = false;
};

// The record of one update the agent reported.
TUpdateEntryRecord MakeUpdateEntry(const TAgentUpdate& AUpdate);

} // namespace vantora
