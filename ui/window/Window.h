#pragma once
// Windows of the toolkit's own classes. The HWND is bound to its object once, at WM_NCCREATE, and every
// message goes to the virtual WndProc of the object. Class names are "Qalix.QRN.UI." plus the window's short
// name. No exception leaves the window procedure: it is reported through the exception hook.
#include "ui/window/WinControl.h"
#include <string>
#include <string_view>

namespace vantora {

class TWindow : public TWinControl {
public:
    ~TWindow() override;

    // "Qalix.QRN.UI." + AShortName.
    static std::wstring ClassNameFor(std::wstring_view AShortName);
    const std::wstring& ShortName() const noexcept { return FShortName; }

    // Background colour; CLR_INVALID follows the theme's panel colour.
    COLORREF Color() const noexcept { return FColor; }
    void SetColor(COLORREF AColor);
    COLORREF BackgroundColor() const;

    // Re-themes the window and its children and repaints all of it; raises OnCustomStyleChanged.
    void ThemeChanged();
    std::function<void()> OnCustomStyleChanged;

protected:
    struct TCreateArgs {
        std::wstring ShortName;
        DWORD Style = 0;
        DWORD ExStyle = 0;
        std::wstring Caption;
        // Design pixels (96 DPI) for child windows, scaled to the parent's DPI; pixels for top-level ones.
        int X = CW_USEDEFAULT, Y = CW_USEDEFAULT, Width = CW_USEDEFAULT, Height = CW_USEDEFAULT;
        // The owner of a top-level window (nullptr: none). Child windows always use the parent object.
        HWND Owner = nullptr;
        UINT ClassStyle = CS_DBLCLKS;
    };

    explicit TWindow(TWinControl* AParent) : TWinControl(AParent) {}
    // Registers the class (once per short name) and creates the window bound to this object.
    bool Create(const TCreateArgs& AArgs);
    // A child window from the arguments every control is made from (name, alignment, caption, bounds).
    bool CreateChild(const wchar_t* AShortName, const TControlArgs& AArgs, DWORD AStyle, DWORD AExStyle = 0);

    // The message handler; the default reflects notifications to their controls, paints the background,
    // lays out aligned children, shows context menus and runs menu and accelerator commands.
    virtual LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam);
    LRESULT DefaultProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
        return DefWindowProcW(FHandle, AMsg, AWParam, ALParam);
    }
    // Paints the client area after the background was erased.
    virtual void Paint(HDC /*ADC*/, const RECT& /*AUpdate*/) {}
    // Runs after WM_NCDESTROY, when the object is no longer bound; a window that owns itself deletes itself.
    virtual void AfterDestroy() {}

    std::wstring FShortName;

private:
    static LRESULT CALLBACK StaticWndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
    bool ShowContextMenu(HWND AFrom, LPARAM APoint);
};

// Deletes a window object after destroying its window while the object is still whole, so that the
// destroy-time handlers of derived classes (saving a layout, for one) still run.
struct TWindowDestroyer {
    void operator()(TWinControl* AWindow) const;
};

} // namespace vantora
