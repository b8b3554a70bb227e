#include "core/process/LaunchCommand.h"
#include "core/text/CaseFold.h"
#include "core/text/Trim.h"

namespace vantora {

std::wstring FolderOf(std::wstring_view APath) {
    const std::size_t slash = APath.find_last_of(L"\\/");
    if (slash == std::wstring_view::npos) return {};
    // Keep the separator of a drive root, so "C:" (the current directory of drive C) is never the result.
    if (slash == 2 && APath[1] == L':') return std::wstring(APath.substr(0, 3));
    return std::wstring(APath.substr(0, slash));
}

TLaunchCommand MakeLaunchCommand(std::wstring_view AFile, std::wstring_view AParams,
                                 std::wstring_view ADirectory) {
    std::wstring_view file = TrimView(AFile);
    if (file.size() >= 2 && file.front() == L'"' && file.back() == L'"')
        file = TrimView(file.substr(1, file.size() - 2));
    TLaunchCommand c;
    c.Application = file;
    c.CommandLine = Trim(L"\"" + c.Application + L"\" " + std::wstring(TrimView(AParams)));
    c.Directory = ADirectory.empty() ? FolderOf(file) : std::wstring(ADirectory);
    if (SameTextNoCase(c.Directory, file)) c.Directory.clear();
    return c;
}

} // namespace vantora
