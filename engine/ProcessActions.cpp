#include "engine/ProcessActions.h"
#include "core/process/LaunchCommand.h"
#include "core/process/RestartRights.h"
#include "engine/SysProcMon.h"
#include "platform/base/Elevation.h"
#include "platform/base/ErrorText.h"
#include "platform/files/PathRoutines.h"
#include "platform/process/ProcessAccess.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/process/ProcessQueries.h"
#include "platform/text/LocalTime.h"
#include <cmath>

namespace vantora {

TTerminateStatus TerminateProcessTree(const TSysProcMonThread& AMonitor, DWORD APid, bool AWithChildren,
                                      bool AAggressive) {
    const int timeout = AAggressive ? 0 : 5000;
    if (AWithChildren) {
        const std::vector<std::uint32_t> descendants = AMonitor.GetChildProcessIds(APid);
        for (auto it = descendants.rbegin(); it != descendants.rend(); ++it)
            TerminateProcessByPID(*it, timeout);
    }
    return TerminateProcessByPID(APid, timeout);
}

TKernelHandle OpenRecordedProcess(const TProcessRecord& ARecord, DWORD AAccess) {
    TKernelHandle process = OpenProcessBestAccess(ARecord.PID, SYNCHRONIZE | AAccess);
    if (!process) return process;
    // The record keeps the creation time as local time, converted from the snapshot's file time: the same
    // conversion of the same file time gives the same value, so anything beyond rounding is another process.
    constexpr double kMsPerDay = 24.0 * 60 * 60 * 1000;
    const auto created = ProcessCreationTime(process.Get());
    // A process that has ended stays open to whoever holds a handle to it, with its id reserved until the
    // last handle closes: it is no longer running all the same.
    if (ARecord.CreationTime == 0 || !created ||
        std::abs(FileTimeToLocalDateTime(*created, true) - ARecord.CreationTime) * kMsPerDay >= 1 ||
        ::WaitForSingleObject(process.Get(), 0) != WAIT_TIMEOUT) {
        process.Reset();
        ::SetLastError(ERROR_INVALID_PARAMETER);
    }
    return process;
}

TRestartEnvironment SystemRestartEnvironment() {
    return {IsProgramElevated, IsProcessElevated, ShellProcessId};
}

TRestartResult RestartProcess(const TProcessRecord& ARecord, const TRestartEnvironment& AEnvironment) {
    TRestartResult result;
    if (ARecord.CommandLine.empty()) return result;
    const std::wstring cannot =
        L"Process [" + std::to_wstring(ARecord.PID) + L"]" + ARecord.Name + L" cannot be restarted.\r\n";
    // The first snapshots of a process that is still starting may lack its creation time: such a copy cannot
    // tell the process from another that took its id.
    if (ARecord.CreationTime == 0) {
        result.Error = cannot + L"Its start time is not known yet.";
        return result;
    }
    // Held until the process is ended, so that the process checked is the process ended.
    const TKernelHandle process = OpenRecordedProcess(ARecord);
    if (!process) {
        const DWORD error = ::GetLastError();
        result.Error = cannot + (error == ERROR_INVALID_PARAMETER ? std::wstring(L"It is no longer running.")
                                                                  : ErrorText(error));
        return result;
    }
    const DWORD shell = AEnvironment.ShellProcessId();
    const TRestartRights rights = ChooseRestartRights(
        AEnvironment.ProgramElevated(), AEnvironment.ProcessElevated(process.Get()), shell != 0);
    if (rights == rrRefused) {
        result.Error = cannot +
                       L"The program runs with administrator rights and the process did not; without "
                       L"a desktop shell it cannot be started with the user's own rights.";
        return result;
    }
    TerminateProcessByPID(ARecord.PID, 0);
    TStartRequest request;
    // The image is what runs: a command line whose first word does not name it cannot start another program.
    if (!ARecord.ImageName.empty() && FileExists(ARecord.ImageName)) request.Application = ARecord.ImageName;
    request.CommandLine = ARecord.CommandLine;
    request.WaitMs = 2000;
    request.Directory = FolderOf(ARecord.ImageName);
    request.ParentPid = rights == rrShell ? shell : 0;
    result.Started = StartProcess(request);
    return result;
}

} // namespace vantora
