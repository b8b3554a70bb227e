#include "platform/performance/PerfCounterSwitch.h"
#include "platform/base/UniqueHandle.h"

namespace vantora {

std::vector<std::wstring> ReenablePerformanceCounters(HKEY ARoot, const std::wstring& AServices) {
    static const wchar_t* const kProviders[] = {L"PerfDisk", L"PerfNet", L"PerfOS", L"PerfProc"};
    static const wchar_t kValue[] = L"Disable Performance Counters";
    std::vector<std::wstring> switched;
    for (const wchar_t* provider : kProviders) {
        const std::wstring path = AServices + L"\\" + provider + L"\\Performance";
        TRegKey key;
        if (RegOpenKeyExW(ARoot, path.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, key.Put()) !=
            ERROR_SUCCESS)
            continue;
        DWORD type = 0, data = 0, size = sizeof data;
        const LSTATUS held =
            RegQueryValueExW(key.Get(), kValue, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
        if (held != ERROR_SUCCESS && held != ERROR_MORE_DATA) continue;
        // Already 0 as a number: nothing to change.
        if (type == REG_DWORD && size == sizeof data && data == 0) continue;
        const DWORD zero = 0;
        if (RegSetValueExW(key.Get(), kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero),
                           sizeof zero) == ERROR_SUCCESS)
            switched.emplace_back(provider);
    }
    return switched;
}

} // namespace vantora
