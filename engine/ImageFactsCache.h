#pragma once
// Facts of an image file that cost a file read each (version resource, SHA-1, icon index), kept per file so
// that a second process of the same image does not read the file again. An entry is keyed by path, size
// and last-write time, so a replaced file is read anew; entries unused for a while are thrown away.
#include "core/text/CaseFold.h"
#include "core/files/VersionInfo.h"
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vantora {

struct TImageFacts {
    std::optional<TVersionInfo> VersionInfo; // with the result of the read: false leaves FileName only
    bool HasVersionInfo = false;
    std::optional<std::wstring> SHA1;
    std::optional<int> IconIndex;
};

// The identity of a file's contents as far as the cache is concerned.
struct TFileStamp {
    std::uint64_t Size = 0;
    std::uint64_t LastWrite = 0;
    bool operator==(const TFileStamp&) const = default;
};

class TImageFactsCache {
public:
    // Entries not used for this many milliseconds are dropped at the next insertion.
    static constexpr std::uint64_t kIdleLimitMs = 10 * 60 * 1000;

    // What a compute step needs: stamp the file; read the parts the caller asks for.
    struct TSource {
        std::function<std::optional<TFileStamp>(const std::wstring&)> Stamp;
        std::function<bool(const std::wstring&, TVersionInfo&)> ReadVersionInfo;
        std::function<std::wstring(const std::wstring&)> Sha1;
        std::function<std::optional<int>(const std::wstring&)> IconIndex;
        std::function<std::uint64_t()> NowMs; // milliseconds; read under the cache's lock
    };
    explicit TImageFactsCache(TSource source) : FSource(std::move(source)) {}

    struct TWanted {
        bool VersionInfo = false, SHA1 = false, IconIndex = false;
    };
    // The facts of the file at path, from the cache when its stamp still matches, else read (and stored).
    // A file that cannot be stamped is read every time and not stored.
    TImageFacts Get(const std::wstring& path, TWanted wanted);

    std::size_t Size() const;
    void Clear();

private:
    struct TEntry {
        TFileStamp Stamp;
        TImageFacts Facts;
        std::uint64_t LastUsed = 0;
    };
    void Complete(const std::wstring& path, TImageFacts& facts, TWanted wanted);
    static std::uint64_t IdleFor(const TEntry& entry, std::uint64_t now);

    TSource FSource;
    mutable std::mutex FLock;
    std::map<std::wstring, TEntry, TLessNoCase> FEntries;
};

// The process-wide cache over the real file system.
TImageFactsCache& ImageFactsCache();

} // namespace vantora
