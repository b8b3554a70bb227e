#pragma once
// The system tools the main and tray menus start, each by its full path in the system folder: a bare name
// would be looked up along the search path, where a planted file of that name could run instead.
#include <string>
#include <string_view>

namespace vantora {

enum TSystemTool {
    stTaskManager,
    stControlPanel,
    stEventViewer,
    stGroupPolicy,
    stServices,
    stTaskScheduler,
    stSwitchUser, // the lock screen, where terminal services cannot disconnect the session
    stCount
};

struct TToolLaunch {
    std::wstring File;   // full path
    std::wstring Params; // with full paths where a parameter names a file
    bool Shell = false;  // opened through the shell ("open"), else started as a process
    int WaitMs = 0;      // a started process is waited for up to this long
};

// ASystemFolder: the system folder without a trailing delimiter ("C:\Windows\system32").
TToolLaunch SystemToolLaunch(TSystemTool ATool, std::wstring_view ASystemFolder);

} // namespace vantora

namespace vantora {

// The Task Manager replacement value: the program's full path in double quotes, so that a path with
// blanks names this file and no other.
std::wstring ReplacementDebuggerValue(std::wstring_view AExePath);
// Whether a stored "Debugger" value names AExePath (enclosing quotes removed, case ignored).
bool DebuggerNamesProgram(std::wstring_view AValue, std::wstring_view AExePath);

} // namespace vantora
