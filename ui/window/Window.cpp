/*
 * Registers window classes on demand and routes every message of a toolkit window from
 * StaticWndProc to the virtual WndProc of the object found in GWLP_USERDATA. The object pointer is
 * passed to CreateWindowExW and bound on WM_NCCREATE, and it is unbound on WM_NCDESTROY or in the
 * destructor. WndProc reflects WM_COMMAND, WM_NOTIFY and WM_CTLCOLOR* back to the sending
 * control's object. It also paints the themed background, re-aligns children on resize and shows
 * the nearest popup menu. Exceptions from a handler are reported and the message then goes to
 * DefWindowProcW.
 */
#include "ui/window/Window.h"
#include <windowsx.h>
#include <set>
#include "core/base/ExceptionHook.h"
#include "ui/commands/Command.h"
#include "ui/commands/Menu.h"
#include "ui/window/MessageNames.h"
#include "ui/paint/Theme.h"

namespace vantora {

namespace {

constexpr wchar_t kClassPrefix[] = L"Qalix.QRN.UI.";

// The set caches only names this process registered. A class that already exists counts as
// registered, so a second registration is not an error.
bool RegisterOnce(const std::wstring& AClassName, UINT AClassStyle, WNDPROC AProc) {
    static std::set<std::wstring> registered;
    if (registered.count(AClassName)) return true;
    WNDCLASSEXW wc{sizeof wc};
    wc.style = AClassStyle;
    wc.lpfnWndProc = AProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    // Every class gets the icon resource with id 1 from the executable.
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = AClassName.c_str();
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    registered.insert(AClassName);
    return true;
}

} // namespace

std::wstring TWindow::ClassNameFor(std::wstring_view AShortName) {
    return kClassPrefix + std::wstring(AShortName);
}

TWindow::~TWindow() {
    // Derived parts are gone by now: unbind first, so that the messages of the destruction reach only
    // the default procedure.
    if (HWND wnd = FHandle) {
        // Clearing GWLP_USERDATA makes StaticWndProc find no object, so the messages sent by
        // DestroyWindow go to DefWindowProcW.
        SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
        UnbindHandle();
        DestroyWindow(wnd);
    }
}

bool TWindow::Create(const TCreateArgs& AArgs) {
    FShortName = AArgs.ShortName;
    const std::wstring cls = ClassNameFor(AArgs.ShortName);
    if (!RegisterOnce(cls, AArgs.ClassStyle, StaticWndProc)) return false;
    HWND parent = AArgs.Owner;
    int x = AArgs.X, y = AArgs.Y, w = AArgs.Width, h = AArgs.Height;
    DWORD style = AArgs.Style;
    if (FParent) {
        parent = FParent->Handle();
        // Child windows are placed in the parent's client area and clip their siblings.
        style |= WS_CHILD | WS_CLIPSIBLINGS;
        // Design pixels are scaled by the parent's DPI. For example, a height of 23 at 192 DPI
        // becomes 46. CW_USEDEFAULT is not valid for child windows and becomes 0. Top-level
        // coordinates are used unscaled.
        auto sc = [this](int v) { return v == CW_USEDEFAULT ? 0 : FParent->Scale(v); };
        x = sc(x), y = sc(y), w = sc(w), h = sc(h);
    }
    // Passing this as the creation parameter lets StaticWndProc bind the object on WM_NCCREATE,
    // before CreateWindowExW returns.
    HWND wnd = CreateWindowExW(AArgs.ExStyle, cls.c_str(), AArgs.Caption.c_str(), style, x, y, w, h, parent,
                               nullptr, GetModuleHandleW(nullptr), this);
    if (!wnd) return false;
    InitAfterCreate();
    return true;
}

bool TWindow::CreateChild(const wchar_t* AShortName, const TControlArgs& AArgs, DWORD AStyle,
                          DWORD AExStyle) {
    SetName(AArgs.Name);
    // The alignment is set before creation so that InitAfterCreate already realigns the parent
    // with it.
    FAlign = AArgs.Align;
    return Create({.ShortName = AShortName,
                   .Style = AStyle,
                   .ExStyle = AExStyle,
                   .Caption = AArgs.Caption,
                   .X = AArgs.X,
                   .Y = AArgs.Y,
                   .Width = AArgs.Width,
                   .Height = AArgs.Height});
}

LRESULT CALLBACK TWindow::StaticWndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    TWindow* self;
    if (AMsg == WM_NCCREATE) {
        self = static_cast<TWindow*>(reinterpret_cast<CREATESTRUCTW*>(ALParam)->lpCreateParams);
        if (self) {
            SetWindowLongPtrW(AWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            self->BindHandle(AWnd);
        }
    } else {
        self = reinterpret_cast<TWindow*>(GetWindowLongPtrW(AWnd, GWLP_USERDATA));
    }
    // Messages that arrive before WM_NCCREATE, or after unbinding, get default handling.
    if (!self) return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
    self->RelayMouseToHint(AMsg, AWParam, ALParam);
    LRESULT result;
    try {
        result = self->WndProc(AMsg, AWParam, ALParam);
    } catch (...) {
        ReportCurrentException(ClassNameFor(self->FShortName) + L" " + MessageName(AMsg));
        // The default procedure then still gives the message a sensible result.
        result = DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
    }
    if (AMsg == WM_NCDESTROY) {
        SetWindowLongPtrW(AWnd, GWLP_USERDATA, 0);
        self->UnbindHandle();
        // AfterDestroy runs after the handle is unbound, with its own exception guard.
        RunGuarded(ClassNameFor(self->FShortName) + L" destroy", [self] { self->AfterDestroy(); });
    }
    return result;
}

LRESULT TWindow::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    switch (AMsg) {
    case WM_COMMAND:
        // lParam holds the sending control's window, and the notification code is reflected to
        // that control's object.
        if (ALParam) {
            if (auto* c = FromHandle(reinterpret_cast<HWND>(ALParam)); c && c->HandleCommand(HIWORD(AWParam)))
                return 0;
        } else if (HIWORD(AWParam) <= 1 && ExecuteCommandId(LOWORD(AWParam))) {
            return 0; // a menu item (0) or an accelerator (1)
        }
        break;
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(ALParam);
        if (auto* c = FromHandle(hdr->hwndFrom)) {
            LRESULT r = 0;
            // A handled notification returns the result the control chose, not 0.
            if (c->HandleNotify(*hdr, r)) return r;
        }
        break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
        if (auto* c = FromHandle(reinterpret_cast<HWND>(ALParam)))
            if (HBRUSH b = c->HandleCtlColor(reinterpret_cast<HDC>(AWParam)))
                return reinterpret_cast<LRESULT>(b);
        break;
    case WM_ERASEBKGND: {
        RECT rc;
        GetClientRect(FHandle, &rc);
        // The whole client area is filled with the window's colour or the theme's panel colour.
        // Returning 1 tells the system the background is erased.
        FillRect(reinterpret_cast<HDC>(AWParam), &rc, TTheme::Instance().Brush(BackgroundColor()));
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(FHandle, &ps)) {
            Paint(dc, ps.rcPaint);
            EndPaint(FHandle, &ps);
        }
        return 0;
    }
    case WM_SIZE:
        // The message still falls through to DefaultProc after the children are placed.
        Realign();
        break;
    case WM_CONTEXTMENU:
        if (ShowContextMenu(reinterpret_cast<HWND>(AWParam), ALParam)) return 0;
        break;
    case WM_INITMENUPOPUP:
        TMenuItem::HandleInitMenuPopup(reinterpret_cast<HMENU>(AWParam));
        break;
    }
    return DefaultProc(AMsg, AWParam, ALParam);
}

bool TWindow::ShowContextMenu(HWND AFrom, LPARAM APoint) {
    TWinControl* c = FromHandle(AFrom);
    // The search walks from the control that got the click up through its parents, stopping at
    // this window. The nearest control with a PopupMenu wins.
    while (c && !c->PopupMenu && c != this)
        c = c->Parent();
    if (!c || !c->PopupMenu) return false;
    POINT pt{GET_X_LPARAM(APoint), GET_Y_LPARAM(APoint)};
    // (-1, -1) is the value WM_CONTEXTMENU carries when the menu is opened from the keyboard.
    if (pt.x == -1 && pt.y == -1) { // from the keyboard: near the control's top-left corner
        RECT r;
        GetWindowRect(c->Handle(), &r);
        pt = {r.left + 8, r.top + 8};
    }
    c->PopupMenu->Popup(FHandle, pt.x, pt.y);
    return true;
}

void TWindow::SetColor(COLORREF AColor) {
    FColor = AColor;
    if (FHandle) InvalidateRect(FHandle, nullptr, TRUE);
}

COLORREF TWindow::BackgroundColor() const {
    return FColor != CLR_INVALID ? FColor : TTheme::Instance().Palette().Panel;
}

void TWindow::ThemeChanged() {
    if (!FHandle) return;
    ApplyTheme();
    // Only top-level windows get the theme's title bar treatment.
    if (!(GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD)) TTheme::Instance().ApplyTitleBar(FHandle);
    // The redraw covers the frame and every child window, so all themed colours are repainted.
    RedrawWindow(FHandle, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    if (OnCustomStyleChanged) OnCustomStyleChanged();
}

void TWindowDestroyer::operator()(TWinControl* AWindow) const {
    if (!AWindow) return;
    // The window is destroyed while the object is still whole, so its destruction messages reach
    // the derived WndProc before delete runs.
    if (HWND wnd = AWindow->Handle()) DestroyWindow(wnd);
    delete AWindow;
}

} // namespace vantora
