#pragma once
// Our narrow view of the operating system's update agent: its history and a search for updates, as plain
// values. The system's agent is reached by late binding (platform/updates); tests put a fake in its place.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "core/updates/UpdateRecords.h"

namespace vantora {

// One update as the agent's search gives it; a property the agent could not give stays empty.
struct TAgentUpdate {
    std::wstring Title;
    std::wstring Description;
    std::optional<std::int32_t> Type;
    std::vector<std::wstring> KBArticleIDs;
    std::wstring MsrcSeverity;
    std::uint64_t MaxDownloadSize = 0;
    bool IsHidden = false, IsDownloaded = false, IsInstalled = false, IsMandatory = false,
         IsUnInstallable = false;
    std::optional<std::int32_t> DeploymentAction;
    TDateTime DeadLine = 0;
};

class IUpdateAgent {
public:
    virtual ~IUpdateAgent() = default;
    // Each call appends what it read, in the agent's order, and returns false with the reason in AError
    // when the agent failed part-way.
    virtual bool ReadHistory(std::vector<TUpdateHistoryRecord>& AHistory, std::wstring& AError) = 0;
    virtual bool Search(bool AOnline, const std::wstring& ACriteria, std::vector<TAgentUpdate>& AUpdates,
                        std::wstring& AError) = 0;
};

} // namespace vantora
