#pragma once
// What the benchmarks of the main window share: a clock, a message pump, the program's own CPU time and a
// main window's arguments over settings on a fresh temporary file.
#include "app/main/MainWindow.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LayoutManager.h"
#include "platform/settings/SettingsStorage.h"
#include "ui/window/Application.h"
#include <windows.h>
#include <chrono>
#include <cstdint>
#include <string>

namespace vantora::bench {

inline double NowUs() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Pumps the window's messages for a while (the monitors' passes run meanwhile).
inline void Pump(int AMs) {
    for (int waited = 0; waited < AMs; waited += 10) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            TApplication::Instance().DispatchOne(msg);
        Sleep(10);
    }
}

// Kernel and user time of this process, in 100 ns units.
inline std::uint64_t OwnCpu100ns() {
    FILETIME c, e, k, u;
    if (!GetProcessTimes(GetCurrentProcess(), &c, &e, &k, &u)) return 0;
    return (std::uint64_t(k.dwHighDateTime) << 32 | k.dwLowDateTime) +
           (std::uint64_t(u.dwHighDateTime) << 32 | u.dwLowDateTime);
}

// The settings of a benchmark's main window, on a temporary file deleted before and after. The window asks
// no site outside the machine.
class TBenchSettings {
public:
    explicit TBenchSettings(const wchar_t* AName) {
        wchar_t temp[MAX_PATH];
        const DWORD n = GetTempPathW(MAX_PATH, temp);
        File = std::wstring(temp, n > 0 && n < MAX_PATH ? n : 0) + AName + L".ini";
        DeleteFileW(File.c_str());
        Settings.SetStorage(CreateSettingsStorage(File));
        RegisterAppSettings(Settings.StoredValues());
        Settings.SetValueByName(L"InternetCheck", false);
        Args.AppSettings = &Settings;
        Args.SettingsFile = File;
        Args.ComputerName = L"BENCH";
    }
    ~TBenchSettings() { DeleteFileW(File.c_str()); }
    TBenchSettings(const TBenchSettings&) = delete;
    TBenchSettings& operator=(const TBenchSettings&) = delete;

    std::wstring File;
    TLayoutManager Settings;
    TMainWindowArgs Args;
};

} // namespace vantora::bench
