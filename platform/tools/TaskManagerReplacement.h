#pragma once
// The program as the system's Task Manager: the "Debugger" value under the Image File Execution Options key
// of taskmgr.exe, always in the native registry view (the 64-bit one for the 32-bit build on 64-bit
// Windows). Starting the system's own Task Manager removes the value for a moment; a copy kept beside it
// lets the next start put it back when the program ended in between.
#include <windows.h>
#include <functional>
#include <string>

namespace vantora {

inline constexpr wchar_t kTaskMgrOptionsKey[] =
    L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options\\taskmgr.exe";

class TTaskManagerReplacement {
public:
    // ARoot and AKey name where the value lives (a test points them at a key of its own).
    explicit TTaskManagerReplacement(std::wstring AExePath, HKEY ARoot = HKEY_LOCAL_MACHINE,
                                     std::wstring AKey = kTaskMgrOptionsKey);

    // The stored value names this program.
    bool IsReplaced() const;
    // Writes the quoted path, or deletes the value; ERROR_SUCCESS or the system's error code.
    DWORD SetReplaced(bool AReplaced);
    // Runs ARun (which starts the system Task Manager) with the value removed, then writes it back. Without
    // a value (or without the key) ARun just runs.
    void RunUnreplaced(const std::function<void()>& ARun);
    // Puts back a value a run of RunUnreplaced removed and could not restore; true when it did.
    bool RestorePending();

private:
    std::wstring FExePath;
    HKEY FRoot;
    std::wstring FKey;
};

} // namespace vantora
