/*
 * Works with access tokens: it enables a named privilege on the program's token, tests the token's
 * groups for the built-in Administrators SID and reads a process's elevation flag. Each token
 * handle is held by a TKernelHandle and closed when its function returns.
 */
#include "platform/base/Elevation.h"
#include "platform/base/UniqueHandle.h"
#include <vector>

namespace vantora {

bool EnablePrivilege(const std::wstring& AName) {
    TKernelHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Put()))
        return false;
    // This is one entry, marked enabled; the lookup below fills in its LUID.
    TOKEN_PRIVILEGES privileges{1, {{{0, 0}, SE_PRIVILEGE_ENABLED}}};
    if (!::LookupPrivilegeValueW(nullptr, AName.c_str(), &privileges.Privileges[0].Luid)) return false;
    if (!::AdjustTokenPrivileges(token.Get(), FALSE, &privileges, sizeof privileges, nullptr, nullptr))
        return false;
    // The call succeeds also when the privilege is not held; the last error tells (ERROR_NOT_ALL_ASSIGNED).
    return ::GetLastError() == ERROR_SUCCESS;
}

bool IsAdmin() {
    TKernelHandle token;
    // The thread's impersonation token is used when there is one, and the process token otherwise;
    // Put() clears the failed first attempt.
    if (!::OpenThreadToken(::GetCurrentThread(), TOKEN_QUERY, TRUE, token.Put()) &&
        !::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Put()))
        return false;
    DWORD size = 0;
    ::GetTokenInformation(token.Get(), TokenGroups, nullptr, 0, &size);
    if (size == 0) return false;
    // Whole 64-bit words keep the buffer aligned for TOKEN_GROUPS, so a size of 20 bytes rounds up
    // to 3 words.
    std::vector<std::uint64_t> buffer((size + 7) / 8);
    if (!::GetTokenInformation(token.Get(), TokenGroups, buffer.data(), size, &size)) return false;
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID admins = nullptr;
    if (!::AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                    0, 0, &admins))
        return false;
    const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
    bool member = false;
    // Groups are compared whatever their attributes are, so a deny-only entry still counts.
    for (DWORD i = 0; i < groups->GroupCount && !member; ++i)
        member = ::EqualSid(groups->Groups[i].Sid, admins);
    ::FreeSid(admins);
    return member;
}

std::optional<bool> IsProcessElevated(HANDLE AProcess) {
    TKernelHandle token;
    if (!AProcess || !::OpenProcessToken(AProcess, TOKEN_QUERY, token.Put())) return std::nullopt;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!::GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size))
        return std::nullopt;
    return elevation.TokenIsElevated != 0;
}

bool IsProgramElevated() {
    return IsProcessElevated(::GetCurrentProcess()).value_or(false);
}

DWORD ShellProcessId() {
    const HWND shell = ::GetShellWindow();
    DWORD pid = 0;
    if (shell) ::GetWindowThreadProcessId(shell, &pid);
    return pid;
}

} // namespace vantora
