#pragma once
// The operating system's updates as the update agent reports them: the available (not installed) ones and
// the history of past installations, with what the Windows Updates window derives from them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "core/text/DateTime.h"

namespace vantora {

struct TUpdateEntryRecord {
    std::wstring Title;
    std::wstring Description;
    std::int32_t Typ = 1;  // 1 software, 2 driver; 1 when the agent does not say
    std::wstring KBIds;    // "123, 456"
    std::wstring Severity; // "Critical", "Important" ...; empty for updates without one
    std::uint64_t Size = 0;
    bool Hidden = false;
    bool Downloaded = false;
    bool Installed = false;
    bool Mandatory = false;
    bool UnInstallable = false;
    std::int32_t DeploymentAction = 0;
    TDateTime Deadline = 0;
};

struct TUpdateHistoryRecord {
    std::wstring Title;
    std::wstring Description;
    TDateTime InstallDate = 0;
    std::int32_t Operation = 0;  // 1 installation, 2 uninstallation
    std::int32_t ResultCode = 0; // 0 not started ... 5 aborted
};

// The knowledge-base numbers joined with ", ".
std::wstring JoinKBIds(const std::vector<std::wstring>& AIds);

// Images of the lists' first column: by severity (case ignored) and by result code.
int SeverityImageIndex(std::wstring_view ASeverity);
int ResultImageIndex(std::int32_t AResultCode);

// Newest first; entries of one date keep their order.
void SortHistoryNewestFirst(std::vector<TUpdateHistoryRecord>& AHistory);

} // namespace vantora
