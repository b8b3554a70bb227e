#pragma once
// One autorun entry as the Autoruns page lists it, and one scheduled task as the task scheduler reports it.
#include <cstdint>
#include <string>
#include "core/files/VersionInfo.h"

namespace vantora {

enum TAutorunLocation : std::uint8_t { arlRegistry, arlFolder, arlBHO, arlFile, arlTaskScheduler };

// The two registry roots the entries come from; shown as "HKLM" and "HKCU".
enum TRegRoot : std::uint8_t { rrLocalMachine, rrCurrentUser };

// What removing an entry deletes.
enum TAutorunRemoval : std::uint8_t {
    armNone,     // nothing: the row has no check box (logon shell and user-init, boot check, browser helpers)
    armIniValue, // an INI file key: not removed, reported as failed
    armRegValue, // the value _Value of the key _Key
    armRegKey,   // the key _Key with everything under it (a logon notification package)
    armFile,     // the file Path + "\" + Name
    armTask,     // the task at _TaskPath
};

struct TAutorun {
    TAutorunLocation Location = arlRegistry;
    std::wstring
        Path; // key path with "HKLM"/"HKCU", folder, INI file name, "Browser Helper Objects", task folder
    std::wstring Name;
    std::wstring ImageName;
    std::wstring CmdLine;
    std::int64_t Size = 0;
    TVersionInfo VersionInfo;
    std::wstring SHA1;
    int _ImageIndex = -1;
    // Where exactly the entry lives, for its removal: the root and key (without the root's prefix) and
    // the value name of a registry entry, the full path of a task.
    TAutorunRemoval _Removal = armNone;
    TRegRoot _Root = rrLocalMachine;
    std::wstring _Key;
    std::wstring _Value;
    std::wstring _TaskPath;
};

// One scheduled task.
struct TTSTask {
    std::wstring Name;
    std::wstring Path; // the full task path ("\Folder\Name")
    std::wstring Description, Author, Version;
    std::wstring ImagePath, Args;
    double LastRun = 0, NextRun = 0;
    bool Logon = false, Boot = false, Enabled = false;
    int Status = 0;
};

// "HKLM" or "HKCU".
const wchar_t* RegRootPrefix(TRegRoot ARoot);

} // namespace vantora
