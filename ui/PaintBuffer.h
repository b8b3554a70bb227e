#pragma once
// Double buffering for the controls that paint themselves: they draw into a memory bitmap of the area to
// paint, which is copied to the window in one piece, so that nothing flickers between the fill and the
// drawing on top of it.
#include <windows.h>
#include "platform/UniqueHandle.h"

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

// Fills a rectangle with a solid colour, or with a vertical (top to bottom) or horizontal gradient.
void FillSolid(HDC ADC, const RECT& ARect, COLORREF AColor);
void FillGradient(HDC ADC, const RECT& ARect, COLORREF AFrom, COLORREF ATo, bool AVertical = true);

} // namespace vantora
