// The main window's handling of one process-monitor tick on the Processes page: the copy of the monitor's
// list, the rebuild of the process tree in tree view, the max-process gauges, the max-CPU list and the CPU
// chart, with at least 60 processes; reported per process.
#include "app/main/MainWindow.h"
#include "app/processes/ProcessesPage.h"
#include "bench/IdleChildren.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LayoutManager.h"
#include "platform/settings/SettingsStorage.h"
#include "platform/process/SystemSnapshot.h"
#include "ui/window/Application.h"
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace vantora;

namespace {

constexpr std::size_t kWantedProcesses = 60;
constexpr int kRounds = 100;

double NowUs() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Pumps the window's messages for a while (the monitor's passes run meanwhile).
void Pump(int AMs) {
    for (int waited = 0; waited < AMs; waited += 10) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            TApplication::Instance().DispatchOne(msg);
        Sleep(10);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (const int idle = bench::RunIdleChild(argc, argv); idle >= 0) return idle;

    TSystemSnapshot raw;
    bench::TIdleChildren children;
    if (!children.FillUp(raw, kWantedProcesses)) {
        std::fprintf(stderr, "snapshot failed: %lx\n", static_cast<unsigned long>(raw.LastStatus()));
        return 1;
    }
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring ini = std::wstring(temp) + L"vantora_bench_proclist.ini";
    DeleteFileW(ini.c_str());
    TLayoutManager settings;
    settings.SetStorage(CreateSettingsStorage(ini));
    RegisterAppSettings(settings.StoredValues());
    TMainWindowArgs args;
    args.AppSettings = &settings;
    args.SettingsFile = ini;
    args.ComputerName = L"BENCH";
    {
        std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(args));
        wnd->Show();
        // Two passes of the monitor: the first lays down its baselines.
        Pump(2500);
        TProcessesPage& page = *wnd->FindPage<TProcessesPage>();
        std::vector<double> tickUs;
        for (int round = 0; round < kRounds; ++round) {
            const double start = NowUs();
            wnd->SysProcMonInterval(*wnd->ProcessMonitor());
            tickUs.push_back(NowUs() - start);
        }
        std::sort(tickUs.begin(), tickUs.end());
        const double median = tickUs[tickUs.size() / 2];
        const auto processes = static_cast<double>(page.ProcTree.Nodes().Count());
        std::printf("proclist.processes: %.0f\n", processes);
        std::printf("proclist.tick_us: %.0f\n", median);
        std::printf("proclist.tick_us_per_process: %.1f\n", processes > 0 ? median / processes : 0.0);
        wnd->ExitProgram();
    }
    DeleteFileW(ini.c_str());
    return 0;
}
