#include "platform/files/FileHash.h"
#include "core/text/Hex.h"
#include "platform/files/PathRoutines.h"
#include "platform/base/UniqueHandle.h"
#include <windows.h>
#include <wincrypt.h>
#include <mutex>

namespace vantora {

namespace {

struct TCryptHashTraits {
    using handle_type = HCRYPTHASH;
    static handle_type Invalid() noexcept { return 0; }
    static bool IsValid(handle_type h) noexcept { return h != 0; }
    static void Close(handle_type h) noexcept { ::CryptDestroyHash(h); }
};

bool NeedsAesProvider(unsigned algorithm) {
    return algorithm >= CALG_SHA_256 && algorithm <= CALG_SHA_512;
}

// One verify-only context per provider type, kept for the program's life: acquiring a context loads the
// provider (under Wine the crypto libraries with it) and releasing the last one unloads them again, which
// cost a load and an unload per hashed file. Contexts may be shared by threads that hash with hash objects
// of their own. 0 when the provider cannot be had (asked again next time).
HCRYPTPROV SharedProvider(bool AAes) {
    static std::mutex lock;
    static HCRYPTPROV providers[2] = {};
    std::lock_guard guard(lock);
    HCRYPTPROV& p = providers[AAes ? 1 : 0];
    if (!p && !::CryptAcquireContextW(&p, nullptr, nullptr, AAes ? PROV_RSA_AES : PROV_RSA_FULL,
                                      CRYPT_VERIFYCONTEXT))
        p = 0;
    return p;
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
    const HCRYPTPROV prov = SharedProvider(NeedsAesProvider(algorithm));
    if (!prov) return {};
    TUniqueHandle<TCryptHashTraits> hash;
    if (!::CryptCreateHash(prov, algorithm, 0, 0, hash.Put())) return {};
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
