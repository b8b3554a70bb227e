#pragma once
// Helpers of the window tests: pumping the UI thread's queue, answering message boxes, and collecting what
// reaches the exception hook.
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "core/base/ExceptionHook.h"
#include "tests/support/Eventually.h"
#include "ui/window/Application.h"
#include "ui/lists/TreeList.h"
#include "ui/paint/Theme.h"

namespace vantora::test {

// Dispatches messages until APred holds or ATimeoutMs passed; returns APred(). What is queued is dispatched
// at least once, however late the thread gets to run on a busy machine.
inline bool PumpUntil(const std::function<bool()>& APred, DWORD ATimeoutMs = kStateWaitMs) {
    const ULONGLONG end = GetTickCount64() + ATimeoutMs;
    TApplication::Instance().ProcessMessages();
    while (!APred()) {
        if (GetTickCount64() >= end) return APred();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        TApplication::Instance().ProcessMessages();
    }
    return true;
}

// Dispatches messages for AMs: for what must not happen within that time, and for time-based behaviour.
inline void PumpFor(DWORD AMs) {
    PumpUntil(std::function<bool()>([] { return false; }), AMs);
}

// Dispatches until nothing is left queued for this thread (posted or sent messages, painting), so that a
// screenshot or a check sees the windows as they settled.
inline bool PumpUntilIdle() {
    return PumpUntil(std::function<bool()>(
        [] { return HIWORD(GetQueueStatus(QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT)) == 0; }));
}

// What a message box showed.
struct TSeenBox {
    bool Found = false;
    HWND Owner = nullptr;
    std::wstring Text;
};

// Waits on another thread for a message box of this process titled ATitle, notes its owner and text, and
// presses AButton. Boxes of other programs on the same display are left alone.
inline std::thread AnswerBox(const wchar_t* ATitle, int AButton, TSeenBox& ASeen) {
    return std::thread([=, &ASeen] {
        Eventually([&] {
            for (HWND box = nullptr; (box = FindWindowExW(nullptr, box, L"#32770", ATitle));) {
                DWORD owner = 0;
                GetWindowThreadProcessId(box, &owner);
                if (owner != GetCurrentProcessId()) continue;
                ASeen.Found = true;
                ASeen.Owner = GetWindow(box, GW_OWNER);
                wchar_t text[1024] = {};
                GetDlgItemTextW(box, 0xFFFF, text, 1024); // the message's static control
                ASeen.Text = text;
                PostMessageW(box, WM_COMMAND, AButton, 0);
                return true;
            }
            return false;
        });
    });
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
    PumpUntilIdle();
}

} // namespace vantora::test
