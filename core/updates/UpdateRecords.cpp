/*
 * Turns update-agent records into the texts and image indices the Windows Updates window shows,
 * and orders the installation history for display.
 */
#include "core/updates/UpdateRecords.h"
#include <algorithm>
#include "core/text/CaseFold.h"

namespace vantora {

std::wstring JoinKBIds(const std::vector<std::wstring>& AIds) {
    std::wstring text;
    for (const std::wstring& id : AIds) {
        if (!text.empty()) text += L", ";
        text += id;
    }
    return text;
}

int SeverityImageIndex(std::wstring_view ASeverity) {
    const std::wstring_view names[] = {L"Critical", L"Important", L"Moderate"};
    for (int i = 0; i < 3; ++i)
        if (SameTextNoCase(ASeverity, names[i])) return i;
    return 3;
}

int ResultImageIndex(std::int32_t AResultCode) {
    // Codes 0 to 5 map by position, so code 2 gives image 4; any other code gives -1.
    constexpr int kImages[] = {7, 6, 4, 9, 5, 8};
    return AResultCode >= 0 && AResultCode <= 5 ? kImages[AResultCode] : -1;
}

void SortHistoryNewestFirst(std::vector<TUpdateHistoryRecord>& AHistory) {
    // std::stable_sort keeps records with equal InstallDate in the order they came in, which a
    // plain sort would not promise.
    std::stable_sort(AHistory.begin(), AHistory.end(),
                     [](const TUpdateHistoryRecord& A, const TUpdateHistoryRecord& B) {
                         return A.InstallDate > B.InstallDate;
                     });
}

} // namespace vantora
