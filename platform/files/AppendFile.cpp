/*
 * Appends bytes to a file in a single open, write and close, creating the file when it is absent.
 */
#include "platform/files/AppendFile.h"
#include <algorithm>
#include <windows.h>
#include "platform/base/UniqueHandle.h"

namespace vantora {

bool AppendToFile(const std::wstring& APath, std::string_view ABytes) {
    TKernelHandle file(::CreateFileW(APath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    while (!ABytes.empty()) {
        // Each write is at most 1 MiB, so its size fits a DWORD. A write of zero bytes returns
        // false instead of looping.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(ABytes.size(), 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file.Get(), ABytes.data(), chunk, &written, nullptr) || written == 0) return false;
        ABytes.remove_prefix(written);
    }
    return true;
}

} // namespace vantora
