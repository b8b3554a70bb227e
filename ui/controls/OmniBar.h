#pragma once
// The multipurpose bar: a panel, a button, a tab of a group, a light, or a panel that opens and closes to its
// header. It paints itself from its look in the state it is in (disabled, selected, hot, normal).
#include <array>
#include <memory>
#include "core/controls/TabStripMetrics.h"
#include "ui/paint/ControlLook.h"
#include "ui/window/Window.h"

namespace vantora {

class TImageList;
class TPopupMenu;
class TTimer;

// Edges of a border, combined as flags.
using TBorderEdges = unsigned;
inline constexpr TBorderEdges beLeft = 1, beTop = 2, beRight = 4, beBottom = 8;
inline constexpr TBorderEdges kAllEdges = beLeft | beTop | beRight | beBottom;

enum class TSelectionBarPosition { sbLeft, sbTop, sbRight, sbBottom };
enum class TImageAlign { iaLeft, iaRight, iaTop, iaBottom, iaCenter };
enum class TMoveMode { mmNone, mmOwner, mmSelf, mmParent };

class TOmniBar : public TWindow {
public:
    // Bars are 200 x 30 design pixels unless the arguments say otherwise.
    TOmniBar(TWinControl* AParent, const TControlArgs& AArgs);
    ~TOmniBar() override;

    // Appearance and behaviour; after changing one of these at run time call Invalidate().
    bool ShowCaption = true;
    TTextAlign Alignment = TTextAlign::taCenter;
    bool Border = true;
    TBorderEdges BorderEdges = kAllEdges, SelectedBorderEdges = kAllEdges, HotBorderEdges = kAllEdges,
                 DisabledBorderEdges = 0;
    // True: the border is the bar's outermost pixels; false: it is drawn one pixel inside them.
    bool BorderOutline = true;
    // A button: pressed while the mouse is down (or, in a group, selected like a tab).
    bool ButtonMode = false;
    // A tab of its parent bar: SelectTab, SetSelectedTab and SetTabVisible find it by TabIndex.
    bool TabMode = false;
    int GroupIndex = 0;
    int TabIndex = -1;
    bool SelectionBar = false;
    TSelectionBarPosition SelectionBarPosition = TSelectionBarPosition::sbLeft;
    int SelectionBarWidth = 3;
    bool HotTrack = false;
    // The width follows the caption and the image; the height follows the visible child bars.
    bool AutoWidth = false;
    bool AutoSize = false;
    TImageList* Images = nullptr;
    int ImageIndexOpened = -1, ImageIndexClosed = -1;
    TImageAlign ImageAlign = TImageAlign::iaLeft;
    // Symbols are texts drawn in the look's symbol font in place of an image.
    bool UseSymbols = false;
    std::wstring Symbol, SymbolOpened, SymbolClosed;
    int LeftIndent = 5, TopIndent = 5, RightIndent = 5;
    bool HeaderActive = false;
    int HeaderSize = 20;
    bool HeaderSeparator = false;
    TCloseStyle CloseStyle = TCloseStyle::csNone;
    int CompactSize = 40;
    // The largest width the bar may open to (0: no limit).
    int MaxWidth = 0;
    TPopupMenu* DropDownMenu = nullptr;
    bool RepeatClickWhenPressed = false;
    TMoveMode MoveMode = TMoveMode::mmNone;
    // Grey weights of disabled images (red, green, blue).
    std::array<double, 3> DisabledBitmapFactors = {0.299, 0.587, 0.114};
    bool TagBool = false;
    std::wstring TagString;

    TControlLook& ControlLook() noexcept { return FLook; }
    void Invalidate();

    // The caption is kept in the bar as well as in the window: a paint draws the copy, never reading the
    // window's text back (a round trip and an allocation on every paint under Wine). Every way of setting the
    // text (this, SetWindowText, a layout) passes through WM_SETTEXT, which refreshes the copy.
    const std::wstring& ShownCaption() const noexcept { return FCaption; }
    // An unchanged caption neither sets the text nor repaints.
    void SetCaption(const std::wstring& ACaption) override;
    void SetEnabled(bool AEnabled) override;
    bool Selected() const noexcept { return FSelected; }
    // Selecting a bar of a group deselects the others of its group; OnSelectedChanged follows each change.
    void SetSelected(bool AValue);
    int ImageIndex() const noexcept { return FImageIndex; }
    void SetImageIndex(int AValue);
    bool Hot() const noexcept { return FHot; }
    bool Pressed() const noexcept { return FPressed; }

    // Tabs among the child bars in tab mode.
    void SelectTab(int ATabIndex);
    void SetSelectedTab(int ATabIndex, bool AOnClick);
    void SetTabVisible(int ATabIndex, bool AValue);
    TOmniBar* FindTab(int ATabIndex) const;
    // Shows or hides the bar; shown again, it takes its design place on its side.
    void MakeVisible(bool AValue);

    // Opening and closing with CloseStyle; OpenedSize is kept in pixels.
    bool Opened() const noexcept { return FOpened; }
    void Open();
    void Close();
    int OpenedSize() const noexcept { return FOpenedSize; }
    void SetOpenedSize(int AValue);

    // Makes the bar tab ATabIndex of group AGroupIndex in a row of tabs: selected like a button of the group,
    // as wide as its caption, AOnClick on a click.
    void MakeTab(int AGroupIndex, int ATabIndex, std::function<void()> AOnClick);
    // Raises OnClick, as a click of the mouse or of the keyboard does.
    void Click();
    // Fills the look from the active style (when the look follows it) and repaints.
    void SetTheme();
    void ApplyTheme() override;
    void ScaleForDpi(int AOldDpi, int ANewDpi) override;
    // Measures the caption and image (AutoWidth) or the visible child bars (AutoSize) again.
    void AdjustSize();
    // Layouts keep a bar's opened size, whether it is open, and its selection.
    void DeclareProperties(TPropertyList& AList) override;

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnSelectedChanged;
    std::function<void()> OnBeforeOpen, OnAfterOpen, OnBeforeClose, OnAfterClose;
    std::function<void(HDC ADC, const RECT& AClient)> OnAfterPaint;

    void Draw(HDC ADC, const RECT& ARect);

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
    void Paint(HDC ADC, const RECT& AUpdate) override;

private:
    TLookState State() const;
    std::vector<TOmniBar*> Siblings() const;
    bool GroupHasOthers() const;
    int HeaderHeight() const { return HeaderActive ? Scale(HeaderSize) : 0; }
    int CurrentImageIndex() const;
    const std::wstring& CurrentSymbol() const;
    void DrawImage(HDC ADC, int AIndex, int AX, int AY) const;
    // The window's text became AText: the copy, the width and the pixels follow.
    void CaptionSet(const wchar_t* AText);
    void MouseDown(POINT APoint);
    void MouseUp(POINT APoint);
    void MouseMove(POINT APoint);
    void StopRepeat();
    HWND MoveTarget() const;

    TControlLook FLook;
    TLookFonts FFonts;
    std::wstring FCaption;
    bool FSelected = false, FHot = false, FPressed = false, FMouseDown = false, FOpened = true;
    int FImageIndex = -1, FOpenedSize = 0;
    std::unique_ptr<TTimer> FRepeat;
    int FRepeatTicks = 0;
    bool FDragging = false;
    POINT FDragStart{};
    RECT FDragOrigin{};
};

} // namespace vantora
