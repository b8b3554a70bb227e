/*
 * Tests a record against the filter box mode, the current user and the name filter.
 */
#include "core/processlist/ProcessFilter.h"
#include "core/text/CaseFold.h"
#include "core/text/FilterText.h"

namespace vantora {

bool IsCurrentUserProcess(const TProcessRecord& ARecord, std::wstring_view ACurrentUser) {
    // An empty current user matches no one, not even records whose user name is also empty.
    return !ACurrentUser.empty() && SameTextNoCase(ARecord.UserName, ACurrentUser);
}

bool PassesProcessFilter(const TProcessRecord& ARecord, int AMode, std::wstring_view ACurrentUser) {
    switch (AMode) {
    case pfNonSystem:
        return !ARecord.System;
    case pfSystem:
        return ARecord.System;
    case pfLoggedUser:
        return IsCurrentUserProcess(ARecord, ACurrentUser);
    default:
        return true;
    }
}

bool PassesNameFilter(const TProcessRecord& ARecord, std::wstring_view AFilter) {
    // The description is searched as well, so a filter can match a process by the text of its
    // version info.
    return AFilter.empty() || MatchesFilter(AFilter, ARecord.Name) ||
           MatchesFilter(AFilter, ARecord.VersionInfo.Description);
}

} // namespace vantora
