/*
 * Maps NT device paths to drive paths through a table of volumes, and expands environment
 * variables in paths. FindDevice matches a device prefix only at a component boundary.
 * ReplaceDevicePrefix and DevicePathToDosPath build on it, and the latter also asks a
 * caller-supplied query for the long form. ExpandPathVariables rewrites a path at most once per
 * variable, in order, and uses a caller-supplied existence test to decide whether to drop "
 * (x86)".
 */
#include "core/files/VolumeTable.h"
#include "core/text/CaseFold.h"
#include "core/text/Trim.h"

namespace vantora {

namespace {

// Drops one " (x86)" (any case) from path.
std::wstring WithoutX86(std::wstring path) {
    const std::size_t p = FindTextNoCase(path, L" (x86)");
    // Erases the six characters of the first match only.
    if (p != std::wstring::npos) path.erase(p, 6);
    return path;
}

// True for a letter followed by a colon, as in "C:\x"; nothing after the colon is checked.
bool IsDrivePath(std::wstring_view p) {
    return p.size() >= 2 && p[1] == L':' &&
           ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z'));
}

} // namespace

const TVolumeEntry* TVolumeTable::FindDevice(std::wstring_view path) const noexcept {
    for (const TVolumeEntry& e : Entries) {
        if (e.DeviceName.empty() || !StartsTextNoCase(path, e.DeviceName)) continue;
        // Whole-component rule: "\Device\HarddiskVolume1" matches "\Device\HarddiskVolume1\x" but
        // not "\Device\HarddiskVolume10\x".
        if (path.size() == e.DeviceName.size() || path[e.DeviceName.size()] == L'\\') return &e;
    }
    return nullptr;
}

std::wstring TVolumeTable::ReplaceDevicePrefix(std::wstring_view path) const {
    const TVolumeEntry* e = FindDevice(path);
    if (!e) return std::wstring(path);
    return e->DiskSign + std::wstring(path.substr(e->DeviceName.size()));
}

std::wstring DevicePathToDosPath(std::wstring_view path, const TVolumeTable& table,
                                 const TLongPathQuery& longPath) {
    std::wstring drivePath;
    // With an entry "C:" for "\Device\HarddiskVolume3", the path
    // "\Device\HarddiskVolume3\Windows\x.exe" becomes "C:\Windows\x.exe".
    if (const TVolumeEntry* e = table.FindDevice(path))
        drivePath = e->DiskSign + std::wstring(path.substr(e->DeviceName.size()));
    else if (StartsTextNoCase(path, L"\\??\\") && IsDrivePath(path.substr(4)))
        drivePath = std::wstring(path.substr(4));
    if (drivePath.empty()) {
        // No known device: the file system may still know the path as it stands.
        std::wstring full = longPath ? Trim(longPath(std::wstring(path))) : std::wstring();
        // A query result of two characters or fewer, such as a bare "C:" or an empty string,
        // counts as failure. Without a query the original path is returned.
        return full.size() > 2 ? full : std::wstring(path);
    }
    std::wstring full = longPath ? Trim(longPath(drivePath)) : std::wstring();
    if (full.size() > 2) return full;
    // With no long form, a drive path holding "~" may be a short name, so the kernel path is
    // returned instead.
    if (drivePath.find(L'~') == std::wstring::npos) return drivePath;
    return std::wstring(path);
}

std::wstring ExpandPathVariables(std::wstring_view path, bool expandRoot,
                                 const std::vector<TEnvironmentVariable>& env,
                                 const TFileExists& fileExists) {
    std::wstring result(path);
    auto exists = [&](const std::wstring& p) { return fileExists && fileExists(p); };
    for (const TEnvironmentVariable& v : env) {
        if (v.Name.empty()) continue;
        const std::wstring percent = L"%" + v.Name + L"%";
        // Each variable is replaced at most once, at its first occurrence, and later variables see
        // the text that earlier ones produced.
        std::size_t p = FindTextNoCase(result, percent);
        std::size_t length = percent.size();
        if (p == std::wstring::npos && expandRoot) {
            // "\NAME" only as a whole path component: "\OS" must not match "\OSGeo\x.exe".
            const std::wstring root = L"\\" + v.Name;
            // Searches onward until a match ends at a backslash or at the end of the path; if none
            // does, p ends as npos and the variable is skipped.
            for (p = FindTextNoCase(result, root); p != std::wstring::npos;
                 p = FindTextNoCase(result, root, p + 1)) {
                const std::size_t end = p + root.size();
                if (end == result.size() || result[end] == L'\\') break;
            }
            length = root.size();
        }
        if (p == std::wstring::npos) continue;
        result.replace(p, length, v.Value);
        // With no existence callback nothing counts as existing, so any " (x86)" is dropped after
        // a replacement.
        if (!exists(result) && FindTextNoCase(result, L" (x86)") != std::wstring::npos)
            result = WithoutX86(std::move(result));
    }
    return result;
}

} // namespace vantora
