/*
 * Checks FormatSize unit choice: 1023 stays bytes, while 1536 becomes 1.50 KB.
 */
#include "core/Format.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(FormatSize, PicksUnitByPowersOf1024) {
    EXPECT_EQ(FormatSize(1023), L"1023.00 B");
    EXPECT_EQ(FormatSize(1536), L"1.50 KB");
    EXPECT_EQ(FormatSize(1073741824.0), L"1.00 GB");
}
