#pragma once
// The installed memory as the user knows it: the visible physical memory rounded up to whole GiB.
#include <cstdint>

namespace vantora {

inline constexpr std::int64_t kGiB = 1073741824;

// The smallest whole number of GiB, at least one, that is not below ATotalPhysical.
constexpr std::int64_t InstalledMemoryFor(std::int64_t ATotalPhysical) {
    if (ATotalPhysical <= kGiB) return kGiB;
    return (ATotalPhysical + kGiB - 1) / kGiB * kGiB;
}

} // namespace vantora
