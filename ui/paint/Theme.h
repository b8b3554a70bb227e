#pragma once
// The light and dark themes. One palette object holds the colours every control paints with; switching the
// theme at run time re-themes and repaints every open window of the UI thread.
#include <windows.h>
#include <map>
#include <string>
#include "platform/base/UniqueHandle.h"

namespace vantora {

// Names of the two visual styles as the settings and the windows refer to them.
inline constexpr wchar_t kStyleWindows[] = L"Windows";
inline constexpr wchar_t kStyleDark[] = L"Windows10 Dark";

struct TThemePalette {
    bool Dark = false;
    COLORREF Window; // lists, edits
    COLORREF WindowText;
    COLORREF Panel; // form and panel background
    COLORREF PanelText;
    COLORREF ButtonFace;
    COLORREF ButtonText;
    COLORREF DisabledText;
    COLORREF Border;
    COLORREF Selection;
    COLORREF SelectionText;
    COLORREF Header;
    COLORREF HeaderText;
    COLORREF GridLine;
    COLORREF GroupRow; // background of group rows in lists
    COLORREF Link;     // blue in the light theme, sky blue in the dark one
    COLORREF Hint;
    COLORREF HintText;
};

class TTheme {
public:
    // The theme of the UI thread.
    static TTheme& Instance();

    const TThemePalette& Palette() const noexcept { return FPalette; }
    bool Dark() const noexcept { return FPalette.Dark; }
    // kStyleDark or kStyleWindows.
    const wchar_t* StyleName() const noexcept { return FPalette.Dark ? kStyleDark : kStyleWindows; }

    // Switches the theme. When it changes, every top-level window of this thread is re-themed (title bar,
    // native controls, its own ApplyTheme) and repainted. Returns true when the theme changed.
    bool SetDark(bool ADark);
    // By style name; an unknown name selects the light theme.
    bool SetStyle(const std::wstring& AName) { return SetDark(AName == kStyleDark); }

    // A solid brush of the colour, kept for the life of the theme (WM_CTLCOLOR* handlers return them).
    HBRUSH Brush(COLORREF AColor);

    // The dark or light title bar of a top-level window (ignored where the system has none).
    void ApplyTitleBar(HWND ATopLevel) const;
    // The dark or light look of a native control (buttons, edits, combo boxes, lists, scroll bars).
    void ApplyNativeTheme(HWND AControl) const;

    static TThemePalette LightPalette();
    static TThemePalette DarkPalette();

private:
    TTheme();
    TThemePalette FPalette;
    std::map<COLORREF, TBrush> FBrushes;
};

} // namespace vantora
