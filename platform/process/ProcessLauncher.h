#pragma once
// Starting programs: the shared launcher of the program's tools and commands, starting with the rights of
// another process (the desktop shell), and starting elevated through the shell.
#include <windows.h>
#include <string>

namespace vantora {

struct TStartRequest {
    std::wstring Application; // the program to run; a bare name is looked up as the system looks up programs
    std::wstring CommandLine; // the whole command line, the program's own name first
    int Show = -1;            // a show command, or -1 to leave the window state to the program
    DWORD WaitMs = 0;         // wait up to this long for the new process (returns early when it ends)
    std::wstring Directory;   // empty: the caller's current directory
    // Nonzero: the new process gets this process as its parent, and with it that process's token (used to
    // start a program with the desktop shell's rights rather than the program's own).
    DWORD ParentPid = 0;
};

// Creates the process in a new process group with normal priority, the program's environment and no
// inherited handles. False when it could not be created (the last error tells why).
bool StartProcess(const TStartRequest& ARequest);

// Starts AFile with AParams: the file is quoted on the command line and passed as the application, so a path
// with blanks runs that file and nothing else. The working directory is ADirectory, else the file's folder.
bool RunProcess(const std::wstring& AFile, const std::wstring& AParams, int AShow, DWORD AWaitMs,
                const std::wstring& ADirectory);

// Opens the file manager of the Windows folder (by its full path) with AFile selected; nothing for a path it
// cannot show.
void ShowFileInExplorer(const std::wstring& AFile);
// The system's file-properties dialog of AFile, over AOwner.
bool ShowFileProperties(HWND AOwner, const std::wstring& AFile);

// Starts AFile elevated through the shell ("runas"), without error UI, and waits for the launch.
bool RunAsAdmin(HWND AOwner, const std::wstring& AFile, const std::wstring& AParams);

} // namespace vantora
