// A full collection of autoruns under wine64: every location of the system plus 200 Run values of a key the
// bench creates (and deletes), with the images' facts cached by file as the page has them. The first
// collection fills the cache; the median of the next ones is printed.
#include <windows.h>
#include <objbase.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include "app/autoruns/AutorunsPage.h"
#include "platform/autoruns/SystemAutorunSources.h"

using namespace vantora;

int wmain() {
    constexpr wchar_t kKey[] = L"Software\\VantoraAutorunsBench";
    constexpr int kValues = 200, kRounds = 7;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    wchar_t self[MAX_PATH] = {}, system[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring run = std::wstring(kKey) + L"\\Microsoft\\Windows\\CurrentVersion\\Run";
    HKEY key = nullptr;
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    if (RegCreateKeyExW(HKEY_CURRENT_USER, run.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr))
        return 1;
    const wchar_t* images[] = {self, L"notepad.exe", L"rundll32.exe"};
    for (int i = 0; i < kValues; ++i) {
        const std::wstring name = L"Value" + std::to_wstring(i);
        const std::wstring data =
            L"\"" + std::wstring(i % 3 == 0 ? self : (std::wstring(system) + L"\\" + images[i % 3])) +
            L"\" /arg" + std::to_wstring(i);
        RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
    TSystemAutorunSources sources(CachedAutorunFileFacts);
    std::vector<double> ms;
    std::size_t count = 0;
    for (int round = 0; round <= kRounds; ++round) {
        TQalix_Startup startup(sources);
        startup.Bases.push_back({rrCurrentUser, kKey});
        const auto t0 = std::chrono::steady_clock::now();
        startup.RefreshData();
        const double elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (round > 0) ms.push_back(elapsed);
        count = startup.Autoruns().size();
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    // The scheduler's share: connecting to its service and walking its folders.
    const auto t0 = std::chrono::steady_clock::now();
    sources.Tasks();
    const double tasks = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::sort(ms.begin(), ms.end());
    std::printf("autoruns.collect_ms: %.1f (%zu entries; the task scheduler alone %.1f ms)\n", ms[ms.size() / 2], count,
                tasks);
    return count >= kValues ? 0 : 1;
}
