// The account functions of the system as far as Wine has them: the user names (the detailed level fails
// there and the names-only level stands in), each with its SID, and no call of the function that ends the
// process under Wine.
#include <gtest/gtest.h>
#include "platform/accounts/SystemAccountSource.h"
#include "platform/base/SystemLibrary.h"

using namespace vantora;

TEST(SystemAccountSource, UsersWithSidsAndNoFatalCallUnderWine) {
    TSystemAccountSource source;
    std::vector<TUserInfo> users;
    EXPECT_EQ(source.Users(users), 0u);
    ASSERT_FALSE(users.empty());
    for (const TUserInfo& u : users) {
        EXPECT_FALSE(u.Name.empty());
        EXPECT_EQ(u.Sid.rfind(L"S-1-", 0), 0u) << u.Sid;
    }
    if (IsRunningUnderWine()) {
        EXPECT_TRUE(source.GlobalGroupMembers(L"None").empty());
    }
}
