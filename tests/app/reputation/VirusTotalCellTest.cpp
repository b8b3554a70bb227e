// The file-reputation cell as the lists paint it.
#include <gtest/gtest.h>
#include "tests/ui/PixelCanvas.h"
#include "ui/paint/PaintBuffer.h"
#include "app/reputation/VirusTotalCell.h"

using namespace vantora;
using namespace vantora::test;

TEST(VirusTotalCellPaint, RedShareOnSilverLimeWhenCleanAndNothingWithoutScans) {
    constexpr COLORREF back = RGB(1, 2, 3), text = RGB(0, 0, 200);
    struct {
        int Positives, Total;
        COLORREF Left, Right; // inside the bar near its two ends
    } cases[] = {
        {1, 4, RGB(255, 0, 0), RGB(192, 192, 192)},
        {0, 70, RGB(0, 255, 0), RGB(0, 255, 0)},
        {0, 0, back, back},
    };
    for (const auto& c : cases) {
        TPixelCanvas canvas(140, 24);
        FillSolid(canvas.DC(), canvas.Rect(), back);
        SelectObject(canvas.DC(), GetStockObject(DEFAULT_GUI_FONT));
        DrawVirusTotalCell(canvas.DC(), {10, 0, 130, 24}, c.Positives, c.Total, text);
        EXPECT_EQ(canvas.At(16, 12), c.Left) << c.Positives << "/" << c.Total;
        EXPECT_EQ(canvas.At(60, 12), c.Right) << c.Positives << "/" << c.Total;
        EXPECT_EQ(canvas.At(16, 3), back); // 7 pixels of the row stay free above the bar
        // Some text pixels at the right of the cell, and none without scans.
        bool inked = false;
        for (int x = 90; x < 130; ++x)
            for (int y = 0; y < 24; ++y)
                inked = inked || canvas.At(x, y) == text;
        EXPECT_EQ(inked, c.Total != 0) << c.Positives << "/" << c.Total;
    }
}
