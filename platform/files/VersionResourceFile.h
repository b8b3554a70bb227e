#pragma once
// Reading the version resource of a file on disk.
#include "core/files/VersionInfo.h"
#include "core/files/VersionResource.h"
#include <optional>
#include <string>

namespace vantora {

// The parsed resource of the file at path, or nothing when it has none or cannot be read.
std::optional<TVersionResource> ReadVersionResource(const std::wstring& path);

// info := the version record of the file (FileName := path). False, with only FileName set, when the file
// has no version resource.
bool ReadVersionInfo(const std::wstring& path, TVersionInfo& info);

} // namespace vantora
