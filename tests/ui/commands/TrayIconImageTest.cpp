// The tray icon's text picture: an amber plate with a darker outline, transparent outside it.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <vector>
#include "ui/commands/TrayIconImage.h"

using namespace vantora;

TEST(TrayIconImage, PlateIsOpaqueAndTheCornersTransparent) {
    TIcon icon = DrawTextIcon(L"42", 16, 16);
    ASSERT_TRUE(icon);
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(icon.Get(), &ii));
    // GetIconInfo hands over two new bitmaps; wrapping them releases both when the test ends.
    TBitmap color(ii.hbmColor), mask(ii.hbmMask);
    BITMAPINFO bi{};
    // A negative height gives top-down rows, so index y * 16 + x is row y counted from the top.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB};
    std::vector<std::uint32_t> px(16 * 16);
    HDC dc = GetDC(nullptr);
    // GetDIBits returns the number of rows copied, so 16 means the whole image was read.
    ASSERT_EQ(GetDIBits(dc, color.Get(), 0, 16, px.data(), &bi, DIB_RGB_COLORS), 16);
    ReleaseDC(nullptr, dc);
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y * 16 + x)]; };
    // The top byte is alpha, and 0 is fully transparent.
    EXPECT_EQ(at(0, 0) >> 24, 0u) << "outside the rounded corner";
    EXPECT_EQ(at(15, 15) >> 24, 0u);
    EXPECT_EQ(at(0, 8), 0xFFBEA466u) << "the outline";
    EXPECT_EQ(at(1, 8), 0xFFF9C873u) << "the plate";
    int dark = 0; // the text's pixels
    // The count includes only opaque pixels whose blue (low byte) and green (next byte) are both
    // under 0x40; more than 4 of them shows the text was drawn.
    for (std::uint32_t p : px)
        dark += (p >> 24) == 0xFF && (p & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x40;
    EXPECT_GT(dark, 4);
}
