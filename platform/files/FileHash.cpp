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

// The verify-only contexts hashes share while a batch lives, one per provider type. Acquiring a context
// loads the provider (under Wine the certificate and TLS libraries with it, some 3 MB) and releasing the last
// one unloads them: a batch pays that once for its run of hashes, and an idle program holds none of it.
struct TProviderPool {
    std::mutex Lock;
    int Batches = 0; // batches alive
    int Users = 0;   // hashes using a shared context
    HCRYPTPROV Shared[2] = {};

    // Releases the shared contexts once no batch and no hash needs them. Called under Lock.
    void ReleaseUnused() noexcept {
        if (Batches > 0 || Users > 0) return;
        for (HCRYPTPROV& p : Shared)
            if (p) {
                ::CryptReleaseContext(p, 0);
                p = 0;
            }
    }
};

TProviderPool& ProviderPool() {
    static TProviderPool pool;
    return pool;
}

HCRYPTPROV AcquireProvider(bool AAes) {
    HCRYPTPROV p = 0;
    return ::CryptAcquireContextW(&p, nullptr, nullptr, AAes ? PROV_RSA_AES : PROV_RSA_FULL,
                                  CRYPT_VERIFYCONTEXT)
               ? p
               : 0;
}

// The context one hash runs with: the batch's shared one while a batch lives, else one of its own, released
// when the hash is done. Contexts may be shared by threads that hash with hash objects of their own.
class TProviderLease {
public:
    explicit TProviderLease(bool AAes) {
        TProviderPool& pool = ProviderPool();
        {
            std::lock_guard guard(pool.Lock);
            if (pool.Batches > 0) {
                HCRYPTPROV& shared = pool.Shared[AAes ? 1 : 0];
                if (!shared) shared = AcquireProvider(AAes);
                if (shared) {
                    ++pool.Users;
                    FProvider = shared;
                    FShared = true;
                }
                return;
            }
        }
        FProvider = AcquireProvider(AAes);
    }
    ~TProviderLease() {
        if (!FShared) {
            if (FProvider) ::CryptReleaseContext(FProvider, 0);
            return;
        }
        TProviderPool& pool = ProviderPool();
        std::lock_guard guard(pool.Lock);
        --pool.Users;
        pool.ReleaseUnused();
    }
    TProviderLease(const TProviderLease&) = delete;
    TProviderLease& operator=(const TProviderLease&) = delete;
    HCRYPTPROV Get() const noexcept { return FProvider; }

private:
    HCRYPTPROV FProvider = 0;
    bool FShared = false;
};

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
    const TProviderLease provider(NeedsAesProvider(algorithm));
    if (!provider.Get()) return {};
    TUniqueHandle<TCryptHashTraits> hash;
    if (!::CryptCreateHash(provider.Get(), algorithm, 0, 0, hash.Put())) return {};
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

THashBatch::THashBatch() noexcept {
    TProviderPool& pool = ProviderPool();
    std::lock_guard guard(pool.Lock);
    ++pool.Batches;
}

THashBatch::~THashBatch() {
    TProviderPool& pool = ProviderPool();
    std::lock_guard guard(pool.Lock);
    --pool.Batches;
    pool.ReleaseUnused();
}

bool HashProviderLoaded() noexcept {
    TProviderPool& pool = ProviderPool();
    std::lock_guard guard(pool.Lock);
    return pool.Shared[0] || pool.Shared[1];
}

std::wstring FileSha1Text(const std::wstring& path) {
    return BytesToHex(HashFile(path, kHashSha1, 1024));
}

} // namespace vantora
