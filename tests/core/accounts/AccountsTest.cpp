/*
 * Tests CollectAccountRows against an in-memory account source and checks the time and naming
 * helpers. Rows come out as users in list order, then local groups, then global groups. Membership
 * for a user joins its local and then global group names; for a group it joins its members. The
 * joined text is comma-separated with quoting.
 */
#include "core/accounts/Accounts.h"
#include <gtest/gtest.h>
#include <map>

using namespace vantora;

namespace {

// Every call reports status 0; lookups by name use operator[], so an unknown name yields an empty
// list.
class TFakeAccountSource : public IAccountSource {
public:
    std::vector<TUserInfo> UserList;
    std::vector<TGroupInfo> Local, Global;
    std::map<std::wstring, std::vector<std::wstring>> UserLocal, UserGlobal, Members;
    // Counts both group enumerations, so the test can see whether groups were asked for at all.
    int GroupCalls = 0;

    std::uint32_t Users(std::vector<TUserInfo>& AUsers) override {
        AUsers = UserList;
        return 0;
    }
    std::uint32_t LocalGroups(std::vector<TGroupInfo>& AGroups) override {
        ++GroupCalls;
        AGroups = Local;
        return 0;
    }
    std::uint32_t GlobalGroups(std::vector<TGroupInfo>& AGroups) override {
        ++GroupCalls;
        AGroups = Global;
        return 0;
    }
    std::vector<std::wstring> UserLocalGroups(const std::wstring& AUser) override { return UserLocal[AUser]; }
    std::vector<std::wstring> UserGlobalGroups(const std::wstring& AUser) override {
        return UserGlobal[AUser];
    }
    std::vector<std::wstring> LocalGroupMembers(const std::wstring& AGroup) override {
        return Members[AGroup];
    }
    // Local and global groups share one member map.
    std::vector<std::wstring> GlobalGroupMembers(const std::wstring& AGroup) override {
        return Members[AGroup];
    }
};

} // namespace

TEST(Accounts, RowsWithMemberships) {
    TFakeAccountSource s;
    s.UserList = {{.Name = L"ann", .Sid = L"S-1-5-21-1", .SidType = 1}, {.Name = L"bob", .Disabled = true}};
    s.Local = {{.Name = L"Administrators", .Comment = L"Admins", .Sid = L"S-1-5-32-544", .SidType = 4}};
    s.Global = {{.Name = L"None", .SidType = 2}};
    s.UserLocal[L"ann"] = {L"Administrators", L"Remote Desktop Users"};
    s.UserGlobal[L"ann"] = {L"None"};
    s.UserLocal[L"bob"] = {L"Users"};
    s.Members[L"Administrators"] = {L"TESTBOX\\ann", L"a \"quoted\" name"};
    const std::vector<TUserInfo> rows = CollectAccountRows(s);
    ASSERT_EQ(rows.size(), 4u);
    // Names with spaces are quoted, and inner quotes are doubled, as in row 2 below.
    EXPECT_EQ(rows[0]._Membership, L"Administrators,\"Remote Desktop Users\",None");
    EXPECT_EQ(rows[1]._Membership, L"Users");
    EXPECT_TRUE(rows[1].Disabled);
    EXPECT_EQ(rows[2].Name, L"Administrators");
    EXPECT_EQ(rows[2].Sid, L"S-1-5-32-544");
    EXPECT_EQ(rows[2].SidType, 4u);
    // Group rows carry -1 as their expiration.
    EXPECT_EQ(rows[2].Expiration, -1.0);
    EXPECT_EQ(rows[2]._Membership, L"TESTBOX\\ann,\"a \"\"quoted\"\" name\"");
    EXPECT_EQ(rows[3].Name, L"None");
    // "None" has no entry in Members, so its membership is empty.
    EXPECT_EQ(rows[3]._Membership, L"");

    // Without users no group is asked for.
    TFakeAccountSource empty;
    EXPECT_TRUE(CollectAccountRows(empty).empty());
    // With no users, neither group list is requested.
    EXPECT_EQ(empty.GroupCalls, 0);
}

TEST(Accounts, TimesAndNames) {
    // Seconds since 1970 in UTC, with the standard offset: 0 is the epoch itself, not an hour later.
    EXPECT_EQ(DecodeDateTime(AccountTimeToDateTime(0)), (TDateTimeParts{1970, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(DecodeDateTime(AccountTimeToDateTime(1797120000)), (TDateTimeParts{2026, 12, 13, 0, 0, 0, 0}));
    // 0xFFFFFFFF, the largest 32-bit count, still converts to an exact time.
    EXPECT_EQ(DecodeDateTime(AccountTimeToDateTime(0xFFFFFFFFu)), (TDateTimeParts{2106, 2, 7, 6, 28, 15, 0}));
    // Times up to 31 days past the epoch, 2678400 seconds, are not shown; one second more is.
    EXPECT_FALSE(AccountTimeShown(AccountTimeToDateTime(0)));
    EXPECT_FALSE(AccountTimeShown(AccountTimeToDateTime(31 * 86400)));
    EXPECT_TRUE(AccountTimeShown(AccountTimeToDateTime(31 * 86400 + 1)));

    // Only types 1 to 10 have names; 0 and 11 give an empty string.
    EXPECT_EQ(SidTypeName(1), L"SidTypeUser");
    EXPECT_EQ(SidTypeName(10), L"SidTypeLabel");
    EXPECT_EQ(SidTypeName(0), L"");
    EXPECT_EQ(SidTypeName(11), L"");
    // Empty items and items that contain a comma are quoted.
    EXPECT_EQ(CommaText({L"a", L"", L"b,c"}), L"a,\"\",\"b,c\"");
}
