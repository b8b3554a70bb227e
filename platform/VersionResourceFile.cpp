/*
 * Reads a file's version resource from disk with file-system redirection turned off and hands the
 * raw block to the parser.
 */
#include "platform/VersionResourceFile.h"
#include "platform/PathRoutines.h"
#include <windows.h>
#include <vector>

namespace vantora {

std::optional<TVersionResource> ReadVersionResource(const std::wstring& path) {
    TRedirectionOff off;
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
    // A size of zero means the file has no resource or cannot be read.
    if (size == 0) return std::nullopt;
    std::vector<std::uint8_t> data(size);
    if (!::GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return std::nullopt;
    return ParseVersionResource(data);
}

} // namespace vantora
