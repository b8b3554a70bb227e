#include <gtest/gtest.h>
#include "ui/window/MessageNames.h"
#include "ui/window/PrivateMessages.h"

using namespace vantora;

// The debug journal names every private message: a message added to the list without its name shows there
// as a bare number.
TEST(PrivateMessages, EachHasItsNameInTheJournal) {
    for (UINT m = kMsgFirst; m < kMsgLast; ++m)
        EXPECT_EQ(MessageName(m).rfind(L"kMsg", 0), 0u) << std::hex << m;
    EXPECT_EQ(MessageName(WM_APP), L"WM_APP");
}
