/*
 * Supports the opened-files list. Rows are indices into a list of handle records, filtered by
 * name. The file also gives the text of each column, removes a record while keeping row indices
 * valid, and matches a stored record against a fresh one.
 */
#include "core/handles/OpenedFiles.h"
#include "core/text/CaseFold.h"
#include "core/text/FilterText.h"
#include <algorithm>
#include <cwchar>

namespace vantora {

// Returns, in list order, the indices of the records whose name passes the filter.
std::vector<std::uint32_t> FilterOpenedFiles(const std::vector<THandleRecord>& AList,
                                             std::wstring_view AFilter) {
    std::vector<std::uint32_t> rows;
    rows.reserve(AList.size());
    for (std::size_t i = 0; i < AList.size(); ++i)
        if (MatchesFilter(AFilter, AList[i].Name)) rows.push_back(static_cast<std::uint32_t>(i));
    return rows;
}

namespace {
// Keeps what follows the last backslash or slash; a name without either is returned whole.
std::wstring FilePart(const std::wstring& APath) {
    const std::size_t slash = APath.find_last_of(L"\\/");
    return slash == std::wstring::npos ? APath : APath.substr(slash + 1);
}

std::wstring HexValue(std::uint64_t AValue) {
    wchar_t buf[24];
    // Lower-case hexadecimal with a 0x prefix, so 420 reads "0x1a4".
    std::swprintf(buf, 24, L"0x%llx", static_cast<unsigned long long>(AValue));
    return buf;
}
} // namespace

std::wstring OpenedFileCellText(const THandleRecord& ARecord, int AColumn) {
    switch (AColumn) {
    case ofcPID:
        return std::to_wstring(ARecord.PID);
    case ofcProcessName:
        return FilePart(ARecord._ProcessName);
    case ofcHandle:
        return HexValue(ARecord.Handle);
    case ofcFilename:
        return ARecord.Name;
    default:
        return {};
    }
}

void RemoveOpenedFile(std::vector<THandleRecord>& AList, std::vector<std::uint32_t>& ARows,
                      std::uint32_t AIndex) {
    if (AIndex >= AList.size()) return;
    // Erasing shifts later records down by one, so the row for AIndex is dropped and every row
    // above it is decremented: rows 2, 5 and 7 with index 5 removed become 2 and 6.
    AList.erase(AList.begin() + AIndex);
    ARows.erase(std::remove(ARows.begin(), ARows.end(), AIndex), ARows.end());
    for (auto& row : ARows)
        if (row > AIndex) --row;
}

bool SameHandleObject(const THandleRecord& ARow, const THandleRecord& AFresh) {
    // A fresh record without a name never matches, so unnamed handles are never taken for the same
    // object.
    return ARow.PID == AFresh.PID && ARow.Handle == AFresh.Handle && ARow.Typ == AFresh.Typ &&
           !AFresh.Name.empty() && ARow.Name == AFresh.Name;
}

} // namespace vantora
