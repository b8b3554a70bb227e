#pragma once
// A main window inside the test process: a settings file of its own, a message pump with a deadline and the
// clean-up of the quit message the window's end posts.
#include <windows.h>
#include <string>
#include "app/main/MainWindow.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LayoutManager.h"
#include "platform/settings/SettingsStorage.h"
#include "tests/support/Eventually.h"
#include "ui/window/Application.h"

namespace vantora::test {

// Pumps messages until APred holds or the time is up.
template <typename Pred> bool PumpUntil(Pred APred, int ATimeoutMs = kStateWaitMs) {
    for (int waited = 0; waited <= ATimeoutMs; waited += 10) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return APred();
            TApplication::Instance().DispatchOne(msg);
        }
        if (APred()) return true;
        Sleep(10);
    }
    return false;
}

struct TMainWindowFixture {
    explicit TMainWindowFixture(const std::string& AIni = {},
                                const std::wstring& AName = L"vantora_mainwnd_test") {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        File = std::wstring(temp) + AName + L".ini";
        DeleteFileW(File.c_str());
        if (!AIni.empty()) {
            HANDLE h = CreateFileW(File.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            DWORD written = 0;
            WriteFile(h, AIni.data(), static_cast<DWORD>(AIni.size()), &written, nullptr);
            CloseHandle(h);
        }
        Settings.SetStorage(CreateSettingsStorage(File));
        RegisterAppSettings(Settings.StoredValues());
        Settings.StoredValues().Restore();
        // Tests never ask a site outside the machine: the Network page's internet test stays off unless a
        // test turns it on against a server of its own.
        Settings.SetValueByName(L"InternetCheck", false);
        Args.AppSettings = &Settings;
        Args.SettingsFile = File;
        Args.ComputerName = L"TESTBOX";
    }
    ~TMainWindowFixture() { DeleteFileW(File.c_str()); }
    std::wstring File;
    TLayoutManager Settings;
    TMainWindowArgs Args;
};

// Drops WM_QUIT that the main window's end posts, so that later tests still pump.
inline void DrainQuit() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

} // namespace vantora::test
