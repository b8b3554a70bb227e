#pragma once
// Drives a modal dialog from inside its own message loop: a thread timer waits until a visible window of the
// dialog's class shows up on this thread and then runs the test's script on it once.
#include <windows.h>
#include <functional>
#include <string>
#include "ui/window/WinControl.h"

namespace vantora::test {

class TWhenShown {
public:
    TWhenShown(std::wstring AClassName, std::function<void(HWND)> AScript) {
        FClass = std::move(AClassName);
        FScript = std::move(AScript);
        FRan = false;
        FTimer = SetTimer(nullptr, 0, 20, Tick);
    }
    ~TWhenShown() {
        KillTimer(nullptr, FTimer);
        FScript = nullptr;
    }
    TWhenShown(const TWhenShown&) = delete;
    TWhenShown& operator=(const TWhenShown&) = delete;
    bool Ran() const noexcept { return FRan; }

    // The object of the dialog window, as its class.
    template <typename T> static T* Dialog(HWND AWnd) {
        return dynamic_cast<T*>(TWinControl::FromHandle(AWnd));
    }

private:
    // Named functions: a stdcall callback cannot be a lambda in the 32-bit build.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (FRan || !FScript) return;
        // Only this thread's windows: another program on the display may show a window of the same class
        // (every message box is a "#32770").
        HWND wnd = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindShown, reinterpret_cast<LPARAM>(&wnd));
        if (!wnd) return;
        FRan = true;
        auto script = FScript;
        script(wnd);
    }
    static BOOL CALLBACK FindShown(HWND AWnd, LPARAM AFound) {
        wchar_t name[256] = {};
        GetClassNameW(AWnd, name, 256);
        if (FClass != name || !IsWindowVisible(AWnd)) return TRUE;
        *reinterpret_cast<HWND*>(AFound) = AWnd;
        return FALSE;
    }
    static inline std::wstring FClass;
    static inline std::function<void(HWND)> FScript;
    static inline bool FRan = false;
    UINT_PTR FTimer = 0;
};

inline void Click(HWND AButton) {
    SendMessageW(AButton, BM_CLICK, 0, 0);
}

// A key as the user types it to the window that has the focus.
inline void PressKey(WPARAM AKey) {
    HWND target = GetFocus();
    PostMessageW(target, WM_KEYDOWN, AKey, 0);
    PostMessageW(target, WM_KEYUP, AKey, 0xC0000000);
}

inline std::wstring TextOf(HWND AWnd) {
    wchar_t buf[512] = {};
    GetWindowTextW(AWnd, buf, 512);
    return buf;
}

} // namespace vantora::test
