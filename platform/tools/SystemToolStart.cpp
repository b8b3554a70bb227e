/*
 * Names the system folder and starts a tool either through the shell or as a process.
 */
#include "platform/tools/SystemToolStart.h"
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/process/ProcessLauncher.h"

namespace vantora {

std::wstring SystemFolder() {
    wchar_t sys[MAX_PATH] = {};
    const UINT n = GetSystemDirectoryW(sys, MAX_PATH);
    // n is the length without the null. An n of MAX_PATH or more means the buffer was too small,
    // which gives an empty string, just as a failure does.
    return n > 0 && n < MAX_PATH ? std::wstring(sys, n) : std::wstring();
}

bool StartSystemTool(HWND AOwner, const TToolLaunch& ALaunch) {
    // ShellExecuteW reports success with a value above 32. The process route waits up to WaitMs.
    if (ALaunch.Shell)
        return reinterpret_cast<INT_PTR>(ShellExecuteW(
                   AOwner, L"open", ALaunch.File.c_str(),
                   ALaunch.Params.empty() ? nullptr : ALaunch.Params.c_str(), nullptr, SW_SHOWNORMAL)) > 32;
    return RunProcess(ALaunch.File, ALaunch.Params, SW_SHOWNORMAL, static_cast<DWORD>(ALaunch.WaitMs), L"");
}

} // namespace vantora
