#pragma once
// The process-wide cache of file reports, keyed by SHA-1 (case-insensitive). Used from the UI thread and
// filled by query threads through the hand-over to the UI thread; every operation takes the lock and
// returned reports are copies.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/reputation/VirusTotalReport.h"

namespace vantora {

class TvtFileReportCache {
public:
    TvtFileReportCache() = default;
    ~TvtFileReportCache();
    TvtFileReportCache(const TvtFileReportCache&) = delete;
    TvtFileReportCache& operator=(const TvtFileReportCache&) = delete;

    // Appends a waiting entry (response_code -100); nothing for an empty hash. Does not look for an existing
    // entry: callers use IndexOfSHA1 first.
    void Add(std::wstring_view ASHA1);
    // Index of the first entry with this sha1, or -1.
    int IndexOfSHA1(std::wstring_view AValue) const;
    // A copy of the first entry with this sha1; a waiting report carrying ASHA1 when there is none.
    TvtFileReport GetReport(std::wstring_view ASHA1) const;
    // "positives/total" of the first entry with this sha1 whose response_code is 1; empty otherwise.
    std::wstring GetResult(std::wstring_view ASHA1) const;
    // True for an index in range whose response_code is 0..200 or above 204: such a hash is not asked again.
    bool IsValidReport(int AIndex) const;
    // Stores answers: keyed by resource, else sha1 (records with neither are skipped); replaces the first
    // entry with that key or appends one; an answer without sha1 gets the key as its sha1.
    void SetReports(const TvtFileReports& ARecords);
    // Removes one entry, keeping the order of the rest; nothing for an index out of range.
    void Delete(int AIndex);
    void Clear();
    std::size_t Count() const;

    // The main window's refresh: of AHashes, the ones without a valid report, each once and in order; a
    // waiting entry is added for each hash the cache does not hold yet. Empty hashes are ignored.
    std::vector<std::wstring> CollectUnanswered(const std::vector<std::wstring>& AHashes);

private:
    int IndexOfLocked(std::wstring_view AValue) const;
    bool IsValidLocked(int AIndex) const;

    mutable std::mutex FLock;
    std::vector<TvtFileReport> FItems;
};

} // namespace vantora
