#include "ui/paint/DarkHeader.h"
#include "platform/base/UniqueHandle.h"
#include "ui/paint/Theme.h"

namespace vantora {

bool DrawDarkHeader(NMCUSTOMDRAW& ADraw, int ASortItem, int ADirection, int ADpi, LRESULT& AResult) {
    auto Scale = [ADpi](int v) { return MulDiv(v, ADpi, 96); };
    // The system draws headers light whatever the theme; in the dark one they are drawn here.
    auto& theme = TTheme::Instance();
    const auto& p = theme.Palette();
    if (!p.Dark) return false;
    if (ADraw.dwDrawStage == CDDS_PREPAINT || ADraw.dwDrawStage == CDDS_POSTPAINT) {
        // Before the items the whole strip, after them the part right of the last column (which the
        // header fills itself in between).
        RECT rest;
        GetClientRect(ADraw.hdr.hwndFrom, &rest);
        const int n = Header_GetItemCount(ADraw.hdr.hwndFrom);
        RECT last{};
        if (ADraw.dwDrawStage == CDDS_POSTPAINT && n > 0 &&
            Header_GetItemRect(ADraw.hdr.hwndFrom, Header_OrderToIndex(ADraw.hdr.hwndFrom, n - 1), &last))
            rest.left = last.right;
        FillRect(ADraw.hdc, &rest, theme.Brush(p.Header));
        AResult = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        return true;
    }
    if (ADraw.dwDrawStage != CDDS_ITEMPREPAINT) return false;
    const int col = static_cast<int>(ADraw.dwItemSpec);
    RECT r = ADraw.rc;
    FillRect(ADraw.hdc, &r, theme.Brush((ADraw.uItemState & CDIS_SELECTED) ? p.Selection : p.Header));
    RECT edge{r.right - 1, r.top + 2, r.right, r.bottom - 2};
    FillRect(ADraw.hdc, &edge, theme.Brush(p.Border));
    wchar_t text[260] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_FORMAT;
    item.pszText = text;
    item.cchTextMax = 260;
    Header_GetItem(ADraw.hdr.hwndFrom, col, &item);
    RECT tr = r;
    InflateRect(&tr, -Scale(6), 0);
    SetBkMode(ADraw.hdc, TRANSPARENT);
    SetTextColor(ADraw.hdc, p.HeaderText);
    DrawTextW(ADraw.hdc, text, -1, &tr,
              ((item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
               : (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                            : DT_LEFT) |
                  DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (col == ASortItem) {
        // A small triangle at the top centre, pointing up for ascending and down for descending order.
        const int cx = (r.left + r.right) / 2, s = Scale(3), y = r.top + Scale(2);
        POINT tri[3] = {
            {cx - s, ADirection ? y : y + s}, {cx + s, ADirection ? y : y + s}, {cx, ADirection ? y + s : y}};
        TSelectGuard pen(ADraw.hdc, GetStockObject(NULL_PEN));
        TSelectGuard brush(ADraw.hdc, theme.Brush(p.HeaderText));
        Polygon(ADraw.hdc, tri, 3);
    }
    AResult = CDRF_SKIPDEFAULT;
    return true;
}

} // namespace vantora
