/*
 * Creates a system control as a child of the parent's window, binds the handle to the object and
 * subclasses the window, so that StaticSubclassProc routes its messages to the virtual
 * SubclassProc. The subclass is removed and the handle unbound either on WM_NCDESTROY or in the
 * destructor, whichever comes first.
 */
#include "ui/controls/NativeControl.h"
#include <commctrl.h>
#include "core/base/ExceptionHook.h"
#include "ui/window/MessageNames.h"
#include "ui/paint/Theme.h"

namespace vantora {

namespace {

// Identifies this subclass among others installed on the same window.
constexpr UINT_PTR kSubclassId = 0x5154;

WORD NextControlId() {
    // Control identifiers stay clear of IDOK..IDCONTINUE and of the command identifiers (0x1000 up).
    static WORD next = 100;
    WORD id = next;
    // Identifiers run from 100 to 0x0FFF and then start again at 100.
    next = next >= 0x0FFF ? 100 : static_cast<WORD>(next + 1);
    return id;
}

} // namespace

TNativeControl::TNativeControl(TWinControl* AParent, const TCreateArgs& AArgs) : TWinControl(AParent) {
    // Without a parent window no control is made; the object keeps no handle, and the subclasses'
    // methods check for that.
    if (!AParent || !AParent->Handle()) return;
    FId = NextControlId();
    HWND wnd = CreateWindowExW(
        AArgs.ExStyle, AArgs.ClassName, AArgs.Caption.c_str(), AArgs.Style | WS_CHILD | WS_CLIPSIBLINGS,
        AParent->Scale(AArgs.X), AParent->Scale(AArgs.Y), AParent->Scale(AArgs.Width),
        AParent->Scale(AArgs.Height), AParent->Handle(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(FId)),
        GetModuleHandleW(nullptr), nullptr);
    if (!wnd) return;
    // The handle is bound before subclassing and InitAfterCreate, so the object knows its window
    // when the first routed message arrives.
    BindHandle(wnd);
    SetWindowSubclass(wnd, StaticSubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    InitAfterCreate();
}

TNativeControl::~TNativeControl() {
    if (HWND wnd = FHandle) {
        // The subclass is removed and the handle unbound before DestroyWindow, so the destroy
        // messages no longer reach an object that is being torn down.
        RemoveWindowSubclass(wnd, StaticSubclassProc, kSubclassId);
        UnbindHandle();
        DestroyWindow(wnd);
    }
}

LRESULT TNativeControl::DefaultProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    return DefSubclassProc(FHandle, AMsg, AWParam, ALParam);
}

LRESULT TNativeControl::SubclassProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    // Notifications of the control's own children (a list view's header) come back to the control.
    if (AMsg == WM_NOTIFY) {
        LRESULT r = 0;
        if (HandleNotify(*reinterpret_cast<NMHDR*>(ALParam), r)) return r;
    }
    return DefaultProc(AMsg, AWParam, ALParam);
}

LRESULT CALLBACK TNativeControl::StaticSubclassProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam,
                                                    UINT_PTR, DWORD_PTR ARefData) {
    auto* self = reinterpret_cast<TNativeControl*>(ARefData);
    if (AMsg == WM_NCDESTROY) {
        // When the window is destroyed before the object, the link is dropped here, and the
        // destructor later finds no handle to destroy.
        RemoveWindowSubclass(AWnd, StaticSubclassProc, kSubclassId);
        if (self) self->UnbindHandle();
        return DefSubclassProc(AWnd, AMsg, AWParam, ALParam);
    }
    self->RelayMouseToHint(AMsg, AWParam, ALParam);
    // Exceptions must not escape into the system's window procedure; they are reported with the
    // control's class and message name, and the message then gets the default handling.
    try {
        return self->SubclassProc(AMsg, AWParam, ALParam);
    } catch (...) {
        wchar_t cls[64] = {};
        GetClassNameW(AWnd, cls, 64);
        ReportCurrentException(std::wstring(cls) + L" " + MessageName(AMsg));
        return DefSubclassProc(AWnd, AMsg, AWParam, ALParam);
    }
}

void TNativeControl::ApplyTheme() {
    TTheme::Instance().ApplyNativeTheme(FHandle);
    TWinControl::ApplyTheme();
}

} // namespace vantora
