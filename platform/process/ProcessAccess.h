#pragma once
// Opening processes and threads with the most rights the system grants. The open calls go through a small
// interface so that tests can deny rights or let a process vanish (Wine grants every right to everything).
#include "platform/base/UniqueHandle.h"
#include <windows.h>

namespace vantora {

class IProcessOpener {
public:
    virtual ~IProcessOpener() = default;
    // A handle or nullptr, as OpenProcess / OpenThread (never inheritable); the last error tells why.
    virtual HANDLE OpenProcess(DWORD access, DWORD pid) = 0;
    virtual HANDLE OpenThread(DWORD access, DWORD tid) = 0;
};

// The system's own calls.
IProcessOpener& SystemProcessOpener() noexcept;

// The rights tried in order, each with extra added: all access; query, read and operate on memory; query;
// limited query. The first granted wins; an empty handle when every attempt fails.
inline constexpr DWORD kProcessAccessLadder[] = {0x1FFFFF, 0x418, 0x400, 0x1000};
inline constexpr DWORD kThreadAccessLadder[] = {0x1F03FF, 0x40, 0x800};

TKernelHandle OpenProcessBestAccess(DWORD pid, DWORD extra, IProcessOpener& opener = SystemProcessOpener());
TKernelHandle OpenThreadBestAccess(DWORD tid, DWORD extra, IProcessOpener& opener = SystemProcessOpener());

} // namespace vantora
