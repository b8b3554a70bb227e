/*
 * Tests the file helpers against known answers. Digests of known texts are taken at several read
 * piece sizes, also for files held open for writing and for missing ones. A hash batch must keep
 * the crypto provider loaded only while it lives, across threads and nesting. Entropy is checked
 * over mapped views, and the child process's version resource is read. The file also covers path
 * search, variable expansion and device path conversion, the OS version, and naming an address by
 * symbol or offset. TTempFile writes each content and deletes the file when the test ends;
 * TChildProcess gives a running image with a build-time digest and a known resource.
 */
#include "core/text/Hex.h"
#include "platform/files/FileEntropy.h"
#include "platform/files/FileHash.h"
#include "platform/base/OSVersionInfo.h"
#include "platform/files/PathRoutines.h"
#include "platform/process/SymbolResolver.h"
#include "platform/files/VersionResourceFile.h"
#include "tests/platform/ChildProcess.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <thread>
#include <vector>

using namespace vantora;
using vantora::test::TChildProcess;

namespace {

// A file in the temporary folder, removed at the end of the test.
class TTempFile {
public:
    // GetTempFileNameW with 0 creates a unique file; CREATE_ALWAYS truncates it before content is
    // written, and the handle closes when f leaves scope, before the test reads the file.
    explicit TTempFile(const std::string& content) {
        wchar_t dir[MAX_PATH], name[MAX_PATH];
        ::GetTempPathW(MAX_PATH, dir);
        ::GetTempFileNameW(dir, L"vnt", 0, name);
        FPath = name;
        TKernelHandle f(::CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        ::WriteFile(f.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    }
    ~TTempFile() { ::DeleteFileW(FPath.c_str()); }
    const std::wstring& Path() const { return FPath; }

private:
    std::wstring FPath;
};

// Paths are compared case-insensitively by upper-casing both sides.
std::wstring Upper(std::wstring s) {
    for (auto& c : s)
        c = static_cast<wchar_t>(std::towupper(c));
    return s;
}

} // namespace

TEST(FileHash, MatchesKnownDigestsForEveryPieceSize) {
    // One million "a": the standard long test vector.
    TTempFile million(std::string(1000000, 'a'));
    // A single byte, a power of two, a size that does not divide the file, and 0: each must give
    // the same digest.
    for (std::uint32_t chunk : {1u, 1024u, 65537u, 0u})
        EXPECT_EQ(BytesToHex(HashFile(million.Path(), kHashSha1, chunk)),
                  L"34AA973CD4C4DAA4F61EEB2BDBAD27316534016F")
            << chunk;
    EXPECT_EQ(BytesToHex(HashFile(million.Path(), kHashSha256, 1024)),
              L"CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0");
    // The image of a running process, compared with the digest CMake took at build time.
    TChildProcess child;
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(FileSha1Text(TChildProcess::ImagePath()), TChildProcess::Sha1());
}

TEST(FileHash, UnreadableOrEmptyFilesGiveNoDigest) {
    TTempFile empty("");
    // An empty file gives an empty result, not the digest of empty input.
    EXPECT_TRUE(HashFile(empty.Path(), kHashSha1, 1024).empty());
    EXPECT_TRUE(HashFile(L"C:\\no\\such\\file.exe", kHashSha1, 1024).empty());
    EXPECT_EQ(FileSha1Text(L""), L"");
    // A file someone holds open for writing can still be hashed.
    TTempFile busy("abc");
    TKernelHandle writer(::CreateFileW(busy.Path().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer.Valid());
    EXPECT_EQ(BytesToHex(HashFile(busy.Path(), kHashSha1, 1024)),
              L"A9993E364706816ABA3E25717850C26C9CD0D89D");
}

TEST(FileHash, Md5OfAKnownText) {
    TTempFile abc("abc");
    EXPECT_EQ(BytesToHex(HashFile(abc.Path(), kHashMd5, 1024)), L"900150983CD24FB0D6963F7D28E17F72");
}

TEST(FileHash, ABatchLoadsTheProviderOnceForItsHashesAndLetsItGoAfterward) {
    TTempFile abc("abc");
    // Looks for the provider's DLL in the module list, independently of HashProviderLoaded.
    const auto providerLoaded = [] { return ::GetModuleHandleW(L"rsaenh.dll") != nullptr; };
    // A hash of its own: the provider is gone when it is done.
    EXPECT_EQ(BytesToHex(HashFile(abc.Path(), kHashSha1, 1024)), L"A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_FALSE(providerLoaded());
    {
        const THashBatch batch;
        EXPECT_FALSE(HashProviderLoaded()); // nothing is loaded before the batch hashes
        // Four threads hash 40 times in all under the one batch.
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&] {
                for (int n = 0; n < 10; ++n)
                    EXPECT_EQ(FileSha1Text(abc.Path()), L"A9993E364706816ABA3E25717850C26C9CD0D89D");
            });
        for (auto& t : threads)
            t.join();
        EXPECT_TRUE(HashProviderLoaded());
        EXPECT_TRUE(providerLoaded());
        {
            const THashBatch nested; // a second batch ending leaves the first one's provider alone
        }
        EXPECT_TRUE(HashProviderLoaded());
        EXPECT_EQ(BytesToHex(HashFile(abc.Path(), kHashMd5, 1024)), L"900150983CD24FB0D6963F7D28E17F72");
    }
    // Once the outer batch ends, both checks agree the provider is gone.
    EXPECT_FALSE(HashProviderLoaded());
    EXPECT_FALSE(providerLoaded());
}

TEST(FileEntropy, MappedContentEmptyAndMissingFiles) {
    // Each of the 256 byte values appears 16 times (the char cast wraps i modulo 256), and equal
    // frequencies give the maximum of 8 bits per byte.
    std::string uniform(256 * 16, '\0');
    for (std::size_t i = 0; i < uniform.size(); ++i)
        uniform[i] = static_cast<char>(i);
    EXPECT_DOUBLE_EQ(FileEntropy(TTempFile(uniform).Path()), 8.0);
    EXPECT_DOUBLE_EQ(FileEntropy(TTempFile(std::string(100, 'x')).Path()), 0.0);
    EXPECT_DOUBLE_EQ(FileEntropy(TTempFile("").Path()), 0.0);
    EXPECT_DOUBLE_EQ(FileEntropy(L"C:\\no\\such\\file.exe"), -1.0);
    // Past the first 32 MiB view: zeros, then 1 MiB of another value, which only a second view sees.
    std::string big(33u << 20, '\0');
    std::fill(big.end() - (1 << 20), big.end(), '\x01');
    // 33 MiB of which 1 MiB is 0x01: p = 1/33, q = 32/33, so the entropy is -(p log2 p + q log2
    // q), about 0.196 bits per byte.
    const double p = 1.0 / 33, q = 32.0 / 33;
    EXPECT_NEAR(FileEntropy(TTempFile(big).Path()), -(p * std::log2(p) + q * std::log2(q)), 1e-12);
}

TEST(VersionResourceFile, ReadsTheChildResourceAndNothingFromOtherFiles) {
    auto r = ReadVersionResource(TChildProcess::ImagePath());
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->Fixed);
    // The high word of MS is the major and the low word the minor, with LS holding build and
    // revision, so the child's file version reads 1.2.3.4.
    EXPECT_EQ(r->Fixed->FileVersionMS, 0x0001'0002u);
    EXPECT_EQ(r->Fixed->FileVersionLS, 0x0003'0004u);
    EXPECT_EQ(r->Fixed->ProductVersionMS, 0x0005'0006u);
    EXPECT_EQ(r->PreferredTableKey(), L"040904B0");
    const auto* company = r->FindString(r->PreferredTableKey(), L"CompanyName");
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(*company, L"Vantora Test Makers");
    TTempFile text("not an executable");
    EXPECT_FALSE(ReadVersionResource(text.Path()));
    EXPECT_FALSE(ReadVersionResource(L"C:\\no\\such\\file.exe"));
}

TEST(PathRoutines, FindsExpandsAndConvertsSystemPaths) {
    const std::wstring kernel = FindFileOnPath(L"kernel32.dll", SystemSearchPath());
    ASSERT_FALSE(kernel.empty());
    EXPECT_TRUE(FileExists(kernel));
    EXPECT_EQ(FindFileOnPath(L"no-such-file-vantora.exe", SystemSearchPath()), L"");
    EXPECT_FALSE(FileExists(L"C:\\windows")); // a folder is not a file

    EXPECT_EQ(Upper(ExpandPathVariables(L"%SystemRoot%\\system32\\kernel32.dll", false)), Upper(kernel));
    // With true, the NT-style \SystemRoot prefix expands to the same file as %SystemRoot%.
    EXPECT_EQ(Upper(ExpandPathVariables(L"\\SystemRoot\\system32\\kernel32.dll", true)), Upper(kernel));

    const TVolumeTable& table = SystemVolumeTable();
    const TVolumeEntry* c = nullptr;
    for (const TVolumeEntry& e : table.Entries)
        if (e.DiskSign == L"C:") c = &e;
    ASSERT_NE(c, nullptr);
    ASSERT_FALSE(c->DeviceName.empty());
    const std::wstring rest = kernel.substr(2);
    EXPECT_EQ(Upper(DevicePathToDosPath(c->DeviceName + rest)), Upper(kernel));
    EXPECT_EQ(Upper(DevicePathToDosPath(L"\\??\\" + kernel)), Upper(kernel));
}

TEST(SystemInfo, GenerationAndWidth) {
    EXPECT_EQ(GetOSVersion(), osWin10); // the test prefix is set to Windows 10
    EXPECT_TRUE(Is64BitWindows());
}

TEST(SymbolResolver, NamesAnAddressByModuleAndSymbolOrOffset) {
    wchar_t exe[MAX_PATH];
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const auto base = reinterpret_cast<std::uintptr_t>(::GetModuleHandleW(nullptr));
    // Offset 0x1A30 from this exe's base, with no process handle given.
    const std::wstring text = ResolveSymbol(nullptr, base + 0x1A30, base, exe);
    // Where symbols are available the function's name follows "!", elsewhere (Wine) the offset.
    EXPECT_TRUE(text == L"tests_platform.exe + 0x1A30" || text.rfind(L"tests_platform.exe!", 0) == 0)
        << text.size();
    // An empty module path gives empty text.
    EXPECT_EQ(ResolveSymbol(nullptr, base, base, L""), L"");
    // After the resolver forgets this process, resolution must still work from a fresh start.
    SymbolResolver().Forget(::GetCurrentProcess());
    EXPECT_FALSE(ResolveSymbol(nullptr, base + 0x10, base, exe).empty());
}
