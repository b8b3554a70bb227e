#pragma once
// The machine's user accounts, local groups and global groups with their memberships (TAccounts). The
// network-management functions are reached through an interface of ours (the system's implementation is in
// platform/accounts); collecting the rows the accounts window shows is plain logic.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "core/text/DateTime.h"

namespace vantora {

struct TUserInfo {
    std::wstring Name, Comment, Sid;
    std::uint32_t NumberOfSubAuths = 0, SidLength = 0;
    std::wstring Domain;
    std::uint32_t SidType = 0; // SID_NAME_USE
    std::wstring FullName;
    TDateTime LastLogon = 0, LastLogoff = 0; // UTC
    std::uint32_t LogonCount = 0;
    TDateTime Expiration = -1.0; // -1: never
    bool Disabled = false;
    std::uint32_t Flags = 0;
    std::wstring _Membership;
};

struct TGroupInfo {
    std::wstring Name, Comment, Sid;
    std::uint32_t NumberOfSubAuths = 0, SidLength = 0;
    std::wstring Domain;
    std::uint32_t SidType = 0;
};

class IAccountSource {
public:
    virtual ~IAccountSource() = default;
    // Each returns 0, or the error that ended the enumeration (what was read before stays in the list).
    virtual std::uint32_t Users(std::vector<TUserInfo>& AUsers) = 0;
    virtual std::uint32_t LocalGroups(std::vector<TGroupInfo>& AGroups) = 0;
    virtual std::uint32_t GlobalGroups(std::vector<TGroupInfo>& AGroups) = 0;
    // Memberships: a user's local groups (indirect ones included) and global groups, a group's members.
    virtual std::vector<std::wstring> UserLocalGroups(const std::wstring& AUser) = 0;
    virtual std::vector<std::wstring> UserGlobalGroups(const std::wstring& AUser) = 0;
    virtual std::vector<std::wstring> LocalGroupMembers(const std::wstring& AGroup) = 0;
    virtual std::vector<std::wstring> GlobalGroupMembers(const std::wstring& AGroup) = 0;
};

// Seconds since 1970-01-01 UTC, as the account functions report times, as a UTC date-time.
TDateTime AccountTimeToDateTime(std::uint32_t ASeconds);
// The "Last Logon" cell shows a time only when it is later than 1 February 1970.
bool AccountTimeShown(TDateTime AUtc);
// "SidTypeUser" ... "SidTypeLabel" for 1..10, empty otherwise.
std::wstring SidTypeName(std::uint32_t ASidType);
// Items joined with ",", an item with a blank, comma or quote in double quotes (quotes doubled).
std::wstring CommaText(const std::vector<std::wstring>& AItems);

// Every row of the accounts window: users with their local and global groups, then local groups and then
// global groups with their members. No users: no groups are asked for.
std::vector<TUserInfo> CollectAccountRows(IAccountSource& ASource);

} // namespace vantora
