#pragma once
// The file reputation of the main window's lists: the process-wide cache of file reports, the background
// queries that fill it, the report window, and the verdicts the lists' reputation cells paint. Every page
// whose rows name image files (processes, the busiest processes, services, autoruns) shares this one.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include <windows.h>
#include "core/reputation/VTQueryThread.h"
#include "core/reputation/VirusTotalCache.h"

namespace vantora {

class ISynchronizer;
class TForm;

class TFileReputation {
public:
    TFileReputation(ISynchronizer* ASync, THttpTransportFactory ATransport);
    ~TFileReputation();
    TFileReputation(const TFileReputation&) = delete;
    TFileReputation& operator=(const TFileReputation&) = delete;

    TvtFileReportCache& Cache() noexcept { return FCache; }
    // Hooks of the query threads started afterwards (their names in debug mode).
    void SetQueryHooks(TVTQueryHooks AHooks);

    // Starts one query for those of AHashes the cache has no answer for, unless the key is empty or a
    // query still runs. The hashes are added to the cache as waiting ones either way.
    void Query(const std::vector<std::wstring>& AHashes, std::wstring_view AApiKey);

    // The report window of a file, fetching the report with the key when the cache has none; the cells
    // read the verdicts again afterwards.
    void ShowReport(TForm* AOwner, const std::wstring& AFileName, const std::wstring& ASHA1,
                    const std::wstring& AApiKey);

    // Paints the reputation cell of the file with this SHA-1 (nothing without a hash or a scan). A verdict
    // is read from the cache once and kept until ForgetCells.
    void PaintCell(HDC ADC, const RECT& ACell, const std::wstring& ASHA1, COLORREF ATextColor);
    // A number that changes whenever the cell of this hash would be painted differently.
    std::uint64_t CellKey(const std::wstring& ASHA1);
    // Called before each rebuild of a list: answers that arrived meanwhile show from then on.
    void ForgetCells() { FCells.clear(); }

private:
    struct TCell {
        int Positives = 0, Total = 0;
    };
    const TCell& CellOf(const std::wstring& ASHA1);
    TvtFileReportCache FCache;
    std::unique_ptr<TVTQueries> FQueries;
    std::unordered_map<std::wstring, TCell> FCells;
};

} // namespace vantora
