/*
 * Three pieces of painting support: a double buffer, a reusable 32-bit DIB section whose pixels
 * are written directly, and solid and gradient fills. TPaintBuffer makes a compatible memory DC
 * and bitmap in its constructor, shifts the viewport so callers keep drawing in target
 * coordinates, and copies the result back in its destructor. TDibSection keeps its DC across
 * Create calls and only remakes the bitmap when the size changes. FillPixels and InvertPixels both
 * go through ForPixels, which clips to the bitmap, while FillGradient falls back to FillSolid.
 */
#include "ui/paint/PaintBuffer.h"
#include <algorithm>

namespace vantora {

TPaintBuffer::TPaintBuffer(HDC ATarget, const RECT& ARect) : FTarget(ATarget), FRect(ARect) {
    const int w = ARect.right - ARect.left, h = ARect.bottom - ARect.top;
    // An empty or inverted rectangle makes no buffer: DC() then hands out the target and the
    // destructor copies nothing.
    if (w <= 0 || h <= 0) return;
    TMemoryDC mem(CreateCompatibleDC(ATarget));
    TBitmap bmp(CreateCompatibleBitmap(ATarget, w, h));
    // On failure FMemory stays empty, so drawing goes straight to the target.
    if (!mem || !bmp) return;
    FOld = SelectObject(mem.Get(), bmp.Get());
    // Example: for a rectangle at left 10, top 20, drawing at client (15, 25) writes bitmap pixel
    // (5, 5).
    SetViewportOrgEx(mem.Get(), -ARect.left, -ARect.top, nullptr);
    FMemory = std::move(mem);
    FBitmap = std::move(bmp);
}

TPaintBuffer::~TPaintBuffer() {
    if (!FMemory) return;
    // The source position is FRect's corner because the viewport offset maps it back to bitmap
    // pixel (0, 0).
    BitBlt(FTarget, FRect.left, FRect.top, FRect.right - FRect.left, FRect.bottom - FRect.top, FMemory.Get(),
           FRect.left, FRect.top, SRCCOPY);
    // The old bitmap goes back before the members are destroyed, because FBitmap is deleted before
    // FMemory.
    SelectObject(FMemory.Get(), FOld);
}

TDibSection::~TDibSection() {
    Release();
}

void TDibSection::Release() {
    // The bitmap must not be selected into the DC when it is deleted.
    if (FDC && FOld) SelectObject(FDC.Get(), FOld);
    FOld = nullptr;
    FBitmap.Reset();
    FBits = nullptr;
    FWidth = FHeight = 0;
}

bool TDibSection::Create(HDC ACompatible, int AWidth, int AHeight) {
    // Same size: the bitmap and its pixels are kept, so nothing is reallocated on each paint.
    if (FBits && AWidth == FWidth && AHeight == FHeight) return true;
    Release();
    if (AWidth <= 0 || AHeight <= 0) return false;
    // The DC is made once and reused across remakes.
    if (!FDC) FDC.Reset(CreateCompatibleDC(ACompatible));
    if (!FDC) return false;
    BITMAPINFO bi{};
    // A negative height makes the bitmap top-down, so row 0 is the top row, as ForPixels indexes
    // it.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), AWidth, -AHeight, 1, 32, BI_RGB};
    void* bits = nullptr;
    FBitmap.Reset(CreateDIBSection(ACompatible, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!FBitmap || !bits) {
        FBitmap.Reset();
        return false;
    }
    FOld = SelectObject(FDC.Get(), FBitmap.Get());
    FBits = static_cast<std::uint32_t*>(bits);
    FWidth = AWidth;
    FHeight = AHeight;
    return true;
}

namespace {

// Applies AOp to every pixel of ARect clipped to the bitmap.
template <typename TOp> void ForPixels(TDibSection& ABuffer, const RECT& ARect, TOp AOp) {
    if (!ABuffer) return;
    // Example: a rectangle running from x = -5 to 300 on a 200-pixel-wide bitmap visits x 0 to
    // 199.
    const int left = std::max<int>(ARect.left, 0), right = std::min<int>(ARect.right, ABuffer.Width());
    const int top = std::max<int>(ARect.top, 0), bottom = std::min<int>(ARect.bottom, ABuffer.Height());
    for (int y = top; y < bottom; ++y) {
        // The row offset is computed in ptrdiff_t so that large bitmaps cannot overflow an int
        // product.
        std::uint32_t* row = ABuffer.Bits() + static_cast<std::ptrdiff_t>(y) * ABuffer.Width();
        for (int x = left; x < right; ++x)
            row[x] = AOp(row[x]);
    }
}

} // namespace

void FillPixels(TDibSection& ABuffer, const RECT& ARect, COLORREF AColor) {
    // The bitmap holds 0x00RRGGBB, a COLORREF 0x00BBGGRR.
    const std::uint32_t pixel = static_cast<std::uint32_t>(GetRValue(AColor)) << 16 |
                                static_cast<std::uint32_t>(GetGValue(AColor)) << 8 | GetBValue(AColor);
    ForPixels(ABuffer, ARect, [pixel](std::uint32_t) { return pixel; });
}

void InvertPixels(TDibSection& ABuffer, const RECT& ARect) {
    // The mask keeps the unused top byte at zero.
    ForPixels(ABuffer, ARect, [](std::uint32_t APixel) { return ~APixel & 0x00FFFFFFu; });
}

void FillSolid(HDC ADC, const RECT& ARect, COLORREF AColor) {
    // The DC's own brush: colours computed while painting would otherwise pile up in the theme's brushes.
    const COLORREF old = SetDCBrushColor(ADC, AColor);
    FillRect(ADC, &ARect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(ADC, old);
}

void FillGradient(HDC ADC, const RECT& ARect, COLORREF AFrom, COLORREF ATo, bool AVertical) {
    if (AFrom == ATo) return FillSolid(ADC, ARect, AFrom);
    // TRIVERTEX channels are 16-bit: 0xFF becomes 0xFF00.
    auto channel = [](BYTE c) { return static_cast<COLOR16>(c << 8); };
    TRIVERTEX v[2] = {{ARect.left, ARect.top, channel(GetRValue(AFrom)), channel(GetGValue(AFrom)),
                       channel(GetBValue(AFrom)), 0},
                      {ARect.right, ARect.bottom, channel(GetRValue(ATo)), channel(GetGValue(ATo)),
                       channel(GetBValue(ATo)), 0}};
    // Indices into v: vertex 0 is the upper-left corner, vertex 1 the lower-right.
    GRADIENT_RECT r{0, 1};
    if (!GradientFill(ADC, v, 2, &r, 1, AVertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H))
        FillSolid(ADC, ARect, AFrom);
}

} // namespace vantora
