#pragma once
// The system's text for an error code.
#include <windows.h>
#include <string>

namespace vantora {

// The message of ACode from the system's table, or from AModule's message table when given (WinHTTP and
// WinINet keep theirs in their DLL); "Error %u." when neither has one. Trailing line breaks are removed.
std::wstring ErrorText(DWORD ACode, HMODULE AModule = nullptr);

} // namespace vantora
