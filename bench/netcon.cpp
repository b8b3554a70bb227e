// The Network page's two figures: its handling of one connection-monitor tick (the copy of the monitor's
// list, the completion with owners and host names, the rebuild of the sorted Connections list), with 2,000
// synthetic connections behind a fake source, per row; and the program's own CPU while it idles with the
// Network page shown (and, as this run's reference, with the Processes page shown).
#include "app/network/NetworkPage.h"
#include "bench/BenchWindow.h"
#include "engine/NetConMon.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vantora;

namespace {

constexpr std::size_t kConnections = 2000;
constexpr int kRounds = 20;

// Rows of the four tables owned by the machine's processes. The addresses are the ones every cache holds
// from the start (loopback and unspecified), so no name look-up leaves the machine.
struct TSyntheticTables : IConnectionSource {
    std::vector<std::uint32_t> Pids;
    std::optional<std::vector<TConnectionRow>> Read(TConnectionTable ATable) override {
        std::vector<TConnectionRow> rows;
        const bool udp = ATable == TConnectionTable::ctUdp4 || ATable == TConnectionTable::ctUdp6;
        const bool v6 = ATable == TConnectionTable::ctTcp6 || ATable == TConnectionTable::ctUdp6;
        for (std::size_t i = 0; i < kConnections / 4; ++i) {
            TConnectionRow r;
            r.PID = Pids.empty() ? 4 : Pids[i % Pids.size()];
            const std::uint16_t port = static_cast<std::uint16_t>(1024 + i);
            r.LocalPort = std::uint32_t(port >> 8 | (port & 0xFF) << 8);
            if (v6) {
                r.Local.IPv6[15] = 1;
                r.Remote.IPv6[15] = udp ? 0 : 1;
            } else {
                r.Local.IPv4 = 0x0100007F;
                r.Remote.IPv4 = udp ? 0 : 0x0100007F;
            }
            if (!udp) {
                r.RemotePort = std::uint32_t((port + 1) >> 8 | ((port + 1) & 0xFF) << 8);
                r.State = 1 + i % 12;
            }
            rows.push_back(r);
        }
        return rows;
    }
};

} // namespace

int wmain() {
    bench::TBenchSettings settings(L"vantora_bench_netcon");
    {
        std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(settings.Args));
        wnd->Start();
        wnd->SelectPage(mpNet);
        TNetworkPage& page = *wnd->FindPage<TNetworkPage>();
        page.SelectSubPage(nsConnections);
        bench::Pump(2500);

        auto source = std::make_unique<TSyntheticTables>();
        if (const TProcessListCopy& list = wnd->ProcessList())
            for (const TProcessRecord& r : *list)
                source->Pids.push_back(r.PID);
        TNetConMonThread monitor(nullptr, std::move(source));
        monitor.RefreshData();
        page.RebuildConnections(monitor); // the first tick fills the name cache
        std::vector<double> tickUs;
        for (int round = 0; round < kRounds; ++round) {
            const double start = bench::NowUs();
            page.RebuildConnections(monitor);
            tickUs.push_back(bench::NowUs() - start);
        }
        std::sort(tickUs.begin(), tickUs.end());
        // The share of the copy of the monitor's records, which every tick takes.
        std::vector<double> copyUs;
        TNetConnections copy;
        for (int round = 0; round < kRounds; ++round) {
            const double start = bench::NowUs();
            monitor.GetList(copy);
            copyUs.push_back(bench::NowUs() - start);
        }
        std::sort(copyUs.begin(), copyUs.end());
        std::printf("netcon.copy_us_per_row: %.2f\n", copyUs[copyUs.size() / 2] / kConnections);
        const double rows = static_cast<double>(page.NCList.Nodes().Count());
        std::printf("netcon.rows: %.0f\n", rows);
        std::printf("netcon.rebuild_us_per_row: %.2f\n", rows > 0 ? tickUs[tickUs.size() / 2] / rows : 0.0);

        // Idle with the Network page shown (the real connection monitor's rows again), against the same
        // window idling on the Processes page as the reference of this run.
        page.RebuildConnections(*wnd->ConnectionMonitor());
        auto idlePercent = [&](int APage) {
            wnd->SelectPage(APage);
            bench::Pump(3000);
            const std::uint64_t cpu0 = bench::OwnCpu100ns();
            const double wall0 = bench::NowUs();
            bench::Pump(10000);
            const double wallMs = (bench::NowUs() - wall0) / 1000.0;
            return static_cast<double>(bench::OwnCpu100ns() - cpu0) / 10000.0 / wallMs * 100.0;
        };
        const double reference = idlePercent(mpProc);
        page.SelectSubPage(nsInterfaces);
        const double network = idlePercent(mpNet);
        std::printf("idle.cpu_percent_1s.network: %.2f\n", network);
        std::printf("idle.cpu_percent_1s.network_reference_processes_page: %.2f\n", reference);
        wnd->ExitProgram();
    }
    return 0;
}
