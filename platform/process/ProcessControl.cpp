/*
 * Ends, suspends, re-prioritises, pins and trims processes by id. Termination opens the process
 * for synchronize and terminate rights, may post WM_CLOSE to its top-level windows and wait, then
 * falls back to a forced termination that waits briefly for the exit. The other actions open the
 * process through the access ladder with their one needed right added; suspend, resume and
 * working-set trimming call functions bound once at first use.
 */
#include "platform/process/ProcessControl.h"
#include "platform/process/ProcessAccess.h"
#include "platform/base/SystemLibrary.h"
#include "platform/base/UniqueHandle.h"

namespace vantora {

namespace {

// How long a terminated process is waited for, so that the caller's next look no longer finds it.
constexpr DWORD kTerminateWaitMs = 2000;

struct TCloseRequest {
    DWORD Pid;
};

// EnumWindows calls this for each top-level window; returning TRUE keeps the enumeration going so
// every window of the process gets WM_CLOSE, and posting does not wait for the window to react.
BOOL CALLBACK PostCloseToWindow(HWND AWnd, LPARAM AParam) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(AWnd, &owner);
    if (owner == reinterpret_cast<const TCloseRequest*>(AParam)->Pid) ::PostMessageW(AWnd, WM_CLOSE, 0, 0);
    return TRUE;
}

TTerminateStatus Terminate(HANDLE AProcess) {
    if (::TerminateProcess(AProcess, 0)) {
        ::WaitForSingleObject(AProcess, kTerminateWaitMs);
        return tsTerminate;
    }
    // It may have ended by itself between the wait and the termination: that is no failure.
    const DWORD error = ::GetLastError();
    if (::WaitForSingleObject(AProcess, 0) == WAIT_OBJECT_0) return tsClose;
    ::SetLastError(error);
    return tsError;
}

} // namespace

TTerminateStatus TerminateProcessByPID(DWORD APid, int ATimeoutMs) {
    // Checked before opening, so the program's own process is never asked to close or terminated.
    if (APid == ::GetCurrentProcessId()) return tsError;
    TKernelHandle process(::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, APid));
    if (!process) return tsError;
    // An id whose process has exited but is still held open by someone: nothing left to end.
    if (::WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return tsError;
    }
    if (ATimeoutMs < 0) return Terminate(process.Get());
    TCloseRequest request{APid};
    ::EnumWindows(PostCloseToWindow, reinterpret_cast<LPARAM>(&request));
    // Example: with ATimeoutMs 0 the wait returns at once, so unless the process has already
    // exited it is terminated straight after the WM_CLOSE posts.
    if (::WaitForSingleObject(process.Get(), static_cast<DWORD>(ATimeoutMs)) == WAIT_OBJECT_0) return tsClose;
    return Terminate(process.Get());
}

bool SetProcessSuspended(DWORD APid, bool ASuspend) {
    using TNtProcessCall = LONG(NTAPI*)(HANDLE);
    static const auto suspend = BindSystemFunction<TNtProcessCall>(L"ntdll.dll", "NtSuspendProcess");
    static const auto resume = BindSystemFunction<TNtProcessCall>(L"ntdll.dll", "NtResumeProcess");
    const auto call = ASuspend ? suspend : resume;
    if (!call) return false;
    TKernelHandle process = OpenProcessBestAccess(APid, PROCESS_SUSPEND_RESUME);
    // The native calls return an NTSTATUS, where any non-negative value is success.
    return process && call(process.Get()) >= 0;
}

bool SetProcessPriority(DWORD APid, DWORD APriorityClass) {
    TKernelHandle process = OpenProcessBestAccess(APid, PROCESS_SET_INFORMATION);
    return process && ::SetPriorityClass(process.Get(), APriorityClass);
}

bool SetProcessAffinity(DWORD APid, NativeUInt AMask) {
    TKernelHandle process = OpenProcessBestAccess(APid, PROCESS_SET_INFORMATION);
    return process && ::SetProcessAffinityMask(process.Get(), static_cast<DWORD_PTR>(AMask));
}

bool EmptyProcessWorkingSet(HANDLE AProcess) {
    using TEmptyWorkingSet = BOOL(WINAPI*)(HANDLE);
    static const auto empty = [] {
        auto f = BindSystemFunction<TEmptyWorkingSet>(L"kernel32.dll", "K32EmptyWorkingSet");
        return f ? f : BindSystemFunction<TEmptyWorkingSet>(L"psapi.dll", "EmptyWorkingSet");
    }();
    return AProcess && empty && empty(AProcess);
}

} // namespace vantora
