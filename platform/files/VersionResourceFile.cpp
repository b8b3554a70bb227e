#include "platform/files/VersionResourceFile.h"
#include "platform/files/PathRoutines.h"
#include "platform/base/SystemLibrary.h"
#include <windows.h>
#include <vector>

namespace vantora {

std::optional<TVersionResource> ReadVersionResource(const std::wstring& path) {
    // Bound at run time: version.dll is not one of the system's known DLLs, so a static import would be
    // looked for beside the program first, where anyone who can write to a USB stick could plant one.
    using TGetSize = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
    using TGetInfo = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
    static const auto getSize = BindSystemFunction<TGetSize>(L"version.dll", "GetFileVersionInfoSizeW");
    static const auto getInfo = BindSystemFunction<TGetInfo>(L"version.dll", "GetFileVersionInfoW");
    if (!getSize || !getInfo) return std::nullopt;
    TRedirectionOff off;
    DWORD ignored = 0;
    const DWORD size = getSize(path.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<std::uint8_t> data(size);
    if (!getInfo(path.c_str(), 0, size, data.data())) return std::nullopt;
    return ParseVersionResource(data);
}

bool ReadVersionInfo(const std::wstring& path, TVersionInfo& info) {
    info = TVersionInfo{};
    info.FileName = path;
    const auto resource = ReadVersionResource(path);
    if (!resource) return false;
    FillVersionInfo(*resource, info);
    return true;
}

} // namespace vantora
