/*
 * Wraps the local service control manager and reads each service's entry list, configuration,
 * description, start settings, status and display name. Each query first opens a handle with
 * OpenServiceManager or OpenServiceByName, then passes the SC_HANDLE to one of the query
 * functions. Calls that hand back a variable-sized block share ReadSized, which learns the size
 * from a first failing call, retries with a bigger buffer and returns it 8-byte aligned. Failures
 * come back as an empty optional, with the system's last error left in place.
 */
#include "platform/services/ServiceManager.h"
#include "platform/base/SystemLibrary.h"
#include <cstdint>
#include <cwchar>

namespace vantora {

TServiceHandle OpenServiceManager(DWORD AAccess) {
    return TServiceHandle(::OpenSCManagerW(nullptr, nullptr, AAccess));
}

TServiceHandle OpenServiceByName(SC_HANDLE AManager, const std::wstring& AName, DWORD AAccess) {
    // A null manager gives an empty handle without calling the system.
    return TServiceHandle(AManager ? ::OpenServiceW(AManager, AName.c_str(), AAccess) : nullptr);
}

std::vector<std::wstring> SplitMultiString(const wchar_t* AList) {
    std::vector<std::wstring> items;
    if (!AList) return items;
    // Each step skips past the item and its terminator; the loop ends at the first empty item,
    // which is the list's closing extra null.
    for (const wchar_t* p = AList; *p; p += wcslen(p) + 1)
        items.emplace_back(p);
    return items;
}

std::optional<std::vector<TServiceEntry>> EnumerateServices(SC_HANDLE AManager, DWORD ATypeMask,
                                                            DWORD AStateMask) {
    std::vector<TServiceEntry> entries;
    // 24 KiB holds a typical machine's services in one or two calls; the buffer grows to what a call asks
    // for.
    std::vector<std::uint64_t> buffer(0x6000 / sizeof(std::uint64_t));
    // The resume handle carries the position across calls, so each call after ERROR_MORE_DATA
    // continues after the entries already copied.
    DWORD resume = 0;
    for (;;) {
        DWORD needed = 0, count = 0;
        const DWORD size = DWORD(buffer.size() * sizeof(std::uint64_t));
        const BOOL ok = ::EnumServicesStatusW(AManager, ATypeMask, AStateMask,
                                              reinterpret_cast<LPENUM_SERVICE_STATUSW>(buffer.data()), size,
                                              &needed, &count, &resume);
        const DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
        if (!ok && error != ERROR_MORE_DATA) return std::nullopt;
        const auto* items = reinterpret_cast<const ENUM_SERVICE_STATUSW*>(buffer.data());
        // Entries are copied on every pass, including the partial batch returned with
        // ERROR_MORE_DATA, because the next call overwrites the buffer.
        for (DWORD i = 0; i < count; ++i)
            entries.push_back({items[i].lpServiceName ? items[i].lpServiceName : L"",
                               items[i].lpDisplayName ? items[i].lpDisplayName : L"",
                               items[i].ServiceStatus.dwCurrentState});
        // Success means the last batch has been read.
        if (ok) break;
        if (count == 0 && needed <= size) return std::nullopt; // no progress: do not loop for ever
        // Rounds the byte count up to whole elements, e.g. needed 30001 gives 3751 elements, that
        // is 30008 bytes.
        if (needed > size) buffer.resize((needed + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
    }
    return entries;
}

namespace {

// A configuration block read with a first call for the size, aligned for the structure it holds.
template <typename Call> std::optional<std::vector<std::uint64_t>> ReadSized(DWORD AInitial, Call&& ACall) {
    // One element more than the hint; a hint of 0 gives an 8-byte buffer that forces the first
    // call to report the real size, and 256 gives 33 elements (264 bytes).
    std::vector<std::uint64_t> buffer((AInitial + 7) / 8 + 1);
    // At most three calls, so a size that keeps growing between calls ends with nothing rather
    // than a loop.
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD needed = 0;
        if (ACall(reinterpret_cast<LPBYTE>(buffer.data()), DWORD(buffer.size() * 8), &needed)) return buffer;
        // Only a too-small buffer with a reported size is retried; any other error, or a zero
        // size, gives nothing.
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0) return std::nullopt;
        buffer.assign((needed + 7) / 8 + 1, 0);
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint64_t>> ReadConfig2(SC_HANDLE AService, DWORD ALevel, DWORD AInitial) {
    return ReadSized(AInitial, [&](LPBYTE b, DWORD size, DWORD* needed) {
        return ::QueryServiceConfig2W(AService, ALevel, b, size, needed);
    });
}

const wchar_t* OrEmpty(const wchar_t* s) {
    return s ? s : L"";
}

std::vector<std::wstring> RegistryDependencies(const std::wstring& AName) {
    std::vector<std::wstring> items;
    TRegKey key;
    const std::wstring path = L"SYSTEM\\CurrentControlSet\\Services\\" + AName;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, key.Put()) !=
        ERROR_SUCCESS)
        return items;
    // Services come first with no prefix, then groups with "+", matching the form the service
    // manager returns.
    for (auto [value, prefix] : {std::pair{L"DependOnService", L""}, std::pair{L"DependOnGroup", L"+"}}) {
        DWORD type = 0, size = 0;
        if (::RegQueryValueExW(key.Get(), value, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            type != REG_MULTI_SZ || size == 0)
            continue;
        // The value's byte size rounded to characters plus two zeroed ones, e.g. 10 bytes gives 7
        // characters, so even a value stored without terminators ends in a double null for
        // SplitMultiString.
        std::vector<wchar_t> data(size / sizeof(wchar_t) + 2, L'\0'); // room for a missing terminator pair
        if (::RegQueryValueExW(key.Get(), value, nullptr, &type, reinterpret_cast<LPBYTE>(data.data()),
                               &size) != ERROR_SUCCESS)
            continue;
        for (auto& item : SplitMultiString(data.data()))
            items.push_back(prefix + item);
    }
    return items;
}

} // namespace

std::optional<TServiceConfig> QueryServiceConfiguration(SC_HANDLE AService, const std::wstring& AName) {
    auto buffer = ReadSized(0, [&](LPBYTE b, DWORD size, DWORD* needed) {
        return ::QueryServiceConfigW(AService, reinterpret_cast<LPQUERY_SERVICE_CONFIGW>(b), size, needed);
    });
    if (!buffer) return std::nullopt;
    // The structure's strings point into the buffer itself, so every one is copied out before the
    // buffer is released at return.
    const auto* c = reinterpret_cast<const QUERY_SERVICE_CONFIGW*>(buffer->data());
    TServiceConfig config;
    config.Type = c->dwServiceType;
    config.StartType = c->dwStartType;
    config.ErrorControl = c->dwErrorControl;
    config.TagId = c->dwTagId;
    config.BinaryPath = OrEmpty(c->lpBinaryPathName);
    config.Group = OrEmpty(c->lpLoadOrderGroup);
    config.StartName = OrEmpty(c->lpServiceStartName);
    config.DisplayName = OrEmpty(c->lpDisplayName);
    config.Dependencies = SplitMultiString(c->lpDependencies);
    // The registry is read only when the service manager gave no dependencies and the process runs
    // under Wine.
    if (config.Dependencies.empty() && IsRunningUnderWine())
        config.Dependencies = RegistryDependencies(AName);
    return config;
}

std::optional<std::wstring> QueryServiceDescription(SC_HANDLE AService) {
    auto buffer = ReadConfig2(AService, SERVICE_CONFIG_DESCRIPTION, 256);
    if (!buffer) return std::nullopt;
    return std::wstring(
        OrEmpty(reinterpret_cast<const SERVICE_DESCRIPTIONW*>(buffer->data())->lpDescription));
}

std::optional<bool> QueryServiceDelayedAutoStart(SC_HANDLE AService) {
    auto buffer = ReadConfig2(AService, SERVICE_CONFIG_DELAYED_AUTO_START_INFO, 4);
    if (!buffer) return std::nullopt;
    return reinterpret_cast<const SERVICE_DELAYED_AUTO_START_INFO*>(buffer->data())->fDelayedAutostart !=
           FALSE;
}

std::optional<bool> QueryServiceHasTriggers(SC_HANDLE AService) {
    auto buffer = ReadConfig2(AService, SERVICE_CONFIG_TRIGGER_INFO, 24);
    if (!buffer) return std::nullopt;
    // The block starts with the trigger count (a DWORD), followed by the trigger array and a reserved
    // pointer; MinGW's headers lack the structure, and the count is all we need.
    return *reinterpret_cast<const DWORD*>(buffer->data()) != 0;
}

std::optional<SERVICE_STATUS> QueryServiceState(SC_HANDLE AService) {
    SERVICE_STATUS status{};
    if (!::QueryServiceStatus(AService, &status)) return std::nullopt;
    return status;
}

std::optional<SERVICE_STATUS_PROCESS> QueryServiceProcessState(SC_HANDLE AService) {
    SERVICE_STATUS_PROCESS status{};
    DWORD needed = 0;
    // SC_STATUS_PROCESS_INFO fills exactly one SERVICE_STATUS_PROCESS, so the fixed-size structure
    // is passed as the buffer.
    if (!::QueryServiceStatusEx(AService, SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&status),
                                sizeof status, &needed))
        return std::nullopt;
    return status;
}

std::optional<std::wstring> QueryServiceDisplayName(SC_HANDLE AManager, const std::wstring& AName) {
    std::wstring name(256, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The size is counted in characters, not bytes.
        DWORD size = DWORD(name.size());
        if (::GetServiceDisplayNameW(AManager, AName.c_str(), name.data(), &size)) {
            // On success the size is the name's length without its terminator.
            name.resize(size);
            return name;
        }
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
        // When the buffer is too small the size holds the length without the terminator, so one
        // character is added for it before the second try.
        name.assign(size + 1, L'\0');
    }
    return std::nullopt;
}

} // namespace vantora
