#include "core/process/KernelModuleList.h"

namespace vantora {

std::vector<TKernelModule> ParseKernelModuleList(std::span<const std::uint8_t> data, TPointerWidth width) {
    std::vector<TKernelModule> modules;
    const TByteReader r(data);
    const auto count = r.U32(0);
    if (!count) return modules;
    // Section handle, mapped base, image base (pointers), size, flags, three 16-bit indexes, the file-name
    // offset, then the path. The entries start at the pointer alignment after the 32-bit count.
    const std::uint64_t first = width, imageBase = 2 * width, size = 3 * width, nameOffset = 3 * width + 14,
                        path = 3 * width + 16, entrySize = path + 256;
    for (std::uint64_t i = 0; i < *count; ++i) {
        const std::uint64_t at = first + i * entrySize;
        if (!r.Has(at, entrySize)) break;
        TKernelModule m;
        m.ImageBase = *r.Ptr(at + imageBase, width);
        m.ImageSize = r.At<std::uint32_t>(at + size);
        const std::uint16_t offset = r.At<std::uint16_t>(at + nameOffset);
        for (std::uint64_t k = 0; k < 256; ++k) {
            const std::uint8_t c = r.At<std::uint8_t>(at + path + k);
            if (c == 0) break;
            m.FullPath.push_back(static_cast<wchar_t>(c)); // the kernel writes these paths in ASCII
        }
        m.Name = offset < m.FullPath.size() ? m.FullPath.substr(offset) : m.FullPath;
        modules.push_back(std::move(m));
    }
    return modules;
}

} // namespace vantora
