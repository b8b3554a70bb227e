#pragma once
// What the inventory gathered in one pass: plain values copied whole from the background task to the UI
// thread. A value the system would not tell stays empty (0 for numbers); the System page then shows an empty
// value or leaves an optional item out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "core/system/Smbios.h"
#include "core/text/DateTime.h"

namespace vantora {

struct TSIProcessor {
    std::uint32_t Packages = 0;
    std::wstring Name;
    std::uint32_t MHz = 0, Cores = 0, Threads = 0;
    std::vector<std::wstring> Instructions; // "SSE2", "AVX" ...
};

// The firmware's strings from the system's own copy (the registry) for when there is no SMBIOS table.
struct TSIFirmwareStrings {
    std::wstring SystemManufacturer, SystemProductName, BaseBoardManufacturer, BaseBoardProduct,
        BaseBoardVersion, BIOSVendor, BIOSVersion, BIOSReleaseDate;
};

struct TSIDisplayAdapter {
    std::wstring Name;
    std::uint64_t MemoryBytes = 0;
};

struct TSIDisk {
    std::wstring Model, Serial, Bus; // Bus: "SATA", "NVMe", "USB" ...
    bool SolidState = false;
    std::uint64_t SizeBytes = 0;
    int UsbMajor = 0, UsbMinor = 0; // 0.0: not found among the USB devices
    int Temperature = 0;            // degrees Celsius, 0: unknown
    std::uint32_t PowerOnHours = 0;
};

// A CD-ROM, DVD or tape drive.
struct TSIMediaDrive {
    std::wstring Kind; // "CD-ROM", "DVD", "Tape"
    std::wstring Model;
};

// The Trusted Platform Module; Version empty: none found.
struct TSITpm {
    std::wstring Version, Manufacturer, Model, Firmware;
};

struct TSIMonitor {
    std::wstring FriendlyName, Model, Description, VendorCode;
    bool Primary = false;
    std::uint32_t WidthCm = 0, HeightCm = 0;
    int Width = 0, Height = 0, Dpi = 0; // the monitor's bounds on the desktop
};

struct TSIMachine {
    std::wstring Name, User, Domain;
    TDateTime LastBoot = 0, LastShutdown = 0; // local; 0: unknown
};

struct TSIOperatingSystem {
    std::wstring Name, Version;
    int Bits = 0;
    std::wstring BuildLab, OSBuild, ReleaseID;
    int ServicePackMajor = 0, ServicePackMinor = 0;
    std::wstring TrueVersion, LiveID;
    double ExperienceIndex = 0;
    std::wstring Licenses, Users, MachineGuid, ProductID;
    TDateTime InstallDate = 0; // local; 0: unknown
    std::wstring RegisteredUser, RegisteredOrganisation, TaskManager, InternetExplorer, DefaultBrowser,
        DefaultMail, DotNet;
};

struct TSITimeZone {
    std::wstring Name, StandardName, DaylightName;
    TDateTime StandardStart = 0, DaylightStart = 0; // local; 0: no change this year
};

enum TSISecurityKind : std::uint8_t { skAntiVirus, skAntiSpyware, skFirewall };

struct TSISecurityProduct {
    TSISecurityKind Kind = skAntiVirus;
    std::wstring Name;
    std::uint32_t State = 0; // the security centre's product state
};

// How much a pass gathers. A quick pass leaves out the parts that only the System page shows and that
// need the instrumentation service (security products, licence and user counts: under Wine its in-process
// provider loads the graphics libraries with it, about 6 MB the program would keep for its whole life) or a
// library of their own (the TPM's base services, the account service for the signed-in Microsoft account).
// The start-up pass, which the header needs, is quick; the page asks for a full one when it is first shown.
enum class TInventoryScope : std::uint8_t { Quick, Full };

struct TSystemInventory {
    TInventoryScope Scope = TInventoryScope::Full; // what the pass gathered (see CollectInventory)
    TSmbiosInfo Smbios;
    TSIFirmwareStrings Firmware;
    TSITpm Tpm;
    TSIProcessor Processor;
    std::uint64_t InstalledMemory = 0; // bytes
    std::vector<TSIDisplayAdapter> Graphics;
    std::vector<TSIDisk> Disks;
    std::vector<TSIMediaDrive> MediaDrives;
    std::wstring NetworkAdapter, NetworkAddress, SoundCard;
    std::vector<TSIMonitor> Monitors;
    TSIMachine Machine;
    TSIOperatingSystem OS;
    TSITimeZone TimeZone;
    std::vector<TSISecurityProduct> Security;
    std::optional<bool> UserAccountControl, Virtualization; // nothing before Vista
    // What failed while gathering, one text per source; the page journals them.
    std::vector<std::wstring> Errors;
};

} // namespace vantora
