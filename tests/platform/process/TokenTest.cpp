/*
 * Checks the token readers on the current process: user and domain, privileges with an elevation
 * value, and group SIDs. It then checks that ReadTokenFacts returns the same facts through one
 * call, with privileges and groups only when they are asked for. It also checks the SID text of
 * two well-known SIDs and the conversion of a file time to a local date-time.
 */
#include "platform/text/LocalTime.h"
#include "platform/process/Token.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

using namespace vantora;

TEST(Token, ReadsUserPrivilegesAndGroupsOfThisProcess) {
    std::wstring user, domain;
    ASSERT_TRUE(GetTokenUser(::GetCurrentProcess(), user, domain));
    EXPECT_FALSE(user.empty());

    TPrivilegeList privileges;
    std::uint32_t elevation = 0;
    ASSERT_TRUE(GetTokenPrivileges(::GetCurrentProcess(), privileges, elevation));
    ASSERT_FALSE(privileges.empty());
    // Every privilege name must start with "Se", and the elevation value must lie between 1 and 3.
    EXPECT_TRUE(std::all_of(privileges.begin(), privileges.end(),
                            [](const TPrivilegeInfo& p) { return p.Name.rfind(L"Se", 0) == 0; }));
    EXPECT_GE(elevation, 1u);
    EXPECT_LE(elevation, 3u);

    TTokenGroupList groups;
    ASSERT_TRUE(GetTokenGroups(::GetCurrentProcess(), groups));
    ASSERT_FALSE(groups.empty());
    EXPECT_TRUE(std::all_of(groups.begin(), groups.end(),
                            [](const TTokenGroupInfo& g) { return g.SID.rfind(L"S-1-", 0) == 0; }));

    // The same facts through one opening of the token.
    TTokenFacts facts;
    // The bool chooses whether privileges and groups are read; with false both lists stay empty.
    ASSERT_TRUE(ReadTokenFacts(::GetCurrentProcess(), true, facts));
    EXPECT_EQ(facts.UserName, user);
    EXPECT_EQ(facts.DomainName, domain);
    EXPECT_EQ(facts.Privileges, privileges);
    EXPECT_EQ(facts.Groups, groups);
    EXPECT_EQ(facts.Elevation, elevation);
    TTokenFacts userOnly;
    ASSERT_TRUE(ReadTokenFacts(::GetCurrentProcess(), false, userOnly));
    EXPECT_TRUE(userOnly.Privileges.empty() && userOnly.Groups.empty());

    // No token, no results; outputs stay as they were.
    user = L"kept";
    // Presetting user shows that a failed call leaves its outputs untouched.
    EXPECT_FALSE(GetTokenUser(nullptr, user, domain));
    EXPECT_EQ(user, L"kept");
    EXPECT_FALSE(GetTokenGroups(nullptr, groups));
}

TEST(Token, SidTextOfWellKnownSids) {
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof sid;
    ASSERT_TRUE(::CreateWellKnownSid(WinLocalSystemSid, nullptr, sid, &size));
    EXPECT_EQ(SidToText(sid), L"S-1-5-18");
    // size is both input and output of CreateWellKnownSid, so it is reset before the second call.
    size = sizeof sid;
    ASSERT_TRUE(::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &size));
    EXPECT_EQ(SidToText(sid), L"S-1-5-32-544");
    EXPECT_EQ(SidToText(nullptr), L"");
}

TEST(LocalTime, ConvertsFileTimesToLocalDateTimes) {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    // Joins the two 32-bit halves into the single 64-bit count that FileTimeToLocalDateTime takes.
    const std::uint64_t ft = (std::uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    SYSTEMTIME local;
    ::GetLocalTime(&local);
    const TDateTime expected = *TryEncodeDateTime({local.wYear, local.wMonth, local.wDay, local.wHour,
                                                   local.wMinute, local.wSecond, local.wMilliseconds});
    // TDateTime differences are in days, so multiplying by 86400 gives seconds. The two readings
    // must agree within 5 s.
    EXPECT_LT(std::fabs(FileTimeToLocalDateTime(ft, true) - expected) * 86400.0, 5.0);
    // With false no local conversion is applied, so the result equals FileTimeToDateTime exactly.
    EXPECT_EQ(FileTimeToLocalDateTime(ft, false), FileTimeToDateTime(ft));
    EXPECT_EQ(FileTimeToLocalDateTime(~0ull, true), 0.0); // beyond what the system converts
}
