// The main window's handling of one process-monitor tick on the Processes page: the copy of the monitor's
// list, the rebuild of the process tree in tree view, the max-process gauges, the max-CPU list and the CPU
// chart, with at least 60 processes; reported per process.
#include "app/processes/ProcessesPage.h"
#include "bench/BenchWindow.h"
#include "bench/IdleChildren.h"
#include "platform/process/SystemSnapshot.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vantora;

namespace {

constexpr std::size_t kWantedProcesses = 60;
constexpr int kRounds = 100;

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (const int idle = bench::RunIdleChild(argc, argv); idle >= 0) return idle;

    TSystemSnapshot raw;
    bench::TIdleChildren children;
    if (!children.FillUp(raw, kWantedProcesses)) {
        std::fprintf(stderr, "snapshot failed: %lx\n", static_cast<unsigned long>(raw.LastStatus()));
        return 1;
    }
    bench::TBenchSettings settings(L"vantora_bench_proclist");
    {
        std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(settings.Args));
        wnd->Show();
        // Two passes of the monitor: the first lays down its baselines.
        bench::Pump(2500);
        TProcessesPage& page = *wnd->FindPage<TProcessesPage>();
        std::vector<double> tickUs;
        for (int round = 0; round < kRounds; ++round) {
            const double start = bench::NowUs();
            wnd->SysProcMonInterval(*wnd->ProcessMonitor());
            tickUs.push_back(bench::NowUs() - start);
        }
        std::sort(tickUs.begin(), tickUs.end());
        const double median = tickUs[tickUs.size() / 2];
        const auto processes = static_cast<double>(page.ProcTree.Nodes().Count());
        std::printf("proclist.processes: %.0f\n", processes);
        std::printf("proclist.tick_us: %.0f\n", median);
        std::printf("proclist.tick_us_per_process: %.1f\n", processes > 0 ? median / processes : 0.0);
        wnd->ExitProgram();
    }
    return 0;
}
