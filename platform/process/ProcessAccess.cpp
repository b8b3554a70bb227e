/*
 * Opens a process or thread with the widest rights granted by trying each access mask of a ladder
 * in turn, each combined with the caller's extra rights, through an opener interface whose default
 * instance calls the system directly.
 */
#include "platform/process/ProcessAccess.h"

namespace vantora {

namespace {

class TSystemProcessOpener final : public IProcessOpener {
public:
    HANDLE OpenProcess(DWORD access, DWORD pid) override { return ::OpenProcess(access, FALSE, pid); }
    HANDLE OpenThread(DWORD access, DWORD tid) override { return ::OpenThread(access, FALSE, tid); }
};

template <typename Open, std::size_t N>
TKernelHandle Climb(const DWORD (&ladder)[N], DWORD extra, Open&& open) {
    DWORD lastError = ERROR_ACCESS_DENIED;
    for (DWORD access : ladder) {
        TKernelHandle h(open(extra | access));
        if (h) return h;
        // Saved so that the final failure's code, not that of a later call, is what the caller
        // sees after the SetLastError below.
        lastError = ::GetLastError();
        // A process or thread that no longer exists will not appear for a smaller request.
        if (lastError == ERROR_INVALID_PARAMETER) break;
    }
    ::SetLastError(lastError);
    return {};
}

} // namespace

IProcessOpener& SystemProcessOpener() noexcept {
    static TSystemProcessOpener opener;
    return opener;
}

TKernelHandle OpenProcessBestAccess(DWORD pid, DWORD extra, IProcessOpener& opener) {
    return Climb(kProcessAccessLadder, extra, [&](DWORD access) { return opener.OpenProcess(access, pid); });
}

TKernelHandle OpenThreadBestAccess(DWORD tid, DWORD extra, IProcessOpener& opener) {
    return Climb(kThreadAccessLadder, extra, [&](DWORD access) { return opener.OpenThread(access, tid); });
}

} // namespace vantora
