#pragma once
// File paths as the system reports them, turned into drive paths the user and the file routines can use.
#include "core/files/VolumeTable.h"
#include <string>
#include <vector>

namespace vantora {

// The machine's volume table, built on first use (drive letters from GetLogicalDriveStringsW, each with its
// device name and volume GUID path) and read-only afterwards.
const TVolumeTable& SystemVolumeTable();
TVolumeTable BuildVolumeTable();

// A kernel path ("\Device\HarddiskVolume3\x", "\??\C:\x") as a drive path, through the volume table and the
// file system's long form; unchanged when neither knows it.
std::wstring DevicePathToDosPath(const std::wstring& path);

// The full path of name found in the ";"-separated directory list, or empty. File-system redirection is off
// around the search in the 32-bit build, so the system folder is the real one.
std::wstring FindFileOnPath(const std::wstring& name, const std::wstring& directories);

// Environment variables of this program in path expanded (see core/files/VolumeTable.h); with expandRoot also the
// "\SystemRoot\..." form of kernel paths.
std::wstring ExpandPathVariables(const std::wstring& path, bool expandRoot);
std::vector<TEnvironmentVariable> ProgramEnvironment();

// True when a file (not a folder) exists at path, looked up with redirection off in the 32-bit build.
bool FileExists(const std::wstring& path);

// Windows and system folder, each followed by ";": where the engine looks for bare image names.
std::wstring SystemSearchPath();

// Switches WOW64 file-system redirection off for its lifetime; does nothing in the 64-bit build or where
// the calls are missing.
class TRedirectionOff {
public:
    TRedirectionOff() noexcept;
    ~TRedirectionOff();
    TRedirectionOff(const TRedirectionOff&) = delete;
    TRedirectionOff& operator=(const TRedirectionOff&) = delete;

private:
    void* FOld = nullptr;
    bool FActive = false;
};

} // namespace vantora
