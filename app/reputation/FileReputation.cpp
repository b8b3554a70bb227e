/*
 * Connects the report cache, the query threads and the list cells. Query hands hashes the cache
 * cannot answer to TVTQueries. ShowReport opens the report window over the cache. The cell
 * painters read verdicts through CellOf, which copies each hash's positives and total from the
 * cache into FCells on first use. ShowReport empties FCells, so a report fetched in the window
 * shows on the next paint.
 */
#include "app/reputation/FileReputation.h"
#include "app/reputation/VTWindow.h"
#include "app/reputation/VirusTotalCell.h"

namespace vantora {

TFileReputation::TFileReputation(ISynchronizer* ASync, THttpTransportFactory ATransport)
    : FQueries(std::make_unique<TVTQueries>(ASync, &FCache, std::move(ATransport))) {}

TFileReputation::~TFileReputation() = default;

void TFileReputation::SetQueryHooks(TVTQueryHooks AHooks) {
    FQueries->SetHooks(std::move(AHooks));
}

void TFileReputation::Query(const std::vector<std::wstring>& AHashes, std::wstring_view AApiKey) {
    std::vector<std::wstring> unanswered = FCache.CollectUnanswered(AHashes);
    // CollectUnanswered runs before these checks, so it runs even when no query starts.
    if (unanswered.empty() || FQueries->Running() > 0 || AApiKey.empty()) return;
    FQueries->StartQuery(AApiKey, std::move(unanswered));
}

void TFileReputation::ShowReport(TForm* AOwner, const std::wstring& AFileName, const std::wstring& ASHA1,
                                 const std::wstring& AApiKey) {
    ShowCachedVirusTotalReport(AOwner, AFileName, ASHA1, FCache, VTServiceSource(AApiKey));
    FCells.clear();
}

// Later calls for the same hash return the copy in FCells without asking the cache again.
const TFileReputation::TCell& TFileReputation::CellOf(const std::wstring& ASHA1) {
    auto it = FCells.find(ASHA1);
    if (it == FCells.end()) {
        const TvtFileReport report = FCache.GetReport(ASHA1);
        it = FCells.emplace(ASHA1, TCell{report.positives, report.total}).first;
    }
    return it->second;
}

void TFileReputation::PaintCell(HDC ADC, const RECT& ACell, const std::wstring& ASHA1, COLORREF ATextColor) {
    if (ASHA1.empty()) return;
    const TCell& cell = CellOf(ASHA1);
    DrawVirusTotalCell(ADC, ACell, cell.Positives, cell.Total, ATextColor);
}

std::uint64_t TFileReputation::CellKey(const std::wstring& ASHA1) {
    if (ASHA1.empty()) return 0;
    const TCell& cell = CellOf(ASHA1);
    // Packs positives above total and adds one, so no hash gets the 0 of an empty hash: 3 of 70
    // gives (3 << 32 | 70) + 1 = 12884901959, and 0 of 0 gives 1.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.Positives)) << 32 |
            static_cast<std::uint32_t>(cell.Total)) +
           1;
}

} // namespace vantora
