/*
 * Runs an update scan through an IUpdateAgent and keeps its results for readers on other threads.
 * RefreshData marks itself busy and empties the lists. It then reads the history and, unless
 * FScanOnlyHistory is set, searches for updates that are not installed. Results are built in
 * locals and swapped in under FLock in one step, so readers see either the empty lists or the
 * complete new ones. Every getter copies under the same lock.
 */
#include "core/updates/MUS.h"

namespace vantora {

TUpdateEntryRecord MakeUpdateEntry(const TAgentUpdate& AUpdate) {
    TUpdateEntryRecord r;
    r.Title = AUpdate.Title;
    r.Description = AUpdate.Description;
    // A missing type reads as 1 and a missing deployment action as 0.
    r.Typ = AUpdate.Type.value_or(1);
    r.KBIds = JoinKBIds(AUpdate.KBArticleIDs);
    r.Severity = AUpdate.MsrcSeverity;
    r.Size = AUpdate.MaxDownloadSize;
    r.Hidden = AUpdate.IsHidden;
    r.Downloaded = AUpdate.IsDownloaded;
    r.Installed = AUpdate.IsInstalled;
    r.Mandatory = AUpdate.IsMandatory;
    r.UnInstallable = AUpdate.IsUnInstallable;
    r.DeploymentAction = AUpdate.DeploymentAction.value_or(0);
    r.Deadline = AUpdate.DeadLine;
    return r;
}

TQalix_MUS::TQalix_MUS(std::shared_ptr<IUpdateAgent> AAgent) : FAgent(std::move(AAgent)) {}

void TQalix_MUS::RefreshData() {
    struct TRefreshingFlag {
        std::atomic<bool>& Flag;
        ~TRefreshingFlag() { Flag = false; }
    } refreshing{FRefreshing};
    FRefreshing = true;
    Clear();
    std::vector<TUpdateHistoryRecord> history;
    std::vector<TAgentUpdate> found;
    std::wstring error;
    // ReadHistory runs only when an agent exists, and a failed history read skips the search.
    bool ok = FAgent && FAgent->ReadHistory(history, error);
    if (!FAgent) error = L"The update agent is not available.";
    // Hidden updates are left out of the search unless FIncludeHidden is set.
    if (ok && !FScanOnlyHistory)
        ok = FAgent->Search(
            FOnlineSearch, FIncludeHidden ? L"IsInstalled=0" : L"IsInstalled=0 and IsHidden=0", found, error);
    // What was read before a failure stays.
    std::vector<TUpdateEntryRecord> available;
    available.reserve(found.size());
    bool security = false;
    for (const TAgentUpdate& update : found) {
        available.push_back(MakeUpdateEntry(update));
        // Any update with a non-empty MSRC severity counts as a security update.
        security = security || !available.back().Severity.empty();
    }
    // SortHistoryNewestFirst orders the history newest first before it is published.
    SortHistoryNewestFirst(history);
    std::lock_guard lock(FLock);
    FAUList = std::move(available);
    FUHList = std::move(history);
    FSecurityUpdates = security;
    // The error message is kept only when a step failed; on success any earlier message is
    // cleared.
    FErrMsg = ok ? std::wstring() : error;
}

void TQalix_MUS::Clear() {
    std::lock_guard lock(FLock);
    FAUList.clear();
    FUHList.clear();
    FSecurityUpdates = false;
    FErrMsg.clear();
}

bool TQalix_MUS::SecurityUpdates() const {
    std::lock_guard lock(FLock);
    return FSecurityUpdates;
}

std::wstring TQalix_MUS::ErrMsg() const {
    std::lock_guard lock(FLock);
    return FErrMsg;
}

std::size_t TQalix_MUS::GetAvailableUpdateCount() const {
    std::lock_guard lock(FLock);
    return FAUList.size();
}

TUpdateEntryRecord TQalix_MUS::GetAURecord(std::size_t AIndex) const {
    std::lock_guard lock(FLock);
    // An index out of range yields a default-constructed record rather than failing.
    return AIndex < FAUList.size() ? FAUList[AIndex] : TUpdateEntryRecord{};
}

std::size_t TQalix_MUS::GetUpdateHistoryCount() const {
    std::lock_guard lock(FLock);
    return FUHList.size();
}

TUpdateHistoryRecord TQalix_MUS::GetUHRecord(std::size_t AIndex) const {
    std::lock_guard lock(FLock);
    return AIndex < FUHList.size() ? FUHList[AIndex] : TUpdateHistoryRecord{};
}

} // namespace vantora
