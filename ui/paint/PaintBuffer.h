#pragma once
// Double buffering for the controls that paint themselves: they draw into a memory bitmap of the area to
// paint, which is copied to the window in one piece, so that nothing flickers between the fill and the
// drawing on top of it.
#include <windows.h>
#include <cstdint>
#include "platform/base/UniqueHandle.h"

namespace vantora {

class TPaintBuffer {
public:
    // A buffer for ARect of the target (client coordinates); the buffer's DC uses the same coordinates.
    TPaintBuffer(HDC ATarget, const RECT& ARect);
    ~TPaintBuffer();
    TPaintBuffer(const TPaintBuffer&) = delete;
    TPaintBuffer& operator=(const TPaintBuffer&) = delete;

    // Where to draw: the memory DC, or the target itself when no buffer could be made.
    HDC DC() const noexcept { return FMemory ? FMemory.Get() : FTarget; }

private:
    HDC FTarget;
    RECT FRect;
    TMemoryDC FMemory;
    TBitmap FBitmap;
    HGDIOBJ FOld = nullptr;
};

// A 32-bit top-down bitmap in a memory DC of its own, whose pixels can also be read and written directly
// (0x00RRGGBB each). Call GdiFlush between drawing with GDI and touching the pixels.
class TDibSection {
public:
    TDibSection() = default;
    ~TDibSection();
    TDibSection(const TDibSection&) = delete;
    TDibSection& operator=(const TDibSection&) = delete;

    // Makes (or remakes, when the size differs) the bitmap; false when it could not be made.
    bool Create(HDC ACompatible, int AWidth, int AHeight);
    explicit operator bool() const noexcept { return FBits != nullptr; }
    HDC DC() const noexcept { return FDC.Get(); }
    std::uint32_t* Bits() const noexcept { return FBits; }
    int Width() const noexcept { return FWidth; }
    int Height() const noexcept { return FHeight; }

private:
    void Release();
    TMemoryDC FDC;
    TBitmap FBitmap;
    HGDIOBJ FOld = nullptr;
    std::uint32_t* FBits = nullptr;
    int FWidth = 0, FHeight = 0;
};

// Fills ARect (clipped to the bitmap) by writing its pixels: no GDI call, for controls that fill many small
// rectangles a paint (each GDI call costs a few microseconds under Wine). Call GdiFlush first when GDI drew
// into the bitmap.
void FillPixels(TDibSection& ABuffer, const RECT& ARect, COLORREF AColor);
// Inverts every pixel of ARect (clipped), as a pattern blit with DSTINVERT would.
void InvertPixels(TDibSection& ABuffer, const RECT& ARect);

// Fills a rectangle with a solid colour, or with a vertical (top to bottom) or horizontal gradient.
void FillSolid(HDC ADC, const RECT& ARect, COLORREF AColor);
void FillGradient(HDC ADC, const RECT& ARect, COLORREF AFrom, COLORREF ATo, bool AVertical = true);

} // namespace vantora
