// The per-processor grid drawn by one window: which cells a tick changes, the texts of a cell, and where the
// cells lie (every pixel of the grid in exactly the cell the hit test names).
#include <gtest/gtest.h>
#include <string>
#include "core/performance/CPUGrid.h"
#include "core/performance/CPUGridHistory.h"

using namespace vantora;

TEST(CPUGridHistory, OnlyATickThatChangesWhatACellShowsCountsAsAChange) {
    TCPUGridHistory history;
    history.Reset(2);
    // An idle processor with a steady clock: its cell stays as it is.
    EXPECT_FALSE(history.Add(0, 0, 0));
    EXPECT_TRUE(history.Add(0, 0, 2400)) << "the clock moved";
    EXPECT_FALSE(history.Add(0, 0, 2400));
    EXPECT_TRUE(history.Add(0, 12.5, 2400));
    EXPECT_EQ(history.Usage(0), 12.5);
    EXPECT_EQ(history.Chart(0).Values(0)[239], 12.5);
    EXPECT_EQ(history.Chart(0).Values(0)[238], 0);
    // The same usage again still moves the chart until the older values have rolled out: 239 more points.
    for (int i = 0; i < 239; ++i)
        ASSERT_TRUE(history.Add(0, 12.5, 2400)) << i;
    EXPECT_EQ(history.Chart(0).Values(0)[0], 12.5);
    EXPECT_FALSE(history.Add(0, 12.5, 2400));
    // The other processor was never touched.
    EXPECT_EQ(history.Usage(1), 0);
    EXPECT_EQ(history.Clock(1), 0u);
}

TEST(CPUGridHistory, ProcessorsPast256KeepTheirOwnNumberInTheirTexts) {
    TCPUGridHistory history;
    history.Reset(300);
    ASSERT_EQ(history.Count(), 300u);
    history.Add(299, 42.5, 2400);
    wchar_t text[64];
    const std::size_t n = CPUGaugeText(text, 64, 299, history.Usage(299), history.Clock(299));
    EXPECT_EQ(std::wstring(text, n), L"CPU 299: 42.50% - 2400 MHz");
    EXPECT_EQ(std::wstring(text, CPUHintText(text, 64, 299, 7.4)), L"CPU 299 - 7%");
    // A short buffer is never overrun and always terminated.
    wchar_t small[9];
    small[8] = L'x';
    const std::size_t cut = CPUGaugeText(small, 8, 299, 42.5, 2400);
    EXPECT_LT(cut, 8u);
    EXPECT_EQ(small[cut], L'\0');
    EXPECT_EQ(small[8], L'x');
    history.Reset(0);
    EXPECT_EQ(history.Count(), 1u);
}

TEST(CPUGrid, EveryPixelLiesInTheCellTheHitTestNames) {
    struct {
        std::uint32_t Count;
        int Width, Height;
    } cases[] = {{1, 50, 40}, {3, 101, 37}, {8, 64, 64}, {9, 30, 200}, {64, 333, 211}, {300, 97, 301}};
    for (const auto& c : cases) {
        const TCPUGridShape shape = CPUGridShape(c.Count);
        std::vector<int> owner(static_cast<std::size_t>(c.Width * c.Height), -1);
        for (std::uint32_t i = 0; i < c.Count; ++i) {
            const TCPUGridBounds b = CPUGridCellBounds(shape, i, c.Width, c.Height);
            for (int y = b.Top; y < b.Bottom; ++y)
                for (int x = b.Left; x < b.Right; ++x) {
                    ASSERT_EQ(owner[y * c.Width + x], -1) << c.Count << ": cells " << i << " overlap";
                    owner[y * c.Width + x] = static_cast<int>(i);
                }
        }
        for (int y = 0; y < c.Height; ++y)
            for (int x = 0; x < c.Width; ++x)
                ASSERT_EQ(CPUGridCellAt(shape, c.Count, c.Width, c.Height, x, y), owner[y * c.Width + x])
                    << c.Count << " at " << x << "," << y;
        EXPECT_EQ(CPUGridCellAt(shape, c.Count, c.Width, c.Height, c.Width, 0), -1);
        EXPECT_EQ(CPUGridCellAt(shape, c.Count, c.Width, c.Height, 0, -1), -1);
    }
    // Three processors: the fourth cell of the 2 x 2 grid is nobody's.
    const TCPUGridShape three = CPUGridShape(3);
    EXPECT_EQ(CPUGridCellAt(three, 3, 100, 100, 75, 75), -1);
    EXPECT_EQ(CPUGridCellAt(three, 3, 100, 100, 25, 75), 2);
}
