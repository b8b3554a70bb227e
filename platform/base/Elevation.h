#pragma once
// The program's own rights: privileges of its token, membership of the Administrators group, elevation of
// a process, and the desktop shell whose rights a process started on the user's behalf should get.
#include <windows.h>
#include <optional>
#include <string>

namespace vantora {

// Enables one privilege ("SeDebugPrivilege") of the program's token. False when the account does not hold
// it, even though the adjusting call itself succeeds then.
bool EnablePrivilege(const std::wstring& AName);
// The token of the current thread (else of the process) lists the built-in Administrators group, in any
// state (a filtered token lists it for denial only).
bool IsAdmin();
// Whether the process behind AProcess runs elevated; nothing when its token cannot be read.
std::optional<bool> IsProcessElevated(HANDLE AProcess);
bool IsProgramElevated();
// The process of the user's desktop shell (the owner of the shell window); 0 when there is none.
DWORD ShellProcessId();

} // namespace vantora
