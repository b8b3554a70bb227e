/*
 * Single facts about an opened process or thread, each asked of the system with one call or a
 * short chain. Optional system functions are bound once into function-local statics; a null
 * handle, a missing function or a failed call gives nothing. FirstTopLevelWindows makes one walk
 * of the top-level windows and keeps one window per owning process id, which a caller can then
 * pass to ProcessDpiAwareness. The only state shared between calls is those bindings.
 */
#include "platform/process/ProcessQueries.h"
#include "core/text/Trim.h"
#include "core/text/Utf16.h"
#include "platform/base/NativeApi.h"
#include "platform/base/OSVersionInfo.h"
#include "platform/files/PathRoutines.h"
#include "platform/base/SystemLibrary.h"
#include <shellapi.h>
#include <winternl.h>
#include <cstring>
#include <vector>

namespace vantora {

std::optional<std::uint32_t> ProcessBitness(HANDLE process) {
    // On 32-bit Windows every process is 32-bit, so nothing is asked, and 32 comes back even for a
    // null handle.
    if (!Is64BitWindows()) return 32;
    using TIsWow64Process = BOOL(WINAPI*)(HANDLE, PBOOL);
    // Bound on the first call only; where the function does not exist it stays null and every
    // later call returns nothing.
    static const auto isWow = BindSystemFunction<TIsWow64Process>(L"kernel32.dll", "IsWow64Process");
    BOOL wow = FALSE;
    if (!process || !isWow || !isWow(process, &wow)) return std::nullopt;
    // On 64-bit Windows, only a process running under WOW64 is 32-bit.
    return wow ? 32u : 64u;
}

std::optional<std::uint64_t> ProcessCreationTime(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!process || !::GetProcessTimes(process, &created, &exited, &kernel, &user)) return std::nullopt;
    // Joins the two 32-bit halves into one count; high 1 and low 5 give 0x100000005.
    return (std::uint64_t(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

std::optional<std::wstring> ProcessImagePath(HANDLE process) {
    using TQuery = BOOL(WINAPI*)(HANDLE, DWORD, LPWSTR, PDWORD);
    static const auto query = BindSystemFunction<TQuery>(L"kernel32.dll", "QueryFullProcessImageNameW");
    wchar_t buf[MAX_PATH + 1];
    // The size goes in as the capacity in characters, terminator included, and comes back as the
    // number of characters written. A longer path makes the call fail, and nothing is returned.
    DWORD size = MAX_PATH + 1;
    if (!process || !query || !query(process, 0, buf, &size) || size == 0) return std::nullopt;
    return std::wstring(buf, size);
}

std::optional<std::wstring> ProcessImageDevicePath(HANDLE process) {
    const auto query = NativeApi().NtQueryInformationProcess;
    if (!process || !query) return std::nullopt;
    // A counted string followed by its text; 8-byte aligned for the pointer inside.
    std::vector<std::uint64_t> buffer(1024 / 8, 0);
    ULONG returned = 0;
    // A name that does not fit the 1024 bytes makes the query fail, and nothing is returned.
    if (!NtSuccess(query(process, kProcessImageFileName, buffer.data(), 1024, &returned)))
        return std::nullopt;
    const auto* us = reinterpret_cast<const UNICODE_STRING*>(buffer.data());
    if (!us->Buffer || us->Length == 0) return std::nullopt;
    const auto* begin = reinterpret_cast<const std::uint8_t*>(buffer.data());
    const auto* text = reinterpret_cast<const std::uint8_t*>(us->Buffer);
    // The text must lie in our buffer; anything else is not read.
    if (text < begin || text + us->Length > begin + 1024) return std::nullopt;
    return Trim(WideFromUtf16LE(std::span(text, us->Length), true));
}

std::uint32_t GuiResourceCount(HANDLE process, DWORD which) {
    // GetGuiResources itself returns 0 when it fails, so a 0 may also mean the query did not
    // answer.
    return process ? ::GetGuiResources(process, which) : 0;
}

namespace {

// A named function: the 32-bit build cannot pass a lambda where a stdcall callback is expected.
BOOL CALLBACK NoteFirstWindow(HWND wnd, LPARAM p) {
    // A window whose owner cannot be found is skipped. try_emplace keeps the first window seen for
    // an owner, and later ones leave it unchanged. Returning TRUE keeps the walk going.
    DWORD owner = 0;
    if (::GetWindowThreadProcessId(wnd, &owner))
        reinterpret_cast<std::unordered_map<DWORD, HWND>*>(p)->try_emplace(owner, wnd);
    return TRUE;
}

} // namespace

// "First" means first in the order the system lists the windows.
std::unordered_map<DWORD, HWND> FirstTopLevelWindows() {
    std::unordered_map<DWORD, HWND> first;
    ::EnumWindows(NoteFirstWindow, reinterpret_cast<LPARAM>(&first));
    return first;
}

TDpiAwareness ProcessDpiAwareness(HWND firstWindow, HANDLE process) {
    using TGetWindowContext = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
    using TEqual = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT);
    using TGetProcessAwareness = HRESULT(WINAPI*)(HANDLE, int*);
    static const auto windowContext =
        BindSystemFunction<TGetWindowContext>(L"user32.dll", "GetWindowDpiAwarenessContext");
    static const auto equal = BindSystemFunction<TEqual>(L"user32.dll", "AreDpiAwarenessContextsEqual");
    static const auto processAwareness =
        BindSystemFunction<TGetProcessAwareness>(L"shcore.dll", "GetProcessDpiAwareness");
    // The window's context is preferred. Both user32 functions must exist for it to be asked.
    if (firstWindow && windowContext && equal) {
        const DPI_AWARENESS_CONTEXT c = windowContext(firstWindow);
        const std::pair<DPI_AWARENESS_CONTEXT, TDpiAwareness> map[] = {
            {DPI_AWARENESS_CONTEXT_UNAWARE, dpiUnaware},
            {DPI_AWARENESS_CONTEXT_SYSTEM_AWARE, dpiSystem},
            {DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE, dpiPerMonitor},
            {DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, dpiPerMonitorV2},
            {DPI_AWARENESS_CONTEXT_UNAWARE_GDISCALED, dpiUnawareGDIScaled},
        };
        // Each context is compared through the system's equality call rather than by its value. A
        // null context, or one matching none of the five, falls through to the process query.
        for (const auto& [context, value] : map)
            if (c && equal(c, context)) return value;
    }
    int value = -1;
    // A reported 0, 1 or 2 is shifted by one into TDpiAwareness, so 2 becomes 3. A negative,
    // larger or failed answer gives dpiUnavailable.
    if (process && processAwareness && SUCCEEDED(processAwareness(process, &value)) && value >= 0 &&
        value <= 2)
        return static_cast<TDpiAwareness>(value + 1);
    return dpiUnavailable;
}

std::optional<std::uint64_t> ThreadStartAddress(HANDLE thread) {
    const auto query = NativeApi().NtQueryInformationThread;
    ULONG_PTR address = 0;
    ULONG returned = 0;
    // The address is read at the build's pointer width. A zero start address counts as no answer.
    if (!thread || !query ||
        !NtSuccess(query(thread, kThreadQuerySetWin32StartAddress, &address, sizeof address, &returned)) ||
        address == 0)
        return std::nullopt;
    return address;
}

std::optional<int> SystemIconIndex(const std::wstring& path) {
    if (path.empty()) return std::nullopt;
    SHFILEINFOW info{};
    TRedirectionOff off;
    // The return value is the system image list, and zero means failure. The index itself is in
    // iIcon.
    if (!::SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX)) return std::nullopt;
    return info.iIcon;
}

} // namespace vantora
