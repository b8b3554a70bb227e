/*
 * Container window that frames its client area with the palette's border brush when Border is set
 * and centres its caption on one line in the form's font. A caption change repaints the whole
 * window.
 */
#include "ui/controls/Panel.h"
#include "ui/window/Form.h"
#include "ui/paint/Theme.h"

namespace vantora {

TPanel::TPanel(TWinControl* AParent, const TControlArgs& AArgs) : TWindow(AParent) {
    CreateChild(L"Panel", AArgs, WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

void TPanel::SetCaption(const std::wstring& ACaption) {
    TWindow::SetCaption(ACaption);
    // Erasing the background (TRUE) keeps a shorter new caption from leaving old text behind.
    if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

void TPanel::Paint(HDC ADC, const RECT&) {
    RECT rc;
    GetClientRect(FHandle, &rc);
    const auto& p = TTheme::Instance().Palette();
    if (Border) FrameRect(ADC, &rc, TTheme::Instance().Brush(p.Border));
    std::wstring text = Caption();
    if (text.empty()) return;
    TForm* f = Form();
    HGDIOBJ old = f ? SelectObject(ADC, f->Font()) : nullptr;
    SetBkMode(ADC, TRANSPARENT);
    // CLR_INVALID in FFontColor means no colour was chosen, so the palette's panel text colour is
    // used.
    SetTextColor(ADC, FFontColor != CLR_INVALID ? FFontColor : p.PanelText);
    DrawTextW(ADC, text.c_str(), static_cast<int>(text.size()), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old) SelectObject(ADC, old);
}

} // namespace vantora
