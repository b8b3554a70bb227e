// What a self-painted list's row slots show, and which of them a change of the data makes stale.
#include <gtest/gtest.h>
#include "core/controls/RowPaintCache.h"

using namespace vantora;

namespace {

std::vector<TPaintedRow> RowsOf(std::initializer_list<std::pair<int, std::uint64_t>> ARows) {
    std::vector<TPaintedRow> rows;
    for (const auto& [node, key] : ARows)
        rows.push_back({node, key});
    return rows;
}

void PaintAll(TRowPaintCache& ACache, std::uint64_t AView, const std::vector<TPaintedRow>& ARows) {
    ACache.BeginPaint(AView, static_cast<int>(ARows.size()));
    for (std::size_t i = 0; i < ARows.size(); ++i)
        ACache.Painted(static_cast<int>(i), ARows[i]);
}

} // namespace

TEST(RowPaintCache, NamesTheSlotsThatLookDifferentAndTheWholeBodyWhenTheViewChanged) {
    TRowPaintCache cache;
    const auto shown = RowsOf({{4, 10}, {5, 11}, {6, 12}, {-1, 0}});
    EXPECT_FALSE(cache.Changed(1, shown)) << "nothing painted yet";
    PaintAll(cache, 1, shown);
    EXPECT_EQ(cache.Changed(1, shown), std::vector<int>{});
    // Another key, another node in a slot, a row gone from the bottom.
    EXPECT_EQ(cache.Changed(1, RowsOf({{4, 10}, {5, 99}, {7, 12}, {-1, 0}})), (std::vector<int>{1, 2}));
    EXPECT_EQ(cache.Changed(1, RowsOf({{4, 10}, {5, 11}, {-1, 0}, {-1, 0}})), std::vector<int>{2});
    EXPECT_FALSE(cache.Changed(2, shown)) << "another view";
    EXPECT_FALSE(cache.Changed(1, RowsOf({{4, 10}, {5, 11}, {6, 12}}))) << "another number of slots";
    cache.Forget();
    EXPECT_FALSE(cache.Changed(1, shown));
}

TEST(RowPaintCache, APartialPaintUnderANewViewLeavesTheOtherSlotsUnknown) {
    TRowPaintCache cache;
    const auto shown = RowsOf({{4, 10}, {5, 11}, {6, 12}});
    PaintAll(cache, 1, shown);
    // The list scrolled: the paint of the uncovered slot alone cannot vouch for the others.
    cache.BeginPaint(2, 3);
    cache.Painted(2, shown[2]);
    EXPECT_EQ(cache.Changed(2, shown), (std::vector<int>{0, 1}));
    // Under the same view a partial paint keeps what the other slots showed.
    cache.BeginPaint(2, 3);
    cache.Painted(0, shown[0]);
    cache.Painted(1, shown[1]);
    EXPECT_EQ(cache.Changed(2, shown), std::vector<int>{});
}

TEST(PaintKey, DependsOnEveryValueAndWhereTextsEnd) {
    const auto key = [](std::wstring_view a, std::wstring_view b, std::uint64_t n) {
        return TPaintKey().Add(a).Add(b).Add(n).Value();
    };
    EXPECT_EQ(key(L"ab", L"c", 1), key(L"ab", L"c", 1));
    EXPECT_NE(key(L"ab", L"c", 1), key(L"a", L"bc", 1));
    EXPECT_NE(key(L"ab", L"c", 1), key(L"ab", L"c", 2));
    EXPECT_NE(key(L"\u0100", L"", 0), key(L"\u0001", L"", 0)) << "both bytes of a character count";
}
