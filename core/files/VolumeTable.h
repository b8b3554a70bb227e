#pragma once
// Drive letters and the NT device paths behind them, for turning the paths the kernel reports
// ("\Device\HarddiskVolume3\Windows\x.exe") into drive paths. Built once at start-up by the platform layer
// and only read afterwards; tests build their own.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantora {

struct TVolumeEntry {
    std::wstring DiskSign;   // "C:"
    std::wstring DeviceName; // "\Device\HarddiskVolume3"
    std::wstring VolumeID;   // "\VOLUME{...}" without trailing backslash
};

class TVolumeTable {
public:
    std::vector<TVolumeEntry> Entries;

    // The first entry whose device name begins path as a whole component (case-insensitively): followed by
    // a backslash or the end of path, so that volume 1 never claims a path on volume 10. nullptr if none.
    const TVolumeEntry* FindDevice(std::wstring_view path) const noexcept;
    // path with its device prefix replaced by the drive, or path unchanged when no entry matches.
    std::wstring ReplaceDevicePrefix(std::wstring_view path) const;
};

// Asks the file system for the long form of a path; empty on failure.
using TLongPathQuery = std::function<std::wstring(const std::wstring&)>;

// A kernel path as a drive path: the device prefix becomes the drive (a "\??\" prefix before a drive path
// is dropped), then the file system's long form is taken when it has one; without one, the drive path is
// used unless it holds a short-name "~"; a path on no known device comes back unchanged.
std::wstring DevicePathToDosPath(std::wstring_view path, const TVolumeTable& table,
                                 const TLongPathQuery& longPath);

// One variable of an environment.
struct TEnvironmentVariable {
    std::wstring Name, Value;
};
using TFileExists = std::function<bool(const std::wstring&)>;

// Expands the variables of env in path, in env's order: the first "%NAME%" (case-insensitively) is replaced
// by the value; with expandRoot, a leading-component form "\NAME" (followed by a backslash or the end) is
// replaced likewise, which turns "\SystemRoot\System32\x.sys" into a drive path. After a replacement a
// " (x86)" that leaves no existing file is removed (a 32-bit process sees the 64-bit folders' names).
std::wstring ExpandPathVariables(std::wstring_view path, bool expandRoot,
                                 const std::vector<TEnvironmentVariable>& env, const TFileExists& fileExists);

} // namespace vantora
