/*
 * Keeps all reports in one vector guarded by FLock. Each public method takes the lock once and
 * then works through the Locked helpers, which expect it to be held, so no public method calls
 * another public one. Lookups are linear scans with case-insensitive comparison. Add does not
 * check for an existing entry, so a hash can appear twice, and then the first entry wins every
 * lookup.
 */
#include "core/reputation/VirusTotalCache.h"

#include "core/text/CaseFold.h"

namespace vantora {

TvtFileReportCache::~TvtFileReportCache() {
    Clear();
}

int TvtFileReportCache::IndexOfLocked(std::wstring_view AValue) const {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (SameTextNoCase(FItems[i].sha1, AValue)) return static_cast<int>(i);
    return -1;
}

bool TvtFileReportCache::IsValidLocked(int AIndex) const {
    if (AIndex < 0 || static_cast<std::size_t>(AIndex) >= FItems.size()) return false;
    const std::int32_t code = FItems[static_cast<std::size_t>(AIndex)].response_code;
    // Codes 0 to 200 and above 204 count as answered; negative codes and 201 to 204 (204 being the
    // rate-limit status) do not, so such hashes are asked again.
    return (code >= 0 && code <= 200) || code > 204;
}

void TvtFileReportCache::Add(std::wstring_view ASHA1) {
    if (ASHA1.empty()) return;
    std::lock_guard lock(FLock);
    TvtFileReport& report = FItems.emplace_back();
    report.sha1 = ASHA1;
}

int TvtFileReportCache::IndexOfSHA1(std::wstring_view AValue) const {
    std::lock_guard lock(FLock);
    return IndexOfLocked(AValue);
}

TvtFileReport TvtFileReportCache::GetReport(std::wstring_view ASHA1) const {
    std::lock_guard lock(FLock);
    const int index = IndexOfLocked(ASHA1);
    if (index >= 0) return FItems[static_cast<std::size_t>(index)];
    TvtFileReport report;
    report.sha1 = ASHA1;
    return report;
}

std::wstring TvtFileReportCache::GetResult(std::wstring_view ASHA1) const {
    std::lock_guard lock(FLock);
    for (const TvtFileReport& report : FItems)
        if (report.response_code == vtrcFound && SameTextNoCase(report.sha1, ASHA1))
            return std::to_wstring(report.positives) + L"/" + std::to_wstring(report.total);
    return {};
}

bool TvtFileReportCache::IsValidReport(int AIndex) const {
    std::lock_guard lock(FLock);
    return IsValidLocked(AIndex);
}

void TvtFileReportCache::SetReports(const TvtFileReports& ARecords) {
    std::lock_guard lock(FLock);
    for (const TvtFileReport& record : ARecords) {
        // The resource member is tried first and sha1 second; a record with neither, such as an
        // error record for a whole request, has nowhere to go.
        const std::wstring& key = record.resource.empty() ? record.sha1 : record.resource;
        if (key.empty()) continue;
        const int index = IndexOfLocked(key);
        // The reference is used before any further insertion, so growth of the vector cannot
        // invalidate it.
        TvtFileReport& entry = index >= 0 ? FItems[static_cast<std::size_t>(index)] : FItems.emplace_back();
        entry = record;
        if (entry.sha1.empty()) entry.sha1 = entry.resource;
    }
}

void TvtFileReportCache::Delete(int AIndex) {
    std::lock_guard lock(FLock);
    if (AIndex >= 0 && static_cast<std::size_t>(AIndex) < FItems.size())
        FItems.erase(FItems.begin() + AIndex);
}

void TvtFileReportCache::Clear() {
    std::lock_guard lock(FLock);
    FItems.clear();
}

std::size_t TvtFileReportCache::Count() const {
    std::lock_guard lock(FLock);
    return FItems.size();
}

std::vector<std::wstring> TvtFileReportCache::CollectUnanswered(const std::vector<std::wstring>& AHashes) {
    std::lock_guard lock(FLock);
    std::vector<std::wstring> batch;
    for (const std::wstring& hash : AHashes) {
        if (hash.empty()) continue;
        bool queued = false;
        // Duplicates within the batch are found case-insensitively, so "ab" and "AB" are queued
        // only once.
        for (const std::wstring& b : batch)
            queued = queued || SameTextNoCase(b, hash);
        if (queued) continue;
        const int index = IndexOfLocked(hash);
        // For hashes "a", "A" and "b", where "b" holds a valid report and "a" is unknown, the
        // batch is ["a"] and one waiting entry is appended for "a".
        if (index < 0) {
            FItems.emplace_back().sha1 = hash;
            batch.push_back(hash);
        } else if (!IsValidLocked(index)) {
            batch.push_back(hash);
        }
    }
    return batch;
}

} // namespace vantora
