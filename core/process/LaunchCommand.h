#pragma once
// What starting a program from a file name, parameters and a working directory hands to process creation.
#include <string>
#include <string_view>

namespace vantora {

struct TLaunchCommand {
    std::wstring
        Application; // the file without quotes: the program that runs, whatever the command line says
    std::wstring CommandLine; // the file in double quotes, a blank and the parameters; trimmed
    std::wstring Directory;   // empty: the caller's current directory
};

// The file is quoted (an unquoted path with blanks would run "C:\Program" with the rest as parameters) and
// passed as the application as well. The working directory is ADirectory, or the folder of the file when
// that is empty; a directory equal to the file itself is dropped.
TLaunchCommand MakeLaunchCommand(std::wstring_view AFile, std::wstring_view AParams,
                                 std::wstring_view ADirectory);

// The folder part of a path ("C:\x\a.exe" -> "C:\x"; "C:\a.exe" -> "C:\"); empty for a bare name.
std::wstring FolderOf(std::wstring_view APath);

} // namespace vantora
