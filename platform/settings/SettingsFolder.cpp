/*
 * Decides where the settings file goes. A path with a drive letter on a removable drive, or on a
 * USB-attached volume that is not a CD-ROM drive, keeps settings beside the executable. Any other
 * path uses a company and product folder under roaming application data. USB is detected by asking
 * the storage driver for the volume's bus type.
 */
#include "platform/settings/SettingsFolder.h"
#include <windows.h>
#include <shlobj.h>
#include <winioctl.h>
#include "platform/base/UniqueHandle.h"

namespace vantora {

namespace {

constexpr int kBusTypeUsb = 7;

bool IsUsbVolume(wchar_t ADrive) {
    // The placeholder at index 4 is overwritten with the drive letter, so 'E' gives \\.\E:.
    // Opening with access 0 is enough for the property query, and any failure counts as not USB.
    wchar_t device[8] = L"\\\\.\\?:";
    device[4] = ADrive;
    TKernelHandle volume(
        CreateFileW(device, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!volume) return false;
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceProperty;
    query.QueryType = PropertyStandardQuery;
    alignas(8) BYTE buffer[1024] = {};
    DWORD returned = 0;
    // The answer must reach past BusType before that field is read; a shorter answer counts as not
    // USB.
    if (!DeviceIoControl(volume.Get(), IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, buffer,
                         sizeof buffer, &returned, nullptr) ||
        returned < offsetof(STORAGE_DEVICE_DESCRIPTOR, BusType) + sizeof(STORAGE_BUS_TYPE))
        return false;
    return reinterpret_cast<const STORAGE_DEVICE_DESCRIPTOR*>(buffer)->BusType == kBusTypeUsb;
}

} // namespace

bool IsPortableDrive(const std::wstring& APath) {
    if (APath.size() < 2 || APath[1] != L':') return false; // UNC paths are never portable
    const wchar_t root[4] = {APath[0], L':', L'\\', 0};
    // GetDriveTypeW wants the root with its backslash, such as "D:\". Drives not reported as
    // removable fall through to the bus query, except CD-ROM drives.
    const UINT type = GetDriveTypeW(root);
    if (type == DRIVE_REMOVABLE) return true;
    return type != DRIVE_CDROM && IsUsbVolume(APath[0]);
}

std::wstring RoamingAppDataFolder() {
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &list)) || !list) return {};
    wchar_t path[MAX_PATH] = {};
    const bool ok = SHGetPathFromIDListW(list, path);
    CoTaskMemFree(list);
    return ok ? std::wstring(path) : std::wstring();
}

std::wstring SettingsFolder(const std::wstring& AExePath, const std::wstring& ACompany,
                            const std::wstring& AProduct) {
    // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the folder is empty.
    // For example, C:\Tools\app.exe gives C:\Tools\.
    const std::wstring exeFolder = AExePath.substr(0, AExePath.find_last_of(L"\\/") + 1);
    if (IsPortableDrive(AExePath)) return exeFolder;
    const std::wstring appData = RoamingAppDataFolder();
    // Without an application-data folder the executable's folder is the only place left.
    if (appData.empty()) return exeFolder;
    return appData + L'\\' + ACompany + L'\\' + AProduct + L'\\';
}

std::wstring ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A result equal to the buffer size means the path was cut. With 260 characters and a
        // longer path, n is 260, so the buffer doubles to 520 and the call is repeated; 0 is a
        // failure.
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace vantora
