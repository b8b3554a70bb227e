// The Services page's handling of one service-monitor tick: the tab's count, the copy of the monitor's
// records, the filter and the rebuild of the list with the focused row kept, over 250 synthetic services of
// a source of our own (the real service manager under Wine lists a few dozen); reported per service.
#include "app/services/ServicesPage.h"
#include "bench/BenchWindow.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vantora;

namespace {

constexpr int kServices = 250;
constexpr int kRounds = 200;

// Services and drivers with full details; every file exists, none has a version resource to read.
class TSyntheticServices : public IServiceSource {
public:
    bool Open() override { return true; }
    void Close() override {}
    std::optional<std::vector<TServiceEntry>> Enumerate(std::uint32_t) override {
        std::vector<TServiceEntry> list;
        for (int i = 0; i < kServices; ++i)
            list.push_back({L"BenchSvc" + std::to_wstring(i), L"Bench service number " + std::to_wstring(i),
                            static_cast<DWORD>(i % 3 ? SERVICE_RUNNING : SERVICE_STOPPED)});
        return list;
    }
    std::optional<TServiceDetails> QueryDetails(const std::wstring& AName) override {
        TServiceDetails d;
        d.Description = L"Synthetic service " + AName;
        d.Delayed = false;
        d.TriggerStart = false;
        TServiceConfig c;
        c.Type = AName.size() % 4 ? SERVICE_WIN32_OWN_PROCESS : SERVICE_KERNEL_DRIVER;
        c.StartType = SERVICE_AUTO_START;
        c.BinaryPath = L"C:\\windows\\system32\\" + AName + L".exe -k group";
        c.StartName = L"LocalSystem";
        d.Config = c;
        d.ControlsAccepted = SERVICE_ACCEPT_STOP;
        d.PID = 4000 + static_cast<std::uint32_t>(AName.size());
        return d;
    }
    std::optional<TDateTime> InstalledTime(const std::wstring&) override { return 45000.0; }
    bool IsFile(const std::wstring&) override { return true; }
    TServiceImageFacts ReadImageFacts(const std::wstring&) override { return {}; }
    std::wstring WindowsDirectory() override { return L"C:\\windows\\"; }
    std::int32_t DefaultImageIndex() override { return 0; }
};

} // namespace

int wmain() {
    bench::TBenchSettings settings(L"vantora_bench_svclist");
    {
        std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(settings.Args));
        wnd->Show();
        bench::Pump(1500);
        wnd->SelectPage(mpSvc);
        TServicesPage& page = *wnd->FindPage<TServicesPage>();
        // The synthetic monitor runs one pass, then waits: every tick below rebuilds from the same records.
        TSvcListMonThread monitor(wnd->Synchronizer(), std::make_unique<TSyntheticServices>());
        monitor.SetAutoSuspend(true);
        monitor.RefreshData();
        // "All": services and drivers.
        page.cbSvcFilter.SetItemIndex(2);
        page.ServiceTick(monitor);
        page.SvcList.SetFocusedNode(page.SvcList.Nodes().NodeAt(kServices / 2));
        std::vector<double> tickUs;
        for (int round = 0; round < kRounds; ++round) {
            const double start = bench::NowUs();
            page.ServiceTick(monitor);
            tickUs.push_back(bench::NowUs() - start);
        }
        std::sort(tickUs.begin(), tickUs.end());
        const double median = tickUs[tickUs.size() / 2];
        // The share of the copy of the monitor's records, which every tick takes.
        std::vector<double> copyUs;
        for (int round = 0; round < kRounds; ++round) {
            const double start = bench::NowUs();
            const std::vector<TServiceRecord> copy = monitor.GetList();
            copyUs.push_back(bench::NowUs() - start);
        }
        std::sort(copyUs.begin(), copyUs.end());
        std::printf("svclist.copy_us: %.0f\n", copyUs[copyUs.size() / 2]);
        const auto services = static_cast<double>(page.SvcList.Nodes().Count());
        std::printf("svclist.services: %.0f\n", services);
        std::printf("svclist.rebuild_us: %.0f\n", median);
        std::printf("svclist.rebuild_us_per_service: %.2f\n", services > 0 ? median / services : 0.0);
        wnd->ExitProgram();
    }
    return 0;
}
