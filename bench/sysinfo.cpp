// The System page's full inventory refresh under wine64: every source read afresh (firmware table,
// processor, displays and monitors, disks with their health, drives, TPM, network, operating system, time
// zone, security centre) and the page's rows built. The first pass loads what the IP helper loads once; the
// median of the next ones is printed, with the first and the slowest parts.
#include <windows.h>
#include <objbase.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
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
    // Each source once more on its own: the slowest names where the time goes.
    const std::unique_ptr<ISystemInfoSources> s = CreateSystemInfoSources();
    std::wstring name1, name2;
    const std::pair<const wchar_t*, std::function<void()>> parts[] = {
        {L"firmware table", [&] { s->SmbiosTable(); }},
        {L"firmware strings", [&] { s->FirmwareStrings(); }},
        {L"processor", [&] { s->Processor(); }},
        {L"memory", [&] { s->InstalledMemory(); }},
        {L"graphics", [&] { s->Graphics(); }},
        {L"disks", [&] { s->Disks(); }},
        {L"media drives", [&] { s->MediaDrives(); }},
        {L"TPM", [&] { s->Tpm(); }},
        {L"network", [&] { s->NetworkAdapter(name1, name2); }},
        {L"sound", [&] { s->SoundCard(); }},
        {L"monitors", [&] { s->Monitors(); }},
        {L"machine", [&] { s->Machine(); }},
        {L"operating system", [&] { s->OperatingSystem(); }},
        {L"user counts", [&] { s->UserCounts(name1, name2); }},
        {L"time zone", [&] { s->TimeZone(); }},
        {L"security centre", [&] { s->SecurityProducts(); }},
    };
    std::vector<std::pair<double, const wchar_t*>> times;
    for (const auto& [part, run] : parts) {
        const auto t = std::chrono::steady_clock::now();
        run();
        times.emplace_back(MsSince(t), part);
    }
    std::sort(times.rbegin(), times.rend());
    std::printf(
        "sysinfo.collect_ms: %.1f (%zu rows; first pass %.1f ms; slowest: %ls %.1f, %ls %.1f, %ls %.1f ms)\n",
        ms[ms.size() / 2], rows, first, times[0].second, times[0].first, times[1].second, times[1].first,
        times[2].second, times[2].first);
    return rows > 0 ? 0 : 1;
}
