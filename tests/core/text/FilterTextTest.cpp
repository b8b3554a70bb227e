/*
 * StoreFilterText trims surrounding blanks and tabs, stores the result and returns true only when
 * the new text differs from the old one without regard to case. MatchesFilter accepts everything
 * for an empty filter and otherwise looks for a case-insensitive substring.
 */
#include "core/text/FilterText.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(FilterText, StoresTrimmedTextAndReportsCaseInsensitiveChanges) {
    struct {
        std::wstring Proc, Svc;
    } f;
    EXPECT_TRUE(StoreFilterText(f.Proc, L"  svchost\t"));
    EXPECT_EQ(f.Proc, L"svchost");
    EXPECT_FALSE(StoreFilterText(f.Proc, L"SVCHOST "));
    EXPECT_EQ(f.Proc, L"SVCHOST"); // the new spelling is kept even when it is no change
    EXPECT_TRUE(StoreFilterText(f.Proc, L"svc"));
    EXPECT_TRUE(StoreFilterText(f.Proc, L"   "));
    EXPECT_EQ(f.Proc, L"");
    EXPECT_FALSE(StoreFilterText(f.Svc, L""));
}

TEST(FilterText, MatchesSubstringsWithoutRegardToCase) {
    EXPECT_TRUE(MatchesFilter(L"", L"anything"));
    EXPECT_TRUE(MatchesFilter(L"", L""));
    EXPECT_TRUE(MatchesFilter(L"HOST", L"svchost.exe"));
    // Folding also covers non-ASCII letters, so Ü matches ü.
    EXPECT_TRUE(MatchesFilter(L"\u00DCBER", L"Dienst \u00FCberwachen"));
    EXPECT_FALSE(MatchesFilter(L"z", L"svchost.exe"));
    EXPECT_FALSE(MatchesFilter(L"x", L""));
}
