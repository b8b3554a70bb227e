#include "engine/ImageFactsCache.h"
#include "platform/files/FileHash.h"
#include "platform/files/PathRoutines.h"
#include "platform/process/ProcessQueries.h"
#include "platform/files/VersionResourceFile.h"
#include <windows.h>

namespace vantora {

void TImageFactsCache::Complete(const std::wstring& path, TImageFacts& facts, TWanted wanted) {
    if (wanted.VersionInfo && !facts.VersionInfo) {
        TVersionInfo info;
        facts.HasVersionInfo = FSource.ReadVersionInfo(path, info);
        facts.VersionInfo = std::move(info);
    }
    if (wanted.SHA1 && !facts.SHA1) facts.SHA1 = FSource.Sha1(path);
    if (wanted.IconIndex && !facts.IconIndex) facts.IconIndex = FSource.IconIndex(path);
}

TImageFacts TImageFactsCache::Get(const std::wstring& path, TWanted wanted) {
    const auto stamp = FSource.Stamp(path);
    if (!stamp) {
        TImageFacts facts;
        Complete(path, facts, wanted);
        return facts;
    }
    {
        std::lock_guard guard(FLock);
        auto it = FEntries.find(path);
        if (it != FEntries.end() && it->second.Stamp == *stamp) {
            const TImageFacts& f = it->second.Facts;
            if ((!wanted.VersionInfo || f.VersionInfo) && (!wanted.SHA1 || f.SHA1) &&
                (!wanted.IconIndex || f.IconIndex)) {
                it->second.LastUsed = FSource.NowMs();
                return f;
            }
        }
    }
    // Read outside the lock: hashing a large file must not hold up other callers. Two callers may read the
    // same file at once; both store the same facts.
    TImageFacts facts;
    {
        std::lock_guard guard(FLock);
        auto it = FEntries.find(path);
        if (it != FEntries.end() && it->second.Stamp == *stamp)
            facts = it->second.Facts; // keep the parts already known
    }
    Complete(path, facts, wanted);
    std::lock_guard guard(FLock);
    // The clock is read under the lock: a time taken before it could be older than an entry another caller
    // stored meanwhile, and the unsigned age would wrap and throw that fresh entry away.
    const std::uint64_t now = FSource.NowMs();
    for (auto it = FEntries.begin(); it != FEntries.end();)
        it = IdleFor(it->second, now) > kIdleLimitMs ? FEntries.erase(it) : std::next(it);
    FEntries.insert_or_assign(path, TEntry{*stamp, facts, now});
    return facts;
}

std::uint64_t TImageFactsCache::IdleFor(const TEntry& entry, std::uint64_t now) {
    // A clock that stands behind an entry's use (another source's clock, a clock set back) means no idle
    // time, never a wrapped one.
    return now > entry.LastUsed ? now - entry.LastUsed : 0;
}

std::size_t TImageFactsCache::Size() const {
    std::lock_guard guard(FLock);
    return FEntries.size();
}

void TImageFactsCache::Clear() {
    std::lock_guard guard(FLock);
    FEntries.clear();
}

TImageFactsCache& ImageFactsCache() {
    static TImageFactsCache cache(TImageFactsCache::TSource{
        [](const std::wstring& path) -> std::optional<TFileStamp> {
            WIN32_FILE_ATTRIBUTE_DATA data;
            TRedirectionOff off;
            if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
                (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                return std::nullopt;
            return TFileStamp{(std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                              (std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                  data.ftLastWriteTime.dwLowDateTime};
        },
        [](const std::wstring& path, TVersionInfo& info) { return ReadVersionInfo(path, info); },
        [](const std::wstring& path) { return FileSha1Text(path); },
        [](const std::wstring& path) { return SystemIconIndex(path); },
        [] { return static_cast<std::uint64_t>(::GetTickCount64()); },
    });
    return cache;
}

} // namespace vantora
