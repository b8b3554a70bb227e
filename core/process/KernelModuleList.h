#pragma once
// The kernel's list of loaded drivers and kernel images (a count, then fixed-size entries with base, size,
// the offset of the file name and an 8-bit full path of 256 bytes), read for either pointer width.
#include "core/base/ByteReader.h"
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vantora {

struct TKernelModule {
    std::uint64_t ImageBase = 0;
    std::uint32_t ImageSize = 0;
    std::wstring FullPath; // as the kernel writes it, often "\SystemRoot\system32\..."
    std::wstring Name;     // the part after the file-name offset
};

// The entries that lie wholly inside data; a count larger than the data holds is cut to what is there.
std::vector<TKernelModule> ParseKernelModuleList(std::span<const std::uint8_t> data, TPointerWidth width);

} // namespace vantora
