/*
 * Turns an error code into its message text, searching the given module's message table before the
 * system's own.
 */
#include "platform/base/ErrorText.h"

namespace vantora {

std::wstring ErrorText(DWORD ACode, HMODULE AModule) {
    wchar_t buffer[1024];
    const DWORD flags = FORMAT_MESSAGE_IGNORE_INSERTS | (AModule ? FORMAT_MESSAGE_FROM_HMODULE : 0) |
                        FORMAT_MESSAGE_FROM_SYSTEM;
    DWORD n =
        ::FormatMessageW(flags, AModule, ACode, 0, buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
    // Trailing breaks and spaces are stripped: for "Access is denied.\r\n", n drops from 19 to 17.
    while (n && (buffer[n - 1] == L'\r' || buffer[n - 1] == L'\n' || buffer[n - 1] == L' '))
        --n;
    if (!n) return L"Error " + std::to_wstring(ACode) + L".";
    return std::wstring(buffer, n);
}

} // namespace vantora
