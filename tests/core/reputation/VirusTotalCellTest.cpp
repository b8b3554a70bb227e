// Where the file-reputation cell of the lists puts its bar, the red share and the text.
#include <gtest/gtest.h>
#include "core/reputation/VirusTotalCell.h"

using namespace vantora;

TEST(VirusTotalCell, NothingScannedLeavesTheCellEmpty) {
    EXPECT_FALSE(VirusTotalCellLayout({0, 0, 100, 20}, 0, 0, 20).Visible);
    EXPECT_FALSE(VirusTotalCellLayout({0, 0, 100, 20}, 3, 0, 20).Visible);
    EXPECT_EQ(VirusTotalCellText(3, 70), L"3/70");
}

TEST(VirusTotalCell, BarEndsBeforeTheTextAndItsRedShareFollowsThePositives) {
    // Cell 10..130 x 0..24, text 20 wide: bar 15..(130-5-25)=100, 7..17; text from 105 to 129.
    struct {
        int Positives, Total;
        TRectI Red;
        TColorRef Color;
    } cases[] = {
        {0, 70, {15, 7, 15, 17}, kVTBarClean},
        {1, 4, {15, 7, 36, 17}, kVTBarFlagged}, // 85 x 1/4 = 21 (truncated)
        {70, 70, {15, 7, 100, 17}, kVTBarFlagged},
    };
    for (const auto& c : cases) {
        const auto l = VirusTotalCellLayout({10, 0, 130, 24}, c.Positives, c.Total, 20);
        ASSERT_TRUE(l.Visible);
        EXPECT_EQ(l.Bar, (TRectI{15, 7, 100, 17}));
        EXPECT_EQ(l.Positives, c.Red) << c.Positives << "/" << c.Total;
        EXPECT_EQ(l.BarColor, c.Color);
        EXPECT_EQ(l.Text, (TRectI{105, 1, 129, 23}));
    }
}

TEST(VirusTotalCell, RedShareStopsThreePixelsBeforeTheCellEdgeAndNarrowCellsKeepTheText) {
    // More positives than engines (a malformed answer) would run past the bar: held 3 pixels from the edge.
    EXPECT_EQ(VirusTotalCellLayout({0, 0, 100, 20}, 500, 10, 0).Positives.Right, 97);
    // Huge counts do not overflow the share.
    EXPECT_EQ(VirusTotalCellLayout({0, 0, 2000000, 20}, 2000000000, 2000000000, 0).Positives.Right, 1999990);
    // A cell narrower than the text: an empty bar, and the text still starts inside the cell.
    const auto l = VirusTotalCellLayout({0, 0, 30, 20}, 5, 10, 40);
    EXPECT_EQ(l.Bar.Width(), 0);
    EXPECT_EQ(l.Positives.Width(), 0);
    EXPECT_EQ(l.Text.Left, 1);
    // Negative counts draw no red.
    EXPECT_EQ(VirusTotalCellLayout({0, 0, 100, 20}, -3, 10, 0).Positives.Width(), 0);
}
