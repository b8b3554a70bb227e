#include "platform/files/FileHash.h"
#include "core/text/Hex.h"
#include "platform/files/PathRoutines.h"
#include "platform/base/UniqueHandle.h"
#include <windows.h>
#include <wincrypt.h>

namespace vantora {

namespace {

struct TCryptProvTraits {
    using handle_type = HCRYPTPROV;
    static handle_type Invalid() noexcept { return 0; }
    static bool IsValid(handle_type h) noexcept { return h != 0; }
    static void Close(handle_type h) noexcept { ::CryptReleaseContext(h, 0); }
};
struct TCryptHashTraits {
    using handle_type = HCRYPTHASH;
    static handle_type Invalid() noexcept { return 0; }
    static bool IsValid(handle_type h) noexcept { return h != 0; }
    static void Close(handle_type h) noexcept { ::CryptDestroyHash(h); }
};

bool NeedsAesProvider(unsigned algorithm) {
    return algorithm >= CALG_SHA_256 && algorithm <= CALG_SHA_512;
}

// Reads are this large however small the hash pieces are: one system call per 64 KiB, not per kilobyte.
constexpr DWORD kReadSize = 64 * 1024;

} // namespace

std::vector<std::uint8_t> HashFile(const std::wstring& path, unsigned algorithm, std::uint32_t chunk) {
    if (chunk == 0) chunk = kReadSize;
    TKernelHandle file;
    {
        TRedirectionOff off;
        file.Reset(::CreateFileW(path.c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    }
    if (!file) return {};
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart == 0) return {};
    TUniqueHandle<TCryptProvTraits> prov;
    if (!::CryptAcquireContextW(prov.Put(), nullptr, nullptr,
                                NeedsAesProvider(algorithm) ? PROV_RSA_AES : PROV_RSA_FULL,
                                CRYPT_VERIFYCONTEXT))
        return {};
    TUniqueHandle<TCryptHashTraits> hash;
    if (!::CryptCreateHash(prov.Get(), algorithm, 0, 0, hash.Put())) return {};
    std::vector<std::uint8_t> buffer(kReadSize);
    std::uint64_t total = 0;
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), buffer.data(), kReadSize, &got, nullptr)) return {};
        if (got == 0) break;
        total += got;
        for (DWORD off = 0; off < got; off += chunk) {
            const DWORD piece = std::min<DWORD>(chunk, got - off);
            if (!::CryptHashData(hash.Get(), buffer.data() + off, piece, 0)) return {};
        }
    }
    if (total == 0) return {};
    DWORD length = 0, lengthSize = sizeof length;
    if (!::CryptGetHashParam(hash.Get(), HP_HASHSIZE, reinterpret_cast<BYTE*>(&length), &lengthSize, 0) ||
        length == 0)
        return {};
    std::vector<std::uint8_t> digest(length);
    if (!::CryptGetHashParam(hash.Get(), HP_HASHVAL, digest.data(), &length, 0)) return {};
    digest.resize(length);
    return digest;
}

std::wstring FileSha1Text(const std::wstring& path) {
    return BytesToHex(HashFile(path, kHashSha1, 1024));
}

} // namespace vantora
