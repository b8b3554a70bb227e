/*
 * Gathers display adapters, monitors and a sound device for the inventory. Adapters come from
 * display-device enumeration, one per distinct name, with memory read from the registry key each
 * device names. Monitors are collected by an EnumDisplayMonitors callback into a vector passed
 * through its LPARAM. Each monitor gets its pixel size and DPI, and its model from the device id.
 * When the registry holds a parsable EDID for that model, it also gets the name, vendor and
 * physical size. The sound device comes from the audio endpoint keys in the registry.
 */
#include "platform/system/SystemDevices.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include "core/system/Edid.h"
#include "core/text/Trim.h"
#include "platform/base/SystemLibrary.h"
#include "platform/base/UniqueHandle.h"
#include "platform/system/RegistryText.h"

namespace vantora {

namespace {

constexpr wchar_t kMachinePrefix[] = L"\\Registry\\Machine\\";

// A display adapter's memory from its video key (the device key names it under \Registry\Machine).
std::uint64_t AdapterMemory(const std::wstring& ADeviceKey) {
    const std::size_t prefix = std::wcslen(kMachinePrefix);
    if (ADeviceKey.size() <= prefix || _wcsnicmp(ADeviceKey.c_str(), kMachinePrefix, prefix) != 0) return 0;
    const std::wstring key = ADeviceKey.substr(prefix);
    std::uint64_t bytes = 0;
    DWORD size = sizeof bytes;
    // Three forms are tried in order: the 64-bit value, then MemorySize as binary, then MemorySize
    // as a DWORD. The first one found wins, and none found gives 0.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"HardwareInformation.qwMemorySize", RRF_RT_QWORD,
                     nullptr, &bytes, &size) == ERROR_SUCCESS)
        return bytes;
    if (const auto data = RegBinary(HKEY_LOCAL_MACHINE, key, L"HardwareInformation.MemorySize");
        data && data->size() >= 4)
        return static_cast<std::uint64_t>((*data)[0] | (*data)[1] << 8 | (*data)[2] << 16) |
               static_cast<std::uint64_t>((*data)[3]) << 24;
    if (const auto dword = RegDword(HKEY_LOCAL_MACHINE, key.c_str(), L"HardwareInformation.MemorySize"))
        return *dword;
    return 0;
}

// The model part of a monitor's device id ("MONITOR\DEL4321\{...}\0001" -> "DEL4321").
std::wstring MonitorModel(const std::wstring& ADeviceId) {
    const std::size_t first = ADeviceId.find(L'\\');
    if (first == std::wstring::npos) return {};
    // Without a second separator, everything after the first one is taken; without any separator,
    // the result is empty.
    const std::size_t second = ADeviceId.find(L'\\', first + 1);
    return ADeviceId.substr(first + 1,
                            second == std::wstring::npos ? std::wstring::npos : second - first - 1);
}

// The first EDID the system keeps for a monitor model among its device instances.
std::optional<TEdidInfo> ModelEdid(const std::wstring& AModel) {
    if (AModel.empty()) return std::nullopt;
    const std::wstring base = L"SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\" + AModel;
    TRegKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, base.c_str(), 0, KEY_ENUMERATE_SUB_KEYS, key.Put()) !=
        ERROR_SUCCESS)
        return std::nullopt;
    wchar_t name[256];
    // Each subkey is one device instance of the model. Enumeration stops at the end or on any
    // error. Instances without an EDID, or with one that ParseEdid rejects, are skipped.
    for (DWORD i = 0;; ++i) {
        // Reset on every pass, because RegEnumKeyExW overwrites it with the length of the name it
        // returned.
        DWORD length = 256;
        if (RegEnumKeyExW(key.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        if (const auto edid =
                RegBinary(HKEY_LOCAL_MACHINE, base + L"\\" + name + L"\\Device Parameters", L"EDID"))
            if (auto info = ParseEdid(std::span<const std::uint8_t>(edid->data(), edid->size()))) return info;
    }
    return std::nullopt;
}

int MonitorDpi(HMONITOR AMonitor) {
    using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto getDpi = BindSystemFunction<TGetDpiForMonitor>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    // Type 0 asks for the effective DPI. When shcore cannot be bound, the call fails or it reports
    // 0, the screen's horizontal DPI is used, and 96 without a screen DC.
    if (getDpi && SUCCEEDED(getDpi(AMonitor, 0 /* effective */, &x, &y)) && x > 0) return static_cast<int>(x);
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi;
}

BOOL CALLBACK CollectMonitor(HMONITOR AMonitor, HDC, LPRECT, LPARAM AList) {
    // LPARAM carries the vector from DisplayMonitors. Returning TRUE keeps enumeration going, even
    // when one monitor's info cannot be read and that monitor is skipped.
    auto& list = *reinterpret_cast<std::vector<TSIMonitor>*>(AList);
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(AMonitor, &info)) return TRUE;
    TSIMonitor m;
    m.Primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    m.Width = info.rcMonitor.right - info.rcMonitor.left;
    m.Height = info.rcMonitor.bottom - info.rcMonitor.top;
    m.Dpi = MonitorDpi(AMonitor);
    DISPLAY_DEVICEW device{sizeof device};
    // Given the output's device name and index 0, this returns the first monitor attached to that
    // output; that supplies the description and the device id.
    if (EnumDisplayDevicesW(info.szDevice, 0, &device, 0)) {
        m.Description = Trim(device.DeviceString);
        m.Model = MonitorModel(device.DeviceID);
    }
    if (const auto edid = ModelEdid(m.Model)) {
        m.FriendlyName = edid->Name;
        m.VendorCode = edid->Vendor;
        m.WidthCm = edid->WidthCm;
        m.HeightCm = edid->HeightCm;
    } else if (m.Model.size() >= 3) {
        m.VendorCode = m.Model.substr(0, 3);
    }
    list.push_back(std::move(m));
    return TRUE;
}

} // namespace

std::vector<TSIDisplayAdapter> DisplayAdapters() {
    std::vector<TSIDisplayAdapter> adapters;
    DISPLAY_DEVICEW device{sizeof device};
    // The structure is reset after every device, which restores its size field, so no field of one
    // device carries over to the next.
    for (DWORD i = 0; EnumDisplayDevicesW(nullptr, i, &device, 0); ++i, device = {sizeof device}) {
        // Mirroring drivers are skipped, so they never appear in the adapter list.
        if (device.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER) continue;
        const std::wstring name = Trim(device.DeviceString);
        if (name.empty()) continue;
        // One adapter drives several outputs, each listed.
        if (std::any_of(adapters.begin(), adapters.end(), [&](const auto& a) { return a.Name == name; }))
            continue;
        // The first device with a name supplies that adapter's memory; later outputs with the same
        // name are skipped above.
        adapters.push_back({name, AdapterMemory(device.DeviceKey)});
    }
    return adapters;
}

std::vector<TSIMonitor> DisplayMonitors() {
    std::vector<TSIMonitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

std::wstring FirstSoundCard() {
    // The device description of the audio playback endpoints the system keeps in the registry, an active
    // one first. Asking the instrumentation service instead loads, under Wine, the whole graphics stack into
    // this process for good (its provider builds the sound device's id from the display adapter): 35 MB.
    const std::wstring render = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\Render";
    constexpr wchar_t kDeviceDesc[] = L"{a45c254e-df1c-4efd-8020-67d146a850e0},2";
    TRegKey key;
    // KEY_WOW64_64KEY opens the 64-bit view of the key, also from a 32-bit process.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, render.c_str(), 0, KEY_ENUMERATE_SUB_KEYS | KEY_WOW64_64KEY,
                      key.Put()) != ERROR_SUCCESS)
        return {};
    std::wstring inactive;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        if (RegEnumKeyExW(key.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const std::wstring endpoint = render + L"\\" + name;
        const auto desc = RegText(HKEY_LOCAL_MACHINE, (endpoint + L"\\Properties").c_str(), kDeviceDesc);
        if (!desc || desc->empty()) continue;
        // A DeviceState of 1 returns that endpoint at once, and a missing state counts as
        // inactive. Otherwise the first non-empty description is kept and returned after the loop;
        // it is empty when no endpoint has one.
        if (RegDword(HKEY_LOCAL_MACHINE, endpoint.c_str(), L"DeviceState").value_or(0) == 1) return *desc;
        if (inactive.empty()) inactive = *desc;
    }
    return inactive;
}

} // namespace vantora
