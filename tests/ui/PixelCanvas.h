#pragma once
// A memory bitmap to draw a control into and read its pixels back.
#include <windows.h>
#include <cstdint>
#include <cstdlib>
#include "platform/base/UniqueHandle.h"

namespace vantora::test {

class TPixelCanvas {
public:
    TPixelCanvas(int AWidth, int AHeight) : FWidth(AWidth), FHeight(AHeight) {
        TWindowDC screen(nullptr);
        FDC.Reset(CreateCompatibleDC(screen.Get()));
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), AWidth, -AHeight, 1, 32, BI_RGB};
        void* bits = nullptr;
        FBitmap.Reset(CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        FBits = static_cast<std::uint32_t*>(bits);
        FOld = SelectObject(FDC.Get(), FBitmap.Get());
    }
    ~TPixelCanvas() { SelectObject(FDC.Get(), FOld); }
    TPixelCanvas(const TPixelCanvas&) = delete;
    TPixelCanvas& operator=(const TPixelCanvas&) = delete;

    HDC DC() const noexcept { return FDC.Get(); }
    RECT Rect() const noexcept { return {0, 0, FWidth, FHeight}; }
    // The pixel as a COLORREF.
    COLORREF At(int AX, int AY) const {
        GdiFlush();
        const std::uint32_t p = FBits[AY * FWidth + AX];
        return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
    }

private:
    int FWidth, FHeight;
    TMemoryDC FDC;
    TBitmap FBitmap;
    std::uint32_t* FBits = nullptr;
    HGDIOBJ FOld = nullptr;
};

// Colours that may differ by rounding of a blend or by smoothing.
inline bool NearColor(COLORREF A, COLORREF B, int ATolerance = 3) {
    return std::abs(GetRValue(A) - GetRValue(B)) <= ATolerance &&
           std::abs(GetGValue(A) - GetGValue(B)) <= ATolerance &&
           std::abs(GetBValue(A) - GetBValue(B)) <= ATolerance;
}

} // namespace vantora::test
