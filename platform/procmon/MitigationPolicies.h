#pragma once
// The mitigation policies of a process, read one by one from the system (Windows 8 and later): the rows the
// process monitor window shows for them. A policy the system does not report is skipped.
#include <windows.h>
#include <optional>
#include <vector>
#include "core/procmon/PMTexts.h"

namespace vantora {

// Nothing when the system cannot report policies at all (before Windows 8); else the rows of the set flags,
// which may be none.
std::optional<std::vector<TMitigationRow>> QueryMitigationRows(HANDLE AProcess);

} // namespace vantora
