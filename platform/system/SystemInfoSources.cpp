/*
 * Gathers the inventory's system facts from the registry, the firmware table, the processor's
 * feature flags, the network configuration, the terminal services, the management instrumentation
 * and the account database, and hands them out through TSystemInfoSources, which
 * CreateSystemInfoSources builds. Each method does its own query when called and depends on no
 * other method's result, so callers may ask in any order. The disk, TPM, display, monitor and
 * sound methods pass the call on to their own modules. Registry reads go through MachineText,
 * which trims and turns a missing value into an empty string, so an absent key shows as an empty
 * field. ProcessorFacts and MachineKindFromFirmware are also offered outside the class.
 */
#include "platform/system/SystemInfoSources.h"
#include <windows.h>
#include <cstdio>
#include <cwchar>
#include <algorithm>
#include <lmaccess.h>
#include "core/network/Adapter.h"
#include "core/services/ServicePath.h"
#include "core/system/MachineKind.h"
#include "core/system/TimeZoneDates.h"
#include "core/text/Trim.h"
#include "platform/base/OSName.h"
#include "platform/base/OSVersionInfo.h"
#include "platform/base/SystemLibrary.h"
#include "platform/files/PathRoutines.h"
#include "platform/files/VersionResourceFile.h"
#include "platform/network/NetworkConfiguration.h"
#include "platform/performance/ProcessorQueries.h"
#include "platform/performance/SystemValues.h"
#include "platform/process/Token.h"
#include "platform/sessions/TerminalServices.h"
#include "platform/system/RegistryText.h"
#include "platform/system/SystemDevices.h"
#include "platform/system/SystemDisks.h"
#include "platform/system/TpmInfo.h"
#include "platform/system/WmiQuery.h"
#include "platform/text/LocalTime.h"

namespace vantora {

namespace {

constexpr wchar_t kBiosKey[] = L"HARDWARE\\DESCRIPTION\\System\\BIOS";
constexpr wchar_t kCurrentVersion[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr wchar_t kProcessorKey[] = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";

// A missing key or value reads as an empty string and blanks at either end are removed, so callers
// test only empty() for absence.
std::wstring TrimmedRegText(HKEY ARoot, const wchar_t* AKey, const wchar_t* AValue) {
    return Trim(RegText(ARoot, AKey, AValue).value_or(std::wstring()));
}

// The same trimmed read under HKEY_LOCAL_MACHINE, the root of the hardware and version keys read
// here.
std::wstring MachineText(const wchar_t* AKey, const wchar_t* AValue) {
    return TrimmedRegText(HKEY_LOCAL_MACHINE, AKey, AValue);
}

// The instruction sets the processor reports through the system's feature flags, oldest first.
std::vector<std::wstring> InstructionSets() {
    struct TFeature {
        DWORD Id;
        const wchar_t* Name;
    };
    // Each entry pairs a feature flag with the name reported for it; the entries are tested in
    // this order, so the result keeps it.
    static constexpr TFeature kFeatures[] = {
        {PF_MMX_INSTRUCTIONS_AVAILABLE, L"MMX"},
        {PF_3DNOW_INSTRUCTIONS_AVAILABLE, L"3DNow!"},
        {PF_XMMI_INSTRUCTIONS_AVAILABLE, L"SSE"},
        {PF_XMMI64_INSTRUCTIONS_AVAILABLE, L"SSE2"},
        {PF_SSE3_INSTRUCTIONS_AVAILABLE, L"SSE3"},
        {36 /* PF_SSSE3_INSTRUCTIONS_AVAILABLE */, L"SSSE3"},
        {37 /* PF_SSE4_1 */, L"SSE4.1"},
        {38 /* PF_SSE4_2 */, L"SSE4.2"},
        {39 /* PF_AVX */, L"AVX"},
        {40 /* PF_AVX2 */, L"AVX2"},
        {41 /* PF_AVX512F */, L"AVX512F"},
        {PF_NX_ENABLED, L"NX"},
        {PF_VIRT_FIRMWARE_ENABLED, L"VT"},
        {PF_RDRAND_INSTRUCTION_AVAILABLE, L"RDRAND"},
    };
    std::vector<std::wstring> sets;
    // Only flags the system reports as present are kept; a processor without AVX, for example,
    // lists nothing for AVX, AVX2 or AVX512F.
    for (const TFeature& f : kFeatures)
        if (IsProcessorFeaturePresent(f.Id)) sets.emplace_back(f.Name);
    return sets;
}

// A registry time as seconds since 1970 (InstallDate) in local time.
TDateTime UnixSecondsToLocal(DWORD ASeconds) {
    constexpr std::uint64_t kEpochTicks = 116444736000000000ull; // 1970-01-01 as a file time
    // InstallDate counts seconds while a file time counts 100-nanosecond ticks, hence the factor
    // of ten million; 86400 seconds, for example, adds 864,000,000,000 ticks, one day past the
    // epoch. The seconds are widened to 64 bits before the multiply so the product cannot
    // overflow.
    return FileTimeToLocalDateTime(kEpochTicks + std::uint64_t(ASeconds) * 10000000ull, true);
}

// The program registered for a client kind ("StartMenuInternet", "Mail"): the user's choice, else the
// machine's; then a blank and the file version of the program it starts when that file exists.
std::wstring ClientText(const wchar_t* AKind) {
    const std::wstring key = std::wstring(L"SOFTWARE\\Clients\\") + AKind;
    // root remembers which hive named the client, so its command is looked up there first.
    HKEY root = HKEY_CURRENT_USER;
    std::wstring name = TrimmedRegText(root, key.c_str(), nullptr);
    if (name.empty()) {
        root = HKEY_LOCAL_MACHINE;
        name = MachineText(key.c_str(), nullptr);
    }
    // With no client registered in either hive the result is empty.
    if (name.empty()) return name;
    // The client's own key may sit under the machine's list even when the user chose it.
    const std::wstring command = key + L"\\" + name + L"\\shell\\open\\command";
    std::wstring line = TrimmedRegText(root, command.c_str(), nullptr);
    if (line.empty()) line = MachineText(command.c_str(), nullptr);
    // Without a command line only the client's name is returned.
    if (line.empty()) return name;
    // The command line has its environment variables expanded and is then reduced by
    // ResolveServiceImage to the program's path, with FileExists given as the test for the paths
    // it tries.
    const std::wstring image = ResolveServiceImage(ExpandPathVariables(line, false),
                                                   [](const std::wstring& p) { return FileExists(p); });
    TVersionInfo version;
    // A missing file, an unreadable version resource or an empty file version each fall back to
    // the bare name, so the text never ends in a lone blank.
    if (!FileExists(image) || !ReadVersionInfo(image, version) || version.FileVersion.empty()) return name;
    return name + L" " + version.FileVersion;
}

// The sessions a user is signed in to; empty when the system lists none (Wine).
std::wstring UserSessionCount() {
    const auto sessions = CreateSystemTerminalServices()->Sessions();
    // A missing session list means the system could not list sessions; this is reported as empty
    // rather than as zero.
    if (!sessions) return {};
    // Sessions without a user name are not counted; three sessions of which two carry a user, for
    // example, give "2".
    const auto users = std::count_if(sessions->begin(), sessions->end(),
                                     [](const TSessionRecord& s) { return !s.Username.empty(); });
    // A count of zero is also returned as empty, so the field never shows "0".
    return users > 0 ? std::to_wstring(users) : std::wstring();
}

// The Microsoft account the user signed in with ("name@example.com"); empty for a local account, and
// under Wine, whose account database knows no such level.
std::wstring SignedInLiveId(const std::wstring& AUser) {
    using TNetUserGetInfo = DWORD(WINAPI*)(LPCWSTR, LPCWSTR, DWORD, LPBYTE*);
    using TNetApiBufferFree = DWORD(WINAPI*)(LPVOID);
    // Both functions are bound once and kept in function-local statics; either is null when
    // netapi32.dll or its export is not found, and then the result is empty.
    static const auto getInfo = BindSystemFunction<TNetUserGetInfo>(L"netapi32.dll", "NetUserGetInfo");
    static const auto freeBuffer = BindSystemFunction<TNetApiBufferFree>(L"netapi32.dll", "NetApiBufferFree");
    if (!getInfo || !freeBuffer || AUser.empty()) return {};
    LPBYTE buffer = nullptr;
    // Level 24 asks for a USER_INFO_24 record, which carries the internet identity. A non-zero
    // status or a null buffer gives an empty id and leaves nothing to free.
    if (getInfo(nullptr, AUser.c_str(), 24, &buffer) != 0 /* NERR_Success */ || !buffer) return {};
    const auto* info = reinterpret_cast<const USER_INFO_24*>(buffer);
    std::wstring id;
    // The principal name is taken only when the account is flagged as an internet identity and the
    // name pointer is set.
    if (info->usri24_internet_identity && info->usri24_internet_principal_name)
        id = Trim(info->usri24_internet_principal_name);
    // The buffer came from the account database, so it is handed back through that library's own
    // free function once the id is copied out.
    freeBuffer(buffer);
    return id;
}

// The Task Manager the system starts: the program registered in place of taskmgr.exe, without quotes.
std::wstring TaskManagerText() {
    // An Image File Execution Options "Debugger" value makes the system start that program in
    // place of taskmgr.exe.
    std::wstring path = MachineText(
        L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options\\taskmgr.exe",
        L"Debugger");
    std::erase(path, L'"');
    // Quotes around a path with blanks are dropped; without a value the plain taskmgr.exe is
    // reported.
    return path.empty() ? L"taskmgr.exe" : path;
}

// Reads the named column of the first row only; the result is empty when the query returned no
// rows or that row lacks the column.
std::wstring FirstOf(const std::vector<TWmiRow>& ARows, const wchar_t* AName) {
    if (ARows.empty()) return {};
    const auto it = ARows.front().find(AName);
    return it == ARows.front().end() ? std::wstring() : it->second;
}

// Holds no fields, so every call runs its full query again.
class TSystemInfoSources final : public ISystemInfoSources {
public:
    std::vector<std::uint8_t> SmbiosTable() override {
        constexpr DWORD kRsmb = 'R' << 24 | 'S' << 16 | 'M' << 8 | 'B'; // the raw SMBIOS provider
        // The first call passes no buffer and returns the size the table needs; zero means the
        // provider gave nothing, and the result is empty.
        const UINT size = GetSystemFirmwareTable(kRsmb, 0, nullptr, 0);
        if (size == 0) return {};
        std::vector<std::uint8_t> table(size);
        const UINT read = GetSystemFirmwareTable(kRsmb, 0, table.data(), size);
        // A second read larger than the buffer means the table grew between the calls and is
        // dropped rather than returned cut short. Otherwise the vector shrinks to the bytes
        // written, and a failed read (zero) leaves it empty.
        table.resize(read <= size ? read : 0);
        return table;
    }

    TSIFirmwareStrings FirmwareStrings() override {
        // The braces fill TSIFirmwareStrings by position, so this order must match its members'
        // order.
        return {MachineText(kBiosKey, L"SystemManufacturer"),    MachineText(kBiosKey, L"SystemProductName"),
                MachineText(kBiosKey, L"BaseBoardManufacturer"), MachineText(kBiosKey, L"BaseBoardProduct"),
                MachineText(kBiosKey, L"BaseBoardVersion"),      MachineText(kBiosKey, L"BIOSVendor"),
                MachineText(kBiosKey, L"BIOSVersion"),           MachineText(kBiosKey, L"BIOSReleaseDate")};
    }

    TSIProcessor Processor() override { return ProcessorFacts(); }

    std::uint64_t InstalledMemory() override {
        const std::int64_t installed = TSystemValues::InstalledMemory();
        // A zero or negative value means unknown and becomes 0, so the unsigned result cannot wrap
        // round to a huge size.
        return installed > 0 ? static_cast<std::uint64_t>(installed) : 0;
    }

    std::vector<TSIDisplayAdapter> Graphics() override { return DisplayAdapters(); }
    std::vector<TSIDisk> Disks() override { return FixedDisks(); }
    std::vector<TSIMediaDrive> MediaDrives() override { return vantora::MediaDrives(); }
    TSITpm Tpm() override { return ReadTpm(); }
    std::vector<TSIMonitor> Monitors() override { return DisplayMonitors(); }
    std::wstring SoundCard() override { return FirstSoundCard(); }

    void NetworkAdapter(std::wstring& AName, std::wstring& AAddress) override {
        const std::vector<TAdapter> adapters = TNetworkConfiguration::ReadAdapters();
        // FindCurrent gives the index of the adapter in use, or a negative value when there is
        // none; then both outputs are left as the caller passed them.
        const int current = TNetworkConfiguration::FindCurrent(adapters);
        if (current < 0) return;
        const TAdapter& a = adapters[static_cast<std::size_t>(current)];
        // The description is preferred; an adapter without one is named by its alias.
        AName = a.Description.empty() ? a.Alias : a.Description;
        AAddress = FirstIPv4(a).Address;
    }

    TSIMachine Machine() override {
        TSIMachine m;
        wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
        DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
        // The buffer holds the longest computer name plus its NUL; if the call fails, Name stays
        // empty.
        if (GetComputerNameW(name, &size)) m.Name = name;
        m.User = CurrentUserName();
        wchar_t domain[256] = {};
        // A return of 256 or more is the size the variable would need and leaves the buffer
        // unwritten, so only a shorter result is taken. A return of zero, for a variable that is
        // not set, leaves the domain empty.
        if (GetEnvironmentVariableW(L"USERDOMAIN", domain, 256) < 256) m.Domain = domain;
        m.LastBoot = TSystemValues::BootTime();
        m.LastShutdown = TSystemValues::LastShutdown();
        return m;
    }

    TSIOperatingSystem OperatingSystem() override {
        TSIOperatingSystem o;
        o.Name = OperatingSystemName();
        const TOSVersionNumbers& v = OperatingSystemVersion();
        wchar_t text[64];
        // Version carries only major and minor, such as "10.0"; TrueVersion below adds the build,
        // such as "10.0.19045".
        std::swprintf(text, 64, L"%u.%u", v.Major, v.Minor);
        o.Version = text;
        o.Bits = Is64BitWindows() ? 64 : 32;
        // BuildLabEx is preferred, with BuildLab as the fallback when it is missing.
        o.BuildLab = MachineText(kCurrentVersion, L"BuildLabEx");
        if (o.BuildLab.empty()) o.BuildLab = MachineText(kCurrentVersion, L"BuildLab");
        o.OSBuild = MachineText(kCurrentVersion, L"CurrentBuild");
        // The update build revision is appended to the build: CurrentBuild 19045 and UBR 3803, for
        // example, give "19045.3803". Without UBR the build stands alone.
        if (const auto ubr = RegDword(HKEY_LOCAL_MACHINE, kCurrentVersion, L"UBR"))
            o.OSBuild += L"." + std::to_wstring(*ubr);
        o.ReleaseID = MachineText(kCurrentVersion, L"DisplayVersion");
        // DisplayVersion is preferred; ReleaseId is read only when it is missing.
        if (o.ReleaseID.empty()) o.ReleaseID = MachineText(kCurrentVersion, L"ReleaseId");
        // The size member is set to the extended record's size so GetVersionExW fills in the
        // service-pack fields.
        OSVERSIONINFOEXW info{sizeof info};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        if (GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) {
#pragma GCC diagnostic pop
            // Only the service-pack numbers come from this call; the version numbers come from
            // OperatingSystemVersion.
            o.ServicePackMajor = info.wServicePackMajor;
            o.ServicePackMinor = info.wServicePackMinor;
        }
        std::swprintf(text, 64, L"%u.%u.%u", v.Major, v.Minor, v.Build);
        o.TrueVersion = text;
        o.MachineGuid = MachineText(L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid");
        o.ProductID = MachineText(kCurrentVersion, L"ProductId");
        // Without the value InstallDate keeps its default.
        if (const auto installed = RegDword(HKEY_LOCAL_MACHINE, kCurrentVersion, L"InstallDate"))
            o.InstallDate = UnixSecondsToLocal(*installed);
        o.RegisteredUser = MachineText(kCurrentVersion, L"RegisteredOwner");
        o.RegisteredOrganisation = MachineText(kCurrentVersion, L"RegisteredOrganization");
        o.TaskManager = TaskManagerText();
        o.InternetExplorer = MachineText(L"SOFTWARE\\Microsoft\\Internet Explorer", L"svcVersion");
        // svcVersion is preferred, and Version is read only when it is missing.
        if (o.InternetExplorer.empty())
            o.InternetExplorer = MachineText(L"SOFTWARE\\Microsoft\\Internet Explorer", L"Version");
        o.DefaultBrowser = ClientText(L"StartMenuInternet");
        o.DefaultMail = ClientText(L"Mail");
        o.DotNet = MachineText(L"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full", L"Version");
        if (const auto score =
                RegDword(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\WinSAT",
                         L"WinSPRLevel"))
            o.ExperienceIndex = *score / 10.0;
        return o;
    }

    std::wstring SignedInAccount() override {
        // The result is empty for a local account or when the account database cannot be asked.
        return SignedInLiveId(CurrentUserName());
    }

    void UserCounts(std::wstring& ALicenses, std::wstring& AUsers) override {
        // The licence count has no other source; the user count is the terminal services' sessions with a
        // user, which answer at once and load nothing.
        ALicenses =
            FirstOf(WmiQuery(L"root\\CIMV2", L"SELECT NumberOfLicensedUsers FROM Win32_OperatingSystem",
                             {L"NumberOfLicensedUsers"}),
                    L"NumberOfLicensedUsers");
        AUsers = UserSessionCount();
    }

    TSITimeZone TimeZone() override {
        TSITimeZone t;
        DYNAMIC_TIME_ZONE_INFORMATION zone{};
        // If the system gives no zone, every field of the result keeps its default.
        if (GetDynamicTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return t;
        const std::wstring key =
            std::wstring(L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones\\") +
            zone.TimeZoneKeyName;
        // The display text from the zone's registry key is preferred; when it is missing, the key
        // name stands in.
        t.Name = MachineText(key.c_str(), L"Display");
        if (t.Name.empty()) t.Name = zone.TimeZoneKeyName;
        t.StandardName = zone.StandardName;
        t.DaylightName = zone.DaylightName;
        SYSTEMTIME now{};
        // Rules without a year are resolved in the current year.
        GetLocalTime(&now);
        auto start = [&](const SYSTEMTIME& ARule) -> TDateTime {
            // A rule with a year is a fixed date; without one, "the n-th weekday of the month".
            if (ARule.wMonth == 0) return 0;
            const TZoneRule rule{ARule.wMonth, ARule.wDayOfWeek, ARule.wDay, ARule.wHour, ARule.wMinute};
            // A date that ZoneRuleDate cannot resolve also gives 0.
            return ZoneRuleDate(ARule.wYear ? ARule.wYear : now.wYear, rule).value_or(0);
        };
        t.StandardStart = start(zone.StandardDate);
        t.DaylightStart = start(zone.DaylightDate);
        return t;
    }

    std::vector<TSISecurityProduct> SecurityProducts() override {
        std::vector<TSISecurityProduct> products;
        struct TClass {
            TSISecurityKind Kind;
            const wchar_t* Query;
        };
        static constexpr TClass kClasses[] = {
            {skAntiVirus, L"SELECT displayName, productState FROM AntiVirusProduct"},
            {skAntiSpyware, L"SELECT displayName, productState FROM AntiSpywareProduct"},
            {skFirewall, L"SELECT displayName, productState FROM FirewallProduct"},
        };
        // The classes are queried in turn, so the products come grouped by kind: antivirus, then
        // antispyware, then firewall.
        for (const TClass& c : kClasses)
            for (const TWmiRow& row :
                 WmiQuery(L"root\\SecurityCenter2", c.Query, {L"displayName", L"productState"})) {
                // The kind comes from the class; a row without a name leaves Name empty.
                TSISecurityProduct p{c.Kind};
                if (const auto name = row.find(L"displayName"); name != row.end()) p.Name = name->second;
                if (const auto state = row.find(L"productState"); state != row.end())
                    p.State = static_cast<std::uint32_t>(std::wcstoul(state->second.c_str(), nullptr, 10));
                products.push_back(std::move(p));
            }
        return products;
    }

    std::optional<bool> UserAccountControl() override {
        // Before Vista no answer is given at all, rather than false.
        if (GetOSVersion() < osVista) return std::nullopt;
        const auto lua =
            RegDword(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                     L"EnableLUA");
        // A missing EnableLUA counts as off.
        return lua.value_or(0) != 0;
    }

    std::optional<bool> Virtualization() override {
        if (GetOSVersion() < osVista) return std::nullopt;
        // File and registry virtualisation of legacy programs: on with UAC unless turned off.
        const auto virt =
            RegDword(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                     L"EnableVirtualization");
        // A missing EnableVirtualization reads as off.
        return virt.value_or(0) != 0;
    }
};

} // namespace

// Each call returns a new source, independent of any other.
std::unique_ptr<ISystemInfoSources> CreateSystemInfoSources() {
    return std::make_unique<TSystemInfoSources>();
}

TSIProcessor ProcessorFacts() {
    TSIProcessor p;
    p.Packages = ProcessorPackageCount();
    p.Name = MachineText(kProcessorKey, L"ProcessorNameString");
    // MHz is 0 and the name is empty when their registry values are missing.
    p.MHz = RegDword(HKEY_LOCAL_MACHINE, kProcessorKey, L"~MHz").value_or(0);
    p.Cores = ProcessorCoreCount();
    p.Threads = LogicalProcessorCount();
    p.Instructions = InstructionSets();
    return p;
}

std::wstring MachineKindFromFirmware() {
    // The three firmware strings are read trimmed, with empty text for any missing value, before
    // VirtualMachineKind judges them.
    return std::wstring(VirtualMachineKind(MachineText(kBiosKey, L"SystemManufacturer"),
                                           MachineText(kBiosKey, L"SystemProductName"),
                                           MachineText(kBiosKey, L"BIOSVendor")));
}

} // namespace vantora
