// The Windows side of the idle comparison with a peer task manager (bench/idle_vs_peer.sh measures from
// Linux; this program does what needs the Windows API):
//   hold N      starts N idle copies of itself, prints "ready" once the system lists them all, and keeps
//               them until "release" is run (at most 600 s)
//   release     ends a running "hold" and its copies
//   peer-tab    selects the Processes tab of the peer's window, so that it refreshes its process list
#include "bench/IdleChildren.h"
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr wchar_t kReleaseEvent[] = L"Local\\vantora-idle-peer-release";

int Hold(int ACount) {
    vantora::TKernelHandle release(::CreateEventW(nullptr, TRUE, FALSE, kReleaseEvent));
    if (!release) {
        std::printf("idle-peer: cannot create the release event (%lu)\n", ::GetLastError());
        return 1;
    }
    vantora::bench::TIdleChildren children;
    for (int i = 0; i < ACount; ++i)
        if (!children.Start()) {
            std::printf("idle-peer: cannot start idle child %d (%lu)\n", i, ::GetLastError());
            return 1;
        }
    vantora::TSystemSnapshot snap;
    for (int i = 0; i < 600; ++i) {
        if (!snap.Take()) return 1;
        if (children.Pending(snap.View()) == 0) break;
        ::Sleep(100);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    ::WaitForSingleObject(release.Get(), 600000);
    return 0;
}

int Release() {
    vantora::TKernelHandle release(::OpenEventW(EVENT_MODIFY_STATE, FALSE, kReleaseEvent));
    return release && ::SetEvent(release.Get()) ? 0 : 1;
}

BOOL CALLBACK FindTabControl(HWND AWnd, LPARAM AFound) {
    wchar_t cls[64] = {};
    if (::GetClassNameW(AWnd, cls, 64) && std::wcscmp(cls, WC_TABCONTROLW) == 0) {
        *reinterpret_cast<HWND*>(AFound) = AWnd;
        return FALSE;
    }
    return TRUE;
}

// The peer keeps its tabs in one tab control; selecting through the focus message sends the same
// notifications a click does, so the peer switches its page.
int PeerTab() {
    for (int i = 0; i < 100; ++i) {
        if (HWND main = ::FindWindowW(nullptr, L"Task Manager")) {
            HWND tab = nullptr;
            ::EnumChildWindows(main, FindTabControl, reinterpret_cast<LPARAM>(&tab));
            if (tab) {
                ::SendMessageW(tab, TCM_SETCURFOCUS, 1, 0);
                return ::SendMessageW(tab, TCM_GETCURSEL, 0, 0) == 1 ? 0 : 1;
            }
        }
        ::Sleep(100);
    }
    std::printf("idle-peer: the peer's window did not appear\n");
    return 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (const int idle = vantora::bench::RunIdleChild(argc, argv); idle >= 0) return idle;
    if (argc == 3 && std::wcscmp(argv[1], L"hold") == 0) return Hold(_wtoi(argv[2]));
    if (argc == 2 && std::wcscmp(argv[1], L"release") == 0) return Release();
    if (argc == 2 && std::wcscmp(argv[1], L"peer-tab") == 0) return PeerTab();
    std::printf("usage: idle_peer_helper hold N | release | peer-tab\n");
    return 2;
}
