#pragma once
// Our own test service (vantora_testsvc.exe), installed under a unique name for a test and always deleted
// again, also when the test fails. Header-only, for the engine and app tests.
#include <windows.h>
#include <algorithm>
#include <string>
#include "platform/services/ServiceManager.h"
#include "tests/support/Eventually.h"

namespace vantora::test {

// The service program: beside the test program (the engine tests) or in the engine tests' folder.
inline std::wstring TestServiceExe() {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    dir = dir.substr(0, dir.find_last_of(L"\\/") + 1);
    const std::wstring beside = dir + L"vantora_testsvc.exe";
    if (::GetFileAttributesW(beside.c_str()) != INVALID_FILE_ATTRIBUTES) return beside;
    return dir + L"..\\engine\\vantora_testsvc.exe";
}

// Stops and deletes a service of ours; used at the end of every test and for leftovers of a crashed run.
inline void RemoveService(SC_HANDLE AManager, const std::wstring& AName) {
    TServiceHandle s = OpenServiceByName(AManager, AName, SERVICE_STOP | SERVICE_QUERY_STATUS | DELETE);
    if (!s) return;
    SERVICE_STATUS status{};
    if (::ControlService(s.Get(), SERVICE_CONTROL_STOP, &status))
        Eventually([&] {
            auto st = QueryServiceState(s.Get());
            return !st || st->dwCurrentState == SERVICE_STOPPED;
        });
    ::DeleteService(s.Get());
}

// Whether the service manager still lists the service (a deleted one goes once its process has ended).
inline bool ServiceListed(const std::wstring& AName) {
    TServiceHandle manager = OpenServiceManager(SC_MANAGER_ENUMERATE_SERVICE);
    const auto all = EnumerateServices(manager.Get(), SERVICE_WIN32);
    return all && std::any_of(all->begin(), all->end(), [&](const auto& e) { return e.Name == AName; });
}

// Removes the leftovers of a crashed run: every service whose name starts with APrefix.
inline void RemoveServicesOf(const std::wstring& APrefix) {
    TServiceHandle manager = OpenServiceManager(SC_MANAGER_ALL_ACCESS);
    if (auto all = EnumerateServices(manager.Get(), SERVICE_WIN32))
        for (const auto& e : *all)
            if (e.Name.starts_with(APrefix)) RemoveService(manager.Get(), e.Name);
}

// The service is named APrefix, the process id, "_" and ASuffix, displayed as "Vantora test " + ASuffix.
class TInstalledService {
public:
    TInstalledService(const std::wstring& APrefix, const std::wstring& ASuffix,
                      const std::wstring& ADependsOn = {}) {
        FName = APrefix + std::to_wstring(::GetCurrentProcessId()) + L"_" + ASuffix;
        TServiceHandle manager = OpenServiceManager(SC_MANAGER_ALL_ACCESS);
        const std::wstring cmdLine = L"\"" + TestServiceExe() + L"\" -service";
        std::wstring deps = ADependsOn;
        deps.append(2, L'\0');
        TServiceHandle s(::CreateServiceW(manager.Get(), FName.c_str(), (L"Vantora test " + ASuffix).c_str(),
                                          SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START,
                                          SERVICE_ERROR_NORMAL, cmdLine.c_str(), nullptr, nullptr,
                                          ADependsOn.empty() ? nullptr : deps.c_str(), nullptr, nullptr));
        if (!s) return;
        std::wstring text = L"Test service " + ASuffix + L" of the Vantora tests";
        SERVICE_DESCRIPTIONW description{text.data()};
        ::ChangeServiceConfig2W(s.Get(), SERVICE_CONFIG_DESCRIPTION, &description);
        FInstalled = true;
    }
    ~TInstalledService() {
        TServiceHandle manager = OpenServiceManager(SC_MANAGER_ALL_ACCESS);
        RemoveService(manager.Get(), FName);
    }
    TInstalledService(const TInstalledService&) = delete;
    TInstalledService& operator=(const TInstalledService&) = delete;
    const std::wstring& Name() const { return FName; }
    bool Installed() const { return FInstalled; }

private:
    std::wstring FName;
    bool FInstalled = false;
};

} // namespace vantora::test
