#pragma once
// Actions on a process that need the process monitor or a whole record: ending a process with its
// descendants, and restarting a process with its command line.
#include "core/process/ProcessRecord.h"
#include "platform/base/UniqueHandle.h"
#include "platform/process/ProcessControl.h"
#include <windows.h>
#include <functional>
#include <optional>
#include <string>

namespace vantora {

class TSysProcMonThread;

// Ends APid, first (with AWithChildren) each of its descendants as the monitor knows them, deepest first.
// Each process gets 5000 ms to close its windows, or none with AAggressive. Only the result for APid itself
// is returned; the descendants' are not reported.
TTerminateStatus TerminateProcessTree(const TSysProcMonThread& AMonitor, DWORD APid, bool AWithChildren,
                                      bool AAggressive);

// The process a record stands for, opened afresh by its id: empty (with ERROR_INVALID_PARAMETER as the last
// error) when no running process has that id now or the one that has it was created at another time than
// the record's, so a reused id is never taken for the process; empty with the system's error when it cannot
// be opened. A record without a creation time is never taken for a running process. While the handle is
// open, the id cannot pass to another process. AAccess: rights the caller needs beyond those the check uses.
TKernelHandle OpenRecordedProcess(const TProcessRecord& ARecord, DWORD AAccess = 0);

// What deciding a restart asks of the system; tests hand in their own answers.
struct TRestartEnvironment {
    std::function<bool()> ProgramElevated;
    // Whether the process behind AProcess (a handle opened for the restart) runs elevated.
    std::function<std::optional<bool>(HANDLE AProcess)> ProcessElevated;
    std::function<DWORD()> ShellProcessId; // 0: no desktop shell
};
TRestartEnvironment SystemRestartEnvironment();

struct TRestartResult {
    bool Started = false;
    // Why nothing was ended and started, in the form the error box shows; empty when the process simply has
    // no command line (then nothing happens) or was started.
    std::wstring Error;
};

// Ends the process at once and starts its command line again in the folder of its image, waiting up to
// 2000 ms for the start. The new process never gets more rights than the old one had: when the program runs
// elevated and the process did not, it is started with the desktop shell's rights, and without a shell it is
// not restarted at all (the process is left running). Its rights are read through a handle opened for the
// restart (OpenRecordedProcess), never through the record's own handle, which the engine closes once the
// process leaves its list; a process that is no longer running is not restarted.
TRestartResult RestartProcess(const TProcessRecord& ARecord,
                              const TRestartEnvironment& AEnvironment = SystemRestartEnvironment());

} // namespace vantora
