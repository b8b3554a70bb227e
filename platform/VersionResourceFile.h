#pragma once
// Reading the version resource of a file on disk.
#include "core/VersionResource.h"
#include <optional>
#include <string>

namespace vantora {

// The parsed resource of the file at path, or nothing when it has none or cannot be read.
std::optional<TVersionResource> ReadVersionResource(const std::wstring& path);

} // namespace vantora
