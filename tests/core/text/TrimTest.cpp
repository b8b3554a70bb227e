/*
 * Checks Trim strips blanks and control characters at both ends, keeping no-break spaces.
 */
#include "core/text/Trim.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(Trim, RemovesBlanksAndControlsOnly) {
    EXPECT_EQ(Trim(L" \t\r\n a b \x01"), L"a b");
    EXPECT_EQ(Trim(L"   "), L"");
    EXPECT_EQ(Trim(L""), L"");
    EXPECT_EQ(Trim(L"\u00A0x\u00A0"), L"\u00A0x\u00A0");
}
