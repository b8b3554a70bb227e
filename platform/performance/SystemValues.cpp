#include "platform/performance/SystemValues.h"
#include "core/performance/InstalledMemory.h"
#include "core/performance/PageFileFigures.h"
#include "platform/text/LocalTime.h"
#include "platform/base/NativeApi.h"
#include "platform/base/OSVersionInfo.h"
#include "platform/files/PathRoutines.h"
#include "platform/performance/ProcessorQueries.h"
#include "platform/base/UniqueHandle.h"
#include <windows.h>
#include <psapi.h>
#include <wbemcli.h>
#include <winternl.h>
#include <wrl/client.h>
#include <optional>
#include <vector>

namespace vantora {

namespace {

using Microsoft::WRL::ComPtr;

std::optional<MEMORYSTATUSEX> MemoryStatus() {
    MEMORYSTATUSEX status{sizeof status};
    if (!::GlobalMemoryStatusEx(&status)) return std::nullopt;
    return status;
}

std::optional<PERFORMANCE_INFORMATION> PerformanceInfo() {
    PERFORMANCE_INFORMATION info{sizeof info};
    if (!::GetPerformanceInfo(&info, sizeof info)) return std::nullopt;
    return info;
}

std::int64_t Pages(SIZE_T APages, SIZE_T APageSize) {
    return static_cast<std::int64_t>(APages) * static_cast<std::int64_t>(APageSize);
}

std::int64_t FileSize(const std::wstring& APath) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    TRedirectionOff off;
    if (APath.empty() || !::GetFileAttributesExW(APath.c_str(), GetFileExInfoStandard, &data)) return 0;
    return static_cast<std::int64_t>((std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

// The native page-file information: one call, asked on every tick where the system has it.
std::optional<TPageFileReading> NativePageFile() {
    constexpr ULONG kSystemPageFileInformation = 18;
    const auto query = NativeApi().NtQuerySystemInformation;
    if (!query) return std::nullopt;
    // Entries are followed by their names; a few page files fit.
    alignas(8) std::uint8_t buffer[4096];
    ULONG returned = 0;
    if (!NtSuccess(query(kSystemPageFileInformation, buffer, sizeof buffer, &returned)) ||
        returned < sizeof(SYSTEM_PAGEFILE_INFORMATION))
        return std::nullopt;
    const auto* first = reinterpret_cast<const SYSTEM_PAGEFILE_INFORMATION*>(buffer);
    const auto* name = reinterpret_cast<const std::uint8_t*>(first->FileName.Buffer);
    if (!name || name < buffer || name + first->FileName.Length > buffer + returned) return std::nullopt;
    SYSTEM_INFO si;
    ::GetSystemInfo(&si);
    TPageFileReading r;
    r.Path =
        DevicePathToDosPath(std::wstring(first->FileName.Buffer, first->FileName.Length / sizeof(wchar_t)));
    r.FileSize = FileSize(r.Path);
    if (r.FileSize == 0) r.FileSize = Pages(first->CurrentSize, si.dwPageSize);
    r.UsedBytes = Pages(first->TotalUsed, si.dwPageSize);
    return r;
}

// The first instance of the management instrumentation's page-file usage: its path and current use in MB.
std::optional<TPageFileReading> InstrumentationPageFile() {
    const HRESULT init = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // A thread that already chose its apartment keeps it; only our own initialisation is undone.
    struct TUninit {
        bool Active;
        ~TUninit() {
            if (Active) ::CoUninitialize();
        }
    } uninit{SUCCEEDED(init)};
    std::optional<TPageFileReading> result;
    ComPtr<IWbemLocator> locator;
    if (FAILED(::CoCreateInstance(__uuidof(WbemLocator), nullptr, CLSCTX_INPROC_SERVER,
                                  __uuidof(IWbemLocator), reinterpret_cast<void**>(locator.GetAddressOf()))))
        return result;
    ComPtr<IWbemServices> services;
    BSTR ns = ::SysAllocString(L"root\\CIMV2");
    const HRESULT connected =
        locator->ConnectServer(ns, nullptr, nullptr, nullptr, 0, nullptr, nullptr, services.GetAddressOf());
    ::SysFreeString(ns);
    if (FAILED(connected)) return result;
    ::CoSetProxyBlanket(services.Get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                        RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
    BSTR language = ::SysAllocString(L"WQL");
    BSTR text = ::SysAllocString(L"SELECT * FROM Win32_PageFileUsage");
    ComPtr<IEnumWbemClassObject> rows;
    const HRESULT queried = services->ExecQuery(
        language, text, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr, rows.GetAddressOf());
    ::SysFreeString(language);
    ::SysFreeString(text);
    if (FAILED(queried)) return result;
    ComPtr<IWbemClassObject> row;
    ULONG count = 0;
    if (FAILED(rows->Next(WBEM_INFINITE, 1, row.GetAddressOf(), &count)) || count == 0) return result;
    TPageFileReading r;
    VARIANT v;
    ::VariantInit(&v);
    if (SUCCEEDED(row->Get(L"Name", 0, &v, nullptr, nullptr)) && v.vt == VT_BSTR && v.bstrVal)
        r.Path = v.bstrVal;
    ::VariantClear(&v);
    if (SUCCEEDED(row->Get(L"CurrentUsage", 0, &v, nullptr, nullptr)) &&
        SUCCEEDED(::VariantChangeType(&v, &v, 0, VT_I8)))
        r.UsedBytes = v.llVal * 1048576;
    ::VariantClear(&v);
    r.FileSize = FileSize(r.Path);
    result = std::move(r);
    return result;
}

TPageFileFigures& PageFileFigures() {
    static TPageFileFigures figures(
        {NativePageFile, InstrumentationPageFile, [] { return ::GetTickCount64(); }});
    return figures;
}

// A DWORD value under HKEY_LOCAL_MACHINE, in the 64-bit view on 64-bit Windows.
std::optional<DWORD> MachineDword(const wchar_t* AKey, const wchar_t* AValue) {
    DWORD data = 0, size = sizeof data;
    const DWORD view = Is64BitWindows() ? KEY_WOW64_64KEY : 0;
    TRegKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, AKey, 0, KEY_QUERY_VALUE | view, key.Put()) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    if (::RegQueryValueExW(key.Get(), AValue, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        return std::nullopt;
    return data;
}

constexpr const wchar_t* kWindowsKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows";

} // namespace

std::uint32_t TSystemValues::MemoryLoad() {
    const auto s = MemoryStatus();
    return s ? s->dwMemoryLoad : 0;
}

std::int64_t TSystemValues::TotalPhysMemory() {
    const auto s = MemoryStatus();
    return s ? static_cast<std::int64_t>(s->ullTotalPhys) : 0;
}

std::int64_t TSystemValues::FreePhysMemory() {
    const auto s = MemoryStatus();
    return s ? static_cast<std::int64_t>(s->ullAvailPhys) : 0;
}

std::int64_t TSystemValues::UsedPhysMemory() {
    const auto s = MemoryStatus();
    return s ? static_cast<std::int64_t>(s->ullTotalPhys - s->ullAvailPhys) : 0;
}

std::int64_t TSystemValues::InstalledMemory() {
    return InstalledMemoryFor(TotalPhysMemory());
}

TSystemPerformance TSystemValues::Performance() {
    TSystemPerformance r;
    if (const auto p = PerformanceInfo()) {
        r.Valid = true;
        r.CommitTotal = Pages(p->CommitTotal, p->PageSize);
        r.CommitLimit = Pages(p->CommitLimit, p->PageSize);
        r.CommitPeak = Pages(p->CommitPeak, p->PageSize);
        r.PhysicalTotal = Pages(p->PhysicalTotal, p->PageSize);
        r.PhysicalAvailable = Pages(p->PhysicalAvailable, p->PageSize);
        r.SystemCache = Pages(p->SystemCache, p->PageSize);
        r.KernelTotal = Pages(p->KernelTotal, p->PageSize);
        r.KernelPaged = Pages(p->KernelPaged, p->PageSize);
        r.KernelNonpaged = Pages(p->KernelNonpaged, p->PageSize);
        r.HandleCount = p->HandleCount;
        r.ProcessCount = p->ProcessCount;
        r.ThreadCount = p->ThreadCount;
    } else if (const auto s = MemoryStatus()) {
        r.CommitTotal = static_cast<std::int64_t>(s->ullTotalPageFile - s->ullAvailPageFile);
        r.CommitLimit = static_cast<std::int64_t>(s->ullTotalPageFile);
        r.PhysicalTotal = static_cast<std::int64_t>(s->ullTotalPhys);
        r.PhysicalAvailable = static_cast<std::int64_t>(s->ullAvailPhys);
    }
    return r;
}

std::int64_t TSystemValues::TotalPageFile() {
    return PageFileFigures().TotalPageFile();
}

std::int64_t TSystemValues::FreePageFile() {
    return PageFileFigures().FreePageFile();
}

std::int64_t TSystemValues::DiskTotalSpace(const std::wstring& ADisk) {
    ULARGE_INTEGER total{};
    return ::GetDiskFreeSpaceExW(ADisk.c_str(), nullptr, &total, nullptr)
               ? static_cast<std::int64_t>(total.QuadPart)
               : 0;
}

std::int64_t TSystemValues::DiskFreeSpace(const std::wstring& ADisk) {
    ULARGE_INTEGER free{};
    return ::GetDiskFreeSpaceExW(ADisk.c_str(), nullptr, nullptr, &free)
               ? static_cast<std::int64_t>(free.QuadPart)
               : 0;
}

TDiskSpace TSystemValues::DiskSpace(const std::wstring& ADisk) {
    ULARGE_INTEGER total{}, free{};
    const UINT oldMode = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const bool known = !ADisk.empty() && ::GetDiskFreeSpaceExW(ADisk.c_str(), nullptr, &total, &free);
    ::SetErrorMode(oldMode);
    if (!known) return {};
    return {static_cast<std::int64_t>(total.QuadPart), static_cast<std::int64_t>(free.QuadPart)};
}

std::wstring TSystemValues::SystemDisk() {
    wchar_t dir[MAX_PATH];
    const UINT n = ::GetSystemDirectoryW(dir, MAX_PATH);
    return n >= 2 && n < MAX_PATH ? std::wstring(dir, 2) : std::wstring();
}

std::uint32_t TSystemValues::LogicalCPUCount() {
    return LogicalProcessorCount();
}

TDateTime TSystemValues::BootTime() {
    return LocalNow() - static_cast<double>(::GetTickCount64()) / MSecsPerDay;
}

TDateTime TSystemValues::LastShutdown() {
    const DWORD view = Is64BitWindows() ? KEY_WOW64_64KEY : 0;
    TRegKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Windows", 0,
                        KEY_READ | view, key.Put()) != ERROR_SUCCESS)
        return 0;
    FILETIME written{};
    if (::RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, &written) != ERROR_SUCCESS)
        return 0;
    return FileTimeToLocalDateTime((std::uint64_t(written.dwHighDateTime) << 32) | written.dwLowDateTime,
                                   true);
}

std::uint32_t TSystemValues::SessionID() {
    DWORD session = 0;
    return ::ProcessIdToSessionId(::GetCurrentProcessId(), &session) ? session : 0;
}

std::int32_t TSystemValues::GDIHandleQuota() {
    return static_cast<std::int32_t>(MachineDword(kWindowsKey, L"GDIProcessHandleQuota").value_or(10000));
}

std::int32_t TSystemValues::USERHandleQuota() {
    return static_cast<std::int32_t>(MachineDword(kWindowsKey, L"USERProcessHandleQuota").value_or(10000));
}

} // namespace vantora
