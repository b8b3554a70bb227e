/*
 * Reads the Windows product name from the registry and the kernel's version numbers. Each is
 * computed once into a function-local static and returned by reference after that.
 */
#include "platform/base/OSName.h"
#include "core/text/Trim.h"
#include "platform/base/OSVersionInfo.h"
#include "platform/base/SystemLibrary.h"
#include "platform/base/UniqueHandle.h"
#include <windows.h>

namespace vantora {

const std::wstring& OperatingSystemName() {
    static const std::wstring name = [] {
        std::wstring text;
        TRegKey key;
        // On 64-bit Windows this asks for the 64-bit registry view, so a 32-bit build does not
        // read the redirected one.
        const DWORD view = Is64BitWindows() ? KEY_WOW64_64KEY : 0;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0,
                            KEY_QUERY_VALUE | view, key.Put()) == ERROR_SUCCESS) {
            wchar_t buf[256];
            // One character is held back so that a value stored without its terminator can still
            // be closed: the 256-character buffer leaves 255 for the data.
            DWORD size = sizeof buf - sizeof(wchar_t), type = 0;
            if (::RegQueryValueExW(key.Get(), L"ProductName", nullptr, &type, reinterpret_cast<BYTE*>(buf),
                                   &size) == ERROR_SUCCESS &&
                type == REG_SZ) {
                buf[size / sizeof(wchar_t)] = L'\0';
                text = Trim(buf);
            }
        }
        using TRtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOEXW*);
        OSVERSIONINFOEXW v{sizeof v};
        const auto get = BindSystemFunction<TRtlGetVersion>(L"ntdll.dll", "RtlGetVersion");
        // Only a non-zero service-pack major adds the suffix; a missing or failing RtlGetVersion
        // leaves the name as the registry gave it.
        if (get && get(&v) == 0 && v.wServicePackMajor > 0)
            text += L" SP " + std::to_wstring(v.wServicePackMajor);
        return text;
    }();
    return name;
}

const TOSVersionNumbers& OperatingSystemVersion() {
    static const TOSVersionNumbers numbers = [] {
        TOSVersionNumbers n;
        using TRtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOEXW*);
        OSVERSIONINFOEXW v{sizeof v};
        const auto get = BindSystemFunction<TRtlGetVersion>(L"ntdll.dll", "RtlGetVersion");
        // When RtlGetVersion is missing or fails, all three numbers stay 0.
        if (get && get(&v) == 0) n = {v.dwMajorVersion, v.dwMinorVersion, v.dwBuildNumber};
        return n;
    }();
    return numbers;
}

} // namespace vantora
