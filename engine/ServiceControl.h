#pragma once
// Starting, stopping, pausing, continuing and deleting services, alone or with their dependants. Each call
// opens the service manager and the service by its service name and closes both before it returns. On failure
// the system's last error is left for the caller's message; a wait that ends without the awaited state leaves
// ERROR_SERVICE_REQUEST_TIMEOUT. Every wait is bounded (ServiceWaitLimitMs).
#include <cstdint>
#include <string>
#include <vector>

namespace vantora {

// True when the start succeeded, and with AWait when the service then runs.
bool SvcStart(const std::wstring& AName, bool AWait);
// True when the stop was accepted, and with AWait when the service then has stopped.
bool SvcStop(const std::wstring& AName, bool AWait);
// True only when the service is paused (running) after the call: without AWait that is when the control took
// effect at once.
bool SvcPause(const std::wstring& AName, bool AWait);
bool SvcContinue(const std::wstring& AName, bool AWait);
// Marks the service for deletion.
bool SvcUninstall(const std::wstring& AName);
// Sets the start type (0 boot ... 4 disabled) and the delayed automatic start, which every other choice
// clears. Nothing else of the configuration changes.
bool SetServiceStartType(const std::wstring& AName, std::uint32_t AStartType, bool ADelayed);

// The services that depend on AName, directly or through others, found by exact service name, in an order
// that is safe for stopping (every service after those that depend on it). With AOnlyRunning, a dependant
// that does not run is left out; with AUseDisplayNames the list holds display names where the service has
// one. Empty when the service manager cannot be opened.
std::vector<std::wstring> SvcCollectDependants(const std::wstring& AName, bool AOnlyRunning,
                                               bool AUseDisplayNames);

// Appends AName to AList (service names from SvcCollectDependants) and stops them in that order; stops
// nothing further after the first failure.
bool SvcStopTree(const std::wstring& AName, std::vector<std::wstring>& AList, bool AWait);
// Appends AName to AList, stops them all in order and starts them again in reverse order, waiting for each;
// starts nothing further after the first failed start.
bool SvcRestartTree(const std::wstring& AName, std::vector<std::wstring>& AList);

} // namespace vantora
