#pragma once
// Idle copies of a benchmark program, started until the machine lists enough processes to measure on (a
// fresh Wine prefix has about a dozen). The program calls RunIdleChild first thing when it is started as one.
#include "platform/process/SystemSnapshot.h"
#include "platform/base/UniqueHandle.h"
#include <windows.h>
#include <cwchar>
#include <string>
#include <vector>

namespace vantora::bench {

// The idle child's side: "--idle <event>" waits for the event (at most 300 s) and ends. -1 when the
// arguments are not those of an idle child.
inline int RunIdleChild(int argc, wchar_t** argv) {
    if (argc != 3 || std::wcscmp(argv[1], L"--idle") != 0) return -1;
    TKernelHandle event(::OpenEventW(SYNCHRONIZE, FALSE, argv[2]));
    if (event) ::WaitForSingleObject(event.Get(), 300000);
    return 0;
}

// Idle copies of this program that end when the object goes. Detached: under Wine a console child would
// bring a console host process along.
class TIdleChildren {
public:
    TIdleChildren() {
        FEventName = L"Local\\vantora-bench-" + std::to_wstring(::GetCurrentProcessId());
        FEvent.Reset(::CreateEventW(nullptr, TRUE, FALSE, FEventName.c_str()));
        ::GetModuleFileNameW(nullptr, FExe, MAX_PATH);
    }
    ~TIdleChildren() {
        ::SetEvent(FEvent.Get());
        for (TKernelHandle& h : FChildren)
            if (::WaitForSingleObject(h.Get(), 10000) != WAIT_OBJECT_0) ::TerminateProcess(h.Get(), 1);
    }
    TIdleChildren(const TIdleChildren&) = delete;
    TIdleChildren& operator=(const TIdleChildren&) = delete;

    bool Start() {
        std::wstring cmd = L"\"" + std::wstring(FExe) + L"\" --idle " + FEventName;
        STARTUPINFOW si{sizeof si};
        PROCESS_INFORMATION pi{};
        if (!::CreateProcessW(FExe, cmd.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                              &si, &pi))
            return false;
        ::CloseHandle(pi.hThread);
        FChildren.emplace_back(pi.hProcess);
        FPids.push_back(pi.dwProcessId);
        return true;
    }
    // Children started that the snapshot does not list yet.
    std::size_t Pending(const TSnapshotView& v) const {
        std::size_t listed = 0;
        for (std::size_t i = 0; i < v.Count(); ++i)
            for (DWORD pid : FPids)
                listed += v.Entry(i).ProcessId() == pid;
        return FPids.size() - listed;
    }
    // Starts children until ASnap lists at least AWanted processes: those started but not listed yet count
    // as coming, and a process of the prefix that ends meanwhile is made up for (at most 20 s). ASnap holds
    // the last snapshot taken; false when a start or a snapshot fails.
    bool FillUp(TSystemSnapshot& ASnap, std::size_t AWanted) {
        if (!ASnap.Take()) return false;
        for (int i = 0; i < 200 && ASnap.View().Count() < AWanted; ++i) {
            while (ASnap.View().Count() + Pending(ASnap.View()) < AWanted)
                if (!Start()) return false;
            ::Sleep(100);
            if (!ASnap.Take()) return false;
        }
        return true;
    }

private:
    std::wstring FEventName;
    wchar_t FExe[MAX_PATH] = {};
    TKernelHandle FEvent;
    std::vector<TKernelHandle> FChildren;
    std::vector<DWORD> FPids;
};

} // namespace vantora::bench
