#include "engine/ProcessActions.h"
#include "core/process/LaunchCommand.h"
#include "core/process/RestartRights.h"
#include "engine/SysProcMon.h"
#include "platform/base/Elevation.h"
#include "platform/files/PathRoutines.h"
#include "platform/process/ProcessLauncher.h"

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

TRestartEnvironment SystemRestartEnvironment() {
    return {IsProgramElevated,
            [](const TProcessRecord& r) { return IsProcessElevated(reinterpret_cast<HANDLE>(r.Handle)); },
            ShellProcessId};
}

TRestartResult RestartProcess(const TProcessRecord& ARecord, const TRestartEnvironment& AEnvironment) {
    TRestartResult result;
    if (ARecord.CommandLine.empty()) return result;
    const DWORD shell = AEnvironment.ShellProcessId();
    const TRestartRights rights = ChooseRestartRights(AEnvironment.ProgramElevated(),
                                                      AEnvironment.ProcessElevated(ARecord), shell != 0);
    if (rights == rrRefused) {
        result.Error =
            L"Process [" + std::to_wstring(ARecord.PID) + L"]" + ARecord.Name +
            L" cannot be restarted.\r\nThe program runs with administrator rights and the process did "
            L"not; without a desktop shell it cannot be started with the user's own rights.";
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
