// Cost of the Performance page on the real system, in a main window of this process: one update of the page
// shown (the process-monitor block with the list, the CPU, memory and per-processor charts, the indicators,
// figures and wheels, and the memory composition), including the paints it causes, with the heap allocations
// it makes (global operator new is replaced by a counting one); one tick of 64 per-processor cells, shown,
// each value changed, with their paints; and the window's own CPU while it idles with the Performance page
// shown.
//
// bench_perfpage --trace: three ticks only, each phase timed apart (the page's update, the main window's and
// the card's paints), between OutputDebugString markers ("perfpage tick begin/end") that a relay trace of the
// run (WINEDEBUG=+relay) shows, so that the system calls of one tick can be read and counted; then 3 s of
// idle between markers of their own ("perfpage idle begin/end").
#include "bench/CountedAllocations.h"
#include "app/main/MainWindow.h"
#include "app/performance/PerformancePage.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LayoutManager.h"
#include "platform/settings/SettingsStorage.h"
#include "ui/window/Application.h"
#include <windows.h>
#include <tlhelp32.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>

using namespace vantora;

namespace {

constexpr int kTicks = 50;

// Dispatches messages for AMs, sleeping until the next message as the program's own loop does: a pump that
// woke every 10 ms to look cost the idle figure about 100 wake-ups a second that the program never makes.
void Pump(DWORD AMs) {
    const ULONGLONG until = GetTickCount64() + AMs;
    for (ULONGLONG now = GetTickCount64(); now < until; now = GetTickCount64()) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return;
            TApplication::Instance().DispatchOne(msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
    }
}

double Microseconds(LARGE_INTEGER AFrom, LARGE_INTEGER ATo) {
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    return (ATo.QuadPart - AFrom.QuadPart) * 1e6 / freq.QuadPart;
}

// This thread's CPU time (100 ns units): on a machine busy with other work the wall time of a tick measures
// the machine's load as much as the page; the thread's CPU time does not (the server's share is left out).
std::uint64_t ThreadCpu100ns() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    auto v = [](FILETIME f) { return (std::uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
    return v(kernel) + v(user);
}

std::uint64_t OwnCpu100ns() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto v = [](FILETIME f) { return (std::uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
    return v(kernel) + v(user);
}

// The CPU time (100 ns units) of each thread of this process.
std::map<DWORD, std::uint64_t> ThreadCpuTimes() {
    std::map<DWORD, std::uint64_t> times;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return times;
    THREADENTRY32 entry{sizeof entry};
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
        HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
        if (!thread) continue;
        FILETIME created, exited, kernel, user;
        if (GetThreadTimes(thread, &created, &exited, &kernel, &user)) {
            auto v = [](FILETIME f) { return (std::uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
            times[entry.th32ThreadID] = v(kernel) + v(user);
        }
        CloseHandle(thread);
    }
    CloseHandle(snapshot);
    return times;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const bool trace = argc > 1 && std::wstring(argv[1]) == L"--trace";
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring file = std::wstring(temp) + L"vantora_bench_perfpage.ini";
    DeleteFileW(file.c_str());
    TLayoutManager settings;
    settings.SetStorage(CreateSettingsStorage(file));
    RegisterAppSettings(settings.StoredValues());
    settings.StoredValues().Restore();
    TMainWindowArgs args;
    args.AppSettings = &settings;
    args.SettingsFile = file;
    args.ComputerName = L"BENCH";
    {
        std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(args));
        bool ticked = false;
        wnd->OnFirstTick = [&] { ticked = true; };
        wnd->Start();
        for (int i = 0; i < 3000 && !ticked; ++i)
            Pump(10);
        wnd->SelectPage(mpPerf);
        TPerformancePage& page = *wnd->FindPage<TPerformancePage>();
        Pump(1500);
        // The monitor is stopped from handing over more ticks: this loop drives them.
        TSysProcMonThread& monitor = *wnd->ProcessMonitor();
        monitor.SetOnInterval(nullptr);
        auto tick = [&] {
            page.ProcessTick(monitor);
            UpdateWindow(wnd->Handle());
            RedrawWindow(page.Card().Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        };
        for (int i = 0; i < 5; ++i)
            tick();
        if (trace) {
            for (int i = 0; i < 3; ++i) {
                LARGE_INTEGER t0, t1, t2, t3;
                OutputDebugStringA("perfpage tick begin");
                QueryPerformanceCounter(&t0);
                page.ProcessTick(monitor);
                QueryPerformanceCounter(&t1);
                UpdateWindow(wnd->Handle());
                QueryPerformanceCounter(&t2);
                RedrawWindow(page.Card().Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                QueryPerformanceCounter(&t3);
                OutputDebugStringA("perfpage tick end");
                std::printf("trace.tick %d: update %.0f us, window paint %.0f us, card paint %.0f us\n", i,
                            Microseconds(t0, t1), Microseconds(t1, t2), Microseconds(t2, t3));
            }
            // Then 3 s idle with the page shown, between markers of their own.
            monitor.SetOnInterval([&](TSysProcMonThread& ASender) { wnd->SysProcMonInterval(ASender); });
            Pump(2000);
            OutputDebugStringA("perfpage idle begin");
            const std::map<DWORD, std::uint64_t> before = ThreadCpuTimes();
            Pump(3000);
            const std::map<DWORD, std::uint64_t> after = ThreadCpuTimes();
            OutputDebugStringA("perfpage idle end");
            for (const auto& [id, cpu] : after) {
                const auto was = before.find(id);
                std::printf("trace.idle thread %04lx%s: %.2f ms CPU a second\n", id,
                            id == GetCurrentThreadId() ? " (UI)" : "",
                            (cpu - (was == before.end() ? 0 : was->second)) / 10000.0 / 3);
            }
            wnd->ExitProgram();
            return 0;
        }
        LARGE_INTEGER start, end;
        const std::uint64_t allocations = bench::GAllocations.load();
        std::uint64_t cpu = ThreadCpu100ns();
        QueryPerformanceCounter(&start);
        for (int i = 0; i < kTicks; ++i)
            tick();
        QueryPerformanceCounter(&end);
        std::printf("perfpage.tick_us: %.0f\n", Microseconds(start, end) / kTicks);
        std::printf("perfpage.tick_cpu_us: %.0f\n", (ThreadCpu100ns() - cpu) / 10.0 / kTicks);
        std::printf("perfpage.allocs_per_tick: %.2f\n",
                    static_cast<double>(bench::GAllocations.load() - allocations) / kTicks);

        page.BuildCPUMonitors(64);
        Pump(200);
        // Every processor's value moves on every tick: the worst case, every cell painted.
        std::vector<TCPURecord> records(64);
        int frame = 0;
        auto frames = [&] {
            ++frame;
            for (std::size_t i = 0; i < records.size(); ++i) {
                records[i].Usage = static_cast<double>((i + frame) % 100);
                records[i].CurrentClock = 2400;
            }
            page.gpCPUU.AddValues(records.data(), records.size());
            RedrawWindow(page.gpCPUU.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        };
        for (int i = 0; i < 5; ++i)
            frames();
        cpu = ThreadCpu100ns();
        QueryPerformanceCounter(&start);
        for (int i = 0; i < kTicks; ++i)
            frames();
        QueryPerformanceCounter(&end);
        std::printf("cpuframes.tick_us_64: %.0f\n", Microseconds(start, end) / kTicks);
        std::printf("cpuframes.tick_cpu_us_64: %.0f\n", (ThreadCpu100ns() - cpu) / 10.0 / kTicks);

        // Idle with the page shown, at the default interval and with the real processor count.
        page.BuildCPUMonitors(wnd->FCPUCount);
        monitor.SetOnInterval([&](TSysProcMonThread& ASender) { wnd->SysProcMonInterval(ASender); });
        Pump(2000);
        const std::uint64_t cpu0 = OwnCpu100ns();
        const ULONGLONG wall0 = GetTickCount64();
        Pump(20000);
        const double wallMs = static_cast<double>(GetTickCount64() - wall0);
        std::printf("idle.cpu_percent_1s.performance: %.2f\n",
                    (OwnCpu100ns() - cpu0) / 10000.0 / wallMs * 100.0);
        wnd->ExitProgram();
    }
    DeleteFileW(file.c_str());
    return 0;
}
