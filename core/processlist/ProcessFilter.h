#pragma once
// Which processes the process list shows: the mode of the process filter box and the name filter.
#include "core/process/ProcessRecord.h"
#include <array>
#include <string_view>

namespace vantora {

enum TProcFilterMode { pfAllProcesses, pfNonSystem, pfSystem, pfLoggedUser };

// The items of the process filter box, in the order of the modes.
inline constexpr std::array<const wchar_t*, 4> kProcFilterItems = {
    L"All processes", L"Non-system processes", L"System procesess", L"Logged user processes"};

// Whether the process runs under the account of the program's user, compared without regard to case. An
// unknown name (empty on either side) is nobody's.
bool IsCurrentUserProcess(const TProcessRecord& ARecord, std::wstring_view ACurrentUser);
// Whether a record passes the process filter mode (an unknown mode lets everything pass).
bool PassesProcessFilter(const TProcessRecord& ARecord, int AMode, std::wstring_view ACurrentUser);
// An empty filter, or the filter found without regard to case in the name or the description.
bool PassesNameFilter(const TProcessRecord& ARecord, std::wstring_view AFilter);

} // namespace vantora
