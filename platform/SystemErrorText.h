#pragma once
// The system's message for an error code, as the error boxes show it after the program's own line.
#include <windows.h>
#include <string>

namespace vantora {

// The text of AError without the trailing line break; "Error %d" when the system has none.
std::wstring SystemErrorText(DWORD AError);

} // namespace vantora
