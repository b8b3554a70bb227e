// A minimal own-process service: reports running, accepts stop, pause and continue, and ends on stop.
#include <windows.h>

namespace {

SERVICE_STATUS_HANDLE GStatusHandle = nullptr;
SERVICE_STATUS GStatus{};
HANDLE GStopEvent = nullptr;

// While start is pending no controls are accepted; the checkpoint rises only with a wait hint, so
// it is 0 in settled states.
void Report(DWORD AState, DWORD AWaitHint = 0) {
    GStatus.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    GStatus.dwCurrentState = AState;
    GStatus.dwControlsAccepted =
        AState == SERVICE_START_PENDING ? 0 : SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_PAUSE_CONTINUE;
    GStatus.dwWin32ExitCode = NO_ERROR;
    GStatus.dwWaitHint = AWaitHint;
    GStatus.dwCheckPoint = AWaitHint ? GStatus.dwCheckPoint + 1 : 0;
    ::SetServiceStatus(GStatusHandle, &GStatus);
}

DWORD WINAPI Handler(DWORD AControl, DWORD, LPVOID, LPVOID) {
    switch (AControl) {
    case SERVICE_CONTROL_STOP:
        // Stop pending is reported before the event is set, so ServiceMain's stopped report always
        // follows it.
        Report(SERVICE_STOP_PENDING, 300);
        ::SetEvent(GStopEvent);
        return NO_ERROR;
    case SERVICE_CONTROL_PAUSE:
        Report(SERVICE_PAUSED);
        return NO_ERROR;
    case SERVICE_CONTROL_CONTINUE:
        Report(SERVICE_RUNNING);
        return NO_ERROR;
    // Interrogate resends the last status unchanged.
    case SERVICE_CONTROL_INTERROGATE:
        ::SetServiceStatus(GStatusHandle, &GStatus);
        return NO_ERROR;
    default:
        return ERROR_CALL_NOT_IMPLEMENTED;
    }
}

void WINAPI ServiceMain(DWORD, LPWSTR* AArgv) {
    GStatusHandle = ::RegisterServiceCtrlHandlerExW(AArgv && AArgv[0] ? AArgv[0] : L"", Handler, nullptr);
    if (!GStatusHandle) return;
    // Manual-reset and unset; only the stop control sets it.
    GStopEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    Report(SERVICE_START_PENDING, 300);
    Report(SERVICE_RUNNING);
    ::WaitForSingleObject(GStopEvent, INFINITE);
    Report(SERVICE_STOPPED);
}

} // namespace

int wmain() {
    // The table needs a name, but an own-process service ignores it; the dispatcher returns only
    // once the service stops, and fails when not started as a service.
    wchar_t name[] = L"";
    SERVICE_TABLE_ENTRYW table[] = {{name, ServiceMain}, {nullptr, nullptr}};
    return ::StartServiceCtrlDispatcherW(table) ? 0 : 1;
}
