// The System page's full inventory refresh under wine64: every source read afresh (firmware table,
// processor, displays and monitors, disks, network, operating system, time zone, security centre) and the
// page's rows built. The first pass loads what the instrumentation and the IP helper load once; the median
// of the next ones is printed, with the first and the slowest part.
#include <windows.h>
#include <objbase.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include "core/system/SystemInfoRows.h"
#include "platform/system/SystemInfoSources.h"

using namespace vantora;

namespace {

double MsSince(std::chrono::steady_clock::time_point AStart) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - AStart).count();
}

} // namespace

int wmain() {
    constexpr int kRounds = 7;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const TPnpVendors vendors;
    std::vector<double> ms;
    double first = 0;
    std::size_t rows = 0;
    for (int round = 0; round <= kRounds; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::unique_ptr<ISystemInfoSources> sources = CreateSystemInfoSources();
        const TSystemInventory inventory = CollectInventory(*sources);
        rows = SystemInfoRows(inventory, vendors, InvariantLocale()).size();
        const double elapsed = MsSince(t0);
        if (round == 0)
            first = elapsed;
        else
            ms.push_back(elapsed);
    }
    std::sort(ms.begin(), ms.end());
    // The slowest parts, once each: where the time goes.
    const std::unique_ptr<ISystemInfoSources> s = CreateSystemInfoSources();
    auto t = std::chrono::steady_clock::now();
    s->SecurityProducts();
    const double security = MsSince(t);
    t = std::chrono::steady_clock::now();
    s->OperatingSystem();
    const double os = MsSince(t);
    t = std::chrono::steady_clock::now();
    s->Disks();
    const double disks = MsSince(t);
    std::printf(
        "sysinfo.collect_ms: %.1f (%zu rows; first pass %.1f ms; security centre %.1f, operating system "
        "%.1f, disks %.1f ms)\n",
        ms[ms.size() / 2], rows, first, security, os, disks);
    return rows > 0 ? 0 : 1;
}
