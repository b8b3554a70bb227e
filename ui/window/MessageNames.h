#pragma once
// Names of window messages for the debug journal: "WM_DPICHANGED" reads better than 0x02E0.
#include <windows.h>
#include <string>

namespace vantora {

// The message's name, or "0x%04X" for a message without one in the table.
std::wstring MessageName(UINT AMsg);

} // namespace vantora
