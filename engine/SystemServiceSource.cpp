/*
 * Implements the service list's system source on top of the service manager and the registry. Open
 * opens a service-manager connection and FManager keeps it across passes. Enumerate lists services
 * through that connection and drops it when listing fails. QueryDetails opens each named service
 * through the same connection to read its description, start settings, configuration, accepted
 * controls and process ID. Install time comes from the service registry key's last-write time, and
 * image facts come from the shared image cache plus a direct read of the file size.
 */
#include "core/text/DateTime.h"
#include "engine/ServiceSource.h"
#include "platform/files/PathRoutines.h"
#include "platform/process/ProcessQueries.h"
#include "engine/ImageFactsCache.h"

namespace vantora {

namespace {

class TSystemServiceSource final : public IServiceSource {
public:
    // The connection to the service manager is kept from pass to pass: opening and closing it were two of
    // the three calls to the manager in every pass. A failed enumeration drops it, and the next pass opens
    // a fresh one.
    bool Open() override {
        // A connection is opened only when none is held, so repeated Open calls across passes
        // reuse it.
        if (!FManager) FManager = OpenServiceManager(GENERIC_READ);
        return FManager.Valid();
    }
    // Nothing is closed here; only a failed Enumerate drops the connection.
    void Close() override {}

    std::optional<std::vector<TServiceEntry>> Enumerate(std::uint32_t ATypeMask) override {
        if (!FManager) return std::nullopt;
        auto entries = EnumerateServices(FManager.Get(), ATypeMask);
        if (!entries) FManager.Reset();
        return entries;
    }

    std::optional<TServiceDetails> QueryDetails(const std::wstring& AName) override {
        TServiceHandle service =
            OpenServiceByName(FManager.Get(), AName, SERVICE_QUERY_STATUS | SERVICE_QUERY_CONFIG);
        if (!service) return std::nullopt;
        TServiceDetails d;
        d.Description = QueryServiceDescription(service.Get());
        d.Delayed = QueryServiceDelayedAutoStart(service.Get());
        d.TriggerStart = QueryServiceHasTriggers(service.Get());
        d.Config = QueryServiceConfiguration(service.Get(), AName);
        // Accepted controls and PID keep their defaults when their status query fails; the other
        // details are stored whatever their queries return.
        if (auto s = QueryServiceState(service.Get())) d.ControlsAccepted = s->dwControlsAccepted;
        if (auto s = QueryServiceProcessState(service.Get())) d.PID = s->dwProcessId;
        return d;
    }

    std::optional<TDateTime> InstalledTime(const std::wstring& AName) override {
        // The native view also from the 32-bit build (the flag is ignored where there is no WOW64).
        TRegKey key;
        const std::wstring path = L"SYSTEM\\CurrentControlSet\\Services\\" + AName;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, key.Put()) !=
            ERROR_SUCCESS)
            return std::nullopt;
        FILETIME written{};
        if (::RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, &written) != ERROR_SUCCESS)
            return std::nullopt;
        // The two FILETIME halves are joined into one 64-bit value before the conversion.
        return FileTimeToDateTime(std::uint64_t(written.dwHighDateTime) << 32 | written.dwLowDateTime);
    }

    bool IsFile(const std::wstring& APath) override { return FileExists(APath); }

    TServiceImageFacts ReadImageFacts(const std::wstring& APath) override {
        TServiceImageFacts facts;
        // Shared with the processes: many services run the same image (svchost.exe).
        const TImageFacts image =
            ImageFactsCache().Get(APath, {.VersionInfo = true, .SHA1 = false, .IconIndex = true});
        facts.VersionInfo = image.VersionInfo;
        if (image.IconIndex) facts.ImageIndex = *image.IconIndex;
        {
            // The redirection guard's scope ends with this block, before the facts are returned.
            TRedirectionOff redirection;
            WIN32_FILE_ATTRIBUTE_DATA data{};
            if (::GetFileAttributesExW(APath.c_str(), GetFileExInfoStandard, &data))
                facts.Size = std::int64_t(std::uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
        }
        return facts;
    }

    std::wstring WindowsDirectory() override {
        wchar_t dir[MAX_PATH] = {};
        const UINT n = ::GetWindowsDirectoryW(dir, MAX_PATH);
        // A zero return means failure, and a return of MAX_PATH or more is the size the path would
        // need, so both give an empty string; otherwise a backslash is added, turning C:\Windows
        // into C:\Windows\.
        std::wstring s(dir, n < MAX_PATH ? n : 0);
        if (!s.empty() && s.back() != L'\\') s += L'\\';
        return s;
    }

    std::int32_t DefaultImageIndex() override {
        wchar_t dir[MAX_PATH] = {};
        const UINT n = ::GetSystemDirectoryW(dir, MAX_PATH);
        // Zero is returned when the directory cannot be read and also when no icon index is found.
        if (n == 0 || n >= MAX_PATH) return 0;
        return SystemIconIndex(std::wstring(dir, n) + L"\\svchost.exe").value_or(0);
    }

private:
    TServiceHandle FManager;
};

} // namespace

std::unique_ptr<IServiceSource> CreateSystemServiceSource() {
    return std::make_unique<TSystemServiceSource>();
}

} // namespace vantora
