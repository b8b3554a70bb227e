// Cost of the handle scans on the real system, with a copy of this program holding 2,000 files open:
//   handles.scan_us_per_handle     a full file-handle scan divided by the handle table entries it examined
//                                  (median of 5 scans, each with a fresh decoder: type names are learnt
//                                  during the scan);
//   handles.watched_pass_overhead  a steady process-monitor pass while that copy is watched (its handle list
//                                  kept every pass) divided by a pass with nothing watched (medians of 30).
#include "engine/SysProcMon.h"
#include "platform/base/UniqueHandle.h"
#include "platform/handles/FileHandleScan.h"
#include "platform/handles/HandleQueries.h"
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

using namespace vantora;

namespace {

constexpr int kHeldFiles = 2000;

double NowUs() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The holder's side: "--hold <folder> <ready event> <end event>" opens the files, says so and waits.
int RunHolder(int argc, wchar_t** argv) {
    if (argc != 5 || std::wcscmp(argv[1], L"--hold") != 0) return -1;
    std::vector<TKernelHandle> files;
    for (int i = 0; i < kHeldFiles; ++i) {
        const std::wstring path = std::wstring(argv[2]) + L"\\held-" + std::to_wstring(i) + L".tmp";
        files.emplace_back(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                         FILE_ATTRIBUTE_TEMPORARY, nullptr));
    }
    TKernelHandle ready(::OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[3]));
    ::SetEvent(ready.Get());
    TKernelHandle end(::OpenEventW(SYNCHRONIZE, FALSE, argv[4]));
    ::WaitForSingleObject(end.Get(), 600000);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (const int held = RunHolder(argc, argv); held >= 0) return held;

    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder =
        std::wstring(temp) + L"vantora-bench-handles-" + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring base = L"Local\\vantora-bench-handles-" + std::to_wstring(::GetCurrentProcessId());
    TKernelHandle ready(::CreateEventW(nullptr, TRUE, FALSE, (base + L"-ready").c_str()));
    TKernelHandle end(::CreateEventW(nullptr, TRUE, FALSE, (base + L"-end").c_str()));
    wchar_t exe[MAX_PATH];
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring cmd =
        L"\"" + std::wstring(exe) + L"\" --hold \"" + folder + L"\" " + base + L"-ready " + base + L"-end";
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(exe, cmd.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &si,
                          &pi)) {
        std::printf("handles: the holder cannot be started\n");
        return 1;
    }
    TKernelHandle holder(pi.hProcess);
    ::CloseHandle(pi.hThread);
    ::WaitForSingleObject(ready.Get(), 120000);

    std::vector<double> perHandle;
    std::size_t examined = 0;
    for (int round = 0; round < 5; ++round) {
        THandleDecoder decoder;
        std::vector<THandleRecord> list;
        const double t0 = NowUs();
        const TFileScanCounts counts = ScanFileHandles(list, decoder);
        const double t1 = NowUs();
        examined = counts.Examined;
        if (counts.Examined) perHandle.push_back((t1 - t0) / static_cast<double>(counts.Examined));
    }

    // Where a decoded file handle's time goes: the single calls on a file of the same folder, 200 times each.
    TKernelHandle probe(::CreateFileW((folder + L"\\held-0.tmp").c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                      nullptr));
    auto cost = [&](auto AStep) {
        const double t0 = NowUs();
        for (int i = 0; i < 200; ++i)
            AStep();
        return (NowUs() - t0) / 200;
    };
    const double nameUs = cost([&] { QueryObjectName(probe.Get()); });
    const double positionUs = cost([&] { QueryFilePosition(probe.Get()); });
    const double dupUs = cost([&] {
        DuplicateForeignHandle(::GetCurrentProcess(), reinterpret_cast<std::uintptr_t>(probe.Get()));
    });
    const double typeUs = cost([&] { QueryObjectTypeName(probe.Get()); });

    TSysProcMonThread monitor(nullptr);
    monitor.SetEnumerateHandles(true);
    auto passes = [&](int ACount) {
        std::vector<double> times;
        for (int i = 0; i < ACount; ++i) {
            const double t0 = NowUs();
            monitor.RefreshData();
            times.push_back(NowUs() - t0);
        }
        return Median(times);
    };
    passes(5);
    const double plain = passes(30);
    monitor.SetWatchedProcess(pi.dwProcessId, true);
    // The first passes decode the new handles, a share each pass; then the list only follows the table.
    std::size_t listed = 0;
    for (int i = 0; i < 100; ++i) {
        monitor.RefreshData();
        std::lock_guard lock(monitor.InternalLock());
        const TProcessRecord r = monitor.GetRecordByPID(pi.dwProcessId);
        const std::size_t now = r.HandleList ? r.HandleList->size() : 0;
        if (now >= kHeldFiles && now == listed) break;
        listed = now;
    }
    const double watched = passes(30);

    ::SetEvent(end.Get());
    ::WaitForSingleObject(holder.Get(), 30000);
    for (int i = 0; i < kHeldFiles; ++i)
        ::DeleteFileW((folder + L"\\held-" + std::to_wstring(i) + L".tmp").c_str());
    ::RemoveDirectoryW(folder.c_str());

    if (!perHandle.empty())
        std::printf("handles.scan_us_per_handle: %.1f (%zu entries examined; target <= 150)\n",
                    Median(perHandle), examined);
    std::printf("handles.call_us: name %.1f, position %.1f, duplicate and close %.1f, type name %.1f\n",
                nameUs, positionUs, dupUs, typeUs);
    std::printf("handles.watched_pass_overhead: %.2f (%.0f us watched, %.0f us plain, %zu handles listed; "
                "target <= 3)\n",
                plain > 0 ? watched / plain : 0.0, watched, plain, listed);
    return 0;
}
