/*
 * Computes a file's byte entropy by mapping it read-only and feeding one view at a time into a
 * TByteHistogram.
 */
#include "platform/files/FileEntropy.h"
#include <algorithm>
#include <cstdint>
#include "core/files/ByteEntropy.h"
#include "platform/files/PathRoutines.h"
#include "platform/base/UniqueHandle.h"

namespace vantora {

namespace {

// A multiple of every system's allocation granularity (64 KiB), as view offsets must be.
constexpr std::uint64_t kViewSize = 32ull * 1024 * 1024;

} // namespace

double FileEntropy(const std::wstring& APath) {
    TKernelHandle file;
    {
        // Redirection is off only while the file is opened; the handle stays valid afterwards.
        TRedirectionOff off;
        file.Reset(::CreateFileW(APath.c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    }
    if (!file) return -1;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size)) return -1;
    // A zero-length file cannot be mapped, so 0 is returned before any mapping is made.
    if (size.QuadPart == 0) return 0;
    TKernelHandle mapping(::CreateFileMappingW(file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping) return -1;
    const auto total = static_cast<std::uint64_t>(size.QuadPart);
    TByteHistogram histogram;
    // Each view starts at a multiple of kViewSize. A 70 MiB file maps 32, 32 and 6 MiB at offsets
    // 0, 32 and 64 MiB.
    for (std::uint64_t offset = 0; offset < total; offset += kViewSize) {
        const std::uint64_t length = std::min(kViewSize, total - offset);
        TMappedView view(::MapViewOfFile(mapping.Get(), FILE_MAP_READ, static_cast<DWORD>(offset >> 32),
                                         static_cast<DWORD>(offset), static_cast<SIZE_T>(length)));
        if (!view) return -1;
        histogram.Add(static_cast<const std::uint8_t*>(view.Get()), static_cast<std::size_t>(length));
    }
    return histogram.Entropy();
}

} // namespace vantora
