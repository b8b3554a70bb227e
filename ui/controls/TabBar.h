#pragma once
// Strips with one tab that carries the control's caption: TTabBar is a strip (a status line under a list,
// "%d item(s)"), TTabPanel a panel whose children sit in the area the tab and the border leave.
#include "core/controls/TabStripMetrics.h"
#include "ui/paint/ControlLook.h"
#include "ui/controls/OmniBar.h"

namespace vantora {

enum class TEllipsisMode { emNone, emEndEllipsis, emPathEllipsis, emWordEllipsis };

class TTabBar : public TWindow {
public:
    TTabBar(TWinControl* AParent, const TControlArgs& AArgs);

    // Appearance; after changing one of these at run time call Invalidate().
    bool Border = true;
    TBorderEdges BorderEdges = kAllEdges;
    TTabPosition TabPosition = TTabPosition::tpTop;
    TTextAlign TabAlignment = TTextAlign::taLeftJustify;
    // Design pixels; TabWidth 0 fits the caption.
    int TabIndent = 5;
    int TabWidth = 0;
    int TabHeight = 0;
    // True: the border line on the tab's edge runs across the tab instead of opening into it.
    bool TabLine = false;
    TImageList* Images = nullptr;
    int ImageIndex = -1;
    TImageAlign ImageAlign = TImageAlign::iaLeft;
    TEllipsisMode EllipsisMode = TEllipsisMode::emEndEllipsis;

    TControlLook& ControlLook() noexcept { return FLook; }
    virtual void Invalidate();
    void SetCaption(const std::wstring& ACaption) override;
    void SetTheme();
    void ApplyTheme() override;
    void ScaleForDpi(int AOldDpi, int ANewDpi) override;

    // The tab within a strip of AWidth x AHeight pixels.
    RECT TabRect(int AWidth, int AHeight) const;
    // Draws the strip as it shows in a window of AWidth x AHeight pixels.
    void Draw(HDC ADC, int AWidth, int AHeight);

protected:
    TTabBar(TWinControl* AParent, const TControlArgs& AArgs, bool APanel);
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
    void Paint(HDC ADC, const RECT& AUpdate) override;
    HFONT TabFont() const;
    TControlLook FLook;
    // Made on demand, also while measuring.
    mutable TLookFonts FFonts;
};

class TTabPanel : public TTabBar {
public:
    TTabPanel(TWinControl* AParent, const TControlArgs& AArgs);
    void Invalidate() override;

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
    void Paint(HDC ADC, const RECT& AUpdate) override;

private:
    // The tab's band and the border take the non-client area, so aligned children fill what is left.
    RECT Frame() const;
};

} // namespace vantora
