/*
 * Controls services through the service control manager. Each public call opens the manager and
 * the service through handle owners that close them on return. Start, stop, pause and continue go
 * through ControlAndWait, which adds query access, runs one control and can wait through
 * WaitForServiceState, using the system tick count and Sleep. TKeepLastError carries the failing
 * call's error past those closes. Dependants come from a graph of every service's configured
 * dependencies, and the tree calls pass SvcStop and SvcStart to the shared stop and restart
 * routines.
 */
#include "engine/ServiceControl.h"
#include "core/services/ServiceDependants.h"
#include "core/services/ServiceTree.h"
#include "core/services/ServiceType.h"
#include "core/services/ServiceWait.h"
#include "platform/services/ServiceManager.h"

namespace vantora {

namespace {

// Declared before the handles of a call, so that closing them cannot overwrite the error it keeps.
class TKeepLastError {
public:
    // Locals are destroyed in reverse order of declaration, so as the first local this runs after
    // the handle owners have closed their handles. It then restores any error those closes
    // changed. Only a recorded failure is restored; on success the last error is left alone.
    ~TKeepLastError() {
        if (FSet) ::SetLastError(FError);
    }
    // The default argument reads the last error at the call, before any handle closes. Returning
    // false lets callers write return error.Fail().
    bool Fail(DWORD AError = ::GetLastError()) {
        FError = AError;
        FSet = true;
        return false;
    }

private:
    DWORD FError = 0;
    bool FSet = false;
};

bool WaitFor(SC_HANDLE AService, std::uint32_t AAwaited) {
    // The status is reduced to state, checkpoint and wait hint; an unreadable status gives
    // nullopt.
    auto query = [AService]() -> std::optional<TServiceStatusPoint> {
        auto s = QueryServiceState(AService);
        if (!s) return std::nullopt;
        return TServiceStatusPoint{s->dwCurrentState, s->dwCheckPoint, s->dwWaitHint};
    };
    // The wait takes its clock and sleep as callbacks; here they are the real tick count and
    // Sleep.
    const TServiceWaitClock clock{[] { return std::uint64_t(::GetTickCount64()); },
                                  [](std::uint32_t ms) { ::Sleep(ms); }};
    return WaitForServiceState(query, clock, AAwaited);
}

// Opens the service, runs AControl on it and, when asked, waits for AAwaited.
template <typename Control>
bool ControlAndWait(const std::wstring& AName, DWORD AAccess, bool AWait, std::uint32_t AAwaited,
                    Control&& AControl) {
    TKeepLastError error;
    TServiceHandle manager = OpenServiceManager(SC_MANAGER_CONNECT);
    if (!manager) return error.Fail();
    // Query access is always added so that WaitFor can read the status.
    TServiceHandle service = OpenServiceByName(manager.Get(), AName, AAccess | SERVICE_QUERY_STATUS);
    if (!service) return error.Fail();
    if (!AControl(service.Get())) return error.Fail();
    // A wait that ends without the awaited state replaces whatever error it left with
    // ERROR_SERVICE_REQUEST_TIMEOUT.
    if (AWait && !WaitFor(service.Get(), AAwaited)) return error.Fail(ERROR_SERVICE_REQUEST_TIMEOUT);
    return true;
}

// Pause and continue report success only when the service is in the awaited state afterwards.
bool PauseOrContinue(const std::wstring& AName, bool AWait, DWORD AControl, std::uint32_t AAwaited) {
    return ControlAndWait(AName, SERVICE_PAUSE_CONTINUE, AWait, AAwaited, [&](SC_HANDLE s) {
        SERVICE_STATUS status{};
        if (!::ControlService(s, AControl, &status)) return false;
        // Example: a pause without a wait, where ControlService reports a pending state rather
        // than paused, returns false with ERROR_SERVICE_REQUEST_TIMEOUT. With a wait,
        // ControlAndWait's wait decides instead.
        if (AWait || status.dwCurrentState == AAwaited) return true;
        ::SetLastError(ERROR_SERVICE_REQUEST_TIMEOUT);
        return false;
    });
}

} // namespace

bool SvcStart(const std::wstring& AName, bool AWait) {
    return ControlAndWait(AName, SERVICE_START, AWait, ssRunning,
                          [](SC_HANDLE s) { return ::StartServiceW(s, 0, nullptr) != FALSE; });
}

bool SvcStop(const std::wstring& AName, bool AWait) {
    return ControlAndWait(AName, SERVICE_STOP, AWait, ssStopped, [](SC_HANDLE s) {
        SERVICE_STATUS status{};
        return ::ControlService(s, SERVICE_CONTROL_STOP, &status) != FALSE;
    });
}

bool SvcPause(const std::wstring& AName, bool AWait) {
    return PauseOrContinue(AName, AWait, SERVICE_CONTROL_PAUSE, ssPaused);
}

bool SvcContinue(const std::wstring& AName, bool AWait) {
    return PauseOrContinue(AName, AWait, SERVICE_CONTROL_CONTINUE, ssRunning);
}

bool SvcUninstall(const std::wstring& AName) {
    TKeepLastError error;
    TServiceHandle manager = OpenServiceManager(SC_MANAGER_CONNECT);
    if (!manager) return error.Fail();
    TServiceHandle service = OpenServiceByName(manager.Get(), AName, DELETE);
    // A missing service and a failed deletion both keep the error of the call that failed.
    if (!service || !::DeleteService(service.Get())) return error.Fail();
    return true;
}

bool SetServiceStartType(const std::wstring& AName, std::uint32_t AStartType, bool ADelayed) {
    TKeepLastError error;
    TServiceHandle manager = OpenServiceManager(SC_MANAGER_CONNECT);
    if (!manager) return error.Fail();
    TServiceHandle service = OpenServiceByName(manager.Get(), AName, SERVICE_CHANGE_CONFIG);
    if (!service) return error.Fail();
    // SERVICE_NO_CHANGE and the null pointers leave service type, error control, path, group,
    // dependencies, account and display name as they are.
    if (!::ChangeServiceConfigW(service.Get(), SERVICE_NO_CHANGE, AStartType, SERVICE_NO_CHANGE, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
        return error.Fail();
    // Every choice but the delayed one clears the flag, so that "Automatic" undoes a delayed start.
    SERVICE_DELAYED_AUTO_START_INFO delayed{ADelayed ? TRUE : FALSE};
    // This runs only after the start type has changed, and it writes the delayed flag on every
    // call.
    if (!::ChangeServiceConfig2W(service.Get(), SERVICE_CONFIG_DELAYED_AUTO_START_INFO, &delayed))
        return error.Fail();
    return true;
}

std::vector<std::wstring> SvcCollectDependants(const std::wstring& AName, bool AOnlyRunning,
                                               bool AUseDisplayNames) {
    TServiceHandle manager = OpenServiceManager(GENERIC_READ);
    if (!manager) return {};
    std::vector<TServiceDependency> graph;
    // When enumeration fails, the graph stays empty.
    if (auto entries = EnumerateServices(manager.Get(), SERVICE_TYPE_ALL)) {
        graph.reserve(entries->size());
        for (auto& e : *entries) {
            TServiceDependency node{std::move(e.Name), {}};
            // A service whose configuration cannot be opened or read joins the graph with no
            // dependencies.
            TServiceHandle service = OpenServiceByName(manager.Get(), node.Name, SERVICE_QUERY_CONFIG);
            if (auto config = service ? QueryServiceConfiguration(service.Get(), node.Name) : std::nullopt)
                node.DependOn = std::move(config->Dependencies);
            graph.push_back(std::move(node));
        }
    }
    // Each dependant is opened anew for its status; one that cannot be opened or queried counts as
    // not running.
    auto running = [&](const std::wstring& n) {
        TServiceHandle service = OpenServiceByName(manager.Get(), n, SERVICE_QUERY_STATUS);
        auto status = service ? QueryServiceState(service.Get()) : std::nullopt;
        return status && status->dwCurrentState == ssRunning;
    };
    // Without AOnlyRunning, no filter is passed.
    std::vector<std::wstring> list = CollectDependants(
        AName, graph, AOnlyRunning ? std::function<bool(const std::wstring&)>(running) : nullptr);
    if (AUseDisplayNames) {
        for (auto& n : list) {
            // A service with no display name, or an empty one, keeps its service name.
            if (auto display = QueryServiceDisplayName(manager.Get(), n); display && !display->empty())
                n = std::move(*display);
        }
    }
    return list;
}

bool SvcStopTree(const std::wstring& AName, std::vector<std::wstring>& AList, bool AWait) {
    // AWait is captured so that every stop in the tree waits, or does not wait, alike.
    return StopServiceTree(AName, AList, [AWait](const std::wstring& n) { return SvcStop(n, AWait); });
}

bool SvcRestartTree(const std::wstring& AName, std::vector<std::wstring>& AList) {
    // Both callbacks wait for the final state of each service.
    return RestartServiceTree(
        AName, AList, [](const std::wstring& n) { return SvcStop(n, true); },
        [](const std::wstring& n) { return SvcStart(n, true); });
}

} // namespace vantora
