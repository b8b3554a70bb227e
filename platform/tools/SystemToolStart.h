#pragma once
// Starting the system's tools: the system folder they live in, and a start by full path.
#include <windows.h>
#include <string>
#include "core/tools/SystemTools.h"

namespace vantora {

// The system folder without a trailing delimiter; empty when the system cannot name it.
std::wstring SystemFolder();

// Opens ALaunch through the shell or starts it as a process, as it says; false when that failed.
bool StartSystemTool(HWND AOwner, const TToolLaunch& ALaunch);

} // namespace vantora
