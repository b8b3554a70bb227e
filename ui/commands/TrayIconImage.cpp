/*
 * Draws the text icon into a DIB section, turns its white background transparent through the alpha
 * channel, and builds an icon from that colour bitmap and a monochrome mask. The returned TIcon
 * holds the new icon handle, or is empty when the DIB could not be made.
 */
#include "ui/commands/TrayIconImage.h"
#include <windows.h>
#include "ui/paint/PaintBuffer.h"

namespace vantora {

TIcon DrawTextIcon(const std::wstring& AText, int ASizeX, int ASizeY) {
    // A size of zero or less falls back to the system's icon size metric for that axis.
    if (ASizeX <= 0) ASizeX = GetSystemMetrics(SM_CXICON);
    if (ASizeY <= 0) ASizeY = GetSystemMetrics(SM_CYICON);
    TDibSection dib;
    {
        // The screen DC only serves as the reference for making the DIB and is released right
        // after.
        HDC screen = GetDC(nullptr);
        const bool made = dib.Create(screen, ASizeX, ASizeX);
        ReleaseDC(nullptr, screen);
        if (!made) return TIcon();
    }
    HDC dc = dib.DC();
    const RECT r{0, 0, ASizeX, ASizeY};
    FillSolid(dc, {0, 0, ASizeX, ASizeX}, RGB(0xFF, 0xFF, 0xFF));
    {
        TPen pen(CreatePen(PS_SOLID, 1, RGB(0xBE, 0xA4, 0x66)));
        TBrush brush(CreateSolidBrush(RGB(0xF9, 0xC8, 0x73)));
        TSelectGuard selPen(dc, pen.Get());
        TSelectGuard selBrush(dc, brush.Get());
        RoundRect(dc, r.left, r.top, r.right, r.bottom, 10, 10); // corners of radius 5
    }
    {
        TSelectGuard selFont(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        RECT text = r;
        DrawTextW(dc, AText.c_str(), static_cast<int>(AText.size()), &text,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // GDI may batch drawing calls; the flush makes sure the plate and text are in the bits before
    // the loop reads them.
    GdiFlush();
    // Exactly white becomes transparent, everything else opaque.
    std::uint32_t* px = dib.Bits();
    for (int i = 0; i < ASizeX * ASizeX; ++i)
        px[i] = (px[i] & 0xFFFFFF) == 0xFFFFFF ? 0 : (px[i] | 0xFF000000u);
    TBitmap mask(CreateBitmap(ASizeX, ASizeX, 1, 1, nullptr));
    // The bitmap selected into the DIB's DC is the DIB itself, so the icon takes the pixels with
    // the alpha written above.
    HBITMAP color = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    // TRUE makes an icon rather than a cursor; CreateIconIndirect copies the bitmaps, so the mask
    // can be freed when the function returns.
    ICONINFO ii{TRUE, 0, 0, mask.Get(), color};
    return TIcon(CreateIconIndirect(&ii));
}

} // namespace vantora
