/*
 * Checks how a TSystemInventory becomes the flat TSIRow list of the system information page. Level
 * 0 rows are groups, Level 1 rows are items, and Level 2 rows are children of the item just before
 * them. Most tests set inventory fields by hand, render them with SystemInfoRows under the
 * invariant locale, and look rows up with FindRow and Names. The others cover the caption and text
 * helpers, CollectInventory with failing sources, scopes and stop requests, time zone rule dates,
 * and virtual machine detection.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>
#include "core/sessions/SessionTexts.h"
#include "core/system/MachineKind.h"
#include "core/system/SystemInfoRows.h"
#include "core/system/SystemInfoSources.h"
#include "core/system/TimeZoneDates.h"

namespace vantora::sirows_test {

// Returns the first row with that name at that level, or null when none matches.
const TSIRow* FindRow(const std::vector<TSIRow>& ARows, const std::wstring& AName, int ALevel = 1) {
    for (const TSIRow& r : ARows)
        if (r.Name == AName && r.Level == ALevel) return &r;
    return nullptr;
}

// Gives the names of every row at one level in row order, so order checks ignore rows at other
// levels.
std::vector<std::wstring> Names(const std::vector<TSIRow>& ARows, int ALevel) {
    std::vector<std::wstring> out;
    for (const TSIRow& r : ARows)
        if (r.Level == ALevel) out.push_back(r.Name);
    return out;
}

TEST(SystemInfoRows, AnEmptyInventoryGivesEveryGroupAndNoOptionalItem) {
    const auto rows = SystemInfoRows(TSystemInventory{}, TPnpVendors{}, InvariantLocale());
    // All seven groups appear, in this order, even when every inventory field is empty.
    EXPECT_EQ(Names(rows, 0), (std::vector<std::wstring>{L"System", L"Components", L"Monitors", L"Machine",
                                                         L"Operating System", L"TimeZone", L"Security"}));
    for (const wchar_t* optional :
         {L"Family", L"Baseboard", L"Product Serial", L"SystemSKU", L"Sound Card", L"Release ID", L"LiveID",
          L"Windows Experience Index", L"User Account Control"})
        EXPECT_EQ(FindRow(rows, optional), nullptr) << optional;
    // Without SMBIOS memory devices: the installed size only.
    TSystemInventory inv;
    // 8 << 30 bytes is 8 GiB, shown as 8192 MB because the figure is in units of 2^20 bytes.
    inv.InstalledMemory = 8ull << 30;
    EXPECT_EQ(FindRow(SystemInfoRows(inv, {}, InvariantLocale()), L"Memory")->Value, L"8192 MB");
}

TEST(SystemInfoRows, ComponentTexts) {
    TSystemInventory inv;
    inv.Processor = {.Packages = 1,
                     .Name = L"Fast CPU",
                     .MHz = 3000,
                     .Cores = 8,
                     .Threads = 16,
                     .Instructions = {L"SSE2", L"AVX"}};
    // Two 8192 MB modules and two empty slots give a total of 16384 MB with 2 of 4 slots
    // populated.
    inv.Smbios.MemoryDevices = {
        {8192, 0x1A, 0x09, 3200}, {0, 0, 0, 0}, {8192, 0x1A, 0x09, 3200}, {0, 0, 0, 0}};
    // A zero memory size leaves the size out of that adapter's text; 4 << 30 bytes shows as 4096
    // MB.
    inv.Graphics = {{L"GPU A", 0}, {L"GPU B", 4ull << 30}};
    inv.Disks = {{.Model = L"Disk 1",
                  .Serial = L"S1",
                  .Bus = L"SATA",
                  .SolidState = true,
                  .SizeBytes = 512ull << 30,
                  .Temperature = 35,
                  .PowerOnHours = 1200},
                 {.Model = L"Stick", .Bus = L"USB", .SizeBytes = 16ull << 30, .UsbMajor = 3, .UsbMinor = 1}};
    inv.MediaDrives = {{L"DVD", L"HL-DT-ST DVDRAM GH24NSD1"}, {L"Tape", L"HP Ultrium 6"}};
    inv.NetworkAdapter = L"Ethernet";
    inv.NetworkAddress = L"192.168.1.2";
    const auto rows = SystemInfoRows(inv, {}, InvariantLocale());
    EXPECT_EQ(FindRow(rows, L"CPU")->Value, L"1 x Fast CPU - 3000 MHz (8 cores, 16 threads)");
    EXPECT_EQ(FindRow(rows, L"Instructions", 2)->Value, L"SSE2, AVX");
    EXPECT_EQ(FindRow(rows, L"Memory")->Value, L"16384 MB DDR4 DIMM 3200 MHz (2 of 4 slots)");
    // The Performance page's memory caption tells the same modules without the total.
    EXPECT_EQ(MemoryCompositionCaption(inv.Smbios),
              L"Memory Composition - DDR4 DIMM 3200 MHz (2 of 4 slots)");
    inv.Smbios.MemoryDevices[0].SpeedMHz = 0;
    // With the first module's speed cleared, the speed part drops out of both texts.
    EXPECT_EQ(MemoryText(inv.Smbios, 0), L"16384 MB DDR4 DIMM (2 of 4 slots)");
    EXPECT_EQ(MemoryCompositionCaption(inv.Smbios), L"Memory Composition - DDR4 DIMM (2 of 4 slots)");
    EXPECT_EQ(MemoryCompositionCaption({}), L"");

    std::vector<std::wstring> graphics;
    for (const TSIRow& r : rows)
        if (r.Name == L"Graphics") graphics.push_back(r.Value);
    EXPECT_EQ(graphics, (std::vector<std::wstring>{L"GPU A", L"GPU B - 4096 MB"}));
    // Adapter texts are joined by CRLF, and no adapters give an empty caption.
    EXPECT_EQ(GraphicsCaption(inv.Graphics), L"GPU A\r\nGPU B - 4096 MB");
    EXPECT_EQ(GraphicsCaption({}), L"");
    // The item name joins HDD with SSD for a solid-state disk, or with USB and its version for a
    // USB disk. 512 << 30 bytes shows as 512 GB, and the serial follows in parentheses when there
    // is one.
    EXPECT_EQ(FindRow(rows, L"HDD SSD")->Value, L"Disk 1 - 512 GB (S1)");
    EXPECT_EQ(FindRow(rows, L"HDD USB 3.1")->Value, L"Stick - 16 GB");
    // Children follow their disk; a disk without temperature data has no "Temperature" row.
    const std::vector<std::wstring> children = Names(rows, 2);
    EXPECT_EQ(children, (std::vector<std::wstring>{L"Instructions", L"Temperature", L"Power-on Hours"}));
    EXPECT_EQ(FindRow(rows, L"Temperature", 2)->Value, L"35\u00B0C");
    // The adapter name and the address are joined by a dash.
    EXPECT_EQ(FindRow(rows, L"Network Adapter")->Value, L"Ethernet - 192.168.1.2");
    // The drives follow the disks, before the network adapter.
    std::vector<std::wstring> items = Names(rows, 1);
    const auto stick = std::find(items.begin(), items.end(), L"HDD USB 3.1");
    ASSERT_NE(stick, items.end());
    // These are the three items right after the last disk.
    EXPECT_EQ(std::vector<std::wstring>(stick + 1, stick + 4),
              (std::vector<std::wstring>{L"DVD", L"Tape", L"Network Adapter"}));
    EXPECT_EQ(FindRow(rows, L"DVD")->Value, L"HL-DT-ST DVDRAM GH24NSD1");
}

TEST(SystemInfoRows, TrustedPlatformModuleItem) {
    TSystemInventory inv;
    // Without TPM data, not even a row with an empty version is made.
    EXPECT_EQ(FindRow(SystemInfoRows(inv, {}, InvariantLocale()), L"Trusted Platform Module "), nullptr);
    inv.Tpm = {.Version = L"2.0", .Manufacturer = L"IFX", .Model = L"SLB9670", .Firmware = L"7.85"};
    auto rows = SystemInfoRows(inv, {}, InvariantLocale());
    ASSERT_NE(FindRow(rows, L"Trusted Platform Module 2.0"), nullptr);
    // Manufacturer, model and firmware are joined by spaces.
    EXPECT_EQ(FindRow(rows, L"Trusted Platform Module 2.0")->Value, L"IFX SLB9670 7.85");
    // Right after the firmware's items, before "SMBIOS".
    const std::vector<std::wstring> items = Names(rows, 1);
    const auto tpm = std::find(items.begin(), items.end(), L"Trusted Platform Module 2.0");
    EXPECT_EQ(*(tpm - 1), L"BIOS");
    EXPECT_EQ(*(tpm + 1), L"SMBIOS");
    // A TPM 1.2 tells only its maker.
    inv.Tpm = {.Version = L"1.2", .Manufacturer = L"STM"};
    rows = SystemInfoRows(inv, {}, InvariantLocale());
    EXPECT_EQ(FindRow(rows, L"Trusted Platform Module 1.2")->Value, L"STM");
}

TEST(SystemInfoRows, MonitorTexts) {
    TPnpVendors vendors;
    vendors.Parse("DEL=Dell Inc.");
    struct TCase {
        TSIMonitor Monitor;
        std::wstring Name, Value;
    };
    // In the first case, sqrt(60^2 + 34^2) = sqrt(4756) ≈ 68.96 cm, and 68.96 / 2.54 ≈ 27.15,
    // shown as 27.2 inches. The vendor code maps to its listed name.
    const TCase cases[] = {
        {{.FriendlyName = L"U2720Q",
          .Model = L"DEL1234",
          .Description = L"Generic PnP Monitor",
          .VendorCode = L"DEL",
          .Primary = true,
          .WidthCm = 60,
          .HeightCm = 34,
          .Width = 3840,
          .Height = 2160,
          .Dpi = 144},
         L"U2720Q - Primary",
         L"27.2\" (60 x 34)cm - Generic PnP Monitor (Dell Inc.) - (3840 x 2160 - 144 dpi)"},
        // An unknown vendor shows as its code; no size, no text before the bounds.
        {{.Model = L"XYZ0001", .VendorCode = L"XYZ", .Width = 1024, .Height = 768, .Dpi = 96},
         L"XYZ0001",
         L" (XYZ) - (1024 x 768 - 96 dpi)"},
        {{.Primary = true, .Width = 800, .Height = 600, .Dpi = 96}, L"Primary", L"(800 x 600 - 96 dpi)"},
        {{.Model = L"M", .Description = L"Panel"}, L"M", L"Panel"},
    };
    // The name is the friendly name, else the model, with Primary added. A monitor without size or
    // bounds shows only its description.
    for (const TCase& c : cases) {
        EXPECT_EQ(MonitorName(c.Monitor), c.Name);
        EXPECT_EQ(MonitorText(c.Monitor, vendors), c.Value);
    }
}

TEST(SystemInfoRows, SystemGroupFromTheFirmware) {
    TSystemInventory inv;
    inv.Smbios = {.Present = true,
                  .Major = 3,
                  .Minor = 4,
                  .BIOSVendor = L"Acme",
                  .BIOSVersion = L"1.0",
                  .BIOSReleaseDate = L"05/06/2024",
                  .BIOSMajorRelease = 1,
                  .BIOSMinorRelease = 9,
                  .SystemManufacturer = L"Maker",
                  .SystemProductName = L"Box",
                  .SystemFamily = L"Boxes",
                  .BaseBoardManufacturer = L"Maker",
                  .BaseBoardProduct = L"MB-1",
                  .BaseBoardVersion = L"N/A"};
    inv.Firmware.SystemManufacturer = L"Registry Maker";
    auto rows = SystemInfoRows(inv, {}, InvariantLocale());
    // The SMBIOS manufacturer outranks the system's own copy in Firmware, and the baseboard's N/A
    // version is left out.
    EXPECT_EQ(Names(rows, 1).front(), L"Manufacturer");
    EXPECT_EQ(FindRow(rows, L"Manufacturer")->Value, L"Maker");
    EXPECT_EQ(FindRow(rows, L"Family")->Value, L"Boxes");
    EXPECT_EQ(FindRow(rows, L"Baseboard")->Value, L"Maker MB-1");
    EXPECT_EQ(FindRow(rows, L"BIOS")->Value, L"Acme 1.0 (05/06/2024)");
    // The SMBIOS version 3.4 is followed by the BIOS release 1.9.
    EXPECT_EQ(FindRow(rows, L"SMBIOS")->Value, L"3.4 Rev. 1.9");
    // Without the firmware's names the system's own copy fills the group.
    inv.Smbios = {};
    rows = SystemInfoRows(inv, {}, InvariantLocale());
    EXPECT_EQ(FindRow(rows, L"Manufacturer")->Value, L"Registry Maker");
    // Without SMBIOS data the version row remains but is empty.
    EXPECT_EQ(FindRow(rows, L"SMBIOS")->Value, L"");
}

TEST(SystemInfoRows, SecurityProductsInKindOrderWithTheirState) {
    TSystemInventory inv;
    // The third figure of each product is its state word; the expected lines show how each one is
    // rendered as enabled or disabled and up to date or not.
    inv.Security = {{skFirewall, L"Wall", 0x061100},
                    {skAntiVirus, L"Guard", 0x061000},
                    {skAntiSpyware, L"Spy", 0x060010}};
    inv.UserAccountControl = true;
    inv.Virtualization = false;
    const auto rows = SystemInfoRows(inv, {}, InvariantLocale());
    std::vector<std::wstring> lines;
    bool inSecurity = false;
    // Collects the rows between the Security group and the next group.
    for (const TSIRow& r : rows) {
        if (r.Level == 0)
            inSecurity = r.Name == L"Security";
        else if (inSecurity)
            lines.push_back(r.Name + L"=" + r.Value);
    }
    // The products come out as AntiVirus, AntiSpyware, Firewall whatever the inventory's order,
    // followed by the two optional flags.
    EXPECT_EQ(lines, (std::vector<std::wstring>{
                         L"AntiVirus=Guard (Enabled, Up to date)", L"AntiSpyware=Spy (Disabled, Out of date)",
                         L"Firewall=Wall (Enabled, Up to date)", L"User Account Control=Enabled",
                         L"Virtualization=Disabled"}));
}

TEST(SystemInfoRows, CopyAllTakesTheItemRowsOnly) {
    const std::vector<TSIRow> rows = {
        {0, L"A", L"group value"}, {1, L"a1", L"1"}, {1, L"a2", L""},
        {2, L"child", L"x"},       {1, L"a3", L"3"}, {0, L"B", L""},
        {1, L"b1", L"x=y"},        {1, L"b2", L" "}, {1, L"b3", L"z"},
    };
    // Only Level 1 rows are kept, as name=value lines joined by CRLF with no trailing break.
    // Values are kept as they are, spaces and extra equals signs included.
    EXPECT_EQ(SystemInfoCopyAllText(rows), L"a1=1\r\na2=\r\na3=3\r\nb1=x=y\r\nb2= \r\nb3=z");
    EXPECT_EQ(SystemInfoCopyAllText({}), L"");
}

// Each call returns a value or throws: a std::runtime_error from Graphics and Tpm, and a plain int
// from NetworkAdapter.
class TFakeSources : public ISystemInfoSources {
public:
    std::vector<std::uint8_t> SmbiosTable() override { return {}; }
    TSIFirmwareStrings FirmwareStrings() override { return {}; }
    TSIProcessor Processor() override { return {.Packages = 1, .Name = L"P"}; }
    std::uint64_t InstalledMemory() override { return 1; }
    std::vector<TSIDisplayAdapter> Graphics() override { throw std::runtime_error("no adapters"); }
    std::vector<TSIDisk> Disks() override { return {{.Model = L"D"}}; }
    std::vector<TSIMediaDrive> MediaDrives() override { return {{L"DVD", L"Optical"}}; }
    TSITpm Tpm() override { throw std::runtime_error("no TPM"); }
    void NetworkAdapter(std::wstring&, std::wstring&) override { throw 42; }
    std::wstring SoundCard() override { return L"S"; }
    std::vector<TSIMonitor> Monitors() override { return {{}}; }
    TSIMachine Machine() override { return {.Name = L"PC"}; }
    TSIOperatingSystem OperatingSystem() override { return {}; }
    void UserCounts(std::wstring& ALicenses, std::wstring& AUsers) override { ALicenses = AUsers = L"1"; }
    std::wstring SignedInAccount() override { return L"a@b"; }
    TSITimeZone TimeZone() override { return {}; }
    std::vector<TSISecurityProduct> SecurityProducts() override { return {{skFirewall, L"F"}}; }
    std::optional<bool> UserAccountControl() override { return true; }
    std::optional<bool> Virtualization() override { return std::nullopt; }
};

TEST(SystemInfoRows, AFailingSourceLeavesItsPartEmptyAndThePassGoesOn) {
    TFakeSources sources;
    const TSystemInventory inv = CollectInventory(sources);
    EXPECT_TRUE(inv.Graphics.empty());
    EXPECT_EQ(inv.Disks.size(), 1u);
    EXPECT_EQ(inv.SoundCard, L"S");
    EXPECT_EQ(inv.Machine.Name, L"PC");
    EXPECT_EQ(inv.UserAccountControl, true);
    EXPECT_EQ(inv.MediaDrives.size(), 1u);
    // Each failure adds its part's label and the exception text, or "unknown error" for a
    // non-standard exception. The remaining sources are still asked.
    EXPECT_EQ(inv.Errors, (std::vector<std::wstring>{L"Graphics: no adapters", L"TPM: no TPM",
                                                     L"Network: unknown error"}));
    EXPECT_EQ(inv.Security.size(), 1u);
    EXPECT_EQ(inv.OS.Users, L"1");
    EXPECT_EQ(inv.OS.LiveID, L"a@b");

    // A quick pass leaves out the instrumentation's parts and nothing else.
    const TSystemInventory quick = CollectInventory(sources, TInventoryScope::Quick);
    EXPECT_EQ(quick.Scope, TInventoryScope::Quick);
    EXPECT_TRUE(quick.Security.empty());
    EXPECT_TRUE(quick.OS.Users.empty());
    EXPECT_TRUE(quick.OS.LiveID.empty());
    EXPECT_EQ(quick.Errors, (std::vector<std::wstring>{L"Graphics: no adapters", L"Network: unknown error"}))
        << "the TPM is not asked";
    EXPECT_EQ(quick.Disks.size(), 1u);
    EXPECT_EQ(quick.UserAccountControl, true);

    // Stopped: no source is asked any more.
    std::stop_source stop;
    stop.request_stop();
    // Both the disk list and the error list stay empty, which shows that even the sources that
    // never throw were skipped.
    const TSystemInventory stopped = CollectInventory(sources, TInventoryScope::Full, stop.get_token());
    EXPECT_TRUE(stopped.Disks.empty());
    EXPECT_TRUE(stopped.Errors.empty());
}

TEST(SystemInfoRows, TimeZoneRuleDates) {
    struct TCase {
        int Year;
        TZoneRule Rule;
        const wchar_t* Expected; // empty: no date
    };
    // By these cases, each rule reads as month, weekday with 0 for Sunday, occurrence with 5 for
    // the last, hour and minute. February 2023's Wednesdays are the 1st, 8th, 15th and 22nd, so
    // occurrence 5 falls back to the 22nd; month 0 or 13 gives no date.
    const TCase cases[] = {
        {2024, {3, 0, 5, 2, 0}, L"2024-03-31 02:00:00"},  // last Sunday of March
        {2024, {10, 0, 5, 3, 0}, L"2024-10-27 03:00:00"}, // last Sunday of October
        {2024, {3, 0, 2, 2, 0}, L"2024-03-10 02:00:00"},  // second Sunday of March
        {2024, {11, 0, 1, 2, 0}, L"2024-11-03 02:00:00"}, // first Sunday of November
        {2023, {2, 3, 5, 0, 30}, L"2023-02-22 00:30:00"}, // last Wednesday of a 28-day month
        {2024, {0, 0, 0, 0, 0}, L""},
        {2024, {13, 0, 1, 0, 0}, L""},
    };
    for (const TCase& c : cases) {
        const auto date = ZoneRuleDate(c.Year, c.Rule);
        // Rule.Month identifies the failing case.
        EXPECT_EQ(date ? DateTimeToText(*date) : std::wstring(), c.Expected) << c.Rule.Month;
    }
}

TEST(SystemInfoRows, VirtualMachineKindsJoinTheSessionKinds) {
    struct TCase {
        const wchar_t *Maker, *Product, *Bios, *Kind;
    };
    // The kind comes from the maker, product and BIOS strings taken together. An ordinary machine
    // or empty strings give no kind.
    const TCase cases[] = {
        {L"VMware, Inc.", L"VMware Virtual Platform", L"Phoenix", L"VMWare"},
        {L"innotek GmbH", L"VirtualBox", L"innotek GmbH", L"VirtualBox"},
        {L"Microsoft Corporation", L"Virtual Machine", L"American Megatrends", L"VirtualPC"},
        {L"QEMU", L"Standard PC (Q35 + ICH9, 2009)", L"SeaBIOS", L"QEMU"},
        {L"Dell Inc.", L"OptiPlex 7090", L"Dell Inc.", L""},
        {L"", L"", L"", L""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(VirtualMachineKind(c.Maker, c.Product, c.Bios), c.Kind) << c.Maker;
    // The two flags add Terminal and Citrix; with neither, Local starts the text. The machine kind
    // comes last.
    EXPECT_EQ(SessionKindsText(false, false, L"QEMU"), L"Local+QEMU");
    EXPECT_EQ(SessionKindsText(true, true, L"VMWare"), L"Terminal+Citrix+VMWare");
}

} // namespace vantora::sirows_test
