/*
 * Turns account data into the rows of the accounts window and formats their cells. Times arrive as
 * seconds since 1970 and are moved onto the FILETIME scale, and SID types map to their names.
 * CollectAccountRows asks the source for users first and returns at once when there are none.
 * Otherwise each user gets its local and then global memberships as comma text, and each local
 * group and then each global group becomes one more row built by GroupRow.
 */
#include "core/accounts/Accounts.h"

namespace vantora {

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::uint64_t kUnixEpochSeconds = 11644473600ULL;

// A group becomes a row of the user type: only the group's own fields are copied, the expiration
// is set to never, and its members fill the membership text.
TUserInfo GroupRow(const TGroupInfo& AGroup, std::vector<std::wstring> AMembers) {
    TUserInfo row;
    row.SidType = AGroup.SidType;
    row.Name = AGroup.Name;
    row.Comment = AGroup.Comment;
    row.Sid = AGroup.Sid;
    row.Domain = AGroup.Domain;
    row.Expiration = -1.0;
    row._Membership = CommaText(AMembers);
    return row;
}

} // namespace

TDateTime AccountTimeToDateTime(std::uint32_t ASeconds) {
    // Seconds since 1970 plus the 1601-to-1970 offset, times 10,000,000, give 100-ns units since
    // 1601; 0 becomes 116444736000000000, which is 1970-01-01. The sum is 64-bit, so no value of
    // ASeconds overflows.
    return FileTimeToDateTime((ASeconds + kUnixEpochSeconds) * 10000000ULL);
}

bool AccountTimeShown(TDateTime AUtc) {
    return AUtc > *TryEncodeDate(1970, 2, 1);
}

std::wstring SidTypeName(std::uint32_t ASidType) {
    static const wchar_t* const kNames[] = {
        L"SidTypeUser",           L"SidTypeGroup",          L"SidTypeDomain",  L"SidTypeAlias",
        L"SidTypeWellKnownGroup", L"SidTypeDeletedAccount", L"SidTypeInvalid", L"SidTypeUnknown",
        L"SidTypeComputer",       L"SidTypeLabel"};
    // Types 1 to 10 index the table at ASidType - 1, so 1 gives "SidTypeUser"; 0 and anything
    // above 10 give empty text.
    return ASidType >= 1 && ASidType <= 10 ? kNames[ASidType - 1] : L"";
}

std::wstring CommaText(const std::vector<std::wstring>& AItems) {
    std::wstring text;
    for (const std::wstring& item : AItems) {
        if (!text.empty()) text += L',';
        // An empty item is quoted as well, so it still shows as "". Inner quotes are doubled, so
        // a"b becomes "a""b".
        if (item.empty() || item.find_first_of(L" ,\"") != std::wstring::npos) {
            text += L'"';
            for (wchar_t c : item) {
                if (c == L'"') text += L'"';
                text += c;
            }
            text += L'"';
        } else {
            text += item;
        }
    }
    return text;
}

std::vector<TUserInfo> CollectAccountRows(IAccountSource& ASource) {
    std::vector<TUserInfo> rows;
    ASource.Users(rows);
    if (rows.empty()) return rows;
    for (TUserInfo& u : rows) {
        u._Membership = CommaText(ASource.UserLocalGroups(u.Name));
        const std::vector<std::wstring> global = ASource.UserGlobalGroups(u.Name);
        // The global groups follow the local ones after one comma; with no global groups no comma
        // is added.
        if (!global.empty()) u._Membership += L"," + CommaText(global);
    }
    std::vector<TGroupInfo> local, global;
    ASource.LocalGroups(local);
    ASource.GlobalGroups(global);
    for (const TGroupInfo& g : local)
        rows.push_back(GroupRow(g, ASource.LocalGroupMembers(g.Name)));
    for (const TGroupInfo& g : global)
        rows.push_back(GroupRow(g, ASource.GlobalGroupMembers(g.Name)));
    return rows;
}

} // namespace vantora
