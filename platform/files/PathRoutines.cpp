/*
 * Platform side of path handling: switching WOW64 file-system redirection off, building the
 * drive-to-device volume table, and supplying the system's environment and file lookups to the
 * shared DevicePathToDosPath and ExpandPathVariables overloads. Lookups that touch the file system
 * hold a TRedirectionOff, so a 32-bit build sees the real system folder.
 */
#include "platform/files/PathRoutines.h"
#include "platform/base/SystemLibrary.h"
#include <windows.h>

namespace vantora {

TRedirectionOff::TRedirectionOff() noexcept {
    // Only a 32-bit build can run under WOW64. The function is bound once at run time and may be
    // missing.
    if constexpr (sizeof(void*) == 4) {
        using TDisable = BOOL(WINAPI*)(PVOID*);
        static const auto disable =
            BindSystemFunction<TDisable>(L"kernel32.dll", "Wow64DisableWow64FsRedirection");
        // FActive is set only when the disable call succeeded, so the destructor reverts only what
        // was changed.
        FActive = disable && disable(&FOld);
    }
}

TRedirectionOff::~TRedirectionOff() {
    if (FActive) {
        using TRevert = BOOL(WINAPI*)(PVOID);
        static const auto revert =
            BindSystemFunction<TRevert>(L"kernel32.dll", "Wow64RevertWow64FsRedirection");
        if (revert) revert(FOld);
    }
}

TVolumeTable BuildVolumeTable() {
    TVolumeTable table;
    wchar_t drives[512];
    const DWORD n = ::GetLogicalDriveStringsW(static_cast<DWORD>(std::size(drives)), drives);
    // 0 means failure, and a value not below the buffer size is the length needed, so a drive list
    // too long for the buffer gives an empty table.
    if (n == 0 || n >= std::size(drives)) return table;
    // The list holds roots such as C:\, each ending in NUL and closed by an empty string. DiskSign
    // keeps the first two characters of each root.
    for (const wchar_t* d = drives; *d; d += wcslen(d) + 1) {
        TVolumeEntry e;
        e.DiskSign = std::wstring(d, 2);
        wchar_t device[128];
        if (!::QueryDosDeviceW(e.DiskSign.c_str(), device, static_cast<DWORD>(std::size(device)))) continue;
        e.DeviceName = device;
        wchar_t volume[64];
        if (::GetVolumeNameForVolumeMountPointW(d, volume, static_cast<DWORD>(std::size(volume)))) {
            std::wstring id = volume; // "\\?\Volume{guid}\"
            if (id.rfind(L"\\\\?", 0) == 0) id.erase(0, 3);
            if (const auto p = id.find(L"Volume"); p != std::wstring::npos) id.replace(p, 6, L"VOLUME");
            if (!id.empty() && id.back() == L'\\') id.pop_back();
            e.VolumeID = std::move(id);
        }
        table.Entries.push_back(std::move(e));
    }
    return table;
}

const TVolumeTable& SystemVolumeTable() {
    // The table is built on the first call only; later calls share it, so drives added afterwards
    // are not in it.
    static const TVolumeTable table = BuildVolumeTable();
    return table;
}

std::wstring DevicePathToDosPath(const std::wstring& path) {
    return DevicePathToDosPath(path, SystemVolumeTable(), [](const std::wstring& p) {
        wchar_t buf[MAX_PATH + 1];
        TRedirectionOff off;
        // A result of 0, or one that reaches MAX_PATH, gives an empty string.
        const DWORD n = ::GetLongPathNameW(p.c_str(), buf, MAX_PATH);
        return n > 0 && n < MAX_PATH ? std::wstring(buf, n) : std::wstring();
    });
}

std::wstring FindFileOnPath(const std::wstring& name, const std::wstring& directories) {
    if (name.empty()) return {};
    TRedirectionOff off;
    std::wstring buf(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        // When buf is too small, SearchPathW returns the size it needs. The second attempt uses
        // that size, and a second shortfall gives an empty result.
        const DWORD n = ::SearchPathW(directories.c_str(), name.c_str(), nullptr,
                                      static_cast<DWORD>(buf.size()), buf.data(), nullptr);
        if (n == 0) return {};
        if (n < buf.size()) {
            buf.resize(n);
            return buf;
        }
        buf.assign(n, L'\0');
    }
    return {};
}

std::vector<TEnvironmentVariable> ProgramEnvironment() {
    std::vector<TEnvironmentVariable> env;
    wchar_t* block = ::GetEnvironmentStringsW();
    if (!block) return env;
    for (const wchar_t* s = block; *s; s += wcslen(s) + 1) {
        // The search for the separator starts after the first character, and names that begin with
        // = are skipped.
        const wchar_t* eq = wcschr(s + 1, L'='); // "=C:=C:\x" entries have an empty name
        if (!eq || s[0] == L'=') continue;
        env.push_back({std::wstring(s, eq), std::wstring(eq + 1)});
    }
    ::FreeEnvironmentStringsW(block);
    return env;
}

bool FileExists(const std::wstring& path) {
    if (path.empty()) return false;
    TRedirectionOff off;
    const DWORD a = ::GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring ExpandPathVariables(const std::wstring& path, bool expandRoot) {
    return ExpandPathVariables(path, expandRoot, ProgramEnvironment(),
                               [](const std::wstring& p) { return FileExists(p); });
}

std::wstring SystemSearchPath() {
    wchar_t windows[MAX_PATH], system[MAX_PATH];
    const UINT w = ::GetWindowsDirectoryW(windows, MAX_PATH);
    const UINT s = ::GetSystemDirectoryW(system, MAX_PATH);
    std::wstring path;
    if (w > 0 && w < MAX_PATH) path.append(windows, w).append(L";");
    if (s > 0 && s < MAX_PATH) path.append(system, s).append(L";");
    return path;
}

} // namespace vantora
