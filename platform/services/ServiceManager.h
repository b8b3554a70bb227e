#pragma once
// The service control manager of the local machine: enumeration, configuration and status of services.
// Every call returns what happened and leaves the system's last error for the caller.
#include "platform/base/UniqueHandle.h"
#include <windows.h>
#include <optional>
#include <string>
#include <vector>

namespace vantora {

struct TServiceEntry {
    std::wstring Name;
    std::wstring DisplayName;
    DWORD State = 0;
};

struct TServiceConfig {
    DWORD Type = 0;
    DWORD StartType = 0;
    DWORD ErrorControl = 0;
    DWORD TagId = 0;
    std::wstring BinaryPath;
    std::wstring Group;
    std::wstring StartName;
    std::wstring DisplayName;
    std::vector<std::wstring> Dependencies; // services, and load-order groups with a "+" prefix
};

TServiceHandle OpenServiceManager(DWORD AAccess);
TServiceHandle OpenServiceByName(SC_HANDLE AManager, const std::wstring& AName, DWORD AAccess);

// Every service of the types in ATypeMask in the states of AStateMask; nothing when the enumeration fails.
std::optional<std::vector<TServiceEntry>> EnumerateServices(SC_HANDLE AManager, DWORD ATypeMask,
                                                            DWORD AStateMask = SERVICE_STATE_ALL);

// The configuration of service AName. Wine's service manager keeps dependencies in the registry but returns
// none, so under Wine they are read from the service's key (groups with their "+" prefix, as the service
// manager gives them).
std::optional<TServiceConfig> QueryServiceConfiguration(SC_HANDLE AService, const std::wstring& AName);
std::optional<std::wstring> QueryServiceDescription(SC_HANDLE AService);
std::optional<bool> QueryServiceDelayedAutoStart(SC_HANDLE AService);
// Whether the service has at least one start trigger.
std::optional<bool> QueryServiceHasTriggers(SC_HANDLE AService);
std::optional<SERVICE_STATUS> QueryServiceState(SC_HANDLE AService);
std::optional<SERVICE_STATUS_PROCESS> QueryServiceProcessState(SC_HANDLE AService);
std::optional<std::wstring> QueryServiceDisplayName(SC_HANDLE AManager, const std::wstring& AName);

// The items of a double-zero-terminated list; empty items are skipped.
std::vector<std::wstring> SplitMultiString(const wchar_t* AList);

} // namespace vantora
