#pragma once
// The firmware's SMBIOS table as the system hands it out (the raw table with its 8-byte header: calling
// method, major and minor version, DMI revision, table length), parsed into what the System page shows:
// the BIOS, system and baseboard strings, the processor and the memory devices. The table comes from the
// firmware and is not trusted: every structure and string is read within bounds, and a damaged structure
// ends the walk with what was read before it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vantora {

struct TSmbiosMemoryDevice {
    std::uint32_t SizeMB = 0; // 0: the slot is empty
    std::uint8_t Type = 0;    // SMBIOS memory type code
    std::uint8_t FormFactor = 0;
    std::uint32_t SpeedMHz = 0; // MT/s as the table states it; 0 when unknown
};

struct TSmbiosInfo {
    bool Present = false;
    std::uint8_t Major = 0, Minor = 0, DmiRevision = 0;
    std::wstring BIOSVendor, BIOSVersion, BIOSReleaseDate;
    std::uint8_t BIOSMajorRelease = 0, BIOSMinorRelease = 0;
    std::wstring SystemManufacturer, SystemProductName, SystemSerial, SystemSKU, SystemFamily;
    std::wstring BaseBoardManufacturer, BaseBoardProduct, BaseBoardVersion;
    std::wstring ProcessorVersion;
    std::uint32_t ProcessorMaxMHz = 0, ProcessorCores = 0, ProcessorThreads = 0;
    std::vector<TSmbiosMemoryDevice> MemoryDevices;
};

// ARaw: the table with its header, as the firmware table query of provider 'RSMB' returns it. A buffer too
// short for the header gives an info with Present false.
TSmbiosInfo ParseSmbios(std::span<const std::uint8_t> ARaw);

// "DDR4", "SDRAM" ...; empty for an unknown code.
std::wstring MemoryTypeName(std::uint8_t AType);
// "DIMM", "SODIMM" ...; empty for an unknown code.
std::wstring MemoryFormFactorName(std::uint8_t AFormFactor);

} // namespace vantora
