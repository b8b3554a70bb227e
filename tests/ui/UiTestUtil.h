#pragma once
// Helpers of the window tests: pumping the UI thread's queue, and collecting what reaches the exception hook.
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "core/base/ExceptionHook.h"
#include "ui/window/Application.h"
#include "ui/lists/TreeList.h"
#include "ui/paint/Theme.h"

namespace vantora::test {

// Dispatches messages until APred holds or ATimeoutMs passed; returns APred().
inline bool PumpUntil(const std::function<bool()>& APred, DWORD ATimeoutMs = 5000) {
    const ULONGLONG end = GetTickCount64() + ATimeoutMs;
    while (!APred()) {
        if (GetTickCount64() >= end) return APred();
        TApplication::Instance().ProcessMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

inline void PumpFor(DWORD AMs) {
    PumpUntil(std::function<bool()>([] { return false; }), AMs);
}

// Puts the light theme back when the scope ends, for a test that switched to the dark one.
struct TLightThemeAfter {
    ~TLightThemeAfter() { TTheme::Instance().SetDark(false); }
};

class THookCapture {
public:
    THookCapture() {
        SetExceptionHook([this](const std::wstring& t) {
            std::lock_guard lock(FLock);
            FLines.push_back(t);
        });
    }
    ~THookCapture() { SetExceptionHook({}); }
    std::vector<std::wstring> Lines() const {
        std::lock_guard lock(FLock);
        return FLines;
    }

private:
    mutable std::mutex FLock;
    std::vector<std::wstring> FLines;
};

struct TSeenBox {
    HWND Owner = nullptr;
    std::wstring Text;
    bool Found = false;
};

// Waits on another thread for the message box titled ATitle, notes its owner and text, and presses AButton.
inline std::thread AnswerBox(const wchar_t* ATitle, int AButton, TSeenBox& ASeen) {
    return std::thread([=, &ASeen] {
        for (int i = 0; i < 200; ++i) {
            if (HWND box = FindWindowW(L"#32770", ATitle)) {
                ASeen.Found = true;
                ASeen.Owner = GetWindow(box, GW_OWNER);
                wchar_t text[1024] = {};
                GetDlgItemTextW(box, 0xFFFF, text, 1024); // the message's static control
                ASeen.Text = text;
                PostMessageW(box, WM_COMMAND, AButton, 0);
                return;
            }
            Sleep(25);
        }
    });
}

inline std::wstring MenuText(HMENU AMenu, UINT APos) {
    wchar_t buf[256] = {};
    MENUITEMINFOW mii{sizeof mii};
    mii.fMask = MIIM_STRING;
    mii.dwTypeData = buf;
    mii.cch = 256;
    GetMenuItemInfoW(AMenu, APos, TRUE, &mii);
    return buf;
}

inline UINT MenuState(HMENU AMenu, UINT APos) {
    MENUITEMINFOW mii{sizeof mii};
    mii.fMask = MIIM_STATE;
    GetMenuItemInfoW(AMenu, APos, TRUE, &mii);
    return mii.fState;
}

inline HWND HeaderOf(const TTreeList& AList) {
    return FindWindowExW(AList.Handle(), nullptr, WC_HEADERW, nullptr);
}

// Clicks the header item showing column AColumn with the left or right button.
inline void ClickHeader(const TTreeList& AList, int AColumn, bool ARight = false) {
    HWND h = HeaderOf(AList);
    const auto order = AList.VisibleColumnOrder();
    const int item = static_cast<int>(std::find(order.begin(), order.end(), AColumn) - order.begin());
    RECT r{};
    Header_GetItemRect(h, item, &r);
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(h, ARight ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, ARight ? MK_RBUTTON : MK_LBUTTON, at);
    SendMessageW(h, ARight ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
    PumpFor(20);
}

} // namespace vantora::test
