/*
 * Turns a gathered inventory into the flat list of rows the System page shows, and formats the
 * single texts that other pages reuse. SystemInfoRows passes one TRowBuilder through the group
 * functions in a fixed order. Each group function appends a level-0 group row, then level-1 items
 * and level-2 children, to the same vector. The Memory item and the memory caption both come from
 * one scan of the SMBIOS memory devices. SystemInfoCopyAllText reads the finished rows back and
 * keeps only the item rows.
 */
#include "core/system/SystemInfoRows.h"
#include <cstdio>
#include "core/system/Edid.h"
#include "core/text/Trim.h"

namespace vantora {

namespace {

constexpr std::uint64_t kMB = 1024ull * 1024ull;
constexpr std::uint64_t kGB = kMB * 1024ull;

// Formats into a 512-character buffer. swprintf returns a negative count when the text does not
// fit or the format fails, and the result is then empty rather than truncated.
template <typename... Args> std::wstring Printf(const wchar_t* AFormat, Args... AArgs) {
    wchar_t text[512];
    const int n = std::swprintf(text, 512, AFormat, AArgs...);
    return n < 0 ? std::wstring() : std::wstring(text, static_cast<std::size_t>(n));
}

// Joins only the non-empty parts, so an empty part adds no doubled or trailing separator: {"A",
// "", "B"} with " " gives "A B". Every pointer must be non-null.
std::wstring Joined(std::initializer_list<const std::wstring*> AParts, std::wstring_view ASeparator) {
    std::wstring text;
    for (const std::wstring* part : AParts) {
        if (part->empty()) continue;
        if (!text.empty()) text += ASeparator;
        text += *part;
    }
    return text;
}

// Appends rows to the caller's vector and formats dates with the caller's locale. Both are held by
// reference, so the builder must not outlive either of them.
class TRowBuilder {
public:
    TRowBuilder(std::vector<TSIRow>& ARows, const TLocaleFormat& ALocale) : FRows(ARows), FLocale(ALocale) {}
    void Group(std::wstring AName) { FRows.push_back({0, std::move(AName), {}}); }
    void Item(std::wstring AName, std::wstring AValue, int ALevel = 1) {
        FRows.push_back({ALevel, std::move(AName), std::move(AValue)});
    }
    // An item shown only with a value.
    void ItemIf(std::wstring AName, std::wstring AValue, int ALevel = 1) {
        if (!AValue.empty()) Item(std::move(AName), std::move(AValue), ALevel);
    }
    // A date of 0 means unknown, so it becomes an empty value instead of the locale's text for the
    // zero date.
    std::wstring When(TDateTime AValue) const {
        return AValue == 0 ? std::wstring() : FormatLocaleDateTime(AValue, FLocale);
    }

private:
    std::vector<TSIRow>& FRows;
    const TLocaleFormat& FLocale;
};

std::wstring BiosText(const std::wstring& AVendor, const std::wstring& AVersion, const std::wstring& ADate) {
    std::wstring text = Joined({&AVendor, &AVersion}, L" ");
    if (!ADate.empty()) text += L" (" + ADate + L")";
    return text;
}

std::wstring BaseboardText(const std::wstring& AMaker, const std::wstring& AModel,
                           const std::wstring& AVersion) {
    // A baseboard version of "N/A" is dropped. Trim then removes any whitespace left at the ends
    // of the joined text.
    const std::wstring version = AVersion == L"N/A" ? std::wstring() : AVersion;
    return Trim(Joined({&AMaker, &AModel, &version}, L" "));
}

void SystemGroup(TRowBuilder& B, const TSystemInventory& I) {
    B.Group(L"System");
    const TSmbiosInfo& S = I.Smbios;
    // The SMBIOS strings are used only when the table was parsed and names at least a manufacturer
    // or a product. Otherwise the registry's copy of the firmware strings stands in, and that copy
    // has no Family.
    const bool smbiosNames = S.Present && !(S.SystemManufacturer.empty() && S.SystemProductName.empty());
    if (smbiosNames) {
        B.Item(L"Manufacturer", S.SystemManufacturer);
        B.ItemIf(L"Family", S.SystemFamily);
        B.Item(L"Product Name", S.SystemProductName);
        B.ItemIf(L"Baseboard",
                 BaseboardText(S.BaseBoardManufacturer, S.BaseBoardProduct, S.BaseBoardVersion));
        B.Item(L"BIOS", BiosText(S.BIOSVendor, S.BIOSVersion, S.BIOSReleaseDate));
    } else {
        const TSIFirmwareStrings& F = I.Firmware;
        B.Item(L"Manufacturer", F.SystemManufacturer);
        B.Item(L"Product Name", F.SystemProductName);
        B.ItemIf(L"Baseboard",
                 BaseboardText(F.BaseBoardManufacturer, F.BaseBoardProduct, F.BaseBoardVersion));
        B.Item(L"BIOS", BiosText(F.BIOSVendor, F.BIOSVersion, F.BIOSReleaseDate));
    }
    // The TPM item appears only when a version is known, and its name carries that version, e.g.
    // "Trusted Platform Module 2.0".
    if (const TSITpm& T = I.Tpm; !T.Version.empty())
        B.Item(L"Trusted Platform Module " + T.Version,
               Joined({&T.Manufacturer, &T.Model, &T.Firmware}, L" "));
    // The SMBIOS item is always added, with an empty value when no table was found. For example,
    // version 3.4 with BIOS release 1.20 gives "3.4 Rev. 1.20".
    B.Item(L"SMBIOS",
           S.Present ? Printf(L"%d.%d Rev. %d.%d", S.Major, S.Minor, S.BIOSMajorRelease, S.BIOSMinorRelease)
                     : std::wstring());
    B.ItemIf(L"Product Serial", S.SystemSerial);
    B.ItemIf(L"SystemSKU", S.SystemSKU);
}

std::wstring DiskName(const TSIDisk& D) {
    // The name reads "HDD SSD" for a solid-state disk, else "HDD " followed by the bus. A USB
    // version is appended when one was found: bus "USB" with 3.1 gives "HDD USB 3.1". An empty bus
    // trims down to "HDD".
    std::wstring name = L"HDD " + (D.SolidState ? std::wstring(L"SSD") : D.Bus);
    if (D.UsbMajor > 0) name += Printf(L" %d.%d", D.UsbMajor, D.UsbMinor);
    return Trim(name);
}

void ComponentsGroup(TRowBuilder& B, const TSystemInventory& I) {
    B.Group(L"Components");
    B.Item(L"CPU", ProcessorText(I.Processor));
    std::wstring instructions;
    // Joins the instruction names with ", ". The Instructions child row is added even when the
    // list is empty.
    for (const std::wstring& i : I.Processor.Instructions)
        instructions += (instructions.empty() ? L"" : L", ") + i;
    B.Item(L"Instructions", instructions, 2);
    B.Item(L"Memory", MemoryText(I.Smbios, I.InstalledMemory));
    for (const TSIDisplayAdapter& g : I.Graphics)
        B.Item(L"Graphics", GraphicsText(g));
    for (const TSIDisk& d : I.Disks) {
        // Size in whole binary gigabytes, rounded down: 500,107,862,016 bytes divided by
        // 1,073,741,824 gives 465 GB.
        std::wstring value =
            Printf(L"%ls - %llu GB", d.Model.c_str(), static_cast<unsigned long long>(d.SizeBytes / kGB));
        if (!d.Serial.empty()) value += L" (" + d.Serial + L")";
        B.Item(DiskName(d), value);
        // Temperature and power-on hours become children of the disk row, and only when non-zero,
        // since 0 means unknown.
        if (d.Temperature != 0) B.Item(L"Temperature", Printf(L"%d\u00B0C", d.Temperature), 2);
        if (d.PowerOnHours != 0) B.Item(L"Power-on Hours", std::to_wstring(d.PowerOnHours), 2);
    }
    for (const TSIMediaDrive& m : I.MediaDrives)
        B.Item(m.Kind, m.Model);
    // The address is appended with " - " only when present; without one the value is just the
    // adapter name.
    B.Item(L"Network Adapter",
           I.NetworkAddress.empty() ? I.NetworkAdapter : I.NetworkAdapter + L" - " + I.NetworkAddress);
    B.ItemIf(L"Sound Card", I.SoundCard);
}

void MachineGroup(TRowBuilder& B, const TSystemInventory& I) {
    B.Group(L"Machine");
    B.Item(L"Name", I.Machine.Name);
    B.Item(L"User", I.Machine.User);
    B.Item(L"Domain", I.Machine.Domain);
    B.Item(L"Last Boot", B.When(I.Machine.LastBoot));
    B.Item(L"Last Shutdown", B.When(I.Machine.LastShutdown));
}

void OperatingSystemGroup(TRowBuilder& B, const TSystemInventory& I) {
    const TSIOperatingSystem& O = I.OS;
    B.Group(L"Operating System");
    B.Item(L"Name", O.Name);
    B.Item(L"Type", Printf(L"%ls - %dbit", O.Version.c_str(), O.Bits));
    B.Item(L"BuildLab", O.BuildLab);
    B.Item(L"OS Build", O.OSBuild);
    B.ItemIf(L"Release ID", O.ReleaseID);
    B.Item(L"Service Pack", Printf(L"%d.%d", O.ServicePackMajor, O.ServicePackMinor));
    B.Item(L"True Windows version", O.TrueVersion);
    B.ItemIf(L"LiveID", O.LiveID);
    if (O.ExperienceIndex > 0) B.Item(L"Windows Experience Index", Printf(L"%1.1f", O.ExperienceIndex));
    B.Item(L"Number of licenses", O.Licenses);
    B.Item(L"Number of Users", O.Users);
    B.Item(L"Machine GUID", O.MachineGuid);
    B.Item(L"Product ID", O.ProductID);
    B.Item(L"Install Date", B.When(O.InstallDate));
    B.Item(L"Registered User", O.RegisteredUser);
    B.Item(L"Registered Organisation", O.RegisteredOrganisation);
    B.Item(L"Task Manager", O.TaskManager);
    B.Item(L"Internet Explorer", O.InternetExplorer);
    B.Item(L"Default Internet Browser", O.DefaultBrowser);
    B.Item(L"Default Mail Client", O.DefaultMail);
    B.Item(L".NET Framework", O.DotNet);
}

void TimeZoneGroup(TRowBuilder& B, const TSystemInventory& I) {
    const TSITimeZone& T = I.TimeZone;
    B.Group(L"TimeZone");
    B.Item(L"Name", T.Name);
    B.Item(T.StandardName, B.When(T.StandardStart));
    B.Item(T.DaylightName, B.When(T.DaylightStart));
}

void SecurityGroup(TRowBuilder& B, const TSystemInventory& I) {
    B.Group(L"Security");
    static constexpr const wchar_t* kKinds[] = {L"AntiVirus", L"AntiSpyware", L"Firewall"};
    // The outer loop runs over the kinds, so rows come out grouped as AntiVirus, AntiSpyware,
    // Firewall whatever order the products arrive in. The kind's enum value indexes kKinds.
    for (TSISecurityKind kind : {skAntiVirus, skAntiSpyware, skFirewall})
        for (const TSISecurityProduct& p : I.Security)
            if (p.Kind == kind) B.Item(kKinds[kind], p.Name + L" (" + SecurityStateText(p.State) + L")");
    // An empty optional leaves the item out; a set one shows Enabled or Disabled.
    if (I.UserAccountControl)
        B.Item(L"User Account Control", *I.UserAccountControl ? L"Enabled" : L"Disabled");
    if (I.Virtualization) B.Item(L"Virtualization", *I.Virtualization ? L"Enabled" : L"Disabled");
}

} // namespace

// For example, 1 package at 3600 MHz with 8 cores and 16 threads gives "1 x <name> - 3600 MHz (8
// cores, 16 threads)".
std::wstring ProcessorText(const TSIProcessor& P) {
    return Printf(L"%u x %ls - %u MHz (%u cores, %u threads)", P.Packages, P.Name.c_str(), P.MHz, P.Cores,
                  P.Threads);
}

namespace {

// The populated SMBIOS memory devices: their total, count and the first of them (nullptr: none).
struct TMemoryModules {
    std::uint64_t TotalMB = 0;
    int Populated = 0, Slots = 0;
    const TSmbiosMemoryDevice* First = nullptr;
};

// Slots counts every device, empty ones included, while Populated and TotalMB count only devices
// with a size. First points into S.MemoryDevices, so the result must not outlive S.
TMemoryModules MemoryModules(const TSmbiosInfo& S) {
    TMemoryModules m;
    m.Slots = static_cast<int>(S.MemoryDevices.size());
    for (const TSmbiosMemoryDevice& d : S.MemoryDevices) {
        if (d.SizeMB == 0) continue;
        m.TotalMB += d.SizeMB;
        ++m.Populated;
        if (!m.First) m.First = &d;
    }
    return m;
}

// "%s %s %d MHz (%d of %d slots)" of the first module's type, form factor and speed, or without the speed
// when it is 0.
std::wstring ModulesText(const TMemoryModules& M) {
    // Requires First to be non-null; both callers check it before calling.
    const std::wstring type = MemoryTypeName(M.First->Type), form = MemoryFormFactorName(M.First->FormFactor);
    return M.First->SpeedMHz != 0
               ? Printf(L"%ls %ls %u MHz (%d of %d slots)", type.c_str(), form.c_str(), M.First->SpeedMHz,
                        M.Populated, M.Slots)
               : Printf(L"%ls %ls (%d of %d slots)", type.c_str(), form.c_str(), M.Populated, M.Slots);
}

} // namespace

std::wstring MemoryText(const TSmbiosInfo& S, std::uint64_t AInstalledBytes) {
    const TMemoryModules m = MemoryModules(S);
    // With no populated SMBIOS device, the installed bytes are shown in whole MB. Otherwise the
    // SMBIOS sum is used: two 8192 MB modules in four slots give "16384 MB " followed by the
    // modules text.
    if (!m.First) return Printf(L"%llu MB", static_cast<unsigned long long>(AInstalledBytes / kMB));
    return Printf(L"%llu MB ", static_cast<unsigned long long>(m.TotalMB)) + ModulesText(m);
}

std::wstring MemoryCompositionCaption(const TSmbiosInfo& S) {
    const TMemoryModules m = MemoryModules(S);
    return m.First ? L"Memory Composition - " + ModulesText(m) : std::wstring();
}

std::wstring GraphicsText(const TSIDisplayAdapter& A) {
    // Any non-zero size is shown, so an adapter with less than 1 MB shows " - 0 MB". A size of
    // zero shows just the name.
    return A.MemoryBytes >= 1 ? Printf(L"%ls - %llu MB", A.Name.c_str(),
                                       static_cast<unsigned long long>(A.MemoryBytes / kMB))
                              : A.Name;
}

std::wstring GraphicsCaption(const std::vector<TSIDisplayAdapter>& AAdapters) {
    std::wstring text;
    for (const TSIDisplayAdapter& a : AAdapters)
        text += (text.empty() ? L"" : L"\r\n") + GraphicsText(a);
    return text;
}

std::wstring MonitorName(const TSIMonitor& M) {
    // The friendly name wins and the model stands in when it is empty. A primary monitor with
    // neither is named just "Primary".
    std::wstring name = M.FriendlyName.empty() ? M.Model : M.FriendlyName;
    if (M.Primary) name += name.empty() ? L"Primary" : L" - Primary";
    return name;
}

std::wstring MonitorText(const TSIMonitor& M, const TPnpVendors& AVendors) {
    std::wstring text = M.Description;
    // A vendor code the table knows shows its name in parentheses. An unknown code shows the raw
    // code instead, and an empty code adds nothing.
    const std::wstring vendor = M.VendorCode.empty() ? std::wstring() : AVendors.Name(M.VendorCode);
    if (!vendor.empty())
        text += L" (" + vendor + L")";
    else if (!M.VendorCode.empty())
        text += L" (" + M.VendorCode + L")";
    // The physical size is prefixed only when both dimensions are known, and " - " separates it
    // from the description.
    if (M.WidthCm != 0 && M.HeightCm != 0)
        text =
            Printf(L"%1.1f\" (%u x %u)cm - ", DiagonalInches(M.WidthCm, M.HeightCm), M.WidthCm, M.HeightCm) +
            text;
    // Desktop bounds are appended only when a width is known. The " - " separator is skipped when
    // nothing precedes it.
    if (M.Width > 0) {
        if (!text.empty()) text += L" - ";
        text += Printf(L"(%d x %d - %d dpi)", M.Width, M.Height, M.Dpi);
    }
    return text;
}

std::wstring SecurityStateText(std::uint32_t AState) {
    // The product state's middle byte says whether the product runs (0x10 or 0x11), its low byte whether
    // its signatures are out of date (0x10).
    const std::uint32_t running = (AState >> 8) & 0xFF;
    const bool enabled = running == 0x10 || running == 0x11;
    const bool outOfDate = (AState & 0xFF) == 0x10;
    // For example, 0x061000 has middle byte 0x10, so it is Enabled, and low byte 0x00, so it is Up
    // to date: "Enabled, Up to date".
    return std::wstring(enabled ? L"Enabled" : L"Disabled") +
           (outOfDate ? L", Out of date" : L", Up to date");
}

std::vector<TSIRow> SystemInfoRows(const TSystemInventory& AInv, const TPnpVendors& AVendors,
                                   const TLocaleFormat& ALocale) {
    std::vector<TSIRow> rows;
    TRowBuilder B(rows, ALocale);
    SystemGroup(B, AInv);
    ComponentsGroup(B, AInv);
    // The Monitors group row is added even when there are no monitors.
    B.Group(L"Monitors");
    for (const TSIMonitor& m : AInv.Monitors)
        B.Item(MonitorName(m), MonitorText(m, AVendors));
    MachineGroup(B, AInv);
    OperatingSystemGroup(B, AInv);
    TimeZoneGroup(B, AInv);
    SecurityGroup(B, AInv);
    return rows;
}

std::wstring SystemInfoCopyAllText(const std::vector<TSIRow>& ARows) {
    std::wstring text;
    for (const TSIRow& r : ARows)
        if (r.Level == 1) text += r.Name + L"=" + r.Value + L"\r\n";
    return Trim(text);
}

} // namespace vantora
