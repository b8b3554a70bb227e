/*
 * One theme for the UI thread. Its palette is either read from the system colours (light) or fixed
 * (dark), and solid brushes are cached by colour. SetDark swaps the palette, then calls
 * ThemeChanged on each top-level window of the thread that is a TWindow. The title-bar and
 * native-control functions come from dwmapi and uxtheme, each bound on first use and kept in a
 * static.
 */
#include "ui/paint/Theme.h"
#include <uxtheme.h>
#include "platform/base/SystemLibrary.h"
#include "ui/window/Window.h"

namespace vantora {

namespace {

// Attribute numbers of DwmSetWindowAttribute for the dark title bar: 20 from Windows 10 20H1 on, 19 before.
constexpr DWORD kDwmUseImmersiveDarkMode = 20;
constexpr DWORD kDwmUseImmersiveDarkModeOld = 19;

using DwmSetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
using SetWindowThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);

// Windows that are not a TWindow are skipped; returning TRUE keeps the enumeration going.
BOOL CALLBACK RethemeTopLevel(HWND wnd, LPARAM) {
    if (auto* w = dynamic_cast<TWindow*>(TWinControl::FromHandle(wnd))) w->ThemeChanged();
    return TRUE;
}

} // namespace

TTheme& TTheme::Instance() {
    // A function-local static, built on the first call with the light palette.
    static TTheme theme;
    return theme;
}

TTheme::TTheme() : FPalette(LightPalette()) {}

TThemePalette TTheme::LightPalette() {
    TThemePalette p;
    p.Dark = false;
    // The light palette reads the system colours at the moment it is built.
    p.Window = GetSysColor(COLOR_WINDOW);
    p.WindowText = GetSysColor(COLOR_WINDOWTEXT);
    p.Panel = GetSysColor(COLOR_BTNFACE);
    p.PanelText = GetSysColor(COLOR_BTNTEXT);
    p.ButtonFace = GetSysColor(COLOR_BTNFACE);
    p.ButtonText = GetSysColor(COLOR_BTNTEXT);
    p.DisabledText = GetSysColor(COLOR_GRAYTEXT);
    p.Border = GetSysColor(COLOR_BTNSHADOW);
    p.Selection = GetSysColor(COLOR_HIGHLIGHT);
    p.SelectionText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    p.Header = GetSysColor(COLOR_BTNFACE);
    p.HeaderText = GetSysColor(COLOR_BTNTEXT);
    p.GridLine = RGB(0xE0, 0xE0, 0xE0);
    p.GroupRow = RGB(251, 239, 208);
    p.Link = RGB(0, 0, 255);
    p.Hint = GetSysColor(COLOR_INFOBK);
    p.HintText = GetSysColor(COLOR_INFOTEXT);
    return p;
}

TThemePalette TTheme::DarkPalette() {
    TThemePalette p;
    p.Dark = true;
    p.Window = RGB(0x20, 0x20, 0x20);
    p.WindowText = RGB(0xF0, 0xF0, 0xF0);
    p.Panel = RGB(0x2B, 0x2B, 0x2B);
    p.PanelText = RGB(0xF0, 0xF0, 0xF0);
    p.ButtonFace = RGB(0x3C, 0x3C, 0x3C);
    p.ButtonText = RGB(0xF0, 0xF0, 0xF0);
    p.DisabledText = RGB(0x80, 0x80, 0x80);
    p.Border = RGB(0x55, 0x55, 0x55);
    p.Selection = RGB(0x26, 0x4F, 0x78);
    p.SelectionText = RGB(0xFF, 0xFF, 0xFF);
    p.Header = RGB(0x33, 0x33, 0x33);
    p.HeaderText = RGB(0xE0, 0xE0, 0xE0);
    p.GridLine = RGB(0x3C, 0x3C, 0x3C);
    p.GroupRow = RGB(0x3A, 0x36, 0x2C);
    p.Link = RGB(166, 202, 240);
    p.Hint = RGB(0x33, 0x33, 0x33);
    p.HintText = RGB(0xF0, 0xF0, 0xF0);
    return p;
}

bool TTheme::SetDark(bool ADark) {
    // No change: the palette is not rebuilt and no window is re-themed.
    if (ADark == FPalette.Dark) return false;
    FPalette = ADark ? DarkPalette() : LightPalette();
    EnumThreadWindows(GetCurrentThreadId(), RethemeTopLevel, 0);
    return true;
}

HBRUSH TTheme::Brush(COLORREF AColor) {
    // Brushes are never removed while the theme lives, so each distinct colour adds one entry for
    // good.
    auto it = FBrushes.find(AColor);
    if (it == FBrushes.end()) it = FBrushes.emplace(AColor, TBrush(CreateSolidBrush(AColor))).first;
    return it->second.Get();
}

void TTheme::ApplyTitleBar(HWND ATopLevel) const {
    // Bound once; when the function cannot be found, every call returns early.
    static const auto setAttr =
        BindSystemFunction<DwmSetWindowAttributeFn>(L"dwmapi.dll", "DwmSetWindowAttribute");
    if (!setAttr || !ATopLevel) return;
    BOOL dark = FPalette.Dark;
    // The newer attribute number is tried first and the older one only when it fails.
    if (FAILED(setAttr(ATopLevel, kDwmUseImmersiveDarkMode, &dark, sizeof dark)))
        setAttr(ATopLevel, kDwmUseImmersiveDarkModeOld, &dark, sizeof dark);
}

void TTheme::ApplyNativeTheme(HWND AControl) const {
    static const auto setTheme = BindSystemFunction<SetWindowThemeFn>(L"uxtheme.dll", "SetWindowTheme");
    if (!setTheme || !AControl) return;
    wchar_t cls[32] = {};
    // Longer class names are cut to 31 characters, which is enough for the comparisons below.
    GetClassNameW(AControl, cls, 32);
    // Edits and combo boxes have their dark look under the common-dialog theme, the rest under Explorer's.
    const bool editLike = lstrcmpiW(cls, L"Edit") == 0 || lstrcmpiW(cls, L"ComboBox") == 0;
    const wchar_t* name = FPalette.Dark ? (editLike ? L"DarkMode_CFD" : L"DarkMode_Explorer") : L"Explorer";
    setTheme(AControl, name, nullptr);
}

} // namespace vantora
