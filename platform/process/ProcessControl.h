#pragma once
// Acting on a process by its id: ending it politely or by force, suspending and resuming it, its priority
// class and processor affinity, and emptying its working set. Failures come back as false (or tsError) with
// the system's last error kept for the caller's message.
#include "core/base/NativeUInt.h"
#include <windows.h>
#include <cstdint>

namespace vantora {

enum TTerminateStatus {
    tsError,     // nothing was ended
    tsClose,     // the process ended by itself after its windows were asked to close
    tsTerminate, // the process was terminated
};

// With ATimeoutMs below 0 the process is terminated at once. Otherwise every top-level window of the process
// is asked to close (WM_CLOSE) and the process gets ATimeoutMs to end before it is terminated; 0 asks and
// terminates at once. The program's own id gives tsError and touches nothing.
TTerminateStatus TerminateProcessByPID(DWORD APid, int ATimeoutMs);

// Suspends (ASuspend) or resumes every thread of the process.
bool SetProcessSuspended(DWORD APid, bool ASuspend);
// A priority class value (0x40 idle ... 0x100 realtime).
bool SetProcessPriority(DWORD APid, DWORD APriorityClass);
bool SetProcessAffinity(DWORD APid, NativeUInt AMask);
// Trims the working set of the process behind AProcess (a handle with the rights to do so).
bool EmptyProcessWorkingSet(HANDLE AProcess);

} // namespace vantora
