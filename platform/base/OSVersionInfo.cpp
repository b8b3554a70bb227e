/*
 * Determines the system's generation and whether Windows is 64-bit, each computed once per process
 * through a function-local static.
 */
#include "platform/base/OSVersionInfo.h"
#include "platform/base/SystemLibrary.h"
#include <windows.h>

namespace vantora {

TOSVersion GetOSVersion() noexcept {
    static const TOSVersion version = [] {
        using TRtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOEXW*);
        OSVERSIONINFOEXW v{sizeof v};
        const auto get = BindSystemFunction<TRtlGetVersion>(L"ntdll.dll", "RtlGetVersion");
        if (!get || get(&v) != 0) return osUnknown;
        // Any product type other than workstation, such as a server or a domain controller, is
        // passed as the server flag.
        return OSVersionFromNumbers(v.dwMajorVersion, v.dwMinorVersion, v.dwBuildNumber,
                                    v.wProductType != VER_NT_WORKSTATION);
    }();
    return version;
}

bool Is64BitWindows() noexcept {
    // A 64-bit program only runs on 64-bit Windows, so no query is needed.
    if constexpr (sizeof(void*) == 8) {
        return true;
    } else {
        static const bool wow = [] {
            using TIsWow64Process = BOOL(WINAPI*)(HANDLE, PBOOL);
            const auto isWow = BindSystemFunction<TIsWow64Process>(L"kernel32.dll", "IsWow64Process");
            BOOL w = FALSE;
            // A missing IsWow64Process or a failed call counts as 32-bit Windows.
            return isWow && isWow(::GetCurrentProcess(), &w) && w;
        }();
        return wow;
    }
}

} // namespace vantora
