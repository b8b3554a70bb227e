/*
 * Detects another running instance through a named mutex, optionally polling until that instance
 * is gone, and brings the running instance's window to the front.
 */
#include "platform/base/SingleInstance.h"

namespace vantora {

namespace {

TInstanceCheck TryCreate(const wchar_t* AName) {
    TInstanceCheck check;
    // The error is cleared first so that a stale value cannot pass for "already exists" after a
    // fresh creation.
    SetLastError(ERROR_SUCCESS);
    check.Mutex.Reset(CreateMutexW(nullptr, FALSE, AName));
    const DWORD error = GetLastError();
    // A handle with ERROR_ALREADY_EXISTS, or no handle with ERROR_ACCESS_DENIED, means another
    // instance is running.
    check.OtherRunning = check.Mutex ? error == ERROR_ALREADY_EXISTS : error == ERROR_ACCESS_DENIED;
    return check;
}

} // namespace

TInstanceCheck CheckSingleInstance(const wchar_t* AName, unsigned AWaitMs) {
    TInstanceCheck check = TryCreate(AName);
    const ULONGLONG deadline = GetTickCount64() + AWaitMs;
    while (check.OtherRunning && GetTickCount64() < deadline) {
        // Our own handle is closed before waiting, or it alone would keep the mutex alive; the
        // check repeats every 50 ms until the deadline.
        check.Mutex.Reset();
        Sleep(50);
        check = TryCreate(AName);
    }
    return check;
}

bool ActivateRunningInstance(const wchar_t* AClassName) {
    HWND wnd = FindWindowW(AClassName, nullptr);
    if (!wnd) return false;
    if (IsIconic(wnd)) {
        ShowWindow(wnd, SW_RESTORE);
    } else if (!IsWindowVisible(wnd)) {
        // A hidden main window (tray only): restore it, or its owner when it has one.
        HWND owner = GetWindow(wnd, GW_OWNER);
        ShowWindow(owner ? owner : wnd, SW_RESTORE);
    }
    SetForegroundWindow(wnd);
    return true;
}

} // namespace vantora
