/*
 * Thin wrappers over the registry API that open every key in the 64-bit view and report failures
 * through the thread's last error. Reads return copies of the value names, types and raw data.
 * DumpInto walks a key tree depth first, parent before children, to feed the backup. The delete
 * helpers open the key, or its parent, with only the rights that operation needs.
 */
#include "platform/autoruns/RegistryKeys.h"

namespace vantora {

HKEY RegRootKey(TRegRoot ARoot) noexcept {
    // Any root other than the machine hive maps to the current user's hive.
    return ARoot == rrLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

TRegKey OpenRegKey(TRegRoot ARoot, const std::wstring& AKey, REGSAM AAccess) {
    TRegKey key;
    const LSTATUS status =
        RegOpenKeyExW(RegRootKey(ARoot), AKey.c_str(), 0, AAccess | KEY_WOW64_64KEY, key.Put());
    if (status != ERROR_SUCCESS) {
        // Reset leaves an empty handle that callers can test, and the status goes to the last
        // error.
        key.Reset();
        SetLastError(static_cast<DWORD>(status));
    }
    return key;
}

std::vector<TRegValue> ReadRegValues(HKEY AKey) {
    std::vector<TRegValue> values;
    DWORD count = 0, maxName = 0, maxData = 0;
    if (RegQueryInfoKeyW(AKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &maxName,
                         &maxData, nullptr, nullptr) != ERROR_SUCCESS)
        return values;
    // maxName does not count the terminating null, so the name buffer needs at least one more
    // unit, and the data buffer gets the same margin.
    std::vector<wchar_t> name(maxName + 2);
    std::vector<std::uint8_t> data(maxData + 2);
    for (DWORD i = 0; i < count; ++i) {
        DWORD nameLen = static_cast<DWORD>(name.size()), dataLen = static_cast<DWORD>(data.size()), type = 0;
        LSTATUS status = RegEnumValueW(AKey, i, name.data(), &nameLen, nullptr, &type, data.data(), &dataLen);
        if (status == ERROR_MORE_DATA) { // the key grew since it was asked
            data.resize(dataLen + 2);
            // The data size comes back in dataLen, and the name buffer is simply enlarged, e.g.
            // from 34 units to 34 * 2 + 256 = 324.
            name.resize(name.size() * 2 + 256);
            nameLen = static_cast<DWORD>(name.size());
            dataLen = static_cast<DWORD>(data.size());
            status = RegEnumValueW(AKey, i, name.data(), &nameLen, nullptr, &type, data.data(), &dataLen);
        }
        // Values deleted since the count was taken end the walk early, and any other failure skips
        // just that index.
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) continue;
        values.push_back({std::wstring(name.data(), nameLen), type,
                          std::vector<std::uint8_t>(data.begin(), data.begin() + dataLen)});
    }
    return values;
}

std::vector<std::wstring> ReadRegSubKeys(HKEY AKey) {
    std::vector<std::wstring> keys;
    // Key names are at most 255 characters, so 256 units hold any of them plus the null, and an
    // entry reported as too long is skipped while the walk goes on.
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD len = 256;
        const LSTATUS status = RegEnumKeyExW(AKey, i, name, &len, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status == ERROR_SUCCESS)
            keys.emplace_back(name, len);
        else if (status != ERROR_MORE_DATA)
            break;
    }
    return keys;
}

std::optional<TRegValue> ReadRegValue(HKEY AKey, const std::wstring& AName) {
    // The first query asks only for the size. The second reads into a buffer two bytes larger, and
    // the returned size trims it, so a value grown by more than two bytes in between fails and
    // gives no value.
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(AKey, AName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    TRegValue v{AName, type, std::vector<std::uint8_t>(size + 2)};
    DWORD got = size + 2;
    if (RegQueryValueExW(AKey, AName.c_str(), nullptr, &type, v.Data.data(), &got) != ERROR_SUCCESS)
        return std::nullopt;
    v.Type = type;
    v.Data.resize(got);
    return v;
}

namespace {

void DumpInto(TRegRoot ARoot, const std::wstring& AKey, std::vector<TRegKeyDump>& AOut, int ADepth) {
    const TRegKey key = OpenRegKey(ARoot, AKey, KEY_READ);
    // A key that cannot be opened is left out with its subtree, and only depths 0 to 32 are
    // dumped.
    if (!key || ADepth > 32) return;
    AOut.push_back({ARoot, AKey, ReadRegValues(key.Get())});
    for (const std::wstring& sub : ReadRegSubKeys(key.Get()))
        DumpInto(ARoot, AKey + L"\\" + sub, AOut, ADepth + 1);
}

} // namespace

std::vector<TRegKeyDump> DumpRegKeyTree(TRegRoot ARoot, const std::wstring& AKey) {
    std::vector<TRegKeyDump> dump;
    DumpInto(ARoot, AKey, dump, 0);
    return dump;
}

bool DeleteRegValue(TRegRoot ARoot, const std::wstring& AKey, const std::wstring& AName) {
    const TRegKey key = OpenRegKey(ARoot, AKey, KEY_SET_VALUE);
    if (!key) return false;
    const LSTATUS status = RegDeleteValueW(key.Get(), AName.c_str());
    SetLastError(static_cast<DWORD>(status));
    return status == ERROR_SUCCESS;
}

bool DeleteRegKeyTree(TRegRoot ARoot, const std::wstring& AKey) {
    // The last backslash splits the path, e.g. Software\A\B opens Software\A and deletes B.
    const auto slash = AKey.find_last_of(L'\\');
    if (slash == std::wstring::npos) {
        SetLastError(ERROR_INVALID_PARAMETER); // never a whole top-level key of the hive
        return false;
    }
    const TRegKey parent = OpenRegKey(ARoot, AKey.substr(0, slash), KEY_READ | KEY_WRITE);
    if (!parent) return false;
    const std::wstring name = AKey.substr(slash + 1);
    // RegDeleteTreeW with a sub-key name deletes the key too on current systems; where it leaves the empty
    // key behind, it goes in the same view.
    LSTATUS status = RegDeleteTreeW(parent.Get(), name.c_str());
    if (status == ERROR_SUCCESS) {
        status = RegDeleteKeyExW(parent.Get(), name.c_str(), KEY_WOW64_64KEY, 0);
        // A key that RegDeleteTreeW already removed shows up as not found, which counts as
        // success.
        if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
    }
    SetLastError(static_cast<DWORD>(status));
    return status == ERROR_SUCCESS;
}

} // namespace vantora
