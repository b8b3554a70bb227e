#pragma once
// Hash of a file's contents through the system's crypto provider.
#include <cstdint>
#include <string>
#include <vector>

namespace vantora {

inline constexpr unsigned kHashMd5 = 0x8003;    // CALG_MD5
inline constexpr unsigned kHashSha1 = 0x8004;   // CALG_SHA1
inline constexpr unsigned kHashSha256 = 0x800C; // CALG_SHA_256

// The digest of the file at path with the given algorithm, fed to the provider in pieces of chunk bytes.
// The file is read in a stream (never mapped whole, which fails for large files in a 32-bit process) and
// opened with full sharing, so running images and open logs can be hashed. Empty when the file cannot be
// read, is empty, or the algorithm is unknown.
std::vector<std::uint8_t> HashFile(const std::wstring& path, unsigned algorithm, std::uint32_t chunk);

// While a batch lives, hashes (on any thread) share the crypto provider's contexts; without one each hash
// acquires and releases a context of its own. A run of hashes (a pass over new processes, a list of files)
// holds one, so the provider is loaded once for the run and let go after it: an idle program keeps none of
// the libraries it brings along.
class THashBatch {
public:
    THashBatch() noexcept;
    ~THashBatch();
    THashBatch(const THashBatch&) = delete;
    THashBatch& operator=(const THashBatch&) = delete;
};

// True while shared contexts are held (a batch lives and has hashed).
bool HashProviderLoaded() noexcept;

// The SHA-1 of the file as 40 upper-case hexadecimal digits, or empty.
std::wstring FileSha1Text(const std::wstring& path);

} // namespace vantora
