#pragma once
// Parsing a file's version resource (the block GetFileVersionInfoW copies out) without the system's query
// routine: the tree of nodes is walked with bounds checks, so a damaged resource yields what could be read
// and never a read outside the block.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantora {

// The fixed part of the resource: versions as two 32-bit halves each, high half first.
struct TFixedFileVersion {
    std::uint32_t FileVersionMS = 0, FileVersionLS = 0;
    std::uint32_t ProductVersionMS = 0, ProductVersionLS = 0;
    std::uint32_t FileFlagsMask = 0, FileFlags = 0;
    std::uint32_t FileOS = 0, FileType = 0; // VOS_* and VFT_* values
};

struct TVersionStringTable {
    std::wstring Key; // language and code page as eight hexadecimal digits, such as "040904B0"
    std::vector<std::pair<std::wstring, std::wstring>> Strings;
};

struct TVersionResource {
    std::optional<TFixedFileVersion> Fixed;
    std::vector<std::uint32_t> Translations; // language in the low 16 bits, code page in the high 16 bits
    std::vector<TVersionStringTable> Tables;

    // The table named by the first translation as eight hexadecimal digits, else "040904E4"; as the system's
    // own look-up, the key is compared case-insensitively.
    std::wstring PreferredTableKey() const;
    // The value of name in the table with that key (name compared case-insensitively), or nullptr.
    const std::wstring* FindString(std::wstring_view tableKey, std::wstring_view name) const;
};

struct TVersionInfo;

// Fills info's versions, flags and strings from the resource (the string table PreferredTableKey names;
// a missing string leaves its field as it was) and composes its version texts. FileName is the caller's.
void FillVersionInfo(const TVersionResource& resource, TVersionInfo& info);

// The resource in data, or nothing when its root node is not a version resource. Nodes that run past their
// parent or the data are ignored with everything after them in that parent.
std::optional<TVersionResource> ParseVersionResource(std::span<const std::uint8_t> data);

} // namespace vantora
