#pragma once
// What the clipboard holds as text, read with the system's calls (not through the wrapper the program
// writes it with).
#include <windows.h>
#include <optional>
#include <string>

namespace vantora::test {

inline std::optional<std::wstring> ClipboardText() {
    if (!OpenClipboard(nullptr)) return std::nullopt;
    std::optional<std::wstring> text;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT))
        if (auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            text = p;
            GlobalUnlock(h);
        }
    CloseClipboard();
    return text;
}

} // namespace vantora::test
