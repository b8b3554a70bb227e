#pragma once
// The user, privileges and groups of a process's token. Each routine opens the token for query and closes
// it; a token that cannot be opened gives empty results.
#include "core/process/TokenLists.h"
#include <windows.h>
#include <cstdint>
#include <string>

namespace vantora {

// The account of the token's user; when the name cannot be resolved, the SID text as user and an empty
// domain. False when the token cannot be read.
bool GetTokenUser(HANDLE process, std::wstring& user, std::wstring& domain);

// The token's privileges with names, descriptions and attribute bits, and its elevation type (1 default,
// 2 full, 3 limited; left 0 when the query fails).
bool GetTokenPrivileges(HANDLE process, TPrivilegeList& privileges, std::uint32_t& elevation);

// The token's groups: SID text, account name and domain where they resolve, attribute bits.
bool GetTokenGroups(HANDLE process, TTokenGroupList& groups);

// All of the above through one opening of the token, as the first look at a process needs them.
struct TTokenFacts {
    std::wstring UserName, DomainName;
    TPrivilegeList Privileges;
    TTokenGroupList Groups;
    std::uint32_t Elevation = 0;
};
// The user always, privileges, elevation and groups withSecurity. False when the token or its user cannot
// be read; fields that could not be read keep their values.
bool ReadTokenFacts(HANDLE process, bool withSecurity, TTokenFacts& facts);

// The token's state as the process monitor's token page shows it. Fields that could not be read keep their
// defaults (empty SIDs, elevation type 0, virtualization not allowed, no integrity level).
struct TTokenState {
    std::wstring UserSID;            // "S-1-..."
    std::wstring AppContainerSID;    // empty when the token has none
    std::uint32_t ElevationType = 0; // 1 default, 2 full, 3 limited
    bool VirtualizationAllowed = false, VirtualizationEnabled = false;
    bool HasIntegrity = false;
    std::uint32_t IntegrityRid = 0; // last sub-authority of the integrity SID
};
// False when the token cannot be opened for query.
bool ReadTokenState(HANDLE process, TTokenState& state);

// The program's own user (its token's), as the process list names users; empty when it cannot be read.
std::wstring CurrentUserName();

// "S-1-..." for a valid SID, else empty.
std::wstring SidToText(PSID sid);

} // namespace vantora
