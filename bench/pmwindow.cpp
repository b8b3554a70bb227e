// Cost of the process monitor window on a running child of this program (the program itself started with
// "--child", idling): the opening, from the opener's call until the window and all its controls have
// painted, and one one-second refresh of the open window as it first shows (the property tree, General
// section first, beside the Threads page), with its paints. "--page N" measures the refresh with page N
// shown instead. The window takes its records from a process monitor of its own that watches the child;
// what the window does after its first paint (its pool's reads, the hidden pages' controls) is not waited
// for.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>
#include "app/procmon/PMWindow.h"
#include "engine/SysProcMon.h"
#include "platform/base/UniqueHandle.h"
#include "ui/window/Application.h"

using namespace vantora;

namespace {

constexpr int kOpens = 10;
constexpr int kTicks = 50;

void Pump(DWORD AMs) {
    const ULONGLONG until = GetTickCount64() + AMs;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            TApplication::Instance().DispatchOne(msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount64() < until);
}

double Microseconds(LARGE_INTEGER AFrom, LARGE_INTEGER ATo) {
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    return static_cast<double>(ATo.QuadPart - AFrom.QuadPart) * 1e6 / static_cast<double>(freq.QuadPart);
}

// The whole window painted: the first paint of an opening.
void PaintAll(HWND AWnd) {
    RedrawWindow(AWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// What a refresh invalidated, painted.
void PaintChanges(HWND AWnd) {
    RedrawWindow(AWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

double Median(std::vector<double> AValues) {
    std::sort(AValues.begin(), AValues.end());
    return AValues[AValues.size() / 2];
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 1 && std::wstring(argv[1]) == L"--child") {
        Sleep(120000);
        return 0;
    }
    const std::size_t page =
        argc > 2 && std::wstring(argv[1]) == L"--page" ? std::wcstoul(argv[2], nullptr, 10) : 0;
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring cmd = L"\"" + std::wstring(self) + L"\" --child";
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(self, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 1;
    TKernelHandle child(pi.hProcess);
    CloseHandle(pi.hThread);
    {
        TSysProcMonThread monitor(nullptr);
        monitor.SetInterval(1000);
        monitor.SetEnumerateThreads(true);
        monitor.Resume();
        TProcessRecord record;
        for (int i = 0; i < 500 && record.CreationTime == 0; ++i) {
            Pump(20);
            record = monitor.GetRecordByPID(pi.dwProcessId);
        }
        if (record.PID != pi.dwProcessId) return 2;

        std::vector<double> opens;
        for (int i = 0; i <= kOpens; ++i) {
            LARGE_INTEGER start, end;
            QueryPerformanceCounter(&start);
            TPMWindowContext context;
            context.ProcMon = &monitor;
            Twnd_kq_PM* window = OpenProcessMonitor(context, record);
            PaintAll(window->Handle());
            QueryPerformanceCounter(&end);
            if (i > 0) opens.push_back(Microseconds(start, end) / 1000); // the first warms the caches
            if (i < kOpens) {
                delete window;
                Pump(50);
            }
        }
        std::printf("pmwindow.open_ms: %.1f\n", Median(opens));

        Twnd_kq_PM* window = FindProcessMonitor(pi.dwProcessId);
        Pump(2500); // the watched child's thread list is in the record now
        window->SelectPage(page);
        window->RefreshTimer.SetEnabled(false);
        auto tick = [&] {
            window->RefreshTick();
            window->RefreshTimer.SetEnabled(false);
            PaintChanges(window->Handle());
        };
        for (int i = 0; i < 5; ++i)
            tick();
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        for (int i = 0; i < kTicks; ++i)
            tick();
        QueryPerformanceCounter(&end);
        std::printf("pmwindow.tick_us: %.0f\n", Microseconds(start, end) / kTicks);
        delete window;
    }
    TerminateProcess(child.Get(), 0);
    return 0;
}
